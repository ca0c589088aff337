#pragma once
// The query engine of the exploration window: a query typed in the query panel, resolved into unit
// tags of the loaded index tables, its occurrences found and kept with their texts, offsets, forms and
// contexts, and the cooccurrent tables filled. A lemma, category or sequence query on an index with its
// per-position record is answered through the record (query_record.h), where every unit counts, frequent
// forms and numbers included; any other query through the index's position codes and the token pages
// (query_pages.h). The walk around each occurrence reads the record where the index has one.
//
// Everything here is a function of the open corpus, the page grid and a description of the panel:
// no dialog is shown and no control is touched. The messages come back in the order they arise, with
// what the window is to do afterwards.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exploration/index/open_corpus.h"
#include "exploration/index/page_grid.h"
#include "exploration/index/query_messages.h"
#include "toolkit/bucket_table.h"
#include "toolkit/text_list.h"

namespace vd {

// What the query panel holds when the query runs.
struct QueryPanel {
    std::int32_t mode = 0;  // the first selected CFP_OPTX: 0 form(s), 1 form list, 2 lemma, 3 lemma list; -1 none
    std::string texte;      // the text of the mode's field
    bool casse = false;     // CFP_MAJOPT(0) "oui" selected
    bool concordance = false, macro_distribution = false, micro_distribution = false;  // CFP_CB(0..2)
    bool empan_limite = false;          // CFP_empex
    std::int32_t cote_empan = 0;        // the selected CFPE_option: 0 both sides, 1 left only, 2 right only
    std::string longueur_empan = "15";  // CFPE_long
    bool limite_phrase = true;          // CFPP_option(0) selected
};

// An entry of a cooccurrent table: how many times the units of its key stand in the query's windows.
// Where they stand is walked again when the user asks (cooccurrent_sites): a frequent category meets
// tens of millions of units, and keeping each place would take gigabytes.
struct Cooccurrent {
    std::int32_t nb = 0;
};

struct QueryResults {
    // The messages shown, in order.
    std::vector<std::string> messages;
    // What the answer's information line says of the index before its counts (an index older than its
    // texts); empty when nothing.
    std::string notice;
    bool valide = true;
    // An asterisk in a list of forms: the query stops after its message, and the results of the query
    // before stay as they were.
    bool requete_arretee = false;
    std::string focus;  // the control that gets the focus back ("CFPE_long"), if any

    // Resolution.
    std::string libelle_requete;
    bool liste = false;  // a list of forms or of lemmas, which the statistics tab names "LISTE"
    TextList tab_balises_item;  // from 0
    std::int32_t nb_items = 0;
    std::int32_t item_rare = 0;
    std::vector<std::string> tab_items_requete, tab_types_items;  // mixed sequences, from 0
    bool limite_empan_gauche = false, limite_empan_droite = false, limite_phrase = false;
    std::int32_t empan = 0;

    // Occurrences; the per-occurrence vectors are indexed from 1 (slot 0 unused).
    // The index frequencies of the resolved tags: the occurrences of a single query, an upper bound of
    // those of a sequence (the places of its rarest item).
    std::int64_t nb_occurrences_prevu = 0;
    std::int32_t nb_occurrences = 0;
    std::vector<std::int32_t> tab_texte_occ;
    // Offsets (k=), lengths and forms: one per occurrence when offsets_recorded, else only slot 0.
    // Contexts: one per occurrence when contexts_recorded, else only slot 0.
    std::vector<std::int32_t> tab_position_occ, tab_longueur_occ;
    std::vector<std::string> tab_forme_occ, tab_contexte_gauche, tab_contexte_droit;
    // Corpus position of the first unit of each occurrence (positions run to max_corpus_position, within
    // 32 bits: a category query records a hundred thousand of them in fresh memory). A single item asked
    // through the per-position record without cooccurrents keeps them only when offsets_recorded (no
    // view reads the positions of a larger one): else only slot 0.
    std::vector<std::int32_t> tab_corpus_occ;
    std::vector<std::int32_t> tab_occ_par_texte;   // texts 1..nb_textes
    std::vector<std::int32_t> tab_occ_par_valeur;  // partition values 1..n (0: texts without value)
    std::vector<std::int32_t> ordre_occ, rang_occ;  // from 1; empty when no display order was computed
    std::string repartition_occ;
    bool offsets_recorded = false;   // offsets, lengths and forms recorded (at most 10,000 occurrences)
    // The occurrences' offsets and lengths are left to occurrence_span: no output of the query needed
    // their pages, which are read only when a view shows them.
    bool offsets_deferred = false;
    bool contexts_recorded = false;  // contexts recorded (concordance, at most 2,500 occurrences)

    // Cooccurrents.
    std::int64_t nb_unites_contextes = 0;
    // Taken at their first entry: a query without cooccurrents (most first queries) makes neither.
    BucketTable<Cooccurrent> cooc_formes{BucketTable<Cooccurrent>::TakenWhenWritten{}};
    BucketTable<Cooccurrent> cooc_lemmes{BucketTable<Cooccurrent>::TakenWhenWritten{}};

    // What the window does next.
    bool afficher_concordance = false;  // sort and show the concordance
    bool histogrammes = false;          // HISTOGRAMMES_MACRO
    bool listes_cooccurrents = false;   // LISTES_COOCCURRENTS
    bool aucune_occurrence = false;     // the label "Votre requete n'a aucune occurrence dans le corpus"
    // What the query asked for is not in the index (forms too frequent to be indexed, an index without
    // lemmas): a message says so in place of the label.
    bool not_in_index = false;
    // A lemma, category or sequence query on a corpus without its per-position record (one built in
    // memory: the opening refuses an index of this version without it, and one of another version):
    // frequent forms and numbers may be missing from its count.
    bool counts_without_record = false;
    bool menus_resultats = false;       // smn_ccc and smn_st switched on
    bool montrer_cooccurrents = false;  // CS_F2 shown
    bool montrer_statistiques = false;  // ONGLET_CONC hidden, ONGLET_STAT shown
    bool montrer_parametres = false;    // CF_parametres shown again
};

// Occurrences found: at most max_concordance for a concordance, max_ordered for offsets, forms and the
// display order.
inline constexpr std::int64_t max_concordance = 2'500;
inline constexpr std::int64_t max_ordered = 10'000;
inline constexpr std::int32_t right_walk_units = 500;

// How the record's engine tests, at each place of a sequence's start item, the other items: each by the
// way its estimate finds cheaper (a set of the item's positions, or the record's numbers around the
// place, an estimate that counts what the session's earlier queries spent), or every item one way, so
// that a test compares the two ways on the same queries.
enum class SequenceTest { cheaper, by_positions, by_numbers };

// Runs a whole query over the open corpus, reading and keeping token pages in `grid`. Throws
// vd::Failure for a damaged index (a position past the corpus, a page that does not parse); once a damage
// is named, every later query over the corpus (or a copy) throws the same.
QueryResults EXECUTER_REQUETE(const OpenCorpus& corpus, PageGrid& grid, const QueryPanel& panel,
                              SequenceTest sequence_test = SequenceTest::cheaper);

// The offset (k= of its first unit) and length of occurrence o (from 1): as recorded, or read from
// the page of the occurrence when the query deferred them. Zeros when none were recorded.
struct OccurrenceSpan {
    std::int32_t k = 0;
    std::int32_t longueur = 0;
};
OccurrenceSpan occurrence_span(const QueryResults& r, PageGrid& grid, std::int32_t o);

// A place of a cooccurrent as the full text shows it: its text, the offset (k=) of its unit, the length
// of the unit's form, and the occurrence of the query it was met beside.
struct CooccurrentSite {
    std::int32_t texte = 0;
    std::int32_t k = 0;
    std::int32_t longueur = 0;
    std::int32_t occurrence = 0;
};
// The places of the cooccurrent `key` (a lower-cased form, or a lemma when `lemme`) in the windows of
// the occurrences of `r`, in the order the query met them, read from `grid` (the pages of the places
// all at once).
std::vector<CooccurrentSite> cooccurrent_sites(const QueryResults& r, const OpenCorpus& corpus, PageGrid& grid,
                                               std::string_view key, bool lemme);
// Every place of every cooccurrent of `r` (forms, or lemmas when `lemme`), walked once: each(key,
// position, occurrence), in the order the query met them; sites_of reads such places from their pages.
void for_each_cooccurrent_place(const QueryResults& r, const OpenCorpus& corpus, PageGrid& grid, bool lemme,
                                const std::function<void(std::string_view, std::int64_t, std::int32_t)>& each);
std::vector<CooccurrentSite> sites_of(const std::vector<std::pair<std::int64_t, std::int32_t>>& places, PageGrid& grid);

}  // namespace vd
