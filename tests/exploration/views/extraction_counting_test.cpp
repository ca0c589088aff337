/*
 * Checks how occurrences are counted by year and how whole documents are copied out of a text,
 * mostly through tables of inputs and expected results. The counting cases cover the year read
 * from a text's name, the number of matches of a key, the printed year table and the parsing of a
 * year range. The extraction cases take two steps: a key is first searched in the plain view of a
 * text, then the documents selected there are copied from its tagged view, matched by their
 * position.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "exploration/views/counting.h"
#include "exploration/views/extraction_documents.h"
#include "platform/failure.h"

using namespace vd;

// The year is the third non-empty piece from the end and must be all digits. "X__01_01" leaves X,
// 01, 01, so X is tried and refused; a number too large for 64 bits is held at the maximum.
TEST(Counting, YearOfTheTextName) {
    struct Row {
        std::string_view name;
        std::optional<std::int64_t> year;
    };
    const Row rows[] = {
        {"LEMONDE_1950_01_01", 1950},
        {"LE_MONDE_DIPLO_1987_03_02", 1987},
        {"X__1950__01_01_", 1950},  // empty pieces dropped
        {"1901_01_01", 1901},
        {"X_6000_01_01", 6000},
        {"X_99999999999999999999999_01_01", 9223372036854775807},
        {"ROMAN", std::nullopt},
        {"A_B", std::nullopt},
        {"X_19a0_01_01", std::nullopt},
        {"X_-1950_01_01", std::nullopt},
        {"X__01_01", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(year_of_name(r.name), r.year);
    }
}

// After a match the search resumes past it, so "aaa" holds "aa" once. An empty key counts 0.
TEST(Counting, OccurrencesNonOverlappingFromTheLeft) {
    struct Row {
        std::string_view text;
        std::string_view key;
        std::int64_t count;
    };
    const Row rows[] = {
        {"abab", "ab", 2}, {"aaa", "aa", 1},  {"ab x ab", "ab", 2}, {"chat Chat", "chat", 1},
        {"abc", "abcd", 0}, {"", "a", 0},     {"abc", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " / " + std::string(r.key));
        EXPECT_EQ(count_occurrences(r.text, r.key), r.count);
    }
}

TEST(Counting, TableShowsOnly1900To2020) {
    YearCounts counts;
    counts[1899] += 5;
    counts[2020] += 2;
    counts[1900] += 1;
    // Adding 0 still creates the entry for 1950, which shows that a year with a zero count gets no
    // line.
    counts[1950] += 0;
    counts[2021] += 4;
    counts[6000] += 7;
    counts[2020] += 1;
    EXPECT_EQ(occurrences_text(counts), "1900\t1\r\n2020\t3\r\n");
    EXPECT_EQ(occurrences_text(YearCounts()), "");
}

// Both sides of a single hyphen must be digits. The bounds are not limited to the years the table
// shows: 20004 is accepted.
TEST(Counting, YearRangeOfAFilterValue) {
    struct Row {
        std::string_view value;
        bool range;
        std::int64_t from, to;
    };
    const Row rows[] = {
        {"1950-1960", true, 1950, 1960}, {"2000-20004", true, 2000, 20004}, {"1950", false, 0, 0},
        {"LEMONDE", false, 0, 0},        {"1950-", false, 0, 0},            {"-1950", false, 0, 0},
        {"19a0-1960", false, 0, 0},      {"1950-1960-1970", false, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        const std::optional<YearRange> range = year_range(r.value);
        ASSERT_EQ(range.has_value(), r.range);
        if (!range) continue;
        EXPECT_EQ(range->from, r.from);
        EXPECT_EQ(range->to, r.to);
    }
}

namespace {

// Three documents, the second empty, in both views; the tagged text opens with a line before its
// first header.
constexpr std::string_view plain =
    "<---------->\r\nLe chat dort.\r\n<---------->\r\n<---------->\r\nUn chien , un chat .\r\n";
// Its first line has no counterpart in the plain view, so "avant" selects nothing and that line is
// never copied.
constexpr std::string_view tagged =
    "<M f=avant >avant\r\n"
    "<VRDN_ATTR N=1 >\r\n<M f=Le >Le <M f=chat >chat <M f=dort >dort<PC f=. l=PT >.\r\n"
    "<VRDN_ATTR N=2 >\r\n"
    "<VRDN_ATTR N=3 >\r\n<M f=Un >Un <M f=chien >chien<PC f=, l=V > , <M f=un >un <M f=chat >chat<PC f=. l=PT > .\r\n";

}  // namespace

TEST(DocumentExtraction, SelectedDocumentsCopiedWithTheirMarkup) {
    struct Row {
        std::string_view key;
        std::string_view expected;
    };
    const Row rows[] = {
        {"chat",
         "<VRDN_ATTR N=1 >\r\n<M f=Le >Le <M f=chat >chat <M f=dort >dort<PC f=. l=PT >.\r\n\r\n"
         "<VRDN_ATTR N=3 >\r\n<M f=Un >Un <M f=chien >chien<PC f=, l=V > , <M f=un >un <M f=chat >chat<PC f=. l=PT > "
         ".\r\n\r\n"},
        // A key of several words is found in the plain text, whose forms stand between blanks.
        {"chien , un",
         "<VRDN_ATTR N=3 >\r\n<M f=Un >Un <M f=chien >chien<PC f=, l=V > , <M f=un >un <M f=chat >chat<PC f=. l=PT > "
         ".\r\n\r\n"},
        // The empty key selects every document, the empty one included.
        {"",
         "<VRDN_ATTR N=1 >\r\n<M f=Le >Le <M f=chat >chat <M f=dort >dort<PC f=. l=PT >.\r\n\r\n"
         "<VRDN_ATTR N=2 >\r\n\r\n"
         "<VRDN_ATTR N=3 >\r\n<M f=Un >Un <M f=chien >chien<PC f=, l=V > , <M f=un >un <M f=chat >chat<PC f=. l=PT > "
         ".\r\n\r\n"},
        {"Chat", ""},
        {"avant", ""},
    };
    // One extractor serves all the rows, so each selection must replace the one before: "chien ,
    // un" yields document 3 alone, although "chat" had also selected document 1.
    DocumentExtractor extractor;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        std::string out;
        if (extractor.select(plain, r.key) > 0) extractor.append_selected(tagged, "d:/C/SORVEN_TT/T.txt", out);
        EXPECT_EQ(out, r.expected);
    }
}

TEST(DocumentExtraction, ViewsThatDisagreeNameTheText) {
    DocumentExtractor extractor;
    ASSERT_EQ(extractor.select(plain, "chat"), 2u);
    std::string out;
    try {
        // One tagged document stands against three plain ones.
        extractor.append_selected("<VRDN_ATTR N=1 >\r\nchat\r\n", "d:/C/SORVEN_TT/T.txt", out);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "d:/C/SORVEN_TT/T.txt");
        EXPECT_NE(f.what_failed().find("(1)"), std::string::npos) << f.what_failed();
        EXPECT_NE(f.what_failed().find("(3)"), std::string::npos) << f.what_failed();
    }
    // Document 1 was selected and is present in the tagged text, yet a failure must leave the
    // output untouched.
    EXPECT_EQ(out, "");
}
