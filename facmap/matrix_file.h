#pragma once
// The contingency table that facmap analyses, read from a matrix file: Windows-1252 text, a header
// line of an ignored corner cell and the column labels, then one line per row: its label and one
// TAB-separated cell per column. Lines end at CR LF (a lone CR or LF is tolerated, and so is a
// missing end on the last line). Cells are numbers with a decimal comma or point, rounded to the
// nearest whole number (halves to even). Labels are kept byte for byte and need not be unique.

#include "facmap/correspondence.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd::facmap {

struct ContingencyTable {
    std::vector<std::string> row_labels;
    std::vector<std::string> column_labels;
    // rows × columns whole counts, each from 0 to 2^31 - 1; no row or column totals 0, and there
    // are at least 2 columns and no more columns than rows.
    RowMatrix counts;
};

// Either a table or the reason, in French (Windows-1252, one line), why the file cannot be analysed.
struct MatrixReading {
    std::optional<ContingencyTable> table;
    std::string error;
};

// Checks in this order, reporting the first fault: the structure (a header, then rows of exactly
// as many cells as the header has labels), the shape (at least 2 rows and 2 columns, no more
// columns than rows), every cell row by row (a number, not negative once rounded, not beyond 32-bit
// counts), the row totals, then the column totals. Rows and columns are numbered from 1.
MatrixReading parse_matrix(std::string_view bytes);

// A cell as a whole count, or nothing when it is not a number in the accepted form: an optional
// sign, digits, and an optional "," or "." with decimals. Halves go to the even neighbour.
std::optional<double> read_count(std::string_view cell);

}  // namespace vd::facmap
