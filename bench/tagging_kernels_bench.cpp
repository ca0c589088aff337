// Kernels of the tagging window's road, on synthetic French prose held in memory, so that they run
// anywhere: a raw line through the segmenter, a word through the dictionary look-up of the automatic
// pass, a tagged line through compound marking, a tagged text through the per-text indexing. Items are
// tokens, or word tokens for the look-up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "synthetic_french.h"
#include "tagging/autotag/compound_marking.h"
#include "tagging/autotag/compound_table.h"
#include "tagging/autotag/dictionary_table.h"
#include "tagging/segmentation/line_segmenter.h"
#include "tagging/segmentation/text_indexer.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

using namespace vd;

namespace {

constexpr std::size_t filler_forms = 400'000;  // a full dictionary holds about half a million forms
constexpr std::size_t compound_entries = 6'000;  // as many as the non-ambiguous compounds of a full folder

// A generated form that no text word equals (it ends in "q", which French words do not).
std::string filler_form(std::size_t n) {
    std::string form;
    for (std::size_t v = n * 2654435761u + 17; form.size() < 3 + n % 10; v /= 17) form.push_back("aeioutrsnlmcdpvbgf"[v % 17]);
    form.push_back('q');
    return form;
}

// Analyses of a dictionary line, chosen from a hash of the form: one reading mostly, a quarter ambiguous.
std::string_view analyses_of(std::size_t h) {
    constexpr std::string_view choices[] = {"0.SM:s", "0.SF:s", "1er.V:3s", "0.J:ms", "0.A", "0.SF:s/1er.V:3s",
                                            "0.SM:s/0.J:ms", "0.P/0.D:ms"};
    return choices[h % std::size(choices)];
}

struct Corpus {
    std::vector<std::string> raw_lines;
    std::vector<std::string> tagged_lines;
    SegmentationTables tables;
    DictionaryTable dictionary;
    CompoundTable compounds;
    std::size_t tokens = 0;
    std::size_t word_tokens = 0;

    Corpus() : raw_lines(bench::french_lines(2000, 60, 11)) {
        for (std::string_view w : {"l", "d", "j", "m", "n", "s", "t", "c", "qu", "jusqu", "lorsqu", "puisqu"})
            tables.formes_elidees.add(w);
        for (std::string_view w : {"je", "tu", "il", "elle", "on", "nous", "vous", "ils", "elles", "moi", "toi", "lui",
                                   "leur", "y", "t"})
            tables.postclitiques.add(w);
        for (std::string_view w : {"anti", "ex", "extra", "inter", "non", "post", "pro", "sous", "super", "ultra"})
            tables.prefixes.add(w);
        for (std::string_view w : {"etc", "cf", "p", "chap", "mme", "mlle", "m"}) tables.abreviations.append(CLE_ALPHA_LONGUEUR(w), w);
        for (std::string_view w : {"fr", "com", "org", "net"})
            tables.domaines[static_cast<std::size_t>(CLE_ALPHA_LONGUEUR(w).classe_lettre)].add(w);

        // The forms of the text (as a first cut gives them) become known forms and dictionary entries, with
        // the words that hold an apostrophe or a hyphen of their own; then come the filler forms.
        std::unordered_set<std::string> forms;
        std::unordered_map<std::string, std::size_t> frequency;
        for (std::string_view w : {"aujourd'hui"_w, "peut-être"_w, "c'est-à-dire"_w, "grand-mère"_w, "arc-en-ciel"_w})
            forms.emplace(w);
        std::string out;
        std::string mot;
        LineSegmenter segmenter;
        LineSplit split;
        for (const std::string& line : raw_lines) {
            segmenter.segment_line(line, tables, out);
            split_tagged_line(out, line_split_tagging, split);
            for (const std::string_view tag : split.tags) {
                if (!tag.starts_with("<M ")) continue;
                mot.assign(ANALYSER_BALISE(tag).forme_balise);
                MINUSCULISER(mot);
                forms.insert(mot);
                ++frequency[mot];
            }
        }
        for (std::size_t n = 0; n < filler_forms; ++n) forms.insert(filler_form(n));

        std::vector<std::string> buckets(nb_length_classes * nb_letter_classes);
        for (const std::string& form : forms) {
            const BucketKey key = CLE_ALPHA_LONGUEUR(form);
            if (key.classe_longueur == 0 || key.classe_lettre == 0) continue;
            tables.formes_connues.append(key, form, "DICO");
            std::string& bucket = buckets[static_cast<std::size_t>(key.classe_longueur * nb_letter_classes + key.classe_lettre)];
            bucket += form;
            bucket += ',';
            bucket += analyses_of(std::hash<std::string>{}(form));
            bucket += "\r\n";
        }
        for (std::int32_t length = 1; length < nb_length_classes; ++length)
            for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter)
                dictionary.add_bucket_text({length, letter},
                                           std::move(buckets[static_cast<std::size_t>(length * nb_letter_classes + letter)]),
                                           FICHIER_SEAU(length, letter));

        for (const std::string& line : raw_lines) {
            segmenter.segment_line(line, tables, out);
            tokens += segmenter.tokens().tokens.size();
            split_tagged_line(out, line_split_tagging, split);
            for (const std::string_view tag : split.tags) word_tokens += tag.starts_with("<M ");
            tagged_lines.push_back(out);
        }

        // Compounds: two or three words of the text in a row that do not begin with a frequent word, so that
        // some are met (about as often as in novels), and as many again of words drawn at random, met seldom
        // or never.
        std::vector<std::string> text_forms(forms.begin(), forms.end());
        std::sort(text_forms.begin(), text_forms.end());
        std::mt19937 rng(3);
        std::vector<std::string> sequence;
        for (std::size_t n = 0; compounds.size() < compound_entries; ++n) {
            sequence.clear();
            const std::size_t length = 2 + rng() % 2;
            if (n % 2 == 0) {
                const std::string& line = tagged_lines[rng() % tagged_lines.size()];
                split_tagged_line(line, line_split_tagging, split);
                std::size_t at = rng() % split.count();
                for (; at < split.count() && sequence.size() < length && split.tags[at].starts_with("<M "); ++at) {
                    mot.assign(ANALYSER_BALISE(split.tags[at]).forme_balise);
                    MINUSCULISER(mot);
                    sequence.push_back(mot);
                }
                if (sequence.size() < 2 || frequency[sequence[0]] > 20) continue;
            } else {
                for (std::size_t w = 0; w < length; ++w) sequence.push_back(text_forms[rng() % text_forms.size()]);
            }
            std::string entry;
            for (const std::string& w : sequence) entry += (entry.empty() ? "" : " ") + w;
            if (entry.find_first_of("/|,") != std::string::npos) continue;
            compounds.add_line(entry + ",.SF:s", "namb", static_cast<long>(n + 1));
        }
    }
};

const Corpus& corpus() {
    static const Corpus instance;
    return instance;
}

void BM_SegmentLine(benchmark::State& state) {
    const Corpus& c = corpus();
    LineSegmenter segmenter;
    std::string out;
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const std::string& line : c.raw_lines) {
            segmenter.segment_line(line, c.tables, out);
            bytes += out.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c.tokens));
    state.SetLabel("items are tokens; " + std::to_string(c.raw_lines.size()) + " lines of prose");
}
BENCHMARK(BM_SegmentLine)->Unit(benchmark::kMillisecond);

void BM_DictionaryLookUp(benchmark::State& state) {
    const Corpus& c = corpus();
    LineSplit split;
    std::string mot;
    for (auto _ : state) {
        std::size_t found = 0;
        for (const std::string& line : c.tagged_lines) {
            split_tagged_line(line, line_split_tagging, split);
            for (const std::string_view tag : split.tags) {
                if (!tag.starts_with("<M ")) continue;
                mot.assign(ANALYSER_BALISE(tag).forme_balise);
                MINUSCULISER(mot);
                found += c.dictionary.find(mot) != nullptr;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["forms"] = static_cast<double>(c.dictionary.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c.word_tokens));
    state.SetLabel("items are word tokens: line split, tag parsed, lower-cased, looked up");
}
BENCHMARK(BM_DictionaryLookUp)->Unit(benchmark::kMillisecond);

void BM_MarkCompounds(benchmark::State& state) {
    const Corpus& c = corpus();
    std::string out;
    std::int64_t found = 0;
    for (auto _ : state) {
        CompoundMarker marker(c.compounds);
        for (const std::string& line : c.tagged_lines) {
            out.clear();
            marker.mark_line(line, out);
        }
        found = marker.counts().composes_trouves;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["compounds_found"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c.tokens));
    state.SetLabel("items are tokens; " + std::to_string(c.compounds.size()) + " compounds in the table");
}
BENCHMARK(BM_MarkCompounds)->Unit(benchmark::kMillisecond);

void BM_IndexTaggedText(benchmark::State& state) {
    const Corpus& c = corpus();
    // The tagged lines as one file of ten texts, each opened by its header.
    std::string tagged;
    for (std::size_t i = 0; i < c.tagged_lines.size(); ++i) {
        if (i % (c.tagged_lines.size() / 10) == 0)
            tagged += "<VRDN_ATTR AUTEUR=Anonyme TITRE=T" + std::to_string(i) + " DATE=1900 >\r\n";
        tagged += c.tagged_lines[i];
        tagged += "\r\n";
    }
    TextIndexer indexer;
    indexer.lexicon().set_short_forms("le\r\nla\r\nles\r\nl'\r\nde\r\ndu\r\ndes\r\nd'\r\nun\r\nune\r\net\r\nà\r\n"_w);
    IndexFiles out;
    for (auto _ : state) {
        indexer.index(tagged, "TEXTE.txt", out);
        benchmark::DoNotOptimize(out.texte_etiq.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c.tokens));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(tagged.size()));
    state.SetLabel("items are tokens; the seven index files of ten texts, in memory");
}
BENCHMARK(BM_IndexTaggedText)->Unit(benchmark::kMillisecond);

}  // namespace
