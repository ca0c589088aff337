#include "exploration/index/query_pages.h"

#include <algorithm>
#include <string>

#include "exploration/index/position_code.h"
#include "exploration/index/query_messages.h"
#include "platform/failure.h"
#include "toolkit/token_tags.h"

namespace vd::query {

namespace {

// The way to count whole each form too frequent for the index to place it: its own lemma and category as
// the index knows them, from the most frequent of its tags whose l= value holds one (the analyses of an
// ambiguous tag, joined by "/", only where none of its tags holds a single one).
class FrequentLemmas {
public:
    // Tag `tag`, of frequency `frequence`, carries the form numbered `form`.
    void add(std::size_t form, std::string_view tag, std::int64_t frequence) {
        if (best_.size() <= form) best_.resize(form + 1);
        const std::string_view lemme = ANALYSER_BALISE(tag).lemme_balise;
        if (lemme.find('_') == std::string_view::npos) return;
        const bool single = lemme.find('/') == std::string_view::npos;
        Best& best = best_[form];
        if (best.lemme.empty() || std::pair(single, frequence) > std::pair(best.single, best.frequence))
            best = {std::string(lemme), single, frequence};
    }
    // The lemmas found, in the order of their forms, each once; none for an index without lemmas.
    std::vector<std::string> examples() const {
        std::vector<std::string> lemmes;
        for (const Best& best : best_)
            if (!best.lemme.empty() && std::find(lemmes.begin(), lemmes.end(), best.lemme) == lemmes.end())
                lemmes.push_back(best.lemme);
        return lemmes;
    }

private:
    struct Best {
        std::string lemme;
        bool single = false;
        std::int64_t frequence = 0;
    };
    std::vector<Best> best_;
};

}  // namespace

// A sequence starts from the rarest item all of whose tags have their places in the index: at each
// place of a tag of it, the other items are checked on the token pages, frequent forms included, so
// that none of its occurrences is missed. Only when no item has all its places is the count partial,
// and the message names the forms whose occurrences it leaves out.
void PagesEngine::start_sequence() {
    std::vector<HeldItem> held(q_.items.size());
    for (std::size_t k = 0; k < q_.items.size(); ++k)
        q_.each_item_tag(q_.items[k], [&](std::string_view tag, const TagEntry* e) { held[k].add(tag, e); });

    std::size_t start = held.size();
    for (std::size_t k = 0; k < held.size(); ++k)
        if (held[k].whole() && (start == held.size() || held[k].frequence < held[start].frequence)) start = k;

    // Why no item can start the sequence whole: not in the corpus, left out of the index by its kind,
    // or some of its forms too frequent for the index to record their places.
    std::vector<std::string> absents, left_out;
    bool frequent = false, placed = false;
    for (std::size_t k = 0; k < held.size(); ++k) {
        const Item& item = q_.items[k];
        if (held[k].tags.empty())
            (item.kind == 'f' && left_out_of_index(item.text) ? left_out : absents).push_back(item.text);
        frequent = frequent || !held[k].frequent.empty();
        placed = placed || held[k].placed > 0;
    }
    if (start == held.size() && placed && absents.empty()) {
        // A partial count: from the item that leaves out the fewest occurrences.
        for (std::size_t k = 0; k < held.size(); ++k) {
            if (held[k].placed == 0) continue;
            const auto missed = [&](std::size_t i) { return held[i].frequence - held[i].placed; };
            if (start == held.size() || missed(k) < missed(start) ||
                (missed(k) == missed(start) && held[k].frequence < held[start].frequence))
                start = k;
        }
        r_.messages.push_back(partial_sequence_message(q_.items[start].text, held[start].frequent));
    }
    if (start < held.size()) {
        r_.item_rare = static_cast<std::int32_t>(start + 1);
        for (const std::string_view tag : held[start].tags) r_.tab_balises_item.push_back(tag);
        start_entries_ = std::move(held[start].entries);
        return;
    }
    if (absents.size() == q_.items.size()) {
        r_.messages.emplace_back("Saisie incorrecte ou items absents du corpus");
    } else if (!absents.empty()) {
        // An item absent from the corpus: the sequence is not there. Said when no other item is indexed,
        // where the query would otherwise say nothing of why.
        if (!placed) r_.messages.push_back(absent_items_message(absents));
    } else {
        r_.messages.push_back(sequence_not_indexed_message(left_out, frequent));
        r_.not_in_index = true;
    }
}

// Whether the sequence whose start item stands at p is there: every unit within one text, each other
// item matching its unit. The start item matches at p by the tag found there.
bool PagesEngine::sequence_at(std::int64_t p, std::int32_t& longueur) {
    const std::int64_t first = p - (r_.item_rare - 1);
    const auto n = static_cast<std::int64_t>(q_.items.size());
    const std::int64_t last = first + n - 1;
    if (first < 1 || last > corpus_.taille_corpus) return false;
    // No occurrence spans the end of one text and the start of the next.
    if (n > 1 && q_.text_of(first) != q_.text_of(last)) return false;
    for (std::int64_t k = 0; k < n; ++k)
        if (k != r_.item_rare - 1 && !item_matches(q_.items[static_cast<std::size_t>(k)], grid_.tag(first + k), panel_.casse))
            return false;
    longueur = span_at(grid_, first, n, q_.mixed).longueur;
    return true;
}

PagesEngine::Entries PagesEngine::look_up_entries() {
    // Tags whose forms are too frequent for the per-text indexer to record their places have a
    // frequency and no positions: they count for nothing here, and the query says so.
    Entries found;
    found.entries.reserve(r_.tab_balises_item.size());
    FrequentLemmas lemmes;  // of each form in non_indexees, the way to count it whole
    for (std::size_t i = 0; i < r_.tab_balises_item.size(); ++i) {
        const std::string_view tag = r_.tab_balises_item[i];
        const std::string_view form = form_of(tag);
        // A sequence has looked its start tags up already.
        const TagEntry* e = q_.sequence ? start_entries_[i] : find_tag(t_, tag, form);
        if (e && e->frequence > 0 && e->positions.empty()) {
            const std::string forme(form);
            std::vector<std::string>& non_indexees = found.non_indexees;
            const auto at = static_cast<std::size_t>(std::find(non_indexees.begin(), non_indexees.end(), forme) - non_indexees.begin());
            if (at == non_indexees.size()) non_indexees.push_back(forme);
            lemmes.add(at, tag, e->frequence);
            found.entries.push_back(nullptr);
            found.unlisted.push_back(i);
            continue;
        }
        found.entries.push_back(e);
        if (e) r_.nb_occurrences_prevu += e->frequence;
    }
    // A sequence has said which forms its count leaves out.
    // With the per-position record, a lemma or a sequence counts such forms whole: the message says so.
    if (!found.non_indexees.empty() && !q_.sequence)
        r_.messages.push_back(not_indexed_message(found.non_indexees, q_.has_record(), lemmes.examples()));
    if (!q_.left_out.empty()) r_.messages.push_back(not_recorded_message(q_.left_out));
    return found;
}

void PagesEngine::settle_limits(bool single) {
    // The limits of the concordance and of the recorded offsets go by the occurrences found. Every place
    // of a single query's tags is an occurrence, so the expected count is the count found; a sequence
    // may find far fewer than the places of its rarest item: it keeps what it finds as it finds it, and
    // drops it once its count passes a limit (drop_past_limits).
    r_.offsets_recorded = r_.nb_occurrences_prevu <= max_ordered || q_.sequence;
    r_.contexts_recorded = panel_.concordance && (r_.nb_occurrences_prevu <= max_concordance || q_.sequence);
    // Pages are read only for what needs the text around an occurrence; with the per-position record, the
    // cooccurrent windows read no page.
    q_.reads_pages = !single || r_.contexts_recorded || (panel_.micro_distribution && !q_.has_record());
    r_.offsets_deferred = r_.offsets_recorded && !q_.reads_pages;

    // The expected count bounds the occurrences: room for them all at once, rather than vectors that
    // grow by copies into fresh memory (a category query records over 100,000 occurrences).
    const auto room = static_cast<std::size_t>(r_.nb_occurrences_prevu) + 1;
    r_.tab_texte_occ.reserve(room);
    if (r_.offsets_recorded) {
        for (auto* v : {&r_.tab_position_occ, &r_.tab_longueur_occ}) v->reserve(std::min<std::size_t>(room, max_ordered + 2));
        r_.tab_forme_occ.reserve(std::min<std::size_t>(room, max_ordered + 2));
    }
    if (r_.contexts_recorded)
        for (auto* v : {&r_.tab_contexte_gauche, &r_.tab_contexte_droit})
            v->reserve(std::min<std::size_t>(room, max_concordance + 2));
    r_.tab_corpus_occ.reserve(room);
}

void PagesEngine::collect_tag(std::string_view tag, const TagEntry* entry, bool single, std::vector<std::int32_t>& positions) {
    const std::string_view forme = form_of(tag);
    positions.clear();
    // Occurrences that need no walk are added straight from their codes.
    if (single && !q_.reads_pages && !panel_.micro_distribution) {
        if (entry) q_.add_coded_occurrences(entry->positions, forme, tag);
        return;
    }
    const std::int64_t taille = corpus_.taille_corpus;
    if (entry) DECODER_POSITIONS(entry->positions, positions);
    if (std::any_of(positions.begin(), positions.end(), [taille](std::int32_t p) { return p < 1 || p > taille; }))
        throw Failure(std::string(damaged_index_message()), q_.lexindex_file(tag));
    for (const std::int32_t p : positions) {
        if (single) {
            const std::int32_t texte = q_.text_of(p);
            if (!q_.reads_pages) {
                q_.add_occurrence(p, texte, forme, 0, 0);
            } else {
                const GridCell c = grid_.unit(p);
                q_.add_occurrence(p, texte, forme, static_cast<std::int32_t>(c.forme.size()), c.k);
            }
            q_.walk(p, texte);
            continue;
        }
        std::int32_t longueur = 0;
        if (sequence_at(p, longueur)) {
            const std::int64_t first = p - (r_.item_rare - 1);
            const GridCell c = grid_.unit(first);
            const std::int32_t texte_first = c.texte ? c.texte : q_.text_of(first);
            q_.add_occurrence(first, texte_first, forme, longueur, c.k);
            q_.walk(first, texte_first);
        }
    }
}

void PagesEngine::collect() {
    const Entries found = look_up_entries();
    const bool single = !q_.sequence || q_.items.size() == 1;
    settle_limits(single);
    if (q_.reads_pages) q_.read_pages_of(found.entries, single);
    std::vector<std::int32_t> positions;
    for (std::size_t i = 0; i < r_.tab_balises_item.size(); ++i) {
        if (std::find(found.unlisted.begin(), found.unlisted.end(), i) != found.unlisted.end()) continue;
        const std::string_view tag = r_.tab_balises_item[i];
        // The count box: each tag's form and its occurrences.
        r_.repartition_occ += form_of(tag);
        r_.repartition_occ += ' ';
        const std::int32_t before = r_.nb_occurrences;
        collect_tag(tag, found.entries[i], single, positions);
        r_.repartition_occ += std::to_string(r_.nb_occurrences - before);
        r_.repartition_occ += "\r\n";
    }
    q_.say_if_too_many();
    if ((!found.non_indexees.empty() || !q_.left_out.empty()) && r_.nb_occurrences == 0) r_.not_in_index = true;
}

}  // namespace vd::query
