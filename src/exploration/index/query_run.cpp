#include "exploration/index/query_run.h"

#include <string>

#include "exploration/index/index_files.h"
#include "exploration/index/position_code.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/ligatures.h"
#include "toolkit/token_tags.h"

namespace vd::query {

void QueryRun::prove_tags(std::span<const std::uint32_t> numbers) const {
    if (!has_record()) return;
    corpus.record.prove_tags(numbers, [this](const RecordTag& t) { return record_tag_fits(tables, t); });
}

void QueryRun::say_if_too_many() {
    if (panel.concordance && results.nb_occurrences > max_concordance)
        results.messages.push_back(std::string("Votre requête recense "_w) + std::to_string(results.nb_occurrences) +
                                   std::string(" occurrences. C'est trop pour afficher une concordance."_w));
}

void QueryRun::drop_past_limits() {
    if (results.contexts_recorded && results.nb_occurrences > max_concordance) {
        results.contexts_recorded = false;
        for (auto* v : {&results.tab_contexte_gauche, &results.tab_contexte_droit}) {
            v->assign(1, {});
            v->shrink_to_fit();
        }
    }
    if (results.offsets_recorded && results.nb_occurrences > max_ordered) {
        results.offsets_recorded = false;
        results.offsets_deferred = false;
        results.tab_forme_occ.assign(1, {});
        results.tab_forme_occ.shrink_to_fit();
        for (auto* v : {&results.tab_position_occ, &results.tab_longueur_occ}) {
            v->assign(1, 0);
            v->shrink_to_fit();
        }
    }
}

std::string QueryRun::lexindex_file(std::string_view tag) const {
    std::string form(ANALYSER_BALISE(tag).forme_balise);
    if (tables.lexindex.find(CASIER_MOT(form), tag) == BucketTable<TagEntry>::npos) MINUSCULISER(form);
    return corpus.dossier_index + "/" + std::string(index_files::full_tags) + "/" + FICHIER_SEAU(CASIER_MOT(form));
}

void QueryRun::add_occurrence(std::int64_t first, std::int32_t texte, std::string_view forme_balise, std::int32_t longueur,
                              std::int32_t k) {
    ++results.nb_occurrences;
    if (positions_kept) results.tab_corpus_occ.push_back(static_cast<std::int32_t>(first));
    results.tab_texte_occ.push_back(texte);
    // Offsets, lengths, forms and contexts only where they are recorded: a category query of a million
    // occurrences would otherwise fill megabytes of fresh memory with zeros and empty strings.
    if (results.offsets_recorded) {
        results.tab_longueur_occ.push_back(longueur);
        results.tab_position_occ.push_back(k);
        results.tab_forme_occ.emplace_back(forme_balise);
    }
    if (results.contexts_recorded) {
        results.tab_contexte_gauche.emplace_back();
        results.tab_contexte_droit.emplace_back();
    }
    count_in_text(texte);
    if (sequence) drop_past_limits();
}

void QueryRun::count_in_text(std::int32_t texte, std::int32_t more) {
    const auto t = static_cast<std::size_t>(texte);
    if (texte < 1 || t >= results.tab_occ_par_texte.size()) return;
    results.tab_occ_par_texte[t] += more;
    const auto& valeurs = corpus.tab_valeur_texte;
    const std::int32_t v = t < valeurs.size() ? valeurs[t] : 0;
    if (v >= 0 && static_cast<std::size_t>(v) < results.tab_occ_par_valeur.size()) results.tab_occ_par_valeur[static_cast<std::size_t>(v)] += more;
}

void QueryRun::add_coded_occurrences(std::string_view codes, std::string_view forme, std::string_view tag) {
    const std::size_t n = codes.size() / 3, at = results.tab_texte_occ.size();
    // The offsets and lengths stay 0: deferred to occurrence_span, or not recorded.
    if (results.offsets_recorded) {
        results.tab_longueur_occ.resize(at + n);
        results.tab_position_occ.resize(at + n);
        results.tab_forme_occ.resize(at + n, std::string(forme));
    }
    const std::int64_t taille = corpus.taille_corpus;
    const auto* byte = reinterpret_cast<const unsigned char*>(codes.data());
    for (std::size_t i = 0; i < n; ++i, byte += 3) {
        const std::int32_t p = position_at(byte);
        if (p < 1 || p > taille) throw Failure(std::string(damaged_index_message()), lexindex_file(tag));
        const std::int32_t texte = text_of(p);
        if (positions_kept) results.tab_corpus_occ.push_back(p);
        results.tab_texte_occ.push_back(texte);
        count_in_text(texte);
    }
    results.nb_occurrences += static_cast<std::int32_t>(n);
    if (sequence) drop_past_limits();
}

// The pages that the occurrences of the query's tags (their LEXINDEX entries `entries`) bring into play,
// read all at once before the occurrences are looked at: the page of each place, or for a sequence the
// pages of its units, the rarest item at its place among them.
void QueryRun::read_pages_of(const std::vector<const TagEntry*>& entries, bool single) {
    const std::int64_t units = single ? 1 : static_cast<std::int64_t>(items.size());
    const std::int64_t before = single ? 0 : results.item_rare - 1;
    std::vector<std::int32_t> positions, pages;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        positions.clear();
        DECODER_POSITIONS(entries[i]->positions, positions);
        for (const std::int32_t p : positions) {
            const std::int64_t first = p - before;
            if (first < 1) continue;
            const std::int64_t last = first + units - 1;
            for (std::int64_t page = (first - 1) / positions_per_page + 1; page <= (last - 1) / positions_per_page + 1; ++page)
                if (pages.empty() || pages.back() != page) pages.push_back(static_cast<std::int32_t>(page));
        }
    }
    grid.load_pages(pages);
}

void QueryRun::walk(std::int64_t p, std::int32_t texte) {
    if (!has_record() && !reads_pages) return;
    const bool fed = panel.micro_distribution;
    const bool build = results.contexts_recorded;
    if (!fed && !build) return;
    std::string gauche, droit;
    // Through the record, the cooccurrents are counted by tag number: only contexts need the forms. Contexts
    // alone of a query the pages answer are read from its pages, read already: the first concordance of a
    // form then reads nothing of the record.
    units_.bare(!build);
    units_.from_pages(!fed && !through_record && reads_pages);
    walk_occurrence(results, corpus.tab_fins_textes, units_, p, texte, fed,
                    [this](std::int64_t, const WalkUnit& u) {
                        ++results.nb_unites_contextes;
                        add_cooccurrent(u);
                    },
                    build, gauche, droit);
    if (build) {
        results.tab_contexte_gauche.back() = std::move(gauche);
        results.tab_contexte_droit.back() = std::move(droit);
    }
}

// The entries of unit `u` in the two cooccurrent tables: its form lower-cased, and its lemma when it is
// one lemma (neither unknown nor a list of analyses). An entry is made the first time it is met.
QueryRun::CoocEntries QueryRun::cooc_entries(const WalkUnit& u) {
    CoocEntries found;
    if (!u.forme.empty()) {
        const std::string key = lowered(u.forme);
        found.forme_bucket = CASIER_MOT(key);
        found.forme = results.cooc_formes.find_or_append(found.forme_bucket, key).entry;
    }
    if (!is_one_lemma(u.lemme)) return found;
    found.lemme_bucket = CASIER_MOT(before_last_underscore(u.lemme));
    found.lemme = results.cooc_lemmes.find_or_append(found.lemme_bucket, u.lemme).entry;
    return found;
}

void QueryRun::add_cooccurrent(const WalkUnit& u) {
    if (u.number >= 0) {
        if (met_by_tag_.empty()) met_by_tag_.resize(corpus.record.table().size());
        if (met_by_tag_[static_cast<std::size_t>(u.number)]++ == 0) met_order_.push_back(static_cast<std::uint32_t>(u.number));
        return;
    }
    const CoocEntries entries = cooc_entries(u);
    if (entries.forme != CoocEntries::none) ++results.cooc_formes.value(entries.forme_bucket, entries.forme).nb;
    if (entries.lemme != CoocEntries::none) ++results.cooc_lemmes.value(entries.lemme_bucket, entries.lemme).nb;
}

void QueryRun::add_met_tags() {
    // A query that met no unit through the record (a form typed alone) never reads the tag table.
    if (met_order_.empty()) return;
    prove_tags(met_order_);
    const RecordTable tags = corpus.record.table();
    for (const std::uint32_t n : met_order_) {
        const RecordTag t = tags[n];
        const CoocEntries entries = cooc_entries({t.forme, t.lemme, n, t.ponctuation, false});
        const std::int32_t met = met_by_tag_[n];
        if (entries.forme != CoocEntries::none) results.cooc_formes.value(entries.forme_bucket, entries.forme).nb += met;
        if (entries.lemme != CoocEntries::none) results.cooc_lemmes.value(entries.lemme_bucket, entries.lemme).nb += met;
    }
}

}  // namespace vd::query
