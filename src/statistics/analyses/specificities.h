#pragma once
// Specificities: how far each frequent word of a specific lexicon departs from the frequency that a
// reference lexicon predicts. E = (F / N_ref) x n and z = (f - E) / sqrt(E), in double precision.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/bucket_lexicon.h"

namespace vd {

struct ReferenceLexicon {
    LexiqueSeaux table;              // every line appended in file order; a look-up finds the first
    std::int64_t nb_occurrences = 0;  // the sum of its frequencies
};

// Loads a reference lexicon text; Failure naming `file` and the line for a malformed line.
ReferenceLexicon load_reference_lexicon(std::string_view text, std::string_view file);

// The sum of the frequencies of a specific lexicon text (the first pass). Failure naming `file` and the
// line for a malformed line, or for the line that carries the sum past 64 bits.
std::int64_t specific_lexicon_total(std::string_view text, std::string_view file);

// The message that refuses a reference of N_ref = 0, whose proportions cannot be formed.
std::string_view specificities_refusal_empty_reference();

// The text of SPECIFICITES.txt: for each line of the specific lexicon in order, until the first
// frequency of 5 or less, the word found in the reference with E > 0: word, f as read, E, z, joined
// by TAB, ended by CR LF. `n_ref` must not be 0.
std::string SPECIFICITES(const ReferenceLexicon& reference, std::int64_t n_ref, std::string_view specific_text,
                         std::string_view file, double n);

}  // namespace vd
