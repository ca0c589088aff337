/*
 * Checks a tab-separated matrix text in both directions: a writer that asks a callback for each
 * cell, and two readers, one over the whole text and one line by line, held to the same
 * expectations. The first line is a corner cell and the column labels; each later line is a row
 * label and its cells. Cells are compared as text after reading, with a decimal comma, and
 * separate conversions turn them into a count or a value.
 */
#include "statistics/collections/matrix_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/numbers.h"

using namespace vd;

namespace {

TEST(MatrixFile, WriterLaysOutTheHeaderRowsAndCellsWithCrLfAfterEveryLine) {
    struct Row {
        const char* name;
        std::vector<std::string> lignes, colonnes;
        std::vector<std::vector<double>> cells;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"one row and one column: two lines", {"chat"}, {"2001"}, {{3}}, "\t2001\r\nchat\t3\r\n"},
        {"a negative deviation with a comma, a whole count with digits only",
         {"a", "b"},
         {"x", "y"},
         {{-1.5, 0}, {2.25, 12}},
         "\tx\ty\r\na\t-1,5\t0\r\nb\t2,25\t12\r\n"},
        {"no row: the header alone", {}, {"x"}, {}, "\tx\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string out;
        // The callback appends straight to the output string. Two decimals is an upper limit, not
        // a fixed width: 2.25 gives "2,25", -1.5 gives "-1,5" and 12 gives "12".
        write_matrix(out, r.lignes, r.colonnes,
                     [&](std::string& o, std::size_t row, std::size_t col) { append_decimals(o, r.cells[row][col], 2); });
        EXPECT_EQ(out, r.expected);
    }
}

TEST(MatrixFile, BothReadersIgnoreTheCornerAndMakeNoRowOfTheFinalLineEnd) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> colonnes;
        std::vector<std::string> labels;
        std::vector<std::string> first_cells;
    };
    const std::vector<Row> rows = {
        {"written by a command", "\tx\ty\r\na\t1\t2\r\nb\t-1,5\t0\r\n", {"x", "y"}, {"a", "b"}, {"1", "-1,5"}},
        {"a corner cell named by hand", "MATRICE\tx\r\na\t7\r\n", {"x"}, {"a"}, {"7"}},
        {"a last line without CR LF is still a row", "\tx\r\na\t1\r\nb\t2", {"x"}, {"a", "b"}, {"1", "2"}},
        {"one by one", "\tx\r\na\t0\r\n", {"x"}, {"a"}, {"0"}},
    };
    for (const Row& r : rows) {
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (whole ? " (whole text)" : " (line by line)"));
            const MatrixText m = whole ? read_matrix_whole(r.text) : read_matrix_lines(r.text);
            EXPECT_EQ(std::vector<std::string>(m.colonnes.begin(), m.colonnes.end()), r.colonnes);
            // Fatal because the loop below indexes the expected labels by row. A row made of the
            // final CR LF would show here: three rows for the first text instead of two.
            ASSERT_EQ(m.rows.size(), r.labels.size());
            for (std::size_t i = 0; i < m.rows.size(); ++i) {
                EXPECT_EQ(m.rows[i].label, r.labels[i]);
                EXPECT_EQ(m.rows[i].cells.size(), r.colonnes.size());
                EXPECT_EQ(m.rows[i].cells.front(), r.first_cells[i]);
            }
        }
    }
}

TEST(MatrixFile, ALabelLookedUpFindsTheFirstEqualColumnAndCellsConvert) {
    const MatrixText m = read_matrix_whole("\tx\ty\tx\r\na\t1\t-1,5\t3\r\n");
    EXPECT_EQ(m.column_of("x"), 0u);
    EXPECT_EQ(m.column_of("y"), 1u);
    EXPECT_EQ(m.column_of("X"), std::nullopt);
    EXPECT_EQ(cell_count(m.rows[0].cells[0]), 1);
    EXPECT_EQ(cell_value(m.rows[0].cells[1]), -1.5);
    // 3000000000 is above 2147483647, the largest signed 32-bit value, and gives no count rather
    // than a wrapped one.
    EXPECT_EQ(cell_count("3000000000"), std::nullopt);
    EXPECT_EQ(cell_count("1,5"), std::nullopt);
}

}  // namespace
