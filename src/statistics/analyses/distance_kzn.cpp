/*
 * Computes the kzn distance in three stages: read_word_forms turns a tagged text into ids,
 * kzn_profile builds its two sorted tables, one for each place in a pair, and DISTANCE_KZN merges
 * the first table of one text with the second of the other. Texts to be compared must share one
 * ItemIds, since the tables match on ids. A text too short for a window gets empty tables and must
 * not reach the merge.
 */
#include "statistics/analyses/distance_kzn.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

// The sorted table (form, t) -> windows of one role of a text: its windows start at `offset`, then
// every 500 tokens. Returns the sum over the windows of their distinct forms.
std::int64_t role_table(const std::vector<std::uint32_t>& forms, std::int64_t nb_windows, std::int64_t offset,
                        std::vector<std::int32_t>& counts, std::vector<KznProfile::Cell>& cells) {
    // Not zero when the loop runs, since a text has a window only from 251 tokens; the modulo
    // below depends on it.
    const auto n = static_cast<std::int64_t>(forms.size());
    std::vector<std::uint32_t> touched;
    std::vector<std::uint64_t> pairs;  // form id << 32 | its count in one window
    std::int64_t distinct = 0;
    for (std::int64_t b = 0; b < nb_windows; ++b) {
        // A window reaching past the end of the text goes on from its beginning, as often as needed.
        std::int64_t position = (b * kzn_step + offset) % n;
        for (std::int64_t u = 0; u < kzn_window; ++u) {
            const std::uint32_t id = forms[static_cast<std::size_t>(position)];
            // counts must be all zero on entry. touched lists the ids seen in this window, so that
            // only those are reset afterwards rather than the whole vocabulary.
            if (counts[id]++ == 0) touched.push_back(id);
            if (++position == n) position = 0;
        }
        distinct += static_cast<std::int64_t>(touched.size());
        for (const std::uint32_t id : touched) {
            pairs.push_back(static_cast<std::uint64_t>(id) << 32 | static_cast<std::uint32_t>(counts[id]));
            counts[id] = 0;
        }
        touched.clear();
    }
    // With the id in the high half, this groups the pairs by form and orders each group by
    // ascending count.
    std::sort(pairs.begin(), pairs.end());
    cells.clear();
    for (std::size_t i = 0; i < pairs.size();) {
        const std::uint64_t id = pairs[i] >> 32;
        std::size_t j = i;
        while (j < pairs.size() && (pairs[j] >> 32) == id) ++j;
        const std::uint32_t largest = static_cast<std::uint32_t>(pairs[j - 1]);
        // below only moves forward as t grows. A form counted 1, 3 and 3 times in three windows
        // gives 3 windows for t = 1, then 2 for t = 2 and 2 for t = 3. Cells come out in ascending
        // key order, which the merge requires.
        std::size_t below = i;  // the first count of the group that is at least t
        for (std::uint32_t t = 1; t <= largest; ++t) {
            while (below < j && static_cast<std::uint32_t>(pairs[below]) < t) ++below;
            cells.push_back({id << 32 | t, static_cast<std::int64_t>(j - below)});
        }
        i = j;
    }
    return distinct;
}

}  // namespace

void read_word_forms(std::string_view text, std::string_view path, ItemIds& ids, std::vector<std::uint32_t>& forms) {
    forms.clear();
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    LineSplit split;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        DECOUPER_BALISES(lines[k], split);
        for (const std::string_view tag : split.tags) {
            if (!tag.starts_with("<M")) continue;
            const std::string_view forme = ANALYSER_BALISE_FORME_LEMME(tag).forme_balise;
            if (forme.empty()) throw Failure("mot sans forme", std::string(path), static_cast<long>(k) + 1);
            forms.push_back(ids.id(forme));
        }
    }
}

std::int64_t kzn_windows(std::int64_t nb_tokens) {
    // The even rule works both ways: 750 / 500 = 1.5 gives 2, and 1250 / 500 = 2.5 also gives 2.
    return *round_to_whole(static_cast<double>(nb_tokens) / static_cast<double>(kzn_step));
}

KznProfile kzn_profile(const std::vector<std::uint32_t>& forms, std::size_t nb_ids) {
    KznProfile profile;
    profile.nb_tokens = static_cast<std::int64_t>(forms.size());
    profile.nb_windows = kzn_windows(profile.nb_tokens);
    if (profile.nb_windows == 0) return profile;
    // Shared by both calls, as role_table leaves it all zero.
    std::vector<std::int32_t> counts(nb_ids, 0);
    profile.distinct_first = role_table(forms, profile.nb_windows, kzn_first_offset, counts, profile.first);
    profile.distinct_second = role_table(forms, profile.nb_windows, 0, counts, profile.second);
    return profile;
}

// Not symmetric: swapping the texts swaps which one has its windows shifted, and so can change the
// distance.
KznDistance DISTANCE_KZN(const KznProfile& texte1, const KznProfile& texte2) {
    std::int64_t shared = 0;  // sum over the window pairs of the tokens they match
    const auto& a = texte1.first;
    const auto& b = texte2.second;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].key < b[j].key) {
            ++i;
        } else if (b[j].key < a[i].key) {
            ++j;
        } else {
            // Both sides hold the form at least t times in this many window pairs, and each such
            // pair matches one more token: 3 windows against 2 add 6.
            shared += a[i].windows * b[j].windows;
            ++i;
            ++j;
        }
    }
    const std::int64_t pairs = texte1.nb_windows * texte2.nb_windows;
    // With 2 and 3 windows there are 6 pairs and 6000 tokens; if 4200 are shared, 1800 differ and
    // the distance is 1800 / 6 = 300.
    const std::int64_t s = pairs * kzn_window - shared;
    KznDistance result;
    result.distance_textes = static_cast<double>(s) / static_cast<double>(pairs);
    result.effectifs[0] = texte1.nb_tokens;
    result.effectifs[1] = texte2.nb_tokens;
    result.vocabulaire_moyen_1 =
        *round_to_whole(static_cast<double>(texte1.distinct_first) / static_cast<double>(texte1.nb_windows));
    result.vocabulaire_moyen_2 =
        *round_to_whole(static_cast<double>(texte2.distinct_second) / static_cast<double>(texte2.nb_windows));
    return result;
}

}  // namespace vd
