/*
 * Checks two steps of a proper noun review: reading a text into candidates with their contexts,
 * then laying out the contexts of one candidate in sorted rows. The reader uses the file name for
 * its messages. The layout returns the pane text and leaves the sort keys and the row order in the
 * session.
 */
#include "tagging/review/proper_noun_session.h"

#include "platform/failure.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace vd;

namespace {

TEST(ProperNounSession, BlocksOfCandidatesWhateverTheEmptyLinesBetween) {
    // Loire has no contexts: the empty line after its header closes the block at once. The spaces
    // around Hugo's 7 are ignored.
    const std::vector<Candidate> c = read_candidates(
        "\r\nParis\t12\r\nA Paris.\r\nVers Paris, enfin.\r\n\r\n\r\n\r\nLoire\t3\r\n\r\nHugo\t 7 \r\nHugo dit.", "REPERE.txt");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].nom, "Paris");
    EXPECT_EQ(c[0].frequence, 12);
    EXPECT_EQ(c[0].contextes, "A Paris.\r\nVers Paris, enfin.\r\n");
    EXPECT_EQ(c[1].nom, "Loire");
    EXPECT_EQ(c[1].contextes, "");
    EXPECT_EQ(c[2].frequence, 7);
    EXPECT_EQ(c[2].contextes, "Hugo dit.\r\n");  // the last block ends the file
}

TEST(ProperNounSession, AMalformedHeaderFailsWithItsLine) {
    struct Row {
        std::string_view text;
        std::string_view message;  // the messages of every reader of TAB lines and of counts
    };
    for (const Row& row :
         {Row{"Paris 12\r\nA Paris.\r\n", "Erreur : ligne sans tabulation (fichier d:/C/RECHNP/REPERE.txt, ligne 1)"},
          Row{"Paris\t12\r\nA Paris.\r\n\r\nLoire\tdouze\r\n",
              "Erreur : effectif illisible : douze (fichier d:/C/RECHNP/REPERE.txt, ligne 4)"}}) {
        SCOPED_TRACE(row.text);
        try {
            read_candidates(row.text, "d:/C/RECHNP/REPERE.txt");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), row.message);
        }
    }
}

TEST(ProperNounSession, RowsByTheirLast46CharactersStable) {
    ReviewSession s;
    // The 50 leading z lie outside the 46 characters compared, so this row sorts under b, between
    // Court C and x.
    const std::string long_b = std::string(50, 'z') + std::string(46, 'b');
    const std::string pane = present_candidate("Court C\r\n" + long_b + "\r\n\r\nAutre C\r\nx\r\n", s);
    EXPECT_EQ(s.contextes_droits[1], std::string(46, 'b'));
    EXPECT_EQ(pane, "Autre C\r\nCourt C\r\n" + long_b + "\r\nx\r\n");
    // Equal keys keep the order of the rows.
    present_candidate("deux\r\nun\r\ndeux\r\n", s);
    EXPECT_EQ(s.ordre_tri_droit, (std::vector<std::size_t>{0, 2, 1}));
}

}  // namespace
