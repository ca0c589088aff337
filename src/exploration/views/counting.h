#pragma once
// "Quantifier occurrences" and the year filter of "Extraire Documents": the year a text's name ends
// with, and the occurrences of a key in a text.

#include "toolkit/string_split.h"  // count_occurrences
#include "toolkit/formats/year_counts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// The year of a text name: the name cut at "_" with empty pieces dropped, the third piece from the end
// read as a whole number (ASCII digits only; a value past the 64-bit range saturates). Nothing when
// the name has fewer than three pieces or that piece is not a whole number.
std::optional<std::int64_t> year_of_name(std::string_view name);


// A filter value "year-year" (ASCII digits, "-", ASCII digits): its two bounds. Nothing for any other
// value.
struct YearRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
};
std::optional<YearRange> year_range(std::string_view value);

}  // namespace vd
