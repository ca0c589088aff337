/*
 * Maps half, word count and letter class to one index into a flat vector, and every bucket access
 * goes through that check. Appending keeps the order of arrival and notes whether it is still
 * ascending; sorted insertion reads that note to choose its search. Both add the line to the
 * vector and to the set, which must change together or look-ups would disagree with the entries.
 */
#include "dictionaries/compound_dictionary.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text.h"

namespace vd {

namespace {
constexpr std::size_t nb_halves = 3;
constexpr std::size_t nb_word_counts = max_compound_words + 1;
constexpr std::size_t nb_letters = nb_letter_classes;
}  // namespace

bool JOINDRE_LEMME_COMPOSE(std::string_view mot, std::string& out) {
    const std::size_t comma = mot.rfind(',');
    const std::size_t dot = mot.rfind('.');
    const std::size_t lemma_start = comma == std::string_view::npos ? 0 : comma + 1;
    // A "." before the last "," belongs to the sequence, so "a.b,c" is refused. Without a comma
    // the lemma starts at 0.
    if (dot == std::string_view::npos || dot < lemma_start) return false;
    out.assign(mot.substr(0, lemma_start));
    for (char ch : mot.substr(lemma_start, dot - lemma_start)) out += ch == ' ' ? '_' : ch;
    out.append(mot.substr(dot));
    return true;
}

CompoundTables::CompoundTables() : buckets_(nb_halves * nb_word_counts * nb_letters) {}

std::size_t CompoundTables::slot(CompoundHalf half, std::int32_t n, std::int32_t c) {
    const auto h = static_cast<std::int32_t>(half);
    // Checked before the casts: a letter class of 21 would otherwise land silently in class 0 of
    // the next word count.
    if (h < 0 || h >= static_cast<std::int32_t>(nb_halves) || n < 0 ||
        n >= static_cast<std::int32_t>(nb_word_counts) || c < 0 || c >= static_cast<std::int32_t>(nb_letters))
        throw std::out_of_range("compound bucket out of range");
    // With 9 word counts and 21 classes, half 1, n 2, c 3 gives (1 * 9 + 2) * 21 + 3 = 234.
    return (static_cast<std::size_t>(h) * nb_word_counts + static_cast<std::size_t>(n)) * nb_letters +
           static_cast<std::size_t>(c);
}

std::size_t CompoundTables::size(CompoundHalf half) const {
    std::size_t total = 0;
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(nb_word_counts); ++n)
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(nb_letters); ++c) total += entries(half, n, c).size();
    return total;
}

bool CompoundTables::holds(CompoundHalf half, std::int32_t n, std::int32_t c, std::string_view line) const {
    const Bucket& b = bucket(half, n, c);
    return b.lines.find(line) != b.lines.end();
}

void CompoundTables::append(CompoundHalf half, std::int32_t n, std::int32_t c, std::string_view line) {
    Bucket& b = bucket(half, n, c);
    // Comparing with the last entry is enough while the earlier ones ascend. Equal lines keep the
    // flag, and once false it stays so until the half is cleared.
    if (b.ascending && !b.entries.empty() && compare_codes(b.entries.back(), line) > 0) b.ascending = false;
    b.entries.emplace_back(line);
    b.lines.emplace(line);
}

void CompoundTables::insert_sorted(CompoundHalf half, std::int32_t n, std::int32_t c, std::string_view line) {
    Bucket& b = bucket(half, n, c);
    std::vector<std::string>::iterator at;
    if (b.ascending) {
        // In an ascending bucket the first entry greater than the line is its upper bound, and the
        // bucket stays ascending once the line stands there.
        at = std::upper_bound(b.entries.begin(), b.entries.end(), line,
                              [](std::string_view a, const std::string& e) { return compare_codes(a, e) < 0; });
    } else {
        // With entries b, d, a, the line c goes before d, though a follows.
        at = std::find_if(b.entries.begin(), b.entries.end(),
                          [&](const std::string& e) { return compare_codes(e, line) > 0; });
    }
    b.entries.emplace(at, line);
    b.lines.emplace(line);
}

void CompoundTables::clear_half(CompoundHalf half) {
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(nb_word_counts); ++n)
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(nb_letters); ++c) {
            Bucket& b = bucket(half, n, c);
            b.entries.clear();
            b.lines.clear();
            b.ascending = true;
        }
}

void CompoundTables::clear() {
    clear_half(CompoundHalf::none);
    clear_half(CompoundHalf::amb);
    clear_half(CompoundHalf::namb);
}

}  // namespace vd
