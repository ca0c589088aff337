#pragma once
// Jaccard and Labbé distances between frequency lexicons (lines of item, TAB, frequency).
//
// Each lexicon is read once into a profile: its items interned as ids shared by every lexicon of the
// run, kept in the order of the statistics window's buckets (length class 1 to 15, letter class 0 to
// 20, reading order within a bucket). A pair is then one pass over both profiles with id-indexed
// tables, which finds for each item the first equal item of the other lexicon, as a scan of its
// bucket would: the results are those of the bucket-by-bucket comparison, at a cost linear in the
// sizes of the two lexicons.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

namespace vd {

// Item texts to dense ids (exact comparison).
class ItemIds {
public:
    std::uint32_t id(std::string_view item);
    std::size_t size() const { return ids_.size(); }

private:
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> ids_;
};

struct LexiconProfile {
    struct Entry {
        std::uint32_t id;
        float frequence;  // single precision, as the Labbé computation reads it
    };
    std::vector<Entry> entries;     // bucket order; items of length class 0 (the empty item) left out
    std::int64_t nb_items = 0;      // V: the non-empty lines
    std::int64_t nb_occurrences = 0;  // N: the frequencies added, rounded to a whole number after each addition
};

// Reads a lexicon: empty lines skipped, the item before the first TAB; with `frequencies`, the text
// after it is read as a single-precision number. Throws Failure (path, line) for a line without TAB
// or, with `frequencies`, a non-numeric frequency.
LexiconProfile read_lexicon_profile(std::string_view text, std::string_view path, ItemIds& ids, bool frequencies);

struct LexiconDistance {
    double distance_textes = 0.0;   // rounded to 3 decimals
    std::int64_t effectifs[2] = {};  // V1, V2 (Jaccard) or N1, N2 (Labbé), in the order of the inputs
};

// Tables indexed by item id, reused from pair to pair (left clean after each call); fit() them to the
// number of ids before a pair.
class DistanceScratch {
public:
    std::vector<std::int32_t> first_in_other;  // entry + 1 of the item's first entry in the other lexicon; 0: absent
    std::vector<std::uint8_t> in_small;
    void fit(std::size_t nb_ids);
};

// (V2 - c) / V2 + (V1 - c) / V1, c the items of lexicon 1 found in lexicon 2. Nothing when V1 or V2
// is 0.
std::optional<LexiconDistance> DISTANCE_JACCARD(const LexiconProfile& lexique1, const LexiconProfile& lexique2,
                                                DistanceScratch& scratch);

// The share of differing occurrences once the larger text's frequencies are scaled to the smaller
// text's size (single precision, in bucket order). Nothing when a total or the denominator is 0.
std::optional<LexiconDistance> DISTANCE_LABBE(const LexiconProfile& lexique1, const LexiconProfile& lexique2,
                                              DistanceScratch& scratch);

}  // namespace vd
