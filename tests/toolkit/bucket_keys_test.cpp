#include "toolkit/bucket_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "platform/text.h"

using namespace vd;

TEST(BucketKeys, WordsThroughTheThreeLetterRules) {
    struct Row {
        std::string_view word;
        std::int32_t length;
        std::int32_t tagging, home, statistics;
    };
    const Row rows[] = {
        {"", 0, 0, 0, 0},
        {"paris", 5, 16, 16, 16},
        {"Paris", 5, 16, 16, 16},
        {"abc", 3, 1, 1, 1},
        {"table", 5, 20, 20, 20},
        {"Zèbre"_w, 5, 11, 20, 20},
        {"urne", 4, 11, 11, 11},
        {"vie", 3, 11, 11, 11},
        {"whisky", 6, 11, 20, 20},
        {"été"_w, 3, 5, 20, 20},
        {"Été"_w, 3, 5, 20, 20},
        {"être"_w, 4, 5, 20, 20},
        {"à"_w, 1, 1, 20, 20},
        {"Âge"_w, 3, 1, 20, 20},
        {"æther"_w, 5, 1, 20, 20},
        {"ça"_w, 2, 3, 20, 20},
        {"île"_w, 3, 9, 20, 20},
        {"ôter"_w, 4, 15, 20, 20},
        {"œuvre"_w, 5, 15, 20, 20},
        {"Œuvre"_w, 5, 15, 20, 20},
        {"ëlle"_w, 4, 0, 20, 20},
        {"ûber"_w, 4, 0, 20, 20},
        {"1789", 4, 0, 20, 0},
        {"-t-il", 5, 0, 20, 0},
        {"×2"_w, 2, 0, 20, 20},   // the key folds × onto ÷, a code from 224 up
        {"ßa"_w, 2, 0, 20, 20},   // and ß onto ÿ
        {"Š"_w, 1, 0, 20, 20},    // Š is not folded; a letter, with the other letters outside a to z
        {"ƒ"_w, 1, 0, 20, 20},
        {"ª"_w, 1, 0, 20, 0},     // the ordinal marks and the micro sign are no letters
        {"µ"_w, 1, 0, 20, 0},
        {"abcdefghijklmno", 15, 1, 1, 1},
        {"anticonstitutionnellement", 15, 1, 1, 1},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 15, 11, 20, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.word);
        EXPECT_EQ(CLE_ALPHA_LONGUEUR(r.word), (BucketKey{r.length, r.tagging}));
        EXPECT_EQ(CASIER_MOT(r.word), (BucketKey{r.length, r.home}));
        EXPECT_EQ(CLE_INITIALE_LONGUEUR(r.word), (BucketKey{r.length, r.statistics}));
    }
}

// The corpus words' key is the tagging window's, but every letter has its base letter's class: only
// digits, signs and the empty word are left in class 0.
TEST(BucketKeys, CorpusWordsTakeTheirBaseLetter) {
    struct Row {
        std::string_view word;
        char base;
        std::int32_t corpus;
    };
    const Row rows[] = {
        {"paris", 'p', 16}, {"Été"_w, 'e', 5},  {"œuvre"_w, 'o', 15}, {"Škoda"_w, 's', 19}, {"škoda"_w, 's', 19},
        {"Žižkov"_w, 'z', 11}, {"Ústí"_w, 'u', 11}, {"Ÿvonne"_w, 'y', 11}, {"ÿ"_w, 'y', 11}, {"Ángel"_w, 'a', 1},
        {"Åse"_w, 'a', 1},  {"Íñigo"_w, 'i', 9}, {"Ólafur"_w, 'o', 15}, {"Östersund"_w, 'o', 15},
        {"Ørsted"_w, 'o', 15}, {"ørsted"_w, 'o', 15}, {"Ñandú"_w, 'n', 14}, {"Über"_w, 'u', 11}, {"ëlle"_w, 'e', 5},
        {"ûber"_w, 'u', 11}, {"ðan"_w, 'd', 4}, {"þorn"_w, 't', 20}, {"ƒa"_w, 'f', 6}, {"ßa"_w, 's', 19},
        {"1789", 0, 0},    {"-t-il", 0, 0},     {"×2"_w, 0, 0},    {"÷"_w, 0, 0},  {"ºC"_w, 0, 0},   {"", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.word);
        if (!r.word.empty()) {
            EXPECT_EQ(base_letter(static_cast<unsigned char>(r.word.front())), r.base);
        }
        EXPECT_EQ(corpus_word_key(r.word).classe_lettre, r.corpus);
        EXPECT_EQ(corpus_word_key(r.word).classe_longueur, CLE_ALPHA_LONGUEUR(r.word).classe_longueur);
        // Where the tagging window has a class, the corpus key is the same (the dictionary's buckets).
        if (CLE_ALPHA_LONGUEUR(r.word).classe_lettre != 0) {
            EXPECT_EQ(corpus_word_key(r.word), CLE_ALPHA_LONGUEUR(r.word));
        }
    }
}

TEST(BucketKeys, LetterNumberOfAnUnaccentedWord) {
    // A letter that unaccenting leaves as it is counts as its base letter: the dictionaries file
    // ørsted under O, škoda and Škoda under S, ÿ under Y.
    const std::pair<std::string_view, std::int32_t> rows[] = {
        {"abc", 1},        {"zebre", 26},       {"m", 13},     {"Abc", 0},     {"1789", 0},
        {"-", 0},          {"", 0},             {"é"_w, 5},    {"ørsted"_w, 15}, {"Škoda"_w, 19},
        {"škoda"_w, 19},   {"Žižkov"_w, 26},    {"ÿvonne"_w, 25}, {"Ÿ"_w, 25},  {"÷"_w, 0},     {"µm"_w, 0}};
    for (const auto& [word, number] : rows) {
        SCOPED_TRACE(word);
        EXPECT_EQ(RANG_LETTRE(word), number);
    }
}

TEST(BucketKeys, BucketFileNames) {
    EXPECT_EQ(FICHIER_SEAU(1, 1), "1a.txt");
    EXPECT_EQ(FICHIER_SEAU(15, 20), "15t.txt");
    EXPECT_EQ(FICHIER_SEAU(CLE_ALPHA_LONGUEUR("chevaux")), "7c.txt");
    EXPECT_EQ(FICHIER_SEAU(CLE_ALPHA_LONGUEUR("Zèbre"_w)), "5k.txt");
    EXPECT_EQ(FICHIER_SEAU(CASIER_MOT("Zèbre"_w)), "5t.txt");
    EXPECT_EQ(FICHIER_SEAU(CLE_ALPHA_LONGUEUR("anticonstitutionnellement")), "15a.txt");
    // Buckets of class 0 name no file: asking for one is a failure, never a stray name.
    EXPECT_THROW(FICHIER_SEAU(CLE_ALPHA_LONGUEUR("1789")), Failure);
    EXPECT_THROW(FICHIER_SEAU(CLE_ALPHA_LONGUEUR("")), Failure);
    EXPECT_THROW(FICHIER_SEAU(3, 21), Failure);
}
