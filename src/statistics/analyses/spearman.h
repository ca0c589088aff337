#pragma once
// Spearman's rank correlation of the two counts of a list of items (label, X, Y joined by TAB).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// Ranks, largest value first; tied values share their mean rank rounded to a whole number, a half to
// the even neighbour (9, 7, 7, 1 give 1, 2, 2, 4).
std::vector<std::int64_t> spearman_ranks(const std::vector<std::int64_t>& values);

struct SpearmanResult {
    std::optional<std::string> refusal;  // fewer than 2 items
    std::string texte;                   // the _SPEARMAN.txt text
};

// Reads the list whole (the empty remainder after the final CR LF is no item; a last line without one
// is). Throws Failure naming `file` and the line for a line of fewer than three fields or a value that
// is not a whole number from 0.
SpearmanResult SPEARMAN(std::string_view list_text, std::string_view file);

}  // namespace vd
