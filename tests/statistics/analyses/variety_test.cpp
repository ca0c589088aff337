// Vocabulary variety: the windows of 1000 word tokens at the offsets 0, 333 and 667.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "statistics/analyses/variety.h"
#include "statistics/collections/scratch_corpus.h"

using namespace vd;

namespace {

// Feeds `count` tokens cycling over `forms`.
void feed(VarietyWindows& w, const std::vector<std::string>& forms, int count) {
    for (int i = 0; i < count; ++i) w.add(forms[static_cast<std::size_t>(i) % forms.size()]);
}

std::vector<std::string> numbered(std::string_view prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::string(prefix) + std::to_string(i));
    return out;
}

TEST(Variety, WindowsRecorded) {
    struct Row {
        std::string_view name;
        int tokens;
        std::vector<std::int32_t> windows;
    };
    // Every token a new form: each window counts its 1000 tokens.
    const Row rows[] = {
        {"999 tokens: none", 999, {}},
        {"1000 tokens: A", 1000, {1000}},
        {"1333 tokens: A and the first full window of C", 1333, {1000, 1000}},
        {"1667 tokens: then B", 1667, {1000, 1000, 1000}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        VarietyWindows w;
        feed(w, numbered("f", r.tokens), r.tokens);
        EXPECT_EQ(w.window_counts(), r.windows);
    }
    VarietyWindows repeated;
    feed(repeated, {"le"}, 5000);
    EXPECT_EQ(repeated.mean(), 1);
    EXPECT_EQ(VarietyWindows().mean(), std::nullopt);
}

TEST(Variety, MeanRoundedHalfToEven) {
    // 333 tokens of "x", then the rest of A's window over `first` forms (A counts first + 1), then 333
    // tokens over 2 new forms (C, from token 334, counts first + 2).
    for (const auto& [first, mean] : {std::pair{11, 12LL}, std::pair{12, 14LL}}) {
        SCOPED_TRACE(first);
        VarietyWindows w;
        feed(w, {"x"}, 333);
        feed(w, numbered("a", first), 667);
        feed(w, {"y", "z"}, 333);
        ASSERT_EQ(w.window_counts(), (std::vector<std::int32_t>{first + 1, first + 2}));
        EXPECT_EQ(w.mean(), mean);
    }
}

class VarietyCorpus : public vd::testing::ScratchCorpus {};

TEST_F(VarietyCorpus, WordTokensOfTheTaggedTextsInListOrder) {
    // 500 lines of "Le" and "le" with a full stop and a compound between texts: "Le" and "le" count
    // apart, punctuation not at all; the texts form one stream.
    std::vector<std::string> lines{"<VRDN_ATTR DATE=2001 >"};
    for (int i = 0; i < 250; ++i) lines.push_back("<M f=Le l=le_D x=ms > <M f=le l=le_D x=ms > <PC f=. l=PT >");
    write("d:/C/SORVEN_TT/T1.txt", lines);
    write("d:/C/SORVEN_TT/T2.txt", lines);
    write("d:/C/SORVEN_TT/T3.txt", {"<M f=a_priori l=a_priori_ADV > <MN f=Paris l=Paris_N >"});
    const VarietyWindows w = variety_per_1000(*files_, "d:/C", {"T1", "T2", "T3"});
    EXPECT_EQ(w.total(), 1002);
    EXPECT_EQ(w.window_counts(), (std::vector<std::int32_t>{2}));
    EXPECT_THROW(variety_per_1000(*files_, "d:/C", {"T1", "ABSENT"}), Failure);
}

}  // namespace
