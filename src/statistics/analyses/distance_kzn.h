#pragma once
// The kzn distance between two tagged texts: the mean number of tokens by which a window of 1000 word
// tokens of the first text differs from one of the second, over every pair of windows. The windows of
// a text start every 500 tokens (250 tokens later when the text stands first in the pair) and wrap
// around to the beginning of the text.
//
// For two windows holding 1000 tokens each, the tokens that differ number 1000 minus the sum over the
// forms of the smaller of their two counts, and over all window pairs
//   sum_b sum_c min(x_b, y_c) = sum_{t >= 1} #{b : x_b >= t} * #{c : y_c >= t}
// for each form. So each text is read once into a table (form, t) -> number of its windows holding the
// form at least t times, for each of its two roles, and a pair is one merge of two sorted tables. Each
// window pair contributes a whole number of tokens, so the sum and the distance are exactly those of
// the window-by-window comparison.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "statistics/analyses/distance_lexicons.h"

namespace vd {

inline constexpr std::int64_t kzn_window = 1000;
inline constexpr std::int64_t kzn_step = 500;
inline constexpr std::int64_t kzn_first_offset = 250;

// The word forms of a tagged text as ids: the f= value of every tag beginning "<M" (words and
// compounds), in text order. Throws Failure (path, line) for a word tag without a form.
void read_word_forms(std::string_view text, std::string_view path, ItemIds& ids, std::vector<std::uint32_t>& forms);

// The number of windows of a text of `nb_tokens` word tokens: nb_tokens / 500, a half to the even
// neighbour (250 tokens give none, 251 one, 750 two).
std::int64_t kzn_windows(std::int64_t nb_tokens);

struct KznProfile {
    struct Cell {
        std::uint64_t key;  // form id << 32 | t
        std::int64_t windows;  // windows holding the form at least t times
    };
    std::int64_t nb_tokens = 0;
    std::int64_t nb_windows = 0;
    // As the first text of a pair (windows from token 251) and as the second (from token 1): the
    // sum over the windows of their distinct forms, and the table sorted by key.
    std::int64_t distinct_first = 0;
    std::int64_t distinct_second = 0;
    std::vector<Cell> first;
    std::vector<Cell> second;
};

// The profile of a text's forms (`nb_ids`: the number of ids handed out so far, at least every id of
// `forms` plus one).
KznProfile kzn_profile(const std::vector<std::uint32_t>& forms, std::size_t nb_ids);

struct KznDistance {
    double distance_textes = 0.0;  // not rounded
    std::int64_t effectifs[2] = {};  // word tokens of text 1 and text 2
    std::int64_t vocabulaire_moyen_1 = 0;
    std::int64_t vocabulaire_moyen_2 = 0;
};

// The distance of text 1 to text 2; both must have at least one window.
KznDistance DISTANCE_KZN(const KznProfile& texte1, const KznProfile& texte2);

}  // namespace vd
