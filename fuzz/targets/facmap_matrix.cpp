// facmap's reader of the matrix file: the input is the file.

#include "facmap/matrix_file.h"
#include "fuzz/fuzz_support.h"

#include <cmath>

using namespace vd;

VD_FUZZ_ENTRY(facmap_matrix) {
    const std::string_view input = fuzz::bytes_of(data, size);
    const facmap::MatrixReading reading = facmap::parse_matrix(input);
    // The inequality holds when exactly one of the two is present: a table with an empty reason,
    // or a reason with no table. Both together, or neither, fail the check.
    fuzz::check(reading.table.has_value() != !reading.error.empty(), "either a table or a reason");
    if (!reading.table) return 0;

    const facmap::ContingencyTable& t = *reading.table;
    const auto rows = static_cast<std::size_t>(t.counts.rows());
    const auto columns = static_cast<std::size_t>(t.counts.cols());
    fuzz::check(t.row_labels.size() == rows && t.column_labels.size() == columns, "a label for each row and column");
    fuzz::check(columns >= 2 && columns <= rows, "at least 2 columns, no more columns than rows");
    for (std::size_t i = 0; i < rows; ++i) {
        double row_total = 0;
        for (std::size_t j = 0; j < columns; ++j) {
            const double v = t.counts(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));
            // A NaN fails v >= 0 and a fraction differs from its floor, so 2.5 is refused while
            // 2.0 passes. Since no cell is negative, a row total of 0 below can only mean a row of
            // zeros.
            fuzz::check(v >= 0 && v <= 2147483647.0 && v == std::floor(v), "a cell is a whole 32-bit count");
            row_total += v;
        }
        fuzz::check(row_total > 0, "no row totals 0");
    }
    for (std::size_t j = 0; j < columns; ++j)
        fuzz::check(t.counts.col(static_cast<Eigen::Index>(j)).sum() > 0, "no column totals 0");
    return 0;
}
