#include "tagging/segmentation/per_text_lexicon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

using namespace vd;

namespace {

// What the lexicon must write for tags that all lie in one bucket: each distinct tag once, in order of
// first occurrence, with its count and its codes in text order.
class Model {
public:
    void enter(const std::string& tag, const PartitionCode& code) {
        auto [at, fresh] = place_.try_emplace(tag, rows_.size());
        if (fresh) rows_.push_back({tag, 0, {}});
        ++rows_[at->second].freq;
        rows_[at->second].codes += code.view();
    }
    std::string written() const {
        std::string out;
        for (const Row& r : rows_) out += r.tag + "\t" + std::to_string(r.freq) + "\t" + r.codes + "\r\n";
        return out;
    }

private:
    struct Row {
        std::string tag;
        int freq;
        std::string codes;
    };
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::size_t> place_;
};

// Every tag has the form "maison": one bucket, so the written order is the order of first occurrence.
std::string tag_with_lemma(const std::string& lemma) { return "<M f=maison l=" + lemma + "_SF x=s >"; }

// Enters `tags` in turn, half of them through the form that takes the hash, into both the lexicon and
// the model, and checks what the lexicon writes.
void enter_and_check(PerTextLexicon& lexicon, const std::vector<std::string>& tags) {
    Model model;
    for (std::size_t n = 0; n < tags.size(); ++n) {
        const PartitionCode code = CODE_PARTITION(static_cast<std::int32_t>(n / 200), static_cast<std::int32_t>(n % 200));
        if (n % 2 == 0)
            lexicon.enter(tags[n], "maison", code);
        else
            lexicon.enter(tags[n], "maison", code, PerTextLexicon::hash_of(tags[n]));
        model.enter(tags[n], code);
    }
    std::string out;
    lexicon.write_and_clear(out);
    EXPECT_EQ(out, model.written());
}

// Tags that differ in one byte only: at the start of the lemma, at the last byte held in an entry, just
// past it, and at the end of a long tag; short tags and long ones side by side.
TEST(PerTextLexicon, TagsDifferingInOneByteStayApart) {
    PerTextLexicon lexicon;
    lexicon.set_short_forms("");
    const std::string base = tag_with_lemma(std::string(60, 'a'));
    std::vector<std::string> variants;
    for (std::size_t at : {std::size_t{14}, std::size_t{39}, std::size_t{40}, std::size_t{41}, base.size() - 3}) {
        std::string v = base;
        v[at] = 'b';
        variants.push_back(v);
    }
    const std::vector<std::string> short_ones = {tag_with_lemma("rue"), tag_with_lemma("rua"), tag_with_lemma("ru")};
    std::vector<std::string> tags;
    for (int round = 0; round < 3; ++round) {
        tags.push_back(base);
        tags.insert(tags.end(), variants.rbegin(), variants.rend());
        tags.insert(tags.end(), short_ones.begin(), short_ones.end());
    }
    enter_and_check(lexicon, tags);
}

// Thousands of tags entered several times each: the table grows many times over within the text; the
// text after it starts with an empty lexicon, and a long text after a short one grows it again.
TEST(PerTextLexicon, GrowsWithinATextAndStartsAfreshForTheNext) {
    PerTextLexicon lexicon;
    lexicon.set_short_forms("");
    std::vector<std::string> big;
    for (int round = 0; round < 3; ++round)
        for (int n = 0; n < 5000; ++n) {
            const int k = (n * 7919 + round * 13) % 5000;
            big.push_back(tag_with_lemma((k % 3 == 0 ? std::string(50, 'z') : std::string()) + "w" + std::to_string(k)));
        }
    enter_and_check(lexicon, big);
    enter_and_check(lexicon, {tag_with_lemma("w1"), tag_with_lemma("w2"), tag_with_lemma("w1")});
    enter_and_check(lexicon, big);
}

// Two different tags with the same hash are two entries.
TEST(PerTextLexicon, TagsOfEqualHashStayApart) {
    std::unordered_map<std::uint32_t, std::string> seen;
    std::string first, second;
    for (int n = 0; n < 2'000'000 && first.empty(); ++n) {
        std::string tag = tag_with_lemma("h" + std::to_string(n));
        auto [at, fresh] = seen.try_emplace(PerTextLexicon::hash_of(tag), tag);
        if (!fresh) {
            first = at->second;
            second = tag;
        }
    }
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);
    PerTextLexicon lexicon;
    lexicon.set_short_forms("");
    enter_and_check(lexicon, {first, second, second, first, second});
}

}  // namespace
