#pragma once
// The members that the subsystems of the home and exploration window share: the open corpus and
// the current query, filled by the index and query engine and read by the views.

#include "members/window_members.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct QueryResults;  // exploration/index/query_engine.h

// A text that the full-text tab was asked to show: its number and the current occurrence then.
struct FullTextRequest {
    std::int32_t texte = 0;
    std::int32_t occurrence = 0;

    bool operator==(const FullTextRequest&) const = default;
};

struct Form1Members : WindowMembers, ListMembers {
    Form1Members(const WindowDesign& design, Services& services, Dispatcher& dispatcher)
        : WindowMembers(design, services, dispatcher) {}

    // The per-occurrence vectors are indexed like the occurrences, from 1 (slot 0 unused).
    std::int32_t nb_textes = 0;                // texts of the open corpus; 0 while none is open
    std::int32_t nb_occurrences = 0;           // occurrences of the current query
    std::vector<std::int32_t> ordre_occ;       // ordre_occ[r]: the occurrence shown r-th
    std::vector<std::int32_t> tab_texte_occ;   // tab_texte_occ[o]: the text of occurrence o (empty with ordre_occ)
    std::int32_t occ_courante = 0;             // place of the current occurrence in the shown order
    std::int32_t texte_affiche = 0;            // the text to show in the full-text tab, from 1
    // Everything the last query recorded (offsets, forms, contexts, counts, cooccurrents), for the views.
    std::shared_ptr<const QueryResults> resultats_requete;

    // The drawing of a text in the full-text pane RTB_TX (its text, highlights, the occurrence
    // counter and the description), installed by the exploration views; empty until they are.
    std::function<void()> full_text_display;
    // The last text that the full-text tab was asked to show, nothing before the first.
    std::optional<FullTextRequest> full_text_request;

    // The factor map loaded in the map tab, read by the cooccurrent lists to mark its items. Item q
    // (1..nb_items_carte) is shown by the label AFC_LB_IT(q), whose colours and back style are the
    // item's look; tab_items_carte[q] is its label text (slot 0 unused). No map: 0 and empty.
    std::int32_t nb_items_carte = 0;
    std::vector<std::string> tab_items_carte;

    // The views that follow a query (charts, cooccurrent lists), run by the query panel once the
    // results are recorded; installed by the window.
    std::function<void()> query_views;
    // What a view of the open index says first, looked at now: that its corpus has changed since
    // "Indexer", naming the cure; empty while it has not, or while no corpus is open. Installed by the
    // index's commands.
    std::function<std::string()> corpus_notice;
    // Full-text navigation: premiere_occ 1 asks the next drawing to make the first occurrence of its
    // text current. The crossed contexts of the cooccurrent last clicked, m = 1..nb_contextes_croises
    // (slot 0 unused): text, 1-based offset and length, and the query occurrence of its window.
    std::int16_t premiere_occ = 0;
    // The current lists of forms and of lemmas, each item followed by CR LF ("" when empty).
    std::string liste_formes_en_cours, liste_lemmes_en_cours;
    struct CrossedContext { std::int32_t texte = 0, position = 0, longueur = 0, occurrence = 0; };
    std::int32_t nb_contextes_croises = 0, cooc_courante = 0;
    std::vector<CrossedContext> tab_contextes_croises;
};

}  // namespace vd
