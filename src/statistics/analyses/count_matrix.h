#pragma once
// A count matrix read whole for the analyses: labels, counts, margins and, for each row, its non-zero
// columns in ascending order. Views point into the text read, which must outlive the matrix.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vd {

struct CountMatrix {
    std::vector<std::string_view> items_lignes;
    std::vector<std::string_view> items_colonnes;
    std::vector<std::vector<std::int32_t>> cells;     // [row][column]
    std::vector<std::vector<std::size_t>> non_zero;  // [row]: columns whose count is not 0, ascending
    std::vector<std::int64_t> totaux_lignes;
    std::vector<std::int64_t> totaux_colonnes;
    std::int64_t total_general = 0;
};

// A count: a whole number from 0 within 32 bits. Throws Failure naming `file` and `line` otherwise.
std::int32_t read_count(std::string_view cell, std::string_view file, long line);

// Reads a matrix text whole (the empty remainder after the final CR LF is no row, a last line without
// one is). Throws Failure naming `file` and the line for a cell that is not a count, or a row that has
// not one cell per column label.
CountMatrix read_count_matrix(std::string_view text, std::string_view file);

}  // namespace vd
