#pragma once
// The sorted writing of a bucket lexicon, shared by every lexicon the statistics window writes:
// the items of the highest frequencies first in bucket order, then the others by decreasing
// frequency, equal frequencies in bucket order.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/bucket_lexicon.h"

namespace vd {

// Frequencies from which items are no longer sorted among themselves but kept in bucket order:
// 100,000 and more in the corpus lexicons, more than 100,000 in the per-entry lexicons.
inline constexpr std::int32_t corpus_lexicon_top = 100000;
inline constexpr std::int32_t entry_lexicon_top = 100001;

struct SortedLexicon {
    std::string texte;        // lines item TAB frequency CR LF, sorted
    LexiconCounts counts;     // N and V of the lines of `texte`
    std::string held_back;    // the items held back, in bucket order, same lines
    std::int64_t nb_held_back = 0;
    std::int64_t occurrences_held_back = 0;  // the sum of their frequencies
};

// Writes `lexicon` into `out` (cleared first). Items are taken in bucket order (length class 1 to
// 15, letter class 0 to 20, insertion order); frequencies of `top` or more sort as `top`, so those
// items stay in bucket order ahead of the rest. With `hold_back_bars`, items holding "|" (the
// ambiguous lemmas) go to `held_back` instead. The lexicon is left as it was.
void write_sorted_lexicon(const LexiqueSeaux& lexicon, std::int32_t top, bool hold_back_bars, SortedLexicon& out);

// Adds `count` to the frequency of `item`, appending the item to its bucket when it is not there
// yet; true when it was appended. Throws Failure naming `file` and `line` when a frequency would pass
// the 32 bits of the lexicon.
bool count_item(LexiqueSeaux& lexicon, std::string_view item, std::int32_t count, std::string_view file, long line);

// Appends one lexicon line: item, TAB, frequency, CR LF.
void append_lexicon_line(std::string& out, std::string_view item, std::int64_t frequency);

}  // namespace vd
