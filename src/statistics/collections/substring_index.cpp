/*
 * Finds the first occurrence of a pattern by binary search over the sorted suffixes of the text,
 * then takes the smallest start offset among those that match. The constructor does the costly
 * work: it sorts the suffixes and tabulates minima over blocks of them. Look-ups go from first to
 * range_min and change nothing.
 */
#include "statistics/collections/substring_index.h"

#include <algorithm>
#include <limits>

#include "platform/failure.h"
#include "platform/text.h"

namespace vd {

namespace {

// Minima are tabulated per block rather than per suffix, which keeps the table small; the price is
// a scan of the partial blocks at both ends of a range.
constexpr std::size_t block_size = 64;

// The cyclic shifts of `s` (whose last symbol, 0, occurs nowhere else) in order, by doubling the
// compared length at each pass and sorting by counting.
std::vector<std::int32_t> sort_cyclic_shifts(const std::vector<std::int32_t>& s, std::int32_t alphabet) {
    // `p` lists the shift starts in order and `c` gives each start its class: equal classes mean
    // equal symbols over the length compared so far. `count` must hold either the alphabet or up
    // to n classes.
    const auto n = static_cast<std::int32_t>(s.size());
    std::vector<std::int32_t> p(s.size()), c(s.size()), count(static_cast<std::size_t>(std::max(alphabet, n)), 0);
    for (std::int32_t i = 0; i < n; ++i) ++count[s[i]];
    for (std::int32_t i = 1; i < alphabet; ++i) count[i] += count[i - 1];
    for (std::int32_t i = n - 1; i >= 0; --i) p[--count[s[i]]] = i;
    c[p[0]] = 0;
    std::int32_t classes = 1;
    for (std::int32_t i = 1; i < n; ++i) {
        if (s[p[i]] != s[p[i - 1]]) ++classes;
        c[p[i]] = classes - 1;
    }
    std::vector<std::int32_t> pn(s.size()), cn(s.size());
    // The unique terminator makes all shifts differ, so the classes reach n and the loop can stop
    // early. The 64-bit `h` keeps the sums below from overflowing.
    for (std::int64_t h = 1; h < n && classes < n; h *= 2) {
        // Moving each start back by h lists the shifts ordered by their second half. The stable
        // counting sort on the first half's class, filled from the end, then orders them over 2h
        // symbols. For "aa" the order goes from 2, 0, 1 to 2, 1, 0.
        for (std::int32_t i = 0; i < n; ++i) pn[i] = static_cast<std::int32_t>((p[i] - h + n) % n);
        std::fill(count.begin(), count.begin() + classes, 0);
        for (std::int32_t i = 0; i < n; ++i) ++count[c[pn[i]]];
        for (std::int32_t i = 1; i < classes; ++i) count[i] += count[i - 1];
        for (std::int32_t i = n - 1; i >= 0; --i) p[--count[c[pn[i]]]] = pn[i];
        cn[p[0]] = 0;
        classes = 1;
        for (std::int32_t i = 1; i < n; ++i) {
            const std::int32_t a = p[i], b = p[i - 1];
            if (c[a] != c[b] || c[(a + h) % n] != c[(b + h) % n]) ++classes;
            cn[p[i]] = classes - 1;
        }
        c.swap(cn);
    }
    return p;
}

}  // namespace

SubstringIndex::SubstringIndex(std::string_view text) : text_(text) {
    if (text.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 1)
        throw Failure(std::string("texte trop long pour l'index des sous-chaînes"_w));
    std::vector<std::int32_t> symbols(text.size() + 1, 0);
    // Adding 1 leaves 0 to the terminator even when the text holds zero bytes; symbols run from 1
    // to 256, hence the alphabet of 257.
    for (std::size_t i = 0; i < text.size(); ++i) symbols[i] = static_cast<unsigned char>(text[i]) + 1;
    std::vector<std::int32_t> shifts = sort_cyclic_shifts(symbols, 257);
    // The first shift starts at the terminator: it is no suffix of the text.
    suffixes_.assign(shifts.begin() + 1, shifts.end());

    const std::size_t nb_blocks = (suffixes_.size() + block_size - 1) / block_size;
    std::vector<std::int32_t> level(nb_blocks, std::numeric_limits<std::int32_t>::max());
    for (std::size_t i = 0; i < suffixes_.size(); ++i) level[i / block_size] = std::min(level[i / block_size], suffixes_[i]);
    block_min_.push_back(std::move(level));
    // Each level joins two neighbouring spans of the level below, so five blocks give levels of 5,
    // 4 and 2 entries. `below` is not used after the push_back, which may move what it refers to.
    for (std::size_t width = 2; width <= nb_blocks; width *= 2) {
        const std::vector<std::int32_t>& below = block_min_.back();
        std::vector<std::int32_t> next(nb_blocks - width + 1);
        for (std::size_t b = 0; b < next.size(); ++b) next[b] = std::min(below[b], below[b + width / 2]);
        block_min_.push_back(std::move(next));
    }
}

// Takes the half-open range [lo, hi). For 10 to 300 it scans 10 to 63 and 256 to 299, then covers
// blocks 1 to 3 with two spans of two blocks, 1-2 and 2-3; the overlap does not alter a minimum.
std::int32_t SubstringIndex::range_min(std::size_t lo, std::size_t hi) const {
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    const std::size_t first_full = (lo + block_size - 1) / block_size;
    const std::size_t end_full = hi / block_size;
    if (first_full >= end_full) {
        for (std::size_t i = lo; i < hi; ++i) best = std::min(best, suffixes_[i]);
        return best;
    }
    for (std::size_t i = lo; i < first_full * block_size; ++i) best = std::min(best, suffixes_[i]);
    for (std::size_t i = end_full * block_size; i < hi; ++i) best = std::min(best, suffixes_[i]);
    std::size_t k = 0;
    while ((std::size_t{2} << k) <= end_full - first_full) ++k;
    const std::vector<std::int32_t>& level = block_min_[k];
    return std::min({best, level[first_full], level[end_full - (std::size_t{1} << k)]});
}

std::optional<std::size_t> SubstringIndex::first(std::string_view pattern) const {
    if (pattern.empty()) return 0;
    // Cutting each suffix to the pattern's length makes those that begin with it compare equal, so
    // they form one contiguous range between the two bounds.
    auto prefix = [&](std::int32_t start) { return text_.substr(static_cast<std::size_t>(start), pattern.size()); };
    // std::string_view compares bytes as unsigned, the order in which the suffixes were sorted.
    const auto lo = std::lower_bound(suffixes_.begin(), suffixes_.end(), pattern,
                                     [&](std::int32_t s, std::string_view p) { return prefix(s) < p; });
    const auto hi = std::upper_bound(lo, suffixes_.end(), pattern,
                                     [&](std::string_view p, std::int32_t s) { return p < prefix(s); });
    // An empty range must leave here, since range_min would return the largest 32-bit value as if
    // it were an offset.
    if (lo == hi) return std::nullopt;
    return static_cast<std::size_t>(range_min(static_cast<std::size_t>(lo - suffixes_.begin()),
                                              static_cast<std::size_t>(hi - suffixes_.begin())));
}

}  // namespace vd
