#include "statistics/collections/word_sequences.h"

#include <limits>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/case_rules.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

bool holds_digit(std::string_view w) {
    for (char c : w)
        if (c >= '0' && c <= '9') return true;
    return false;
}

}  // namespace

SimpleLexicon read_simple_lexicon(std::string_view lexique, std::string_view lexicon_file) {
    SimpleLexicon lexicon;
    std::vector<std::string_view> lines;
    split_lines(lexique, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            throw Failure("ligne de lexique sans tabulation", std::string(lexicon_file), static_cast<long>(i + 1));
        const auto frequency = parse_whole(line.substr(tab + 1));
        if (!frequency || *frequency < 1 || *frequency > std::numeric_limits<std::int32_t>::max())
            throw Failure("effectif illisible ou nul", std::string(lexicon_file), static_cast<long>(i + 1));
        lexicon.emplace(line.substr(0, tab), static_cast<std::int32_t>(*frequency));
    }
    return lexicon;
}

BucketTable<NoValue> read_compound_index(const FileSystem& files, std::string_view resource) {
    BucketTable<NoValue> index;
    for_each_dictionary_compound(files, resource,
                                 [&](std::string_view compound) { index.append(sequence_key(compound), compound); });
    return index;
}

void RepeatedSequences::count_line(std::string_view line) {
    DECOUPER_BALISES(line, split_);
    const std::size_t n = split_.count();
    tokens_.assign(n, Token{});
    lowered_.clear();
    std::vector<std::size_t>& starts = starts_;
    starts.assign(n + 1, 0);
    std::string& mot = mot_;
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view balise = split_.tags[k];
        starts[k] = lowered_.size();
        Token& t = tokens_[k];
        if (!balise.starts_with("<M")) {
            // Punctuation: only its lower-cased form matters, after a word of outils_2.
            mot.assign(ANALYSER_BALISE_FORME_LEMME(balise).forme_balise);
            MINUSCULISER(mot);
            lowered_ += mot;
            continue;
        }
        t.word = true;
        t.has_form = balise.find(" f=") != std::string_view::npos && balise.find("f= ") == std::string_view::npos;
        const std::string_view forme = ANALYSER_BALISE_FORME_LEMME(balise).forme_balise;
        t.m_point = forme == "M.";
        mot.assign(forme);
        MINUSCULISER(mot);
        lowered_ += mot;
    }
    starts[n] = lowered_.size();
    for (std::size_t k = 0; k < n; ++k) {
        Token& t = tokens_[k];
        t.lower = std::string_view(lowered_).substr(starts[k], starts[k + 1] - starts[k]);
        if (!t.word) continue;
        const auto first = t.lower.empty() ? 0u : static_cast<unsigned char>(t.lower[0]);
        t.head_initial = (first >= 'a' && first <= 'z') || first >= 224;
        t.digit = holds_digit(t.lower);
        t.outil_3 = outils_3_.find(t.lower) != outils_3_.end();
        t.outil_2 = outils_2_.find(t.lower) != outils_2_.end();
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const Token& t = tokens_[k];
        if (!t.word || !t.has_form || !t.head_initial || t.outil_3 || t.m_point) continue;
        if (t.outil_2 && outils_2_.find(tokens_[k + 1].lower) != outils_2_.end()) continue;
        sequence_.assign(t.lower);
        std::string_view longest = t.lower;
        for (std::size_t m = 1; m <= 7 && k + m < n; ++m) {
            const Token& x = tokens_[k + m];
            if (!x.word || x.digit) break;
            sequence_ += ' ';
            sequence_ += x.lower;
            if (x.lower.size() > longest.size()) longest = x.lower;
            if (x.outil_3) continue;
            count(sequence_, longest);
        }
    }
}

void RepeatedSequences::count(std::string_view sequence, std::string_view longest) {
    const BucketKey key = CLE_INITIALE_LONGUEUR(longest);
    Bucket& b = bucket(key);
    const std::uint32_t h = FirstEntryIndex::hash(sequence);
    if (const std::size_t at = b.index.find(sequence, h, b.sequences); at != FirstEntryIndex::npos) {
        ++b.nb_occ[at];
        return;
    }
    const bool compound = composes_ && composes_->find(key, sequence) != BucketTable<NoValue>::npos;
    b.sequences.emplace_back(sequence);
    b.nb_occ.push_back(1);
    b.codico.push_back(compound ? 'C' : 'A');
    b.index.add_last(h, b.sequences);
    if (b.sequences.size() > seuil_purge) purge();
}

void RepeatedSequences::purge() {
    ++nb_purges_;
    for (std::int32_t length = 1; length < nb_length_classes; ++length)
        for (std::int32_t letter = 0; letter < nb_letter_classes; ++letter) {
            Bucket& b = bucket({length, letter});
            std::size_t kept = 0;
            for (std::size_t i = 0; i < b.sequences.size(); ++i) {
                if (b.nb_occ[i] == 1) continue;
                if (kept != i) {
                    b.sequences[kept] = std::move(b.sequences[i]);
                    b.nb_occ[kept] = b.nb_occ[i];
                    b.codico[kept] = b.codico[i];
                }
                ++kept;
            }
            if (kept == b.sequences.size()) continue;
            b.sequences.resize(kept);
            b.nb_occ.resize(kept);
            b.codico.resize(kept);
            // The index is rebuilt in entry order from the entries left, all distinct.
            b.index.clear();
            std::vector<std::string> rebuilt;
            rebuilt.reserve(kept);
            for (std::string& s : b.sequences) {
                rebuilt.push_back(std::move(s));
                b.index.add_last(FirstEntryIndex::hash(rebuilt.back()), rebuilt);
            }
            b.sequences = std::move(rebuilt);
        }
}

std::string RepeatedSequences::write(std::int32_t seuil, const SimpleLexicon& lexique) const {
    std::string out(seg_rep_header);
    std::vector<std::string_view> words;
    std::vector<float> rates;
    std::vector<bool> known;
    for (std::int32_t length = 1; length < nb_length_classes; ++length)
        for (std::int32_t letter = 0; letter < nb_letter_classes; ++letter) {
            const Bucket& b = buckets_[static_cast<std::size_t>(length * nb_letter_classes + letter)];
            for (std::size_t i = 0; i < b.sequences.size(); ++i) {
                if (b.nb_occ[i] < seuil) continue;
                const std::string_view s = b.sequences[i];
                words.clear();
                rates.clear();
                known.clear();
                std::size_t start = 0;
                while (true) {
                    const std::size_t blank = s.find(' ', start);
                    words.push_back(s.substr(start, blank == std::string_view::npos ? blank : blank - start));
                    if (blank == std::string_view::npos) break;
                    start = blank + 1;
                }
                std::size_t pivot = words.size();
                float best = 0;
                for (std::size_t w = 0; w < words.size(); ++w) {
                    const auto at = lexique.find(words[w]);
                    known.push_back(at != lexique.end());
                    const float rate =
                        at == lexique.end()
                            ? 0.0f
                            : static_cast<float>(round_half_even(static_cast<double>(b.nb_occ[i]) / at->second, 3));
                    rates.push_back(rate);
                    if (known.back() && rate > best) {
                        best = rate;
                        pivot = w;
                    }
                }
                out += b.codico[i];
                out += '\t';
                out += s;
                out += '\t';
                append_whole(out, b.nb_occ[i]);
                out += '\t';
                if (pivot < words.size()) out += words[pivot];
                out += '\t';
                append_single(out, pivot < words.size() ? best : 0.0f);
                for (std::size_t w = 0; w < words.size(); ++w) {
                    out += '\t';
                    if (known[w]) append_single(out, rates[w]);
                    else out += '-';
                }
                out += "\r\n";
            }
        }
    return out;
}

}  // namespace vd
