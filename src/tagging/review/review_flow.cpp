/*
 * Picks the case a review presents next and keeps the ticks made on its occurrences. Ticked lemmas
 * become a queue of case numbers, which choose_next_case walks in mode levcon_s1; the other modes
 * step through the case table itself. revise puts the tokens of the last applied case back and
 * raises a flag that the following choose_next_case reads. Case numbers count from 1, so case n
 * sits at index n - 1 of the table's vectors.
 */
#include "tagging/review/review_session.h"

#include "platform/failure.h"

#include <string_view>
#include <unordered_map>

namespace vd {

// Cuts only at a "-" standing between ">" and "<", so a hyphen inside a key survives: "<a-b>-<c>"
// gives "<a-b>" and "<c>". The keys are views into `cles`, which must outlive them.
void split_case_keys(std::string_view cles, std::vector<std::string_view>& keys) {
    keys.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < cles.size(); ++i) {
        if (cles[i] != '-' || i == 0 || cles[i - 1] != '>' || i + 1 >= cles.size() || cles[i + 1] != '<') continue;
        keys.push_back(cles.substr(start, i - start));
        start = i + 1;
    }
    keys.push_back(cles.substr(start));
}

std::string lemma_row(std::string_view lemme) {
    std::string row;
    if (lemme.size() < lemma_row_width) row.assign(lemma_row_width - lemme.size(), ' ');
    row += lemme;
    return row;
}

void ReviewSession::build_priority_queue(const ReviewTable& table) {
    // Key -> its first case.
    std::unordered_map<std::string_view, long> first_case;
    first_case.reserve(table.cles_cas.size());
    // try_emplace leaves a key already present alone, so a repeated key keeps its lowest case
    // number.
    for (std::size_t k = 0; k < table.cles_cas.size(); ++k) first_case.try_emplace(table.cles_cas[k], static_cast<long>(k + 1));
    std::vector<std::string_view> keys;
    for (std::size_t j = 0; j < table.cles_par_lemme.size() && j < coches_lemmes.size(); ++j) {
        if (coches_lemmes[j] == 0) continue;
        split_case_keys(table.cles_par_lemme[j], keys);
        for (const std::string_view key : keys) {
            const auto found = first_case.find(key);
            if (found == first_case.end()) continue;
            if (table.statuts_cas[static_cast<std::size_t>(found->second - 1)] == "0") file_prioritaire.push_back(found->second);
        }
    }
}

void ReviewSession::choose_next_case(ReviewTable& table, std::string_view mode) {
    const long nb_cas = static_cast<long>(table.cles_cas.size());
    long& cas = table.cas_courant;
    // A revision asked before any case was applied has nothing to present again: the session goes on
    // as if it had not been asked, instead of presenting no case for ever.
    if (revision_demandee && dernier_cas_applique < 1) revision_demandee = false;
    if (revision_demandee) {
        cas = dernier_cas_applique;
        // The queue steps back with the case: at index 3 of {4, 9, 12}, revising 9 gives index 2,
        // and the next advance returns to 12.
        if (mode == "levcon_s1" && indice_file_prioritaire > 0) --indice_file_prioritaire;
        return;
    }
    if (mode == "levcon_s2") {
        do ++cas;
        while (cas <= nb_cas && table.statuts_cas[static_cast<std::size_t>(cas - 1)] != "0");
    } else if (mode == "levcon_s1") {
        ++indice_file_prioritaire;
        // An exhausted queue gives nb_cas + 1, the value the levcon_s2 loop also stops on when no
        // later case is pending.
        cas = indice_file_prioritaire <= file_prioritaire.size() ? file_prioritaire[indice_file_prioritaire - 1] : nb_cas + 1;
    } else if (mode == "levcon_comp") {
        ++cas;
    }
}

void ReviewSession::revise(ReviewTable& table) {
    for (const ChangeLogEntry& e : modifications) {
        table.balises_table[e.jeton] = e.balise;
        table.intervalles_table[e.jeton] = e.intervalle;
        table.note_changed_token(e.jeton);
    }
    // Status "0" makes the case pending again, so it is no longer counted as reviewed.
    if (dernier_cas_applique >= 1 && static_cast<std::size_t>(dernier_cas_applique) <= table.statuts_cas.size())
        table.statuts_cas[static_cast<std::size_t>(dernier_cas_applique - 1)] = "0";
    revision_demandee = true;
    modifie_depuis_sauvegarde = true;
}

bool ReviewSession::count_presented_case() {
    if (++compteur_sauvegarde < cases_between_saves) return false;
    compteur_sauvegarde = 0;
    return true;
}

void ReviewSession::left_click(std::size_t i, std::size_t column, bool ticked, bool single_reading) {
    if (i >= coches.size() || column >= reading_columns) return;
    coches[i][column] = ticked ? 1 : 0;
    if (!single_reading) return;
    for (std::size_t k = 0; k < reading_columns; ++k)
        if (k != column) coches[i][k] = 0;
}

// The first right click only records where the range starts; the second fills it and clears the
// start.
void ReviewSession::right_click(std::size_t place, std::size_t column) {
    if (place >= coches.size() || column >= reading_columns) return;
    if (!debut_plage) {
        debut_plage = place;
        return;
    }
    // A range started on an earlier case keeps its place; the places past this case are left out.
    for (std::size_t r = place + 1; r-- > *debut_plage;) {
        if (r >= coches.size()) continue;
        // Ticks are stored by occurrence but the range runs over places, hence the translation.
        auto& ticks = coches[occurrence_at(r)];
        ticks.fill(0);
        ticks[column] = 1;
    }
    debut_plage.reset();
}

void ReviewSession::toggle_column(std::size_t column) {
    if (coches.empty() || column >= reading_columns) return;
    // The first occurrence decides for the whole column: ticks 1, 0, 0 all become 0, and 0, 1, 1
    // all become 1.
    const std::uint8_t value = coches[0][column] != 0 ? 0 : 1;
    for (auto& ticks : coches) ticks[column] = value;
}

}  // namespace vd
