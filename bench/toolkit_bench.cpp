// Kernels every command runs per token: bucket tables, tag parsing, line splitting, lower-casing.
// The text is synthetic but shaped like a tagged French corpus (word lengths, accents, tags).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/bucket_table.h"
#include "toolkit/case_rules.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

using namespace vd;

namespace {

// Words of 1 to 14 letters drawn from French letter frequencies, a few with capitals and accents.
std::vector<std::string> make_words(std::size_t count, std::size_t vocabulary, unsigned seed) {
    // A letter's weight is the number of times it appears: each draw picks one position uniformly,
    // so e with six places comes six times as often as z with one. The draw copies a single byte,
    // which is why accented letters must be one byte each.
    const std::string_view letters = "eeeeeeaaaaassssiiiinnnttttrrrrluuoodcmpvgfbhqjxyzk"
                                     "éééèàçêô"_w;
    std::mt19937 rng(seed);
    std::vector<std::string> distinct(vocabulary);
    for (std::string& w : distinct) {
        // The length runs from 1 to 14, never 0, so w[0] below exists.
        const std::size_t length = 1 + rng() % 14;
        for (std::size_t i = 0; i < length; ++i) w.push_back(letters[rng() % letters.size()]);
        // Subtracting 32 is right only for a to z (97 becomes 65); an accented first letter is
        // left as it is.
        if (rng() % 10 == 0) w[0] = static_cast<char>(w[0] >= 'a' && w[0] <= 'z' ? w[0] - 32 : w[0]);
    }
    // Zipf-like draw: frequent words come back often, as in running text.
    std::vector<std::string> words(count);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (std::string& w : words) {
        // A uniform u becomes the rank V^u - 1, which crowds the draws towards the low ranks. With
        // 200,000 distinct words, u = 0 gives rank 0 and u = 0.5 gives 446, so about half the text
        // comes from the first 447 words.
        const auto rank = static_cast<std::size_t>(std::pow(static_cast<double>(vocabulary), u(rng))) - 1;
        w = distinct[rank < vocabulary ? rank : vocabulary - 1];
    }
    return words;
}

// Forty tokens give 40 <M> tags, commas after i = 8, 17, 26 and 35, and the closing full stop: 45
// tags, plus one <br> after i = 24. The words wrap round at the end of the list, which must not be
// empty.
std::string make_tagged_line(const std::vector<std::string>& words, std::size_t first, std::size_t tokens) {
    std::string line;
    for (std::size_t i = 0; i < tokens; ++i) {
        const std::string& w = words[(first + i) % words.size()];
        line += "<M k=" + std::to_string(1000 + i * 7) + " f=" + w + " l=" + w + "_SM x=ms >";
        line += i % 9 == 8 ? "<PC f=, l=V > " : " ";
        if (i % 25 == 24) line += "<br>";
    }
    return line + "<PC f=. l=PT >";
}

void BM_BucketTableInsertAndLookUp(benchmark::State& state) {
    const std::vector<std::string> words = make_words(1'000'000, 200'000, 1);
    for (auto _ : state) {
        // Built afresh inside the timed loop, so each iteration pays for filling the table from
        // empty.
        BucketTable<std::int32_t> lexicon;
        for (const std::string& w : words) {
            const BucketKey key = CLE_ALPHA_LONGUEUR(w);
            // A new word is stored with count 1; a word already there is only incremented, so the
            // value ends as its number of occurrences.
            const auto [entry, found] = lexicon.find_or_append(key, w, 1);
            if (found) ++lexicon.value(key, entry);
        }
        std::size_t hits = 0;
        for (const std::string& w : words) hits += lexicon.find(CLE_ALPHA_LONGUEUR(w), w) != lexicon.npos;
        benchmark::DoNotOptimize(hits);
    }
    // Each word counts twice, once for the insertion pass and once for the look-up pass.
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<std::int64_t>(words.size()));
}
BENCHMARK(BM_BucketTableInsertAndLookUp)->Unit(benchmark::kMillisecond);

void BM_ParseTag(benchmark::State& state) {
    const std::vector<std::string> words = make_words(10'000, 5'000, 2);
    std::vector<std::string> tags;
    // One tag in seven is punctuation, without k= or f=, so the parser also meets tags that lack
    // those fields.
    for (std::size_t i = 0; i < words.size(); ++i)
        tags.push_back(i % 7 == 0 ? std::string("<PC l=PT >")
                                  : "<M k=" + std::to_string(i * 6) + " f=" + words[i] + " l=" + words[i] +
                                        "_SM x=ms >");
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const std::string& t : tags) {
            const ParsedTag p = ANALYSER_BALISE(t);
            sum += p.decalage_k + static_cast<std::int64_t>(p.forme_balise.size() + p.code_x.size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tags.size()));
}
BENCHMARK(BM_ParseTag);

void BM_SplitTaggedLine(benchmark::State& state) {
    const std::vector<std::string> words = make_words(10'000, 5'000, 3);
    std::vector<std::string> lines;
    // Steps of 40 over 10,000 words make 250 lines that share no position in the list.
    for (std::size_t first = 0; first < words.size(); first += 40) lines.push_back(make_tagged_line(words, first, 40));
    LineSplit split;
    for (auto _ : state) {
        std::size_t tokens = 0;
        for (const std::string& line : lines) {
            DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
            tokens += split.count();
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
    state.SetLabel("items are lines of about 45 tokens");
}
BENCHMARK(BM_SplitTaggedLine);

void BM_Minusculiser(benchmark::State& state) {
    const std::vector<std::string> words = make_words(100'000, 20'000, 4);
    // The lower-casing works in place, so each word is copied first; otherwise later iterations
    // would find no capitals left. Keeping one string outside the loop lets assign reuse its
    // storage.
    std::string mot;
    for (auto _ : state) {
        std::size_t length = 0;
        for (const std::string& w : words) {
            mot.assign(w);
            MINUSCULISER(mot);
            length += mot.size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
}
BENCHMARK(BM_Minusculiser);

}  // namespace
