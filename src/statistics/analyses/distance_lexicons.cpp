/*
 * Reads lexicons into profiles of item ids and compares two of them by the Jaccard or the Labbé
 * distance. Both distances mark ids in a shared DistanceScratch instead of searching, then clear
 * their marks for the next pair. The profiles must therefore come from one ItemIds, and fit must
 * be called with its size before the first comparison.
 */
#include "statistics/analyses/distance_lexicons.h"

#include <algorithm>
#include <cmath>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

std::uint32_t ItemIds::id(std::string_view item) {
    if (const auto it = ids_.find(item); it != ids_.end()) return it->second;
    // Ids run from 0 without gaps, so the number of ids is also the size an array indexed by id
    // needs.
    const auto next = static_cast<std::uint32_t>(ids_.size());
    ids_.emplace(std::string(item), next);
    return next;
}

// Only grows, and new cells start at 0, the value meaning "not marked".
void DistanceScratch::fit(std::size_t nb_ids) {
    if (first_in_other.size() < nb_ids) {
        first_in_other.resize(nb_ids, 0);
        in_small.resize(nb_ids, 0);
    }
}

LexiconProfile read_lexicon_profile(std::string_view text, std::string_view path, ItemIds& ids, bool frequencies) {
    LexiconProfile profile;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    // Bucket slot of each entry, to order them as the buckets are walked.
    std::vector<std::pair<std::int32_t, LexiconProfile::Entry>> keyed;
    keyed.reserve(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (line.empty()) continue;
        const TabPair pair = checked_tab_pair(line, path, static_cast<long>(k) + 1);
        const std::string_view item = pair.cle;
        float frequence = 0.0f;
        if (frequencies) {
            frequence = static_cast<float>(checked_count_number(pair.valeur, path, static_cast<long>(k) + 1));
            // The total is rounded to a whole number after each line, not once at the end.
            const std::optional<long long> total =
                round_to_whole(static_cast<double>(profile.nb_occurrences) + static_cast<double>(frequence));
            if (!total) throw Failure(std::string("total des fréquences hors limites"_w), std::string(path), static_cast<long>(k) + 1);
            profile.nb_occurrences = *total;
        }
        // Counts lines, so an item listed twice counts twice.
        ++profile.nb_items;
        const BucketKey key = CLE_INITIALE_LONGUEUR(item);
        // The empty item sits in length class 0, which no comparison walks: it counts, matches nothing.
        if (key.classe_longueur == 0) continue;
        keyed.push_back({static_cast<std::int32_t>(bucket_slot(key)), {ids.id(item), frequence}});
    }
    // Stable, so entries of one bucket keep their file order. The order matters to DISTANCE_LABBE,
    // which sums in single precision and keeps the first of repeated items.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    profile.entries.reserve(keyed.size());
    for (const auto& k : keyed) profile.entries.push_back(k.second);
    return profile;
}

std::optional<LexiconDistance> DISTANCE_JACCARD(const LexiconProfile& lexique1, const LexiconProfile& lexique2,
                                                DistanceScratch& scratch) {
    if (lexique1.nb_items == 0 || lexique2.nb_items == 0) return std::nullopt;
    for (const auto& e : lexique2.entries) scratch.in_small[e.id] = 1;
    std::int64_t c = 0;
    // Adds 1 for each entry of lexicon 1 found in lexicon 2.
    for (const auto& e : lexique1.entries) c += scratch.in_small[e.id];
    for (const auto& e : lexique2.entries) scratch.in_small[e.id] = 0;
    const double v1 = static_cast<double>(lexique1.nb_items);
    const double v2 = static_cast<double>(lexique2.nb_items);
    const double cc = static_cast<double>(c);
    LexiconDistance result;
    // The sum of the shares of each lexicon missing from the other. With 4 and 5 items and 2 in
    // common: 3/5 + 2/4 = 1.1. With none in common it is 2.
    result.distance_textes = round_half_even((v2 - cc) / v2 + (v1 - cc) / v1, 3);
    result.effectifs[0] = lexique1.nb_items;
    result.effectifs[1] = lexique2.nb_items;
    return result;
}

// Scales the larger lexicon down to the size of the smaller, sums the frequency gaps, and divides
// by the combined size. Nothing is returned when the total goes out of range, the denominator is 0
// or the quotient is not finite.
std::optional<LexiconDistance> DISTANCE_LABBE(const LexiconProfile& lexique1, const LexiconProfile& lexique2,
                                              DistanceScratch& scratch) {
    if (lexique1.nb_occurrences == 0 || lexique2.nb_occurrences == 0) return std::nullopt;
    const bool first_is_small = lexique1.nb_occurrences <= lexique2.nb_occurrences;
    const LexiconProfile& small = first_is_small ? lexique1 : lexique2;
    const LexiconProfile& large = first_is_small ? lexique2 : lexique1;
    // For 100 and 400 occurrences u is 0.25, so a frequency of 16 in the larger is compared as 4.
    const double u = static_cast<double>(small.nb_occurrences) / static_cast<double>(large.nb_occurrences);

    // Walked backwards so that the first entry of a repeated item is written last and wins.
    // Positions are stored plus 1, leaving 0 for an absent item.
    for (std::size_t i = large.entries.size(); i-- > 0;)
        scratch.first_in_other[large.entries[i].id] = static_cast<std::int32_t>(i) + 1;
    for (const auto& e : small.entries) scratch.in_small[e.id] = 1;

    float d = 0.0f;
    for (const auto& e : small.entries) {
        const std::int32_t at = scratch.first_in_other[e.id];
        if (at != 0) {
            const float scaled = static_cast<float>(static_cast<double>(large.entries[at - 1].frequence) * u);
            const float difference = std::fabs(e.frequence - scaled);
            // Gaps up to half an occurrence are ignored: with u = 0.25, 3 against 10 scales to 2.5
            // and adds nothing, while 3 against 16 adds 1.
            if (difference > 0.5f) d = d + difference;
        } else {
            d = d + e.frequence;
        }
    }
    std::int64_t n_large = 0;
    bool in_range = true;
    for (const auto& e : large.entries) {
        const float scaled = static_cast<float>(static_cast<double>(e.frequence) * u);
        // Items of the larger lexicon expected less than once at the smaller size count neither in
        // its scaled total nor as missing: 3 × 0.25 = 0.75 is skipped.
        if (!(scaled >= 1.0f)) continue;
        const std::optional<long long> total = round_to_whole(static_cast<double>(n_large) + static_cast<double>(scaled));
        // Only noted here, not returned at once, because the scratch must still be cleared below.
        if (!total) in_range = false;
        else n_large = *total;
        if (!scratch.in_small[e.id]) d = d + scaled;
    }

    // Done before any of the returns below; marks left behind would be taken for items of the next
    // pair.
    for (const auto& e : large.entries) scratch.first_in_other[e.id] = 0;
    for (const auto& e : small.entries) scratch.in_small[e.id] = 0;

    const std::int64_t denominator = small.nb_occurrences + n_large;
    if (!in_range || denominator == 0) return std::nullopt;
    const double distance = static_cast<double>(d) / static_cast<double>(denominator);
    if (!std::isfinite(distance)) return std::nullopt;
    LexiconDistance result;
    result.distance_textes = round_half_even(distance, 3);
    // In the caller's order, not small then large.
    result.effectifs[0] = lexique1.nb_occurrences;
    result.effectifs[1] = lexique2.nb_occurrences;
    return result;
}

}  // namespace vd
