#pragma once
// Comparison of two co-occurrence matrices of the same shape, row by row and by position: for each row
// of the second matrix, the sum over its cells of the chi-square contributions of the first matrix's
// counts against the pooled counts of both.

#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct MatrixComparisonResult {
    std::optional<std::string> refusal;  // a row whose first-matrix share is 0 or undefined
    std::string texte;                   // lines of row label, TAB, sum
};

// Reads both matrices line by line (header ignored, lines beginning with "*" skipped). Throws Failure
// naming the file and the line for a cell that is not a whole number from 0.
MatrixComparisonResult compare_matrices(std::string_view first_text, std::string_view first_file,
                                    std::string_view second_text, std::string_view second_file);

// The output name: `first_path` up to its last "." (the whole path when its name has none), "_COMP_",
// the stamp and ".txt".
std::string comparison_output_path(std::string_view first_path, std::string_view texte_horodatage);
// The same up to the stamp: `first_path` up to its last "." and "_COMP_".
std::string comparison_output_prefix(std::string_view first_path);

}  // namespace vd
