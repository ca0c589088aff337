#pragma once
// The best known form one character away from a word: the search that both the dictionary filtering and
// the census of correctable faults make, written once. Both weigh a candidate by its reference frequency
// times the weight of the replacement in the character matrix; they differ in how they hold the matrix
// and in what a score out of range means, which the caller's `score` function decides.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/bucket_keys.h"
#include "toolkit/bucket_table.h"

namespace vd {

// The characters a one-letter correction may put in a word, by increasing code: a to z, then the
// letters of `lettres_accentuees` (Windows-1252 codes up to 251).
std::string letter_candidates(std::string_view lettres_accentuees);

struct LetterReplacement {
    std::string mot;          // the best candidate, "" when none is a known form
    std::int64_t score = -1;  // its score, -1 when none (0 stays 0: callers raise it as they must)
};

// Tries the first character replaced by each of `candidates` (each candidate looked up in its own
// bucket, since the first letter decides the bucket), then each later position (in the word's bucket),
// and keeps the highest `score(frequency, from, to)`; among equal scores the first tried stays. The
// word itself is among the candidates where a character is replaced by itself.
template <class Score>
LetterReplacement best_letter_replacement(const BucketTable<std::int32_t>& forms, std::string_view candidates,
                                          std::string_view mot, Score&& score) {
    LetterReplacement best;
    std::string candidate(mot);
    auto weigh = [&](const BucketKey& key, std::size_t p, char x) {
        const std::size_t at = forms.find(key, candidate);
        if (at == BucketTable<std::int32_t>::npos) return;
        const std::int64_t s = score(forms.value(key, at), static_cast<unsigned char>(mot[p]), static_cast<unsigned char>(x));
        if (s > best.score) {
            best.score = s;
            best.mot = candidate;
        }
    };
    if (mot.empty()) return best;
    for (const char x : candidates) {
        candidate[0] = x;
        weigh(CLE_ALPHA_LONGUEUR(candidate), 0, x);
    }
    candidate[0] = mot[0];
    const BucketKey own = CLE_ALPHA_LONGUEUR(mot);
    for (std::size_t p = 1; p < mot.size(); ++p) {
        for (const char x : candidates) {
            candidate[p] = x;
            weigh(own, p, x);
        }
        candidate[p] = mot[p];
    }
    return best;
}

}  // namespace vd
