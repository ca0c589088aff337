#include "exploration/index/query_walk.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "exploration/index/position_code.h"

namespace vd {

using namespace query;

namespace {

// Whether unit `u` stands for the cooccurrent `key`: its form lower-cased, or its lemma when `lemme`.
bool is_cooccurrent(const WalkUnit& u, std::string_view key, bool lemme) {
    if (lemme) return is_one_lemma(u.lemme) && u.lemme == key;
    return !u.forme.empty() && lowers_to(u.forme, key);
}

// The query's walks again: calls each(unit, position, occurrence) for every unit of every occurrence's
// cooccurrent window, in the order the query met them.
template <class Each>
void walk_again(const QueryResults& r, const OpenCorpus& corpus, PageGrid& grid, Each&& each) {
    WalkUnits units(corpus, grid);
    std::string unused_left, unused_right;
    for (std::int32_t o = 1; o <= r.nb_occurrences && static_cast<std::size_t>(o) < r.tab_corpus_occ.size(); ++o)
        walk_occurrence(r, corpus.tab_fins_textes, units, r.tab_corpus_occ[static_cast<std::size_t>(o)],
                        r.tab_texte_occ[static_cast<std::size_t>(o)], true,
                        [&](std::int64_t q, const WalkUnit& u) { each(u, q, o); }, false, unused_left, unused_right);
}

}  // namespace

std::vector<CooccurrentSite> cooccurrent_sites(const QueryResults& r, const OpenCorpus& corpus, PageGrid& grid,
                                               std::string_view key, bool lemme) {
    // The query keeps only the counts (a frequent category meets tens of millions of units): the places
    // are walked again. Through the record, the tags that stand for the key are settled first.
    std::vector<std::uint8_t> of_key;
    if (corpus.record.present()) {
        of_key.resize(corpus.record.tag_count());
        for (std::uint32_t n = 0; n < of_key.size(); ++n) {
            const RecordTag& t = corpus.record.tag(n);
            of_key[n] = is_cooccurrent({t.forme, t.lemme}, key, lemme);
        }
    }
    std::vector<std::pair<std::int64_t, std::int32_t>> places;  // position, occurrence
    walk_again(r, corpus, grid, [&](const WalkUnit& u, std::int64_t q, std::int32_t o) {
        if (u.number >= 0 ? of_key[static_cast<std::size_t>(u.number)] != 0 : is_cooccurrent(u, key, lemme))
            places.emplace_back(q, o);
    });
    return sites_of(places, grid);
}

void for_each_cooccurrent_place(const QueryResults& r, const OpenCorpus& corpus, PageGrid& grid, bool lemme,
                                const std::function<void(std::string_view, std::int64_t, std::int32_t)>& each) {
    walk_again(r, corpus, grid, [&](const WalkUnit& u, std::int64_t q, std::int32_t o) {
        if (lemme) {
            if (is_one_lemma(u.lemme)) each(u.lemme, q, o);
        } else if (!u.forme.empty()) {
            each(lowered(u.forme), q, o);
        }
    });
}

std::vector<CooccurrentSite> sites_of(const std::vector<std::pair<std::int64_t, std::int32_t>>& places, PageGrid& grid) {
    std::vector<std::int32_t> pages;
    pages.reserve(places.size());
    for (const auto& [q, o] : places) pages.push_back(static_cast<std::int32_t>((q - 1) / positions_per_page + 1));
    std::sort(pages.begin(), pages.end());
    grid.load_pages(pages);
    std::vector<CooccurrentSite> sites;
    sites.reserve(places.size());
    for (const auto& [q, o] : places) {
        const GridCell c = grid.unit(q);
        sites.push_back({c.texte, c.k, static_cast<std::int32_t>(c.forme.size()), o});
    }
    return sites;
}

}  // namespace vd
