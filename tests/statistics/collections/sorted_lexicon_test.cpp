/*
 * Pins the text a lexicon of items and frequencies is written as: the order of its lines, the
 * items set apart, and a count that leaves 32 bits. The order tests go through one helper, which
 * adds items in a given order to a LexiqueSeaux and has write_sorted_lexicon fill a SortedLexicon.
 * The order of adding matters, because it settles ties inside one bucket. The last test calls
 * count_item directly, since the limit is met while counting and not while writing.
 */
#include "statistics/collections/sorted_lexicon.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/text.h"

using namespace vd;

namespace {

std::string lexicon_text(const std::vector<std::pair<std::string, std::int32_t>>& items, std::int32_t top,
                         bool hold_back = false, std::string* held_back = nullptr) {
    LexiqueSeaux lexicon;
    for (const auto& [item, f] : items) add_to_lexicon(lexicon, item, f);
    SortedLexicon sorted;
    write_sorted_lexicon(lexicon, top, hold_back, sorted);
    // Copied out because sorted ends with this call; a caller that does not look at the held-back
    // items passes null.
    if (held_back) *held_back = sorted.held_back;
    return sorted.texte;
}

TEST(SortedLexicon, HighestFrequenciesStayInBucketOrderThenDecreasingFrequencyWithTiesInBucketOrder) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> items;  // in the order first met
        std::int32_t top;
        std::string expected;
    };
    // The two thresholds part at exactly 100,000: corpus_lexicon_top leaves it in the unsorted
    // leading group, where 300,000 may follow it, while entry_lexicon_top sorts it after 100,002
    // and 100,001.
    const std::vector<Row> rows = {
        {"150,000 before 120,000 when earlier in bucket order, both before 99,999",
         {{"zz", 99999}, {"bb", 120000}, {"a", 150000}, {"cc", 5}},
         corpus_lexicon_top,
         "a\t150000\r\nbb\t120000\r\nzz\t99999\r\ncc\t5\r\n"},
        {"items of 100,000 and more are not sorted among themselves",
         {{"a", 100000}, {"bb", 300000}, {"ccc", 100001}},
         corpus_lexicon_top,
         "a\t100000\r\nbb\t300000\r\nccc\t100001\r\n"},
        {"ties: lower length class first, then lower letter class, then first met in one bucket",
         {{"zebu", 3}, {"ours", 3}, {"bus", 3}, {"oie", 3}, {"bol", 3}, {"ane", 7}, {"9x", 3}},
         corpus_lexicon_top,
         "ane\t7\r\n9x\t3\r\nbus\t3\r\nbol\t3\r\noie\t3\r\nours\t3\r\nzebu\t3\r\n"},
        {"the per-entry lexicons sort exactly 100,000 with the others, after more than 100,000",
         {{"a", 100000}, {"bb", 100001}, {"c", 100002}},
         entry_lexicon_top,
         "c\t100002\r\nbb\t100001\r\na\t100000\r\n"},
        {"an empty lexicon is an empty text", {}, corpus_lexicon_top, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(lexicon_text(r.items, r.top), r.expected);
    }
}

TEST(SortedLexicon, ItemsHoldingABarAreHeldBackInBucketOrderOnlyWhenAsked) {
    // Literal named first: clang 14 crashes on it inside a braced list.
    const std::string_view est = "est|être_V/est_SM"_w;
    const std::vector<std::pair<std::string, std::int32_t>> items = {{std::string(est), 2}, {"chat_SM", 1}, {"a|b", 5}};
    std::string held_back;
    EXPECT_EQ(lexicon_text(items, corpus_lexicon_top, true, &held_back), "chat_SM\t1\r\n");
    EXPECT_EQ(held_back, "a|b\t5\r\n" + std::string("est|être_V/est_SM"_w) + "\t2\r\n");
    // Without holding back, frequency decides (5, 2, 1), so the long item with bars goes before
    // the shorter chat_SM.
    EXPECT_EQ(lexicon_text(items, corpus_lexicon_top), "a|b\t5\r\n" + std::string("est|être_V/est_SM"_w) +
                                                           "\t2\r\nchat_SM\t1\r\n");
}

TEST(SortedLexicon, CountingPastThirtyTwoBitsFailsNamingTheFileAndLine) {
    LexiqueSeaux lexicon;
    EXPECT_TRUE(count_item(lexicon, "chat", 2147483000, "f.txt", 1));
    // 2147483000 + 647 is 2147483647, the largest signed 32-bit value, so this still fits and one
    // more must fail. The result is true on a first meeting, false on a repeat.
    EXPECT_FALSE(count_item(lexicon, "chat", 647, "f.txt", 2));
    try {
        count_item(lexicon, "chat", 1, "f.txt", 3);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "f.txt");
        EXPECT_EQ(f.line(), 3);
    }
}

}  // namespace
