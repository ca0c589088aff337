// Every count of the query engine against the count the matcher of query_counts_fixture.h makes from the
// tagged texts: forms, lists, truncations, lemmas, categories and sequences, on both kinds of index and
// with both case options.

#include "query_counts_fixture.h"

using namespace vd;
using namespace vd::testing::query_counts;

namespace {

TEST(QueryCounts, FormsListsAndTruncations) {
    expect_counts({
        {0, "maison"}, {0, "Maison"}, {0, "MAISON"}, {0, "Paris"}, {0, "paris"}, {0, "Madame"}, {0, "état"},
        {0, "Etat"}, {0, "ETAT"}, {0, "chats"}, {0, "parce_que"}, {0, "OEil"}, {0, "Était"}, {0, "très"},
        {0, "mais*"}, {0, "*aison"}, {0, "*ais*"}, {0, "Par*"}, {0, "*tat"}, {0, "Éta*"}, {0, "*AIS*"},
        {1, "maison\r\nParis\r\nmaison"}, {1, "Etat\r\nchat\r\n\r\nMADAME"},
    });
}

// A word opening with any letter of the set is indexed like one opening with a to z; case-blind search
// pairs Š, Ž, Ÿ with š, ž, ÿ; a list line or a truncation is taken without the blanks at its ends.
TEST(QueryCounts, WordsOpeningWithAnyLetterListsAndTruncationsWithBlanks) {
    expect_counts({
        {0, "Škoda"}, {0, "škoda"}, {0, "ŠKODA"}, {0, "Žižkov"}, {0, "žižkov"}, {0, "Ústí"}, {0, "Östersund"},
        {0, "Ørsted"}, {0, "ørsted"}, {0, "Ángel"}, {0, "Ÿvonne"}, {0, "ÿvonne"}, {0, "Ñandú"}, {0, "Íñigo"},
        {0, "Ólafur"}, {0, "Über"}, {0, "Åse"}, {0, "ško*"}, {0, "ŠKO*"}, {0, "*koda"}, {0, "*rsted*"},
        {0, "Škoda de"}, {0, "voit ØRSTED"}, {1, "Škoda\r\nØrsted\r\nÿvonne"}, {2, "škoda_N"}, {2, "à ústí_N"},
        {1, "maison \r\n chat"}, {1, " Ørsted \r\nmaison"}, {3, "maison_SF \r\n chat_SM"}, {0, "mais* "},
        {0, " *aison"}, {0, " *ais* "}, {0, "ŠKO* "},
    });
}

TEST(QueryCounts, LemmasAndCategories) {
    expect_counts({
        {2, "maison_SF"}, {2, "voir_V"}, {2, "œil_SM"}, {2, "soeur_SF"}, {2, "parce_que_CS"}, {2, "venir_V"},
        {3, "maison_SF\r\nchat_SM\r\nchien"}, {3, "fille_SF\r\nfille_SF"},
        {2, "$SF"}, {2, "$SFp"}, {2, "$J"}, {2, "$Jfp"}, {2, "$fp"}, {2, "$p"}, {2, "$Vy"}, {2, "$ymp"},
        {2, "$N"}, {2, "$A "}, {2, " $SM"},
    });
}

TEST(QueryCounts, SequencesOfTwoAndThreeItems) { expect_counts(sequences_of_two_and_three_items()); }

// Frequent forms (courts_frequents.txt) and numbers have no places in the index: lemmas, categories and
// sequences count them through the per-position record all the same.
TEST(QueryCounts, FrequentFormsAndNumbersCountInLemmasCategoriesAndSequences) {
    expect_counts({
        {2, "être_V"}, {2, "la_O*"}, {2, "il_P"}, {2, "de_O"}, {3, "être_V\r\nla_O*\r\nêtre_V"}, {2, "1830_U"},
        {2, "$U"}, {2, "$V3a"}, {2, "$O*"}, {2, "$P"}, {2, "$O"}, {2, "$3ms"},
    });
    expect_counts(sequences_of_frequent_units());
}

// A form, a list of forms or a truncation typed alone answers as the index has it: the places of a
// frequent form or a number are not in it, and the query says so, naming the way to count such a form
// whole (its own lemma as the index knows it, or a sequence, which the per-position record gives); the
// count box lists only the forms it counted.
TEST(QueryCounts, FormsTypedAloneKeepTheIndexAnswer) {
    const std::string head("Forme(s) trop fréquente(s), non indexée(s) : "_w);
    const std::string est = head + std::string("est. L'index n'en relève pas les occurrences : comptez-la comme lemme, "
                                               "par exemple être_V, ou dans une séquence."_w);
    struct Case {
        std::int32_t mode;
        const char* texte;
        std::vector<std::string> messages;
        const char* repartition;
    };
    const std::vector<Case> cases = {
        {0, "est", {est}, ""},
        {0, "de",
         {head + std::string("de. L'index n'en relève pas les occurrences : comptez-la comme lemme, par exemple de_O, "
                             "ou dans une séquence."_w)},
         ""},
        {0, "1830", {not_recorded_message({"1830"})}, ""},
        {1, "est\r\nmaison", {est}, "maison 38\r\n"},
        {1, " est \r\nmaison", {est}, "maison 38\r\n"},
        {1, "est\r\nla",
         {head + std::string("est, la, La. L'index n'en relève pas les occurrences : comptez-les comme lemmes, par exemple "
                             "être_V, la_O*, ou dans une séquence."_w)},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texte);
        QueryPanel panel;
        panel.mode = c.mode;
        panel.texte = c.texte;
        PageGrid grid = page_grid_of(*indexes().cased.files, indexes().cased.corpus);
        const QueryResults r = EXECUTER_REQUETE(indexes().cased.corpus, grid, panel);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.repartition_occ, c.repartition);
        EXPECT_FALSE(r.counts_without_record);
    }
}

}  // namespace
