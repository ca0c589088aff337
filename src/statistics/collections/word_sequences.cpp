/*
 * Turns tagged lines into counted word sequences and then into rows of rates. Each line is cut
 * into tokens that are lower-cased and tested once; windows grown from a head word are then
 * counted in a table whose bucket is chosen by the longest word of the window. When a bucket grows
 * past its limit, sequences seen once are dropped, so a count can miss occurrences that came
 * before a purge. Writing reads the table as it stands, so it belongs after the last counted line.
 * Table, compound and stop word lookups rely on the same running hash.
 */
#include "statistics/collections/word_sequences.h"

#include <cstring>
#include <limits>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/stamped_names.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

bool holds_digit(std::string_view w) {
    for (char c : w)
        if (c >= '0' && c <= '9') return true;
    return false;
}

}  // namespace

SequenceRunFiles sequence_run_files(const FileSystem& files, std::string_view dossier_resultats, std::string_view stamp) {
    const std::string result = std::string(dossier_resultats) + "/SEG_REP_" + std::string(stamp);
    const std::string trace = std::string(dossier_resultats) + "/SEG_REP_CONTROLE";
    // The trace name carries no stamp, so a trace left by an earlier run is enough to give both
    // new files a suffix.
    const std::string suffix = unused_stamp(files, "", {{result, ".txt"}, {trace, ".txt"}});
    return {result + suffix + ".txt", trace + suffix + ".txt"};
}

SimpleLexicon read_simple_lexicon(std::string_view lexique, std::string_view lexicon_file) {
    SimpleLexicon lexicon;
    std::vector<std::string_view> lines;
    split_lines(lexique, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        // Counted over empty lines too, so that a failure names the line's real place in the file.
        const long number = static_cast<long>(i + 1);
        const TabPair pair = checked_tab_pair(line, lexicon_file, number);
        const std::int32_t frequency = checked_count32(pair.valeur, lexicon_file, number);
        // A sequence's rate divides by the frequency of each of its words.
        if (frequency < 1)
            throw Failure(std::string("effectif nul ou négatif : "_w) + std::string(pair.valeur),
                          std::string(lexicon_file), number);
        // emplace leaves an existing item alone, so a repeated item keeps its first frequency,
        // though its later lines are still checked.
        lexicon.emplace(pair.cle, frequency);
    }
    return lexicon;
}

std::size_t SequenceTable::find(const BucketKey& k, std::string_view s, std::uint32_t h) const {
    const Bucket& b = bucket(k);
    if (b.slots.empty()) return npos;
    const std::size_t mask = b.slots.size() - 1;
    // Linear probing ends because the index is kept at most half full, so a free slot is always
    // reached.
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = b.slots[i];
        if (slot == 0) return npos;
        // The hash beside the entry number spares reading the entries that cannot match.
        if (static_cast<std::uint32_t>(slot >> 32) != h) continue;
        const Entry& e = b.entries[static_cast<std::uint32_t>(slot) - 1];
        if (e.length == s.size() && std::string_view(b.text).substr(e.offset, e.length) == s)
            return static_cast<std::uint32_t>(slot) - 1;
    }
}

// Needs a free slot and does not look for an equal entry; callers make sure of both.
void SequenceTable::index(Bucket& b, std::uint32_t entry) {
    const std::size_t mask = b.slots.size() - 1;
    const std::uint32_t h = b.entries[entry].hash;
    std::size_t i = h & mask;
    while (b.slots[i] != 0) i = (i + 1) & mask;
    // Entry 0 with hash 0x12 is stored as 0x1200000001. Adding 1 keeps a used slot from being 0,
    // even when the hash is 0.
    b.slots[i] = (static_cast<std::uint64_t>(h) << 32) | (entry + 1);
}

void SequenceTable::rebuild_index(Bucket& b) {
    // The smallest power of two, from 16 up, that is at least twice the entry count: 9 entries
    // give 32 slots. The masks used in probing need the power of two.
    std::size_t size = 16;
    while (size < 2 * b.entries.size()) size *= 2;
    b.slots.assign(size, 0);
    for (std::uint32_t e = 0; e < b.entries.size(); ++e) index(b, e);
}

std::size_t SequenceTable::append(const BucketKey& k, std::string_view s, std::uint32_t h, std::int32_t nb_occ,
                                  char codico) {
    Bucket& b = bucket(k);
    // Offsets and lengths are 32 bits wide; testing before the push leaves the bucket unchanged on
    // failure.
    if (b.text.size() + s.size() > std::numeric_limits<std::uint32_t>::max()) throw Failure(std::string("table de séquences pleine"_w));
    b.entries.push_back({static_cast<std::uint32_t>(b.text.size()), static_cast<std::uint32_t>(s.size()), h, nb_occ, codico});
    b.text += s;
    // The first append finds no slots and builds 16; the ninth (18 > 16) rebuilds to 32. A rebuild
    // already indexes the new entry.
    if (2 * b.entries.size() > b.slots.size()) rebuild_index(b);
    else index(b, static_cast<std::uint32_t>(b.entries.size() - 1));
    return b.entries.size();
}

void SequenceTable::remove_single_occurrences() {
    for (const auto [length, letter] : lettered_and_class_0_buckets()) {
        Bucket& b = bucket({length, letter});
        // Compacts entries and text in place. With counts 3, 1, 2 and lengths 5, 4, 6, the third
        // entry moves from offset 9 to 5 and the text ends at 11.
        std::size_t kept = 0;
        std::size_t end = 0;  // of the text kept
        for (std::size_t i = 0; i < b.entries.size(); ++i) {
            Entry e = b.entries[i];
            if (e.nb_occ == 1) continue;
            // Entries keep their order, so the text moves only towards the front.
            if (e.offset != end) std::memmove(b.text.data() + end, b.text.data() + e.offset, e.length);
            e.offset = static_cast<std::uint32_t>(end);
            end += e.length;
            b.entries[kept++] = e;
        }
        if (kept == b.entries.size()) continue;
        b.entries.resize(kept);
        b.text.resize(end);
        // Removal renumbers the entries, so the old slots would point at the wrong ones; a bucket
        // that lost nothing keeps its index.
        rebuild_index(b);
    }
}

void SequenceCompounds::add(std::string_view compound) {
    const BucketKey key = sequence_key(compound);
    const std::uint32_t h = RunningHash::of(compound);
    // A compound listed twice is one entry: only its presence is looked up.
    if (table_.find(key, compound, h) == SequenceTable::npos) table_.append(key, compound, h, 0, 'C');
}

SequenceCompounds read_compound_index(const FileSystem& files, std::string_view resource) {
    SequenceCompounds index;
    for_each_dictionary_compound(files, resource, [&](std::string_view compound) { index.add(compound); });
    return index;
}

HashedWords::HashedWords(const WordSet& words) {
    // At least half the slots stay free, which lets a failed lookup stop; an empty list still gets
    // 16 free slots.
    std::size_t size = 16;
    while (size < 2 * words.size()) size *= 2;
    slots_.assign(size, 0);
    for (const std::string& w : words) {
        words_.push_back(w);
        hashes_.push_back(RunningHash::of(w));
        std::size_t i = hashes_.back() & (size - 1);
        while (slots_[i] != 0) i = (i + 1) & (size - 1);
        slots_[i] = static_cast<std::uint32_t>(words_.size());
    }
}

bool HashedWords::contains(std::string_view w, std::uint32_t h) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0) return false;
        if (hashes_[slot - 1] == h && words_[slot - 1] == w) return true;
    }
}

void RepeatedSequences::count_line(std::string_view line) {
    DECOUPER_BALISES(line, split_);
    const std::size_t n = split_.count();
    tokens_.assign(n, Token{});
    lowered_.clear();
    starts_.assign(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view balise = split_.tags[k];
        starts_[k] = lowered_.size();
        Token& t = tokens_[k];
        const std::string_view forme = ANALYSER_BALISE_FORME_LEMME(balise).forme_balise;
        if (balise.starts_with("<M")) {
            t.word = true;
            t.has_form = balise.find(" f=") != std::string_view::npos && balise.find("f= ") == std::string_view::npos;
            // Tested before lower-casing, which would lose the difference between "M." and "m.".
            t.m_point = forme == "M.";
        }
        mot.assign(forme);
        MINUSCULISER(mot);
        lowered_ += mot;
    }
    starts_[n] = lowered_.size();
    // Views are taken in a second pass because lowered_ may reallocate while it is still growing.
    for (std::size_t k = 0; k < n; ++k) {
        Token& t = tokens_[k];
        t.lower = std::string_view(lowered_).substr(starts_[k], starts_[k + 1] - starts_[k]);
        const std::uint32_t h = RunningHash::of(t.lower);
        // Punctuation matters only as the word after one of outils_2.
        t.outil_2 = stop_words_2_.contains(t.lower, h);
        if (!t.word) continue;
        const auto first = t.lower.empty() ? 0u : static_cast<unsigned char>(t.lower[0]);
        t.head_initial = in_small_range(first);
        t.digit = holds_digit(t.lower);
        t.outil_3 = stop_words_3_.contains(t.lower, h);
    }
    // The last token cannot open a sequence, and stopping before it makes the look at token k + 1
    // valid.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const Token& t = tokens_[k];
        if (!t.word || !t.has_form || !t.head_initial || t.outil_3 || t.m_point) continue;
        if (t.outil_2 && tokens_[k + 1].outil_2) continue;
        sequence_.assign(t.lower);
        RunningHash h;
        h.add(t.lower);
        std::string_view longest = t.lower;
        for (std::size_t m = 1; m <= 7 && k + m < n; ++m) {
            const Token& x = tokens_[k + m];
            if (!x.word || x.digit) break;
            sequence_ += ' ';
            sequence_ += x.lower;
            // The hash takes in the same bytes as sequence_, so it equals the hash of the whole
            // text, as the table and the compounds need.
            h.add(' ');
            h.add(x.lower);
            // Lengths are in bytes, and on a tie the earlier word stays the longest.
            if (x.lower.size() > longest.size()) longest = x.lower;
            // A sequence may contain such a word but not end on it: with B in outils_3, "a b c" is
            // counted and "a b" is not.
            if (x.outil_3) continue;
            count(sequence_, h.value(), longest);
        }
    }
}

void RepeatedSequences::count(std::string_view sequence, std::uint32_t h, std::string_view longest) {
    const BucketKey key = CLE_INITIALE_LONGUEUR(longest);
    if (const std::size_t at = table_.find(key, sequence, h); at != SequenceTable::npos) {
        ++table_.entry(key, at).nb_occ;
        return;
    }
    // Looked up only when the sequence enters the table; the mark then stays with its entry.
    const bool compound = composes && composes->contains(key, sequence, h);
    // The purge covers more than the full bucket and can take the entry just added. A dropped
    // sequence that comes back starts again from 1.
    if (table_.append(key, sequence, h, 1, compound ? 'C' : 'A') > seuil_purge) {
        ++nb_purges_;
        table_.remove_single_occurrences();
    }
}

std::string RepeatedSequences::write(std::int32_t seuil, const SimpleLexicon& lexique) const {
    std::string out(seg_rep_header);
    StringSplit words;
    std::vector<float> rates;
    std::vector<bool> known;
    for (const BucketKey key : lettered_and_class_0_buckets()) {
        for (std::size_t i = 0; i < table_.size(key); ++i) {
            const SequenceTable::Entry& e = table_.entry(key, i);
            if (e.nb_occ < seuil) continue;
            const std::string_view s = table_.text(key, i);
            DECOUPER_CHAINE(s, " ", words);
            rates.clear();
            known.clear();
            // One past the last word stands for no pivot.
            std::size_t pivot = words.size();
            float best = 0;
            for (std::size_t w = 0; w < words.size(); ++w) {
                const auto at = lexique.find(words[w]);
                known.push_back(at != lexique.end());
                // The cast avoids whole-number division: 2 occurrences out of 3 give 0.667.
                const float rate =
                    at == lexique.end()
                        ? 0.0f
                        : static_cast<float>(round_half_even(static_cast<double>(e.nb_occ) / at->second, 3));
                rates.push_back(rate);
                // Strictly greater, so the first of equal rates is the pivot, and a rate rounded
                // to 0, such as 1 in 5000, cannot be one.
                if (known.back() && rate > best) {
                    best = rate;
                    pivot = w;
                }
            }
            out += e.codico;
            out += '\t';
            out += s;
            out += '\t';
            append_whole(out, e.nb_occ);
            out += '\t';
            if (pivot < words.size()) out += words[pivot];
            out += '\t';
            append_single(out, pivot < words.size() ? best : 0.0f);
            for (std::size_t w = 0; w < words.size(); ++w) {
                out += '\t';
                // A dash marks a word absent from the lexicon, as opposed to a known word whose
                // rate rounds to 0.
                if (known[w]) append_single(out, rates[w]);
                else out += '-';
            }
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace vd
