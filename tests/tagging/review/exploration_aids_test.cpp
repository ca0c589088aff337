/*
 * Checks text helpers for exploring a tagged corpus on short strings: the words around two given
 * forms, then the counts of words and punctuation in a corpus part.
 */
#include "tagging/review/exploration_aids.h"

#include <gtest/gtest.h>

using namespace vd;

namespace {

TEST(ExplorationAids, ContextsOfFiveTokensEachSideWithinTheLine) {
    struct Row {
        std::string_view name, text, forme1, forme2, expected;
    };
    // In the second row X is the seventh of thirteen tokens. Tokens 2 to 6 and 8 to 12 are kept
    // around it, so 1 and 12 drop out.
    const Row rows[] = {
        {"first and last of a line", "<M f=droit > <M f=a > <M f=b >\r\n<M f=c > <M f=droits >\r\n", "droit", "droits",
         "droit a b\r\nc droits\r\n"},
        {"five a side", "<M f=1 ><M f=2 ><M f=3 ><M f=4 ><M f=5 ><M f=6 ><M f=X ><M f=7 ><M f=8 ><M f=9 ><M f=10 ><M f=11 ><M f=12 >",
         "X", "Y", "2 3 4 5 6 X 7 8 9 10 11\r\n"},
        {"both forms equal: once each", "<M f=droit ><PC f=. l=PT >\r\n\r\n<M f=droit >", "droit", "droit",
         "droit .\r\ndroit\r\n"},
        {"same case only", "<M f=Droit > <M f=DROIT >", "droit", "droits", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        append_form_contexts(row.text, row.forme1, row.forme2, out);
        EXPECT_EQ(out, row.expected);
    }
}

TEST(ExplorationAids, PunctuationCountedByItsCodeInBothSpellings) {
    EXPECT_EQ(punctuation_code("<PC l=PT>"), "PT");
    EXPECT_EQ(punctuation_code("<PC f=. l=PT >"), "PT");
    EXPECT_EQ(punctuation_code("<M f=a l=PT >"), "");
    // The first count is 2, from the M tags alone: MC and MN add nothing to it.
    const PartCounts words_only = count_part("<M f=a > <M f=b >\r\n<MC f=a_b ><MN f=P >\r\n");
    EXPECT_EQ(words_only, (PartCounts{2, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Nine signs give eight counts of 1, so codes and counts do not match one to one.
    const PartCounts signs = count_part("<PC l=PT><PC f=? l=I ><PC l=E><PC f=... l=S3 ><PC l=DP><PC f=; l=PV >"
                                        "<PC l=PO><PC f=, l=V ><PC f=) l=PF >");
    EXPECT_EQ(signs, (PartCounts{0, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(long_part_line("p", words_only), "/DCP/p\t2\t0\t0\t0\t0\t0\t0\t0\t0\r\n");
    // The DCP folder goes in just before the last component of the path.
    EXPECT_EQ(part_path("corpus/p"), "corpus/DCP/p");
}

}  // namespace
