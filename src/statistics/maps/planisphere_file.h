#pragma once
// The files the planisphere reads: the three-factor projection file (a header "&C/R", one line per
// item, the column items first, and "***" lines of inertia percentages) and the coding file of its
// colourings (lines of an item, a TAB and a code). Both are read and checked whole before anything
// is drawn, so that a malformed file leaves the earlier map as it was.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vd {

struct PlanisphereItem {
    std::string label;
    std::int32_t longitude = 0;  // whole degrees, halves rounded to even
    std::int32_t latitude = 0;
    float radius = 0;
    std::array<double, 4> contributions{};  // [0..2]: to the three displayed axes
};

struct PlanisphereFile {
    std::int32_t columns = 0;       // C, the header's first number
    std::vector<PlanisphereItem> items;  // in file order: the C column items, then the rows
    std::vector<float> inertias;    // the "***" percentages in file order
};

// Reads the projection file's bytes; `path` names it in failures. Throws Failure with the file and
// the line for: no "&" header before the first item line, fewer item lines than C, an item line of fewer than seven fields or
// with a field 2 to 7 that is not a number. Lines "###" and other lines beginning with "**" are
// skipped.
PlanisphereFile read_planisphere_file(std::string_view bytes, std::string_view path);

// The codes of each item of a coding file, in file order (an item may stand several times).
struct CodingTable {
    std::unordered_map<std::string, std::vector<double>> codes;
};

// Reads a coding file's bytes: the item is the text before the first TAB (one final blank
// dropped), the code the number after it. Throws Failure with the file and the line for a line
// without TAB or a code that is not a number.
CodingTable read_coding_file(std::string_view bytes, std::string_view path);

}  // namespace vd
