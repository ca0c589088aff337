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
        {"Š"_w, 1, 0, 20, 0},     // Š is not folded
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

TEST(BucketKeys, LetterNumberOfAnUnaccentedWord) {
    const std::pair<std::string_view, std::int32_t> rows[] = {
        {"abc", 1}, {"zebre", 26}, {"m", 13}, {"Abc", 0}, {"1789", 0}, {"-", 0}, {"", 0}, {"é"_w, 0}};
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
