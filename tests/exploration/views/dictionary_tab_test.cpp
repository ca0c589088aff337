// The incremental search of the dictionary tab: where the caret goes for what is typed.

#include "exploration/views/dictionary_tab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace vd {
namespace {

// A pane of lines "frequency TAB entry"; starts[i] is the offset of line i.
struct Pane {
    std::string text;
    std::vector<std::size_t> starts;
    explicit Pane(const std::vector<std::string>& entries) {
        for (const std::string& e : entries) {
            starts.push_back(text.size());
            text += "1\t" + e + "\r\n";
        }
    }
};

std::vector<std::string> entries(std::string_view prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::string(prefix) + static_cast<char>('a' + i % 26) + std::to_string(i));
    return out;
}

TEST(SearchCaret, TwoCharactersInto38thLineBelowTheMatch) {
    std::vector<std::string> lines = entries("aa", 5);
    const auto more = entries("ab", 60);
    lines.insert(lines.end(), more.begin(), more.end());
    const Pane pane(lines);
    // "ab" matches line 5 (the search box is lower-cased by the caller; the pane copy is lower-case).
    EXPECT_EQ(search_caret(pane.text, "ab"), pane.starts[5 + 38] + 2);
    // An empty box: the key is a TAB alone, the first line.
    EXPECT_EQ(search_caret(pane.text, ""), pane.starts[38] + 2);
    // The key must start an entry: "a0" stands inside "aaa0" only.
    EXPECT_EQ(search_caret(pane.text, "a0"), std::nullopt);
    EXPECT_EQ(search_caret(pane.text, "zz"), std::nullopt);
}

TEST(SearchCaret, FewerThan38LinesBelowGoesToTheEnd) {
    const Pane pane(entries("ab", 40));
    EXPECT_EQ(search_caret(pane.text, "ab"), pane.starts[38] + 2);
    EXPECT_EQ(search_caret(pane.text, "abc2"), pane.text.size());
    EXPECT_EQ(search_caret("", "a"), std::nullopt);
}

TEST(SearchCaret, TheWazTabSearchesW) {
    const std::string zebre("zèbre"_w);
    const Pane only_xyz({"xavier", "yeux", zebre});
    EXPECT_EQ(search_caret(only_xyz.text, "w"), std::nullopt);
    const Pane with_w({"wagon", "xavier"});
    EXPECT_EQ(search_caret(with_w.text, "w"), with_w.text.size());
}

}  // namespace
}  // namespace vd
