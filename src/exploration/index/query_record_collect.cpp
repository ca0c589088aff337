#include "exploration/index/query_record.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "exploration/index/position_code.h"
#include "platform/failure.h"
#include "platform/large_memory.h"

// The occurrences of a query through the per-position record, once its start tags are settled.

namespace vd::query {

bool RecordEngine::sequence_at(std::int64_t p) const {
    const auto n = static_cast<std::int64_t>(unit_sets_.size());
    if (n <= 1) return true;
    const std::int64_t first = p - (r_.item_rare - 1), last = first + n - 1;
    if (first < 1 || last > corpus_.taille_corpus) return false;
    for (std::int64_t k = 0; k < n; ++k) {
        if (k == r_.item_rare - 1) continue;
        const std::int64_t q = first + k;
        const std::uint32_t key = by_position_[static_cast<std::size_t>(k)] ? static_cast<std::uint32_t>(q) : corpus_.record.number_at(q);
        if (!unit_sets_[static_cast<std::size_t>(k)].contains(key)) return false;
    }
    // No occurrence spans the end of one text and the start of the next.
    return q_.text_of(first) == q_.text_of(last);
}

std::vector<std::uint32_t> RecordEngine::first_listings() const {
    const std::size_t count = start_numbers_.size();
    std::vector<std::uint32_t> first(count);
    std::iota(first.begin(), first.end(), std::uint32_t{0});
    TagBits seen(corpus_.record.table().size());
    bool repeated = false;
    for (const std::uint32_t n : start_numbers_) {
        repeated = repeated || seen.contains(n);
        seen.insert(n);
    }
    if (!repeated) return first;
    // By tag number, then listing: each group's first key is its first listing.
    std::vector<std::uint64_t> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = (std::uint64_t{start_numbers_[i]} << 32) | i;
    std::sort(keys.begin(), keys.end());
    for (std::size_t k = 0; k < count;) {
        const std::uint64_t group = keys[k] >> 32;
        const auto listed_first = static_cast<std::uint32_t>(keys[k] & 0xFFFFFFFF);
        for (; k < count && keys[k] >> 32 == group; ++k) first[keys[k] & 0xFFFFFFFF] = listed_first;
    }
    return first;
}

bool RecordEngine::starts_placed_whole(std::int64_t units, std::int64_t places) {
    const RecordTable tags = corpus_.record.table();
    // Whether the index records them all is asked only where it decides (an item alone, a start of few
    // places); the start tags' entries are looked up where the start did not settle them.
    bool all_placed = (units == 1 || few_places(places)) && starts_placed_.value_or(true);
    for (std::size_t i = 0; i < start_numbers_.size() && all_placed; ++i) {
        const RecordTag& t = tags[start_numbers_[i]];
        if (!start_tag_entries_[i]) start_tag_entries_[i] = find_tag(t_, t.balise, t.forme);
        all_placed = placed_whole(start_tag_entries_[i], t.frequence);
    }
    return all_placed;
}

void RecordEngine::collect() {
    if (!started_) return settle_limits(0);
    const RecordTable tags = corpus_.record.table();
    const std::int64_t units = std::max<std::int64_t>(1, static_cast<std::int64_t>(unit_sets_.size()));
    std::int64_t places = 0;
    for (const std::uint32_t n : start_numbers_) places += tags[n].frequence;
    // From the index's places when it records every one of the start tags and they are few beside the
    // corpus; otherwise from the record's places.
    const bool all_placed = starts_placed_whole(units, places);
    if (units == 1 && all_placed) return collect_placed();
    // A single item: every place of a start tag is an occurrence.
    if (units == 1 && !panel_.micro_distribution && !(panel_.concordance && places <= max_concordance))
        return collect_single(places);
    add_found(find_places(all_placed && few_places(places)));
}

RecordEngine::FoundPlaces RecordEngine::find_places(bool from_index) {
    const UnitRecord& unit_record = corpus_.record;
    const RecordTable tags = unit_record.table();
    const std::int64_t taille = corpus_.taille_corpus;
    const bool single = unit_sets_.size() <= 1;
    FoundPlaces found;
    found.from_index = from_index;
    // The distinct start tags, each with the places where the query is found from it; each listing's.
    const std::vector<std::uint32_t> first = first_listings();
    std::vector<std::uint32_t> distinct;
    std::vector<const TagEntry*> entries;
    found.slot.resize(start_numbers_.size());
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) {
        if (first[i] != i) {
            found.slot[i] = found.slot[first[i]];
            continue;
        }
        found.slot[i] = static_cast<std::uint32_t>(distinct.size());
        distinct.push_back(start_numbers_[i]);
        entries.push_back(start_tag_entries_[i]);
    }
    found.of_tag.resize(distinct.size());
    // A rare start item the index places whole starts from the index's places, already in memory, each
    // checked against the record's number there; a frequent one from the record's places of its tags
    // (a few megabytes of the record's forty even for a frequent category).
    if (from_index) {
        std::vector<std::int32_t> positions;
        for (std::size_t d = 0; d < distinct.size(); ++d) {
            positions.clear();
            DECODER_POSITIONS(entries[d]->positions, positions);
            for (const std::int32_t p : positions) {
                if (p < 1 || p > taille)
                    throw Failure(std::string(damaged_index_message()), q_.lexindex_file(tags[distinct[d]].balise));
                if (unit_record.number_at(p) != distinct[d])
                    unit_record.refuse_disagreement(p, q_.lexindex_file(tags[distinct[d]].balise));
                if (sequence_at(p)) found.of_tag[d].push_back(p);
            }
        }
        return found;
    }
    unit_record.places(distinct, [&](std::size_t d, std::span<const std::uint32_t> at) {
        std::vector<std::int32_t>& places_of = found.of_tag[d];
        if (single) places_of.reserve(at.size());
        for (const std::uint32_t p : at)
            if (sequence_at(p)) places_of.push_back(static_cast<std::int32_t>(p));
    });
    return found;
}

void RecordEngine::add_found(const FoundPlaces& found) {
    const UnitRecord& unit_record = corpus_.record;
    const RecordTable tags = unit_record.table();
    const std::int64_t units = std::max<std::int64_t>(1, static_cast<std::int64_t>(unit_sets_.size()));
    std::int64_t total = 0;
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) total += static_cast<std::int64_t>(found.of_tag[found.slot[i]].size());
    // The count is known before anything is recorded: the limits of the concordance and of the offsets
    // go by it, and pages are read only for what is shown. What a sequence expects stays the places of
    // its start tags, its bound.
    r_.nb_occurrences_prevu = total;
    if (unit_sets_.size() > 1) {
        r_.nb_occurrences_prevu = 0;
        for (const std::uint32_t n : start_numbers_) r_.nb_occurrences_prevu += tags[n].frequence;
    }
    settle_limits(total);

    const std::int64_t before = r_.item_rare > 0 ? r_.item_rare - 1 : 0;
    if (q_.reads_pages) {
        std::vector<std::int32_t> pages;
        for (const auto& places_of : found.of_tag)
            for (const std::int32_t p : places_of)
                for (std::int64_t q = p - before; q < p - before + units; ++q)
                    pages.push_back(static_cast<std::int32_t>((q - 1) / positions_per_page + 1));
        std::sort(pages.begin(), pages.end());
        grid_.load_pages(pages);
    }
    // The walk around an occurrence reads the number at its start place: that a place the record's
    // places gave is the start tag's is checked there, at no cost (those the index gave were checked as
    // they were taken).
    const bool check_places = !found.from_index && (panel_.micro_distribution || r_.contexts_recorded);
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) {
        const std::string_view forme = tags[start_numbers_[i]].forme;
        r_.repartition_occ += forme;
        r_.repartition_occ += ' ';
        const std::vector<std::int32_t>& places_of = found.of_tag[found.slot[i]];
        for (const std::int32_t p : places_of) {
            if (check_places) unit_record.check_place(start_numbers_[i], p);
            const std::int64_t first = p - before;
            const std::int32_t texte = q_.text_of(first);
            if (!q_.reads_pages || !r_.offsets_recorded) {
                q_.add_occurrence(first, texte, forme, 0, 0);
            } else {
                const OccurrenceSpan span = span_at(grid_, first, units, q_.mixed);
                q_.add_occurrence(first, texte, forme, span.longueur, span.k);
            }
            q_.walk(first, texte);
        }
        r_.repartition_occ += std::to_string(places_of.size());
        r_.repartition_occ += "\r\n";
    }
    q_.say_if_too_many();
}

void RecordEngine::settle_limits(std::int64_t total, bool every_position) {
    r_.offsets_recorded = total <= max_ordered;
    r_.contexts_recorded = panel_.concordance && total <= max_concordance;
    // Offsets and lengths are read from the pages only with the contexts; otherwise occurrence_span
    // reads them when a view shows an occurrence. The walk around each occurrence reads the record.
    q_.reads_pages = r_.contexts_recorded;
    r_.offsets_deferred = r_.offsets_recorded && !q_.reads_pages;
    q_.positions_kept = every_position || r_.offsets_recorded;
    const auto room = static_cast<std::size_t>(total) + 1;
    // A frequent category fills megabytes here: on huge pages, a page fault each two megabytes.
    reserve_large(r_.tab_texte_occ, room);
    if (q_.positions_kept) reserve_large(r_.tab_corpus_occ, room);
    if (r_.offsets_recorded)
        for (auto* v : {&r_.tab_position_occ, &r_.tab_longueur_occ}) v->reserve(room);
    if (r_.offsets_recorded) r_.tab_forme_occ.reserve(room);
    if (r_.contexts_recorded)
        for (auto* v : {&r_.tab_contexte_gauche, &r_.tab_contexte_droit}) v->reserve(room);
}

// A single item whose start tags the index places all: its occurrences are the places of those tags,
// taken from their position codes as a query without the record takes them (a category's hundred
// thousand places are not looked up one by one in the record).
void RecordEngine::collect_placed() {
    const RecordTable tags = corpus_.record.table();
    std::int64_t total = 0;
    const std::vector<const TagEntry*>& entries = start_tag_entries_;
    for (const std::uint32_t n : start_numbers_) total += tags[n].frequence;
    r_.nb_occurrences_prevu = total;
    settle_limits(total, panel_.micro_distribution);
    if (q_.reads_pages) q_.read_pages_of(entries, true);

    const std::int64_t taille = corpus_.taille_corpus;
    std::vector<std::int32_t> positions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RecordTag& t = tags[start_numbers_[i]];
        r_.repartition_occ += t.forme;
        r_.repartition_occ += ' ';
        const std::int32_t before = r_.nb_occurrences;
        if (!q_.reads_pages && !panel_.micro_distribution) {
            q_.add_coded_occurrences(entries[i]->positions, t.forme, t.balise);
        } else {
            positions.clear();
            DECODER_POSITIONS(entries[i]->positions, positions);
            // The walk reads the record's number at each place: that it is the tag's whose place the
            // index lists is checked there, at no cost.
            for (const std::int32_t p : positions) {
                if (p < 1 || p > taille) throw Failure(std::string(damaged_index_message()), q_.lexindex_file(t.balise));
                if (corpus_.record.number_at(p) != start_numbers_[i])
                    corpus_.record.refuse_disagreement(p, q_.lexindex_file(t.balise));
                const std::int32_t texte = q_.text_of(p);
                if (r_.offsets_recorded && q_.reads_pages) {
                    const GridCell c = grid_.unit(p);
                    q_.add_occurrence(p, texte, t.forme, static_cast<std::int32_t>(c.forme.size()), c.k);
                } else {
                    q_.add_occurrence(p, texte, t.forme, 0, 0);
                }
                q_.walk(p, texte);
            }
        }
        r_.repartition_occ += std::to_string(r_.nb_occurrences - before);
        r_.repartition_occ += "\r\n";
    }
    q_.say_if_too_many();
}

// A single item some of whose start tags the index does not place, no page being read: the places of
// each start tag go straight into their slots of the results, the start tags in the order their counts
// are listed, each tag's places in corpus order (no list of places per tag in fresh memory). The corpus
// positions are kept only within the display order's limit.
void RecordEngine::collect_single(std::int64_t total) {
    const RecordTable tags = corpus_.record.table();
    r_.nb_occurrences_prevu = total;
    settle_limits(total, false);
    // Each listing's first slot among the occurrences (from 1). A tag listed twice fills the slots of
    // its first listing, copied to the later ones.
    const std::vector<std::uint32_t> first = first_listings();
    std::vector<std::uint32_t> begin_of(start_numbers_.size());
    std::uint32_t at = 1;
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) {
        begin_of[i] = at;
        at += static_cast<std::uint32_t>(tags[start_numbers_[i]].frequence);
    }
    if (q_.positions_kept) r_.tab_corpus_occ.resize(static_cast<std::size_t>(total) + 1);
    r_.tab_texte_occ.resize(static_cast<std::size_t>(total) + 1);
    // Each place's text is counted in in_text; the partition values take the texts' counts once all are
    // placed.
    std::vector<std::int32_t> in_text(corpus_.tab_fins_textes.size());
    // Each tag's places fill the slots of its first listing, whose count they are.
    std::vector<std::uint32_t> firsts, listing;
    for (std::size_t i = 0; i < start_numbers_.size(); ++i)
        if (first[i] == i) {
            firsts.push_back(start_numbers_[i]);
            listing.push_back(static_cast<std::uint32_t>(i));
        }
    corpus_.record.places(firsts, [&](std::size_t j, std::span<const std::uint32_t> at) {
        const std::uint32_t o = begin_of[listing[j]];
        // A corpus position fits the results' 32 bits.
        if (q_.positions_kept) std::memcpy(r_.tab_corpus_occ.data() + o, at.data(), at.size() * sizeof(std::uint32_t));
        std::int32_t* texte_occ = r_.tab_texte_occ.data() + o;
        // Each place's text looked up on its own: the places of most tags lie far apart, many texts
        // between them.
        for (std::size_t i = 0; i < at.size(); ++i) {
            const std::int32_t texte = q_.text_of(at[i]);
            texte_occ[i] = texte;
            if (texte >= 1 && static_cast<std::size_t>(texte) < in_text.size()) ++in_text[static_cast<std::size_t>(texte)];
            else q_.count_in_text(texte);
        }
    });
    finish_single(total, first, begin_of, in_text);
}

// The end of collect_single: the texts' counts, the count box and what goes with every occurrence.
void RecordEngine::finish_single(std::int64_t total, const std::vector<std::uint32_t>& first,
                          const std::vector<std::uint32_t>& begin_of, const std::vector<std::int32_t>& in_text) {
    const RecordTable tags = corpus_.record.table();
    std::vector<std::int32_t>& corpus_occ = r_.tab_corpus_occ;
    std::vector<std::int32_t>& texte_occ = r_.tab_texte_occ;
    for (std::size_t t = 1; t < in_text.size(); ++t)
        if (in_text[t] > 0) q_.count_in_text(static_cast<std::int32_t>(t), in_text[t]);
    // The count box's lines, tens of thousands for a frequent category: room for them at once, more than
    // most lines take (the room left untouched takes no memory), rather than a pass over their tags.
    reserve_large(r_.repartition_occ, r_.repartition_occ.size() + 32 * start_numbers_.size());
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) {
        prefetch_listed(tags, start_numbers_, i);
        const RecordTag& t = tags[start_numbers_[i]];
        const std::size_t from = begin_of[first[i]], begin = begin_of[i];
        if (from != begin) {
            const auto copy = [&](std::vector<std::int32_t>& v) {
                std::copy_n(v.begin() + static_cast<std::ptrdiff_t>(from), t.frequence, v.begin() + static_cast<std::ptrdiff_t>(begin));
            };
            copy(texte_occ);
            if (q_.positions_kept) copy(corpus_occ);
            for (std::size_t o = begin; o < begin + static_cast<std::size_t>(t.frequence); ++o) q_.count_in_text(texte_occ[o]);
        }
        r_.repartition_occ += t.forme;
        r_.repartition_occ += ' ';
        r_.repartition_occ += std::to_string(t.frequence);
        r_.repartition_occ += "\r\n";
        if (r_.offsets_recorded) r_.tab_forme_occ.resize(r_.tab_forme_occ.size() + static_cast<std::size_t>(t.frequence), std::string(t.forme));
    }
    // The offsets and lengths stay 0: deferred to occurrence_span, or not recorded.
    if (r_.offsets_recorded) {
        r_.tab_position_occ.resize(texte_occ.size());
        r_.tab_longueur_occ.resize(texte_occ.size());
    }
    r_.nb_occurrences = static_cast<std::int32_t>(total);
    q_.say_if_too_many();
}

}  // namespace vd::query
