#pragma once
// Chi-square on a count matrix: the contribution of every row and column from standardised residuals
// (single precision, cells whose row label equals their column label left out, others capped at +10),
// and the chi-square of homogeneity of every pair of rows (double precision).

#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct ChiSquareFiles {
    std::string chi_deux;      // CHI-DEUX.txt
    std::string paires;        // CHI-DEUX-PAIRES.txt
    std::string paires_tab;    // CHI-DEUX-PAIRES_TAB.txt
};

struct ChiSquareResult {
    std::optional<std::string> refusal;  // a zero total, which no residual or pair can be formed from
    ChiSquareFiles files;
};

// Computes the three files from a matrix text read whole. Throws Failure naming `file` and the line
// for a cell that is not a whole number from 0 or a row whose cells do not match the header.
ChiSquareResult compute_chi_square(std::string_view matrix_text, std::string_view file);

}  // namespace vd
