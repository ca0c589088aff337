#include "tagging/unknowns/spelling_proposals.h"

#include <algorithm>

#include "corrections_fixture.h"

namespace vd::testing {
namespace {

using SpellingProposalsTest = CorrectionsFixture;

TEST_F(SpellingProposalsTest, SeventeenthCenturySpellings) {
    dictionary({"\xe9taient", "avait", "conna\xeet", "savoir", "Savoir", "\xe9tait"});
    write(resource("utilitaires/graphies-17.txt"), "est\t\xe9t\r\ns\xe7\ts\r\noi\tai\r\no\xee\ta\xee\r\n");
    write(disk("corpus/MANQUANTS/LISTE_FC.txt"),
          " estoient\t3\r\navoit \t2\r\n sçavoir \t1\r\nconnoist\t1\r\nSçavoir\t1\r\n3esto\t1\r\nestoit\t4\r\n"_w);
    EXPECT_EQ(old_spellings(files(), res, "d:/corpus/MANQUANTS/LISTE_FC.txt"), "d:/corpus/MANQUANTS/LISTE_FC_SOLUTIONS.txt");
    // Rule by rule, then bucket by bucket; "avoit" gets nothing from "est" though "avait" is known.
    EXPECT_EQ(read(disk("corpus/MANQUANTS/LISTE_FC_SOLUTIONS.txt")),
              "estoit\t\xe9tait\r\n"
              "estoient\t\xe9taient\r\n"
              "s\xe7" "avoir\tsavoir\r\n"
              "avoit\tavait\r\n"
              "connoist\tconna\xeet\r\n");
    // A second run leaves the first one's proposals as they were and writes its own beside them.
    EXPECT_EQ(old_spellings(files(), res, "d:/corpus/MANQUANTS/LISTE_FC.txt"), "d:/corpus/MANQUANTS/LISTE_FC_SOLUTIONS_2.txt");
    EXPECT_EQ(read(disk("corpus/MANQUANTS/LISTE_FC_SOLUTIONS_2.txt")), read(disk("corpus/MANQUANTS/LISTE_FC_SOLUTIONS.txt")));
}

TEST_F(SpellingProposalsTest, TheTwentySevenStringsOfEleve) {
    const std::vector<DiacriticRow> groups{{101, 5}, {233, 5}, {232, 5}};
    const std::vector<std::string> v = accent_variants("eleve", groups);
    ASSERT_EQ(v.size(), 27u);
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 6),
              (std::vector<std::string>{"\xe9leve", "\xe8leve", "el\xe9ve", "el\xe8ve", "elev\xe9", "elev\xe8"}));
    EXPECT_NE(std::find(v.begin(), v.end(), "eleve"), v.end());
    EXPECT_TRUE(accent_variants("moto", groups).empty());
}

TEST_F(SpellingProposalsTest, AccentVariantsFileSimpleAndMultipleHits) {
    dictionary({"\xe9l\xe8ve", "\xe9lev\xe9", "\xe9" "cole", "\xe9t\xe9"});
    write(resource("utilitaires/DIACRITIQUES.txt"), "101\t5\r\n233\t5\r\n232\t5\r\n");
    write(resource("utilitaires/DIACRITIQUES_LIGHT.txt"), "101\t5\r\n233\t5\r\n");
    // The blanks and no-break spaces around a form are no part of it.
    write(disk("corpus/inconnus.txt"), " eleve\xA0\r\nete\r\n\xA0" "ecole \t12\r\neeeeeeeeeeeeeee\r\nxyzw\r\n");
    write_accent_variants(files(), res, load_diacritic_groups(files(), res, true), corpus, "d:/corpus/inconnus.txt");
    EXPECT_EQ(read(disk("corpus/VOY_MULTIPLES.txt")), "eleve\t\xe9l\xe8ve\r\neleve\t\xe9lev\xe9\r\n");
    EXPECT_EQ(read(disk("corpus/VOY_SIMPLES.txt")), "ecole\t\xe9" "cole\r\n");
    // The light groups have no è: élève is out of reach. The second run's pair goes beside the first
    // one's, which stays as it was.
    write_accent_variants(files(), res, load_diacritic_groups(files(), res, false), corpus, "d:/corpus/inconnus.txt");
    EXPECT_EQ(read(disk("corpus/VOY_SIMPLES_2.txt")), "eleve\t\xe9lev\xe9\r\necole\t\xe9" "cole\r\n");
    EXPECT_EQ(read(disk("corpus/VOY_MULTIPLES_2.txt")), "");
    EXPECT_EQ(read(disk("corpus/VOY_SIMPLES.txt")), "ecole\t\xe9" "cole\r\n");
    // The pair takes one suffix: one earlier file of it is enough to move both.
    fs::remove(disk("corpus/VOY_SIMPLES.txt"));
    fs::remove(disk("corpus/VOY_SIMPLES_2.txt"));
    fs::remove(disk("corpus/VOY_MULTIPLES_2.txt"));
    write_accent_variants(files(), res, load_diacritic_groups(files(), res, true), corpus, "d:/corpus/inconnus.txt");
    EXPECT_FALSE(fs::exists(disk("corpus/VOY_SIMPLES.txt")));
    EXPECT_EQ(read(disk("corpus/VOY_SIMPLES_2.txt")), "ecole\t\xe9" "cole\r\n");
    EXPECT_EQ(read(disk("corpus/VOY_MULTIPLES_2.txt")), "eleve\t\xe9l\xe8ve\r\neleve\t\xe9lev\xe9\r\n");
}

}  // namespace
}  // namespace vd::testing
