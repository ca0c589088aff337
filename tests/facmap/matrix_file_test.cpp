/*
 * Pins down how text becomes a table of counts: read_count turns one cell into a rounded number or
 * nothing, and parse_matrix splits the bytes of a file into column labels, row labels and counts.
 * The first test fixes the rule for a cell, the second expects the same two by two shape while
 * line ends, corner cell and decimals vary, and the last checks that labels come through as raw
 * bytes.
 */
#include "facmap/matrix_file.h"

#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using vd::facmap::parse_matrix;
using vd::facmap::read_count;
using namespace vd::literals;

TEST(MatrixFile, ReadsCountsInTheAcceptedForms) {
    struct Row { const char* cell; std::optional<double> count; };
    const Row rows[] = {
        {"12", 12},
        {"0", 0},
        {"+3", 3},
        {"-2", -2},                 // read; refused later as negative
        {"2,5", 2},                 // halves go to the even neighbour
        {"3,5", 4},
        {"3.5", 4},
        {"3,7", 4},
        {"-0,4", 0},
        {"-2,5", -2},
        {",5", 0},
        {"7,", 7},
        {"0002", 2},
        {"2147483647", 2147483647.0},
        {"12345678901234567890", 12345678901234567890.0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1e3", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.2,3", std::nullopt},
        {"abc", std::nullopt},
        {"--1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cell);
        // Optionals are compared whole, so a refused cell (nullopt) can't pass for a count of 0.
        // Zeros compare equal whatever their sign, so the "-0,4" row accepts -0.0 too.
        EXPECT_EQ(read_count(r.cell), r.count);
    }
}

TEST(MatrixFile, ReadsLabelsAndCountsWhateverTheLineEnds) {
    struct Row { const char* name; std::string bytes; };
    const std::string body_crlf = "\tA\tB\r\nx\t1\t2\r\ny\t3\t4\r\n";
    const Row rows[] = {
        {"CR LF", body_crlf},
        {"lone LF", "\tA\tB\nx\t1\t2\ny\t3\t4\n"},
        {"lone CR", "\tA\tB\rx\t1\t2\ry\t3\t4\r"},
        {"mixed", "\tA\tB\r\nx\t1\t2\ny\t3\t4\r"},
        {"no end on the last line", "\tA\tB\r\nx\t1\t2\r\ny\t3\t4"},
        {"corner cell ignored", "coin\tA\tB\r\nx\t1\t2\r\ny\t3\t4\r\n"},
        {"decimals rounded", "\tA\tB\r\nx\t0,5\t2,5\r\ny\t2.6\t3,5\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto reading = parse_matrix(r.bytes);
        // Stops before an empty optional is dereferenced; a failed ASSERT leaves the whole test,
        // so later rows don't run.
        ASSERT_TRUE(reading.table) << reading.error;
        const auto& t = *reading.table;
        EXPECT_EQ(t.column_labels, (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(t.row_labels, (std::vector<std::string>{"x", "y"}));
        ASSERT_EQ(t.counts.rows(), 2);
        ASSERT_EQ(t.counts.cols(), 2);
        // Only the first count differs in that row: 0,5 goes to the even 0, while 2,5, 2.6 and 3,5
        // give 2, 3 and 4 like the plain body.
        const bool rounded = std::string(r.name) == "decimals rounded";
        EXPECT_EQ(t.counts(0, 0), rounded ? 0 : 1);
        EXPECT_EQ(t.counts(0, 1), 2);
        EXPECT_EQ(t.counts(1, 0), 3);
        EXPECT_EQ(t.counts(1, 1), 4);
    }
}

TEST(MatrixFile, KeepsLabelsByteForByteAndAllowsDuplicates) {
    const std::string bytes = std::string("\t") + std::string("été"_w) + "\t  b c\t\r\n" +
                              std::string("œuvre"_w) + "\t1\t2\t3\r\n" +
                              "\t4\t5\t6\r\n" + std::string("œuvre"_w) + "\t7\t8\t9\r\n";
    const auto reading = parse_matrix(bytes);
    ASSERT_TRUE(reading.table) << reading.error;
    const auto& t = *reading.table;
    // The TAB that ends the header line opens a third column with an empty label.
    EXPECT_EQ(t.column_labels, (std::vector<std::string>{"\xE9t\xE9", "  b c", ""}));
    EXPECT_EQ(t.row_labels, (std::vector<std::string>{"\x9Cuvre", "", "\x9Cuvre"}));
    EXPECT_EQ(t.counts(2, 2), 9);
}
