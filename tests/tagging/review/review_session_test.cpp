/*
 * Builds small review tables in memory, runs the review engine on them and checks both what it
 * writes back and what it lays out for the screen. The engine works one case behind: a call first
 * applies the ticks of the case on screen, then presents the case numbered in cas_courant. A test
 * therefore presents a case, sets ticks in coches and presents the next number to have them
 * applied. The table carries tokens, gaps, statuses and summary; the session carries ticks, lines,
 * sort orders and the change log.
 */
#include "tagging/review/review_session.h"

#include "platform/failure.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace vd;

namespace {

constexpr std::string_view la = "<M f=la l=1e.P:fs/0.SM >";

// One text of one line holding `tags`, each followed by `gaps[i]` (a blank when none is given), and
// one case per key over the positions given.
ReviewTable grid(std::vector<std::string> tags, std::vector<std::pair<std::string, std::string>> cases,
                 std::vector<std::string> gaps = {}) {
    ReviewTable t;
    gaps.resize(tags.size(), " ");
    t.balises_table = std::move(tags);
    t.intervalles_table = std::move(gaps);
    t.premier_jeton_fichier = {0};
    t.tab_textes = {""};
    // One entry more than there are texts: the last one closes the line range of the last text.
    t.premiere_ligne_fichier = {0, 1};
    t.premier_jeton_ligne = {0};
    for (auto& [key, positions] : cases) {
        t.cles_cas.push_back(key);
        // Positions count tokens from 1 and are joined by dashes, while the vectors count from 0:
        // "2-3-4" names tokens 1, 2 and 3.
        t.positions_cas.push_back(positions);
        t.statuts_cas.push_back("0");
    }
    return t;
}

// Presents case c, as the next-case command does before it applies anything.
void present(ReviewSession& s, ReviewTable& t, std::string_view mode, long c) {
    // Must be set before the call, which presents this case; the case it applies is the one left
    // on screen by the call before.
    t.cas_courant = c;
    s.APPLIQUER_ET_PRESENTER_CAS(t, mode);
}

TEST(ReviewEngine, TheTickedReadingReplacesEachOccurrence) {
    // A gap carries the plain word with the blanks or line end after it, so a line end must
    // survive when the token's tag is replaced.
    ReviewTable t = grid({"<M f=Le l=le_D >", std::string(la), std::string(la), std::string(la)}, {{std::string(la), "2-3-4"}},
                         {" ", "la ", "la\r\n", "la"});
    ReviewSession s;
    present(s, t, "levcon_s2", 1);
    ASSERT_EQ(s.nb_occurrences_cas(), 3u);
    EXPECT_EQ(s.lectures, (std::vector<std::string>{"l=le_P x=fs", "l=la_SM"}));
    EXPECT_EQ(t.texte_bilan, "");  // nothing was on screen
    s.coches[0] = {0, 1, 0, 1, 0};  // readings 2 and 4: the first wins
    s.coches[2] = {1, 0, 0, 0, 0};
    present(s, t, "levcon_s2", 2);  // past the last case: applied, nothing presented

    EXPECT_EQ(t.balises_table[1], "<M f=la l=la_SM >");
    EXPECT_EQ(t.balises_table[2], la);
    EXPECT_EQ(t.balises_table[3], "<M  f=la l=le_P x=fs >");
    EXPECT_EQ(t.intervalles_table[2], "la\r\n");
    // After the leading 5 comes one digit per occurrence, the number of its ticked reading or 0
    // for none: 2, 0, 1.
    EXPECT_EQ(t.texte_bilan, std::string(la) + "\t5201\r\n");
    EXPECT_EQ(t.statuts_cas[0], "1");
    EXPECT_EQ(s.dernier_cas_applique, 1);
    EXPECT_EQ(s.nb_occurrences_cas(), 0u);
    // The occurrence left unticked is logged too, hence three entries. An entry names its token
    // from 0, so position 2 is token 1, and holds tag and gap from before the change.
    ASSERT_EQ(s.modifications.size(), 3u);
    EXPECT_EQ(s.modifications[0].jeton, 1u);
    EXPECT_EQ(s.modifications[0].balise, la);
    EXPECT_EQ(s.modifications[0].intervalle, "la ");
}

// Positions 1 and 3 hold emptied cells, so case 1 has no occurrence to show. The next call then
// finds nothing to apply: the status stays 0, no summary line is added, and case 2 comes up as
// usual.
TEST(ReviewEngine, ACaseOfEmptyCellsOnlyIsNeitherShownNorApplied) {
    ReviewTable t = grid({"<M >", std::string(la), "<M >"}, {{"<M f=x l=0.A/0.B >", "1-3"}, {std::string(la), "2"}});
    ReviewSession s;
    present(s, t, "levcon_s2", 1);
    EXPECT_EQ(s.nb_occurrences_cas(), 0u);
    present(s, t, "levcon_s2", 2);
    EXPECT_EQ(t.texte_bilan, "");
    EXPECT_EQ(t.statuts_cas[0], "0");
    EXPECT_EQ(s.nb_occurrences_cas(), 1u);
}

TEST(ReviewEngine, ARevisionPresentsWithoutApplying) {
    ReviewTable t = grid({std::string(la)}, {{std::string(la), "1"}});
    ReviewSession s;
    present(s, t, "levcon_s2", 1);
    s.coches[0] = {1, 0, 0, 0, 0};
    // The flag turns the next call into a plain presentation and is cleared by it. Without it the
    // tick just set would replace the token.
    s.revision_demandee = true;
    present(s, t, "levcon_s2", 1);
    EXPECT_FALSE(s.revision_demandee);
    EXPECT_EQ(t.balises_table[0], la);
    EXPECT_EQ(t.texte_bilan, "");
    EXPECT_EQ(s.coches[0][0], 0);  // the case comes back unticked
}

TEST(ReviewEngine, TheCompoundReviewKeepsOrDissolvesTheMarks) {
    const std::string au_lieu_du = "<MK f=au_lieu_du z=3 >";
    // What stays of a contracted last member once the compound has absorbed its word: "du" leaves
    // le, "des" leaves les, both with an empty f=.
    const std::string le("<M f= l=le_DÂ x=ms >"_w), les("<M f= l=les_DÂ x=xp >"_w);
    struct Row {
        const char* name;
        std::vector<std::string> tags, gaps;
        std::string positions;
        std::vector<std::uint8_t> keep;
        std::vector<std::string> tags_after, gaps_after;
        std::string decision;
    };
    // In the first row z=3 takes au, lieu and du: the mark turns from MK to MC, its gap receives
    // the three words without the blanks between them but with the final line end, and the first
    // two members become empty cells. In the nested row z=3 must reach a, b and c, so the inner MK
    // is emptied without being counted; in the row after it, the inner MC counts for two.
    const std::vector<Row> rows = {
        {"kept, the article left behind",
         {au_lieu_du, "<M f=au >", "<M f=lieu >", "<M f=du >", "<M f=repos >"},
         {"", "au ", "lieu ", "du\r\n", "repos"}, "1", {1},
         {"<MC f=au_lieu_du z=3 >", "<M >", "<M >", le, "<M f=repos >"},
         {"aulieudu\r\n", "", "", "", "repos"}, "1"},
        {"dissolved: only the blanks of its gap go",
         {"<MK f=a_b z=2 >", "<M f=a >", "<M f=b >"}, {"  \r\n<br>", "a ", "b"}, "1", {0},
         {"<M >", "<M f=a >", "<M f=b >"}, {"\r\n<br>", "a ", "b"}, "0"},
        {"a nested mark does not count as a member",
         {"<MK f=a_b_c z=3 >", "<M f=a >", "<MK f=b_c z=2 >", "<M f=b >", "<M f=c >", "<M f=d >"},
         {"", "a ", "", "b ", "c ", "d"}, "1", {1},
         {"<MC f=a_b_c z=3 >", "<M >", "<M >", "<M >", "<M >", "<M f=d >"}, {"abc ", "", "", "", "", "d"}, "1"},
        {"an inner compound counts for its words",
         {"<MK f=a_b_c z=3 >", "<M f=a >", "<MC f=b_c z=2 >", "<M f=aux >"}, {"", "a ", "b c ", "aux"}, "1", {1},
         {"<MC f=a_b_c z=3 >", "<M >", "<M >", "<M f=aux >"}, {"ab c", "", "", "aux"}, "1"},
        {"kept and dissolved, a mark without z= passed over",
         {"<MK f=a_b z=2 >", "<M f=a >", "<M f=des >", "<MK f=a_b z=2 >", "<M f=a >", "<M f=b >", "<MK f=a_b >"},
         {"", "a ", "des ", " ", "a ", "b ", ""}, "1-4-7", {1, 0, 1},
         {"<MC f=a_b z=2 >", "<M >", les, "<M >", "<M f=a >", "<M f=b >", "<MK f=a_b >"},
         {"ades ", "", "", "", "a ", "b ", ""}, "2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ReviewTable t = grid(row.tags, {{"a_b", row.positions}}, row.gaps);
        ReviewSession s;
        present(s, t, "levcon_comp", 1);
        ASSERT_EQ(s.nb_occurrences_cas(), row.keep.size());
        EXPECT_EQ(s.forme_cas, "a_b");
        // The first box alone decides here: 1 keeps the compound, 0 dissolves it. The summary gets
        // 1 when the marks are kept, 0 when dissolved and 2 when the case has both.
        for (std::size_t i = 0; i < row.keep.size(); ++i) s.coches[i][0] = row.keep[i];
        present(s, t, "levcon_comp", 2);
        EXPECT_EQ(t.balises_table, row.tags_after);
        EXPECT_EQ(t.intervalles_table, row.gaps_after);
        EXPECT_EQ(t.texte_bilan, "a_b\t" + row.decision + "\r\n");
        // The log holds every changed cell as it stood before.
        for (const ChangeLogEntry& e : s.modifications) {
            EXPECT_EQ(e.balise, row.tags[e.jeton]);
            EXPECT_EQ(e.intervalle, row.gaps[e.jeton]);
        }
    }
}

// z=2 asks for two members but one token follows the mark. The walk has to stop with a Failure at
// the end of the table instead of reading beyond it.
TEST(ReviewEngine, AMemberWalkPastTheTableFails) {
    ReviewTable t = grid({"<MK f=a_b z=2 >", "<M f=a >"}, {{"a_b", "1"}});
    ReviewSession s;
    present(s, t, "levcon_comp", 1);
    s.coches[0][0] = 1;
    t.cas_courant = 2;
    EXPECT_THROW(s.APPLIQUER_ET_PRESENTER_CAS(t, "levcon_comp"), Failure);
}

// The two characters are read as one number: "12" gives 12, " 3" gives 3 and "4x" gives 4. A first
// character that starts no number, an absent z= or a tag cut right after it gives -1.
TEST(ReviewEngine, MemberCountsAreReadFromTheTwoCharactersAfterZ) {
    const std::pair<std::string_view, int> rows[] = {
        {"<MK f=a z=3 >", 3}, {"<MK f=a z=12>", 12}, {"<MK f=a z= 3 >", 3}, {"<MK f=a z=4x>", 4},
        {"<MK f=a z=x3 >", -1}, {"<MK f=a >", -1}, {"<MK f=a z=", -1},
    };
    for (const auto& [tag, count] : rows) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(member_count(tag), count);
    }
}

// The leading digit says how many letters to cut from the form, and the letters after it are
// appended: chevaux with 3al loses "aux" and gains "al", giving cheval. Without a digit the form
// is kept whole. What follows the colon becomes x=.
TEST(ReviewPresentation, ColumnHeadsComeFromTheAnalyses) {
    const std::tuple<std::string_view, std::string_view, std::string_view> rows[] = {
        {"donne", "1er.V:3s", "l=donner_V x=3s"},
        {"pomme", ".SF", "l=pomme_SF"},
        {"la", "1e.P:fs", "l=le_P x=fs"},
        {"chevaux", "3al.SM:p", "l=cheval_SM x=p"},
    };
    for (const auto& [form, analysis, head] : rows) {
        SCOPED_TRACE(analysis);
        EXPECT_EQ(reading_caption(form, analysis), head);
    }
}

TEST(ReviewPresentation, LinesHoldBothContextsAndTheFormAtCharacter65) {
    // 150 tokens: the last row is half full.
    std::vector<std::string> tags;
    for (int i = 0; i < 150; ++i) tags.push_back(i == 0 || i == 120 || i == 149 ? std::string(la) : "<M f=mot" + std::to_string(i % 10) + " >");
    // Placed right after the second occurrence, so that its right context must go from la straight
    // to mot2.
    tags[121] = "<MK f=x_y z=2 >";
    ReviewTable t = grid(tags, {{std::string(la), "1-121-150"}});
    ReviewSession s;
    present(s, t, "levcon_s2", 1);
    ASSERT_EQ(s.nb_occurrences_cas(), 3u);
    for (const std::string& line : s.lignes_occurrences) {
        ASSERT_EQ(line.size(), 140u);
        EXPECT_EQ(line.substr(65, 3), "la ");
    }
    // The very first token: its label and blanks.
    EXPECT_EQ(s.lignes_occurrences[0].substr(0, 65), "1/1" + std::string(62, ' '));
    // No mark in a context.
    EXPECT_EQ(s.lignes_occurrences[1].substr(50, 30), "mot7 mot8 mot9 la mot2 mot3 mo");
    // At the end of the table: one blank for each empty cell of the last row, then "_".
    EXPECT_EQ(s.contextes_droits[2], "la" + std::string(50, ' ') + std::string(23, '_'));
}

// Issue 104: the right context of an occurrence at the end of a text ran on into the next text, and the
// left context of one at the start of a text began in the text before.
TEST(ReviewPresentation, EachContextEndsWithItsText) {
    // Tokens 0 to 2 form the first text and 3 to 5 the second, so the two occurrences touch each
    // other across the border.
    ReviewTable t = grid({"<M f=un >", "<M f=deux >", std::string(la), std::string(la), "<M f=trois >", "<M f=quatre >"},
                         {{std::string(la), "3-4"}});
    t.premier_jeton_fichier = {0, 3};
    t.tab_textes = {"", ""};
    t.premiere_ligne_fichier = {0, 1, 2};
    t.premier_jeton_ligne = {0, 3};
    ReviewSession s;
    present(s, t, "levcon_s2", 1);
    ASSERT_EQ(s.nb_occurrences_cas(), 2u);
    // A right context is 75 characters wide, 140 less 65: two for the form, then 73 of filling
    // because the text ends there.
    EXPECT_EQ(s.contextes_droits[0], "la" + std::string(73, '_'));
    EXPECT_EQ(s.lignes_occurrences[0].substr(55, 10), "  un deux ");
    EXPECT_EQ(s.lignes_occurrences[1].substr(0, 65), "2/1" + std::string(62, ' '));
    EXPECT_EQ(s.contextes_droits[1].substr(0, 20), "la trois quatre     ");
}

TEST(ReviewPresentation, BothOrdersAreStableSortsOnTheirKeys) {
    // Occurrences 1 and 2 share both contexts as far as the lines reach; occurrence 3 comes first in
    // both orders ("b" before "c" on the left, "a" before "z" on the right).
    std::vector<std::string> tags;
    // Sixteen words of four letters and a blank make 80 characters, more than the 65 on the left
    // or the 75 on the right, so no context reaches the neighbouring group. A group has 19 tokens
    // with la as its 18th, hence positions 18, 37 and 56.
    const auto fill = [&] { tags.insert(tags.end(), 16, "<M f=wwww >"); };
    for (const char* around : {"cz", "cz", "ba"}) {
        fill();
        tags.push_back(std::string("<M f=") + around[0] + " >");
        tags.push_back(std::string(la));
        tags.push_back(std::string("<M f=") + around[1] + " >");
    }
    fill();
    ReviewTable t = grid(tags, {{std::string(la), "18-37-56"}});
    ReviewSession s;
    present(s, t, "levcon_s2", 1);
    ASSERT_EQ(s.nb_occurrences_cas(), 3u);
    EXPECT_EQ(s.lignes_occurrences[0], s.lignes_occurrences[1]);
    // The order lists occurrences by rank and the rank vector is its inverse: occurrence 2 comes
    // first, so its rank is 0. The equal occurrences 0 and 1 keep their table order.
    EXPECT_EQ(s.ordre_tri, (std::vector<std::size_t>{2, 0, 1}));
    EXPECT_EQ(s.rang_tri, (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_EQ(s.ordre_tri_droit, (std::vector<std::size_t>{2, 0, 1}));
    EXPECT_EQ(s.rang_tri_droit, (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_EQ(s.pane_text(0).substr(0, 142), s.lignes_occurrences[2] + "\r\n");
}

// With two tokens the valid positions are 1 and 2. Zero, a number past the end and a part that is
// no number each fail while the case is being presented.
TEST(ReviewPresentation, APositionOutsideTheTableFails) {
    for (const char* positions : {"0", "3", "1-x"}) {
        SCOPED_TRACE(positions);
        ReviewTable t = grid({std::string(la), std::string(la)}, {{std::string(la), positions}});
        ReviewSession s;
        EXPECT_THROW(present(s, t, "levcon_s2", 1), Failure);
    }
}

}  // namespace
