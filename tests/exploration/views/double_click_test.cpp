// The word under the caret of the full text, found by a binary search over the pages of the text.

#include "exploration/views/double_click.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../index/query_fixture.h"
#include "platform/failure.h"

namespace vd {
namespace {

using testing::FixtureIndex;
using testing::P;
using testing::W;

// Text 1: 300 units; text 2: 6,000 units ("motN" words, a "." every tenth unit), over pages 2 to 29.
FixtureIndex two_texts() {
    std::vector<std::vector<std::string>> texts(2);
    for (int i = 0; i < 300; ++i) texts[0].push_back(W("un" + std::to_string(i), "un_D"));
    for (int i = 0; i < 6000; ++i)
        texts[1].push_back(i % 10 == 9 ? P(".") : W("mot" + std::to_string(i), "mot" + std::to_string(i) + "_SM"));
    return FixtureIndex(texts, true);
}

// The k= offset of unit `i` (from 0) of text 2, as the fixture numbers them (forms joined by one blank).
std::int32_t k_of(int i) {
    std::int32_t k = 1;
    for (int j = 0; j < i; ++j) k += static_cast<std::int32_t>((j % 10 == 9 ? std::string(".") : "mot" + std::to_string(j)).size()) + 1;
    return k;
}

TEST(WordUnderCaret, OnAWordInsideItOnASignAndAtTheEnd) {
    const FixtureIndex index = two_texts();
    struct Row {
        const char* name;
        std::int64_t caret;
        const char* forme;
    };
    const Row rows[] = {
        {"first word", 0, "mot0"},
        {"inside the first word", 3, "mot0"},
        {"a word far into the text", k_of(4571) - 1, "mot4571"},
        {"inside it", k_of(4571) + 2, "mot4571"},
        {"on a sign: the word before", k_of(4589) - 1, "mot4588"},
        {"first word of a page", k_of(2340) - 1, "mot2340"},
        {"last word of the page before", k_of(2340) - 2, "mot2338"},
        {"last word", k_of(5998) - 1, "mot5998"},
        {"past the end", 1000000, "mot5998"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PageGrid grid = index.grid();
        index.pages_read = 0;
        const auto word = word_under_caret(grid, 2, r.caret);
        ASSERT_TRUE(word.has_value());
        EXPECT_EQ(word->forme, r.forme);
        EXPECT_EQ(word->texte, 2);
        // A few pages of the 28 of the text.
        EXPECT_LE(index.pages_read, 8);
    }
    PageGrid grid = index.grid();
    const auto lemma = word_under_caret(grid, 2, k_of(4571) - 1);
    EXPECT_EQ(lemma->lemme, "mot4571_SM");
}

TEST(WordUnderCaret, NothingBeforeTheFirstWordOrNoTextAndAMissingPageIsADamagedIndex) {
    std::vector<std::vector<std::string>> texts = {{P("."), W("chat", "chat_SM")}};
    const FixtureIndex index(texts, true);
    PageGrid grid = index.grid();
    EXPECT_FALSE(word_under_caret(grid, 1, 0).has_value());  // the sign at offset 0 has no word before
    EXPECT_EQ(word_under_caret(grid, 1, 2)->forme, "chat");
    EXPECT_FALSE(word_under_caret(grid, 0, 2).has_value());
    EXPECT_FALSE(word_under_caret(grid, 2, 2).has_value());
    PageGrid empty(index.corpus.tab_fins_textes, [](std::int32_t, std::string&) { return false; });
    EXPECT_THROW(word_under_caret(empty, 1, 2), Failure);
}

}  // namespace
}  // namespace vd
