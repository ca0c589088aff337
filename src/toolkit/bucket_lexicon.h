#pragma once
// The statistics window's bucket lexicon: items and their frequencies, in buckets keyed by
// CLE_INITIALE_LONGUEUR, and its writing out as text.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/bucket_table.h"

namespace vd {

using LexiqueSeaux = BucketTable<std::int32_t>;

// Counts `frequency` occurrences of `item`: added to its first entry when its bucket holds it, else the
// item is appended with that frequency.
void add_to_lexicon(LexiqueSeaux& lexicon, std::string_view item, std::int32_t frequency);

struct LexiconCounts {
    std::int64_t nb_occurrences = 0;  // N, the sum of the frequencies written
    std::int64_t nb_vocables = 0;     // V, the number of items written
};

// Writes the lexicon into `texte_sortie` (cleared first) as lines of item, TAB, frequency, CR LF, in
// bucket order (length class 1 to 15, then letter class 0 to 20, then insertion order), and empties each
// bucket written. Length class 0 is neither written nor emptied.
LexiconCounts LEXIQUE_EN_CHAINE(LexiqueSeaux& lexicon, std::string& texte_sortie);

}  // namespace vd
