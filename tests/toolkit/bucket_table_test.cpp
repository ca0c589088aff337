#include "toolkit/bucket_table.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/bucket_lexicon.h"

using namespace vd;

namespace {

struct Marked {
    std::string origine;
};

}  // namespace

TEST(BucketTable, LookUpFindsTheFirstEqualEntryAfterDuplicatesAndResets) {
    BucketTable<Marked> known;
    const BucketKey chat = CLE_ALPHA_LONGUEUR("chat");
    known.append(chat, "chat", {"DICO"});
    known.append(chat, "chien", {"DICO"});
    known.append(chat, "chat", {"COR"});
    EXPECT_EQ(known.count(chat), 3u);
    ASSERT_EQ(known.find(chat, "chat"), 0u);
    EXPECT_EQ(known.value(chat, known.find(chat, "chat")).origine, "DICO");
    EXPECT_EQ(known.find(chat, "Chat"), BucketTable<Marked>::npos);  // exact comparison

    // find_or_append returns the first entry and leaves the table alone when the word is there.
    const auto again = known.find_or_append(chat, "chat", {"ABR"});
    EXPECT_TRUE(again.found);
    EXPECT_EQ(again.entry, 0u);
    EXPECT_EQ(known.count(chat), 3u);

    // Emptying a bucket forgets its entries: none of them is found again, and new entries start at 0.
    known.clear_bucket(chat);
    EXPECT_EQ(known.count(chat), 0u);
    EXPECT_EQ(known.find(chat, "chat"), BucketTable<Marked>::npos);
    EXPECT_EQ(known.find(chat, "chien"), BucketTable<Marked>::npos);
    const auto fresh = known.find_or_append(chat, "chat", {"ROM"});
    EXPECT_FALSE(fresh.found);
    EXPECT_EQ(fresh.entry, 0u);
    EXPECT_EQ(known.value(chat, 0).origine, "ROM");

    // The same word may sit in two buckets (a loader keys a line by its file): they stay apart.
    const BucketKey other{7, 3};
    known.append(other, "chat", {"ETR"});
    EXPECT_EQ(known.value(other, known.find(other, "chat")).origine, "ETR");
    EXPECT_EQ(known.value(chat, known.find(chat, "chat")).origine, "ROM");

    EXPECT_THROW(known.count({16, 0}), std::out_of_range);
    EXPECT_THROW(known.count({0, 21}), std::out_of_range);
}

TEST(BucketTable, AgreesWithAScanFromTheFirstEntry) {
    // Random appends, look-ups and resets over a few buckets and a small vocabulary (many duplicates),
    // checked against bucket vectors scanned from their first entry.
    BucketTable<int> table;
    std::vector<std::vector<std::pair<std::string, int>>> model(nb_length_classes * nb_letter_classes);
    const auto scan = [&](const BucketKey& k, const std::string& w) {
        const auto& b = model[static_cast<std::size_t>(k.classe_longueur * nb_letter_classes + k.classe_lettre)];
        for (std::size_t i = 0; i < b.size(); ++i)
            if (b[i].first == w) return i;
        return BucketTable<int>::npos;
    };
    std::mt19937 rng(42);
    const BucketKey keys[] = {{0, 0}, {3, 1}, {3, 2}, {15, 20}};
    for (int step = 0; step < 200000; ++step) {
        const BucketKey k = keys[rng() % std::size(keys)];
        auto& b = model[static_cast<std::size_t>(k.classe_longueur * nb_letter_classes + k.classe_lettre)];
        const std::string w = "w" + std::to_string(rng() % 3000);
        const int v = static_cast<int>(rng() % 1000);
        switch (rng() % 100) {
            case 0:
                table.clear_bucket(k);
                b.clear();
                break;
            case 1:
                table.clear_lettered_buckets();
                for (const BucketKey& each : keys)
                    if (each.classe_longueur > 0 && each.classe_lettre > 0)
                        model[static_cast<std::size_t>(each.classe_longueur * nb_letter_classes + each.classe_lettre)].clear();
                break;
            default:
                if (rng() % 2) {
                    ASSERT_EQ(table.append(k, w, v), b.size());
                    b.emplace_back(w, v);
                } else {
                    const std::size_t expected = scan(k, w);
                    const auto got = table.find_or_append(k, w, v);
                    ASSERT_EQ(got.found, expected != BucketTable<int>::npos);
                    if (got.found) {
                        ASSERT_EQ(got.entry, expected);
                    } else {
                        ASSERT_EQ(got.entry, b.size());
                        b.emplace_back(w, v);
                    }
                }
        }
        const std::string probe = "w" + std::to_string(rng() % 3000);
        const std::size_t at = table.find(k, probe);
        ASSERT_EQ(at, scan(k, probe));
        if (at != BucketTable<int>::npos) {
            ASSERT_EQ(table.value(k, at), b[at].second);
        }
        ASSERT_EQ(table.count(k), b.size());
    }
}

TEST(BucketTable, TaggingWindowResetKeepsClassZeroBuckets) {
    BucketTable<NoValue> known;
    BucketTable<int> lexicon;
    known.append(CLE_ALPHA_LONGUEUR("chat"), "chat");
    known.append(CLE_ALPHA_LONGUEUR("1789"), "1789");  // letter class 0
    known.append(CLE_ALPHA_LONGUEUR(""), "");           // length class 0
    lexicon.append(CLE_ALPHA_LONGUEUR("xi"), "xi", 4);
    RAZ_TABLES_ALPHA(known, lexicon);
    EXPECT_EQ(known.find(CLE_ALPHA_LONGUEUR("chat"), "chat"), BucketTable<NoValue>::npos);
    EXPECT_EQ(known.find(CLE_ALPHA_LONGUEUR("1789"), "1789"), 0u);
    EXPECT_EQ(known.find(CLE_ALPHA_LONGUEUR(""), ""), 0u);
    EXPECT_EQ(lexicon.count(CLE_ALPHA_LONGUEUR("xi")), 0u);
}

TEST(BucketLexicon, WrittenInBucketOrderAndEmptied) {
    LexiqueSeaux lexicon;
    std::string text = "stale";
    const LexiconCounts none = LEXIQUE_EN_CHAINE(lexicon, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(none.nb_occurrences, 0);
    EXPECT_EQ(none.nb_vocables, 0);

    add_to_lexicon(lexicon, "de", 3);
    add_to_lexicon(lexicon, "a", 2);
    add_to_lexicon(lexicon, "de", 2);
    add_to_lexicon(lexicon, "du", 1);
    add_to_lexicon(lexicon, "1er", 7);   // letter class 0 comes first among the 3-letter words
    add_to_lexicon(lexicon, "zoo", 1);   // class 20
    add_to_lexicon(lexicon, "ces", -1);
    lexicon.append({0, 0}, "", 9);       // length class 0: neither written nor emptied
    const LexiconCounts counts = LEXIQUE_EN_CHAINE(lexicon, text);
    EXPECT_EQ(text, "a\t2\r\nde\t5\r\ndu\t1\r\n1er\t7\r\nces\t-1\r\nzoo\t1\r\n");
    EXPECT_EQ(counts.nb_occurrences, 15);
    EXPECT_EQ(counts.nb_vocables, 6);
    EXPECT_EQ(lexicon.count({0, 0}), 1u);

    // Emptied: a second call gives nothing, and a new item starts its bucket again.
    EXPECT_EQ(LEXIQUE_EN_CHAINE(lexicon, text).nb_vocables, 0);
    EXPECT_EQ(text, "");
    add_to_lexicon(lexicon, "de", 1);
    LEXIQUE_EN_CHAINE(lexicon, text);
    EXPECT_EQ(text, "de\t1\r\n");
}

TEST(BucketTable, ABucketPastItsLimitIsAFailureNamingTheLimitAndTheFile) {
    // Entries are numbered in 32 bits: the index refuses the entry beyond, and a reader that knows its
    // file checks the room for a whole file first.
    const std::string_view limit = "plus de 4294967294 entrées dans un seau"_w;
    const std::string message(limit);
    FirstEntryIndex index;
    try {
        index.add(FirstEntryIndex::hash("x"), max_bucket_entries);
        ADD_FAILURE() << "an entry beyond the limit was numbered";
    } catch (const Failure& f) {
        EXPECT_EQ(f.what_failed(), message);
    }
    EXPECT_NO_THROW(require_bucket_room(max_bucket_entries - 2, 2, "c:/d/1a.txt"));
    try {
        require_bucket_room(max_bucket_entries - 2, 3, "c:/d/1a.txt");
        ADD_FAILURE() << "room beyond the limit";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), "Erreur : " + message + " (fichier c:/d/1a.txt)");
    }
}

// A table taken when written reads as empty until its first entry, then as any table; a copy or a move
// of it before then is as empty.
TEST(BucketTable, TakenWhenWrittenReadsEmptyUntilItsFirstEntry) {
    BucketTable<int> table{BucketTable<int>::TakenWhenWritten{}};
    const BucketKey chat = CLE_ALPHA_LONGUEUR("chat"), chien = CLE_ALPHA_LONGUEUR("chien");
    const BucketTable<int>& read = table;
    EXPECT_EQ(read.count(chat), 0u);
    EXPECT_EQ(read.find(chat, "chat"), (BucketTable<int>::npos));
    EXPECT_TRUE(read.keys(chat).empty());
    EXPECT_TRUE(read.values(chat).empty());
    EXPECT_THROW(read.value(chat, 0), std::out_of_range);
    table.clear();
    table.clear_bucket(chat);
    BucketTable<int> copy = table;
    EXPECT_EQ(std::as_const(copy).count(chien), 0u);

    EXPECT_FALSE(table.find_or_append(chat, "chat", 3).found);
    table.append(chien, "chien", 4);
    EXPECT_EQ(read.value(chat, read.find(chat, "chat")), 3);
    EXPECT_EQ(read.value(chien, 0), 4);
    EXPECT_EQ(read.count(chien), 1u);
    EXPECT_EQ(std::as_const(copy).count(chat), 0u);
    copy = table;
    EXPECT_EQ(std::as_const(copy).count(chat), 1u);
    table.clear();
    EXPECT_EQ(read.count(chat), 0u);
}
