/*
 * Checks how a tab-separated count line is cut into its fields and how its count is read, for
 * accepted and refused input. A table of rows goes through lexindex_fields, then checked_count32
 * is tried at both ends of the signed 32-bit range and one step beyond each. Refusals are compared
 * as whole messages, so wording, file name and line number are all held fixed.
 */
#include "toolkit/formats/count_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"

using namespace vd;

// Every reader of a per-text index file (the index builder, the corpus structure, the statistics window)
// takes its lines here: each fault has one message naming the file and the line.
TEST(CountLines, LexindexLinesAndTheirFaults) {
    struct Row {
        std::string_view line;
        std::string_view tag, codes;  // when read
        std::int64_t count;
        std::string_view message;  // when refused
    };
    // The codes are all the text after the second TAB, so they may hold a TAB themselves. Blanks
    // around a count are accepted: " 7 " reads as 7.
    const Row rows[] = {
        {"<M f=chat >\t2\t!", "<M f=chat >", "!", 2, ""},
        {"<M f=chat >\t-3\t\"\"#\t\"", "<M f=chat >", "\"\"#\t\"", -3, ""},
        {"<M f=chat >\t 7 \t", "<M f=chat >", "", 7, ""},
        {"<M f=chat >", "", "", 0, "Erreur : ligne sans tabulation (fichier I.txt, ligne 4)"},
        {"<M f=chat >\t2", "", "", 0, "Erreur : ligne sans tabulation (fichier I.txt, ligne 4)"},
        {"<M f=chat >\tdeux\t!", "", "", 0, "Erreur : effectif illisible : deux (fichier I.txt, ligne 4)"},
        {"<M f=chat >\t\t!", "", "", 0, "Erreur : effectif illisible :  (fichier I.txt, ligne 4)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.line));
        try {
            const LexindexFields fields = lexindex_fields(row.line, "I.txt", 4);
            // Reached when the line was read: a row that expects a refusal fails here, since its
            // message is not empty.
            EXPECT_EQ(row.message, "");
            EXPECT_EQ(fields.tag, row.tag);
            EXPECT_EQ(fields.count, row.count);
            EXPECT_EQ(fields.codes, row.codes);
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), row.message);
        }
    }
}

TEST(CountLines, ThirtyTwoBitCountsRefuseWhatDoesNotFit) {
    EXPECT_EQ(checked_count32("2147483647", "L.txt", 1), 2147483647);
    EXPECT_EQ(checked_count32("-2147483648", "L.txt", 1), -2147483648LL);
    for (const std::string_view count : {"2147483648", "-2147483649", "1e3"}) {
        SCOPED_TRACE(std::string(count));
        try {
            checked_count32(count, "L.txt", 9);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), "Erreur : effectif illisible : " + std::string(count) + " (fichier L.txt, ligne 9)");
        }
    }
}
