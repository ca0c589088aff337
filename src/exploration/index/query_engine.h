#pragma once
// The query engine of the exploration window: a query typed in the query panel, resolved into unit
// tags of the loaded index tables, its occurrences found through their position codes and the page
// grid, recorded with their texts, offsets, forms and contexts, and the cooccurrent tables filled.
//
// Everything here is a function of the open corpus, the page grid and a description of the panel:
// no dialog is shown and no control is touched. The messages come back in the order they arise, with
// what the window is to do afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exploration/index/open_corpus.h"
#include "platform/large_memory.h"
#include "toolkit/bucket_table.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

// ---------------------------------------------------------------------------------------------------
// Position codes and the page grid

// Appends the positions of the concatenated codes `codes_position` to `positions` (one or two bytes
// left over at the end are ignored).
void DECODER_POSITIONS(std::string_view codes_position, std::vector<std::int32_t>& positions);

// The text holding corpus position p (the first text whose running size reaches p), 0 past the last.
std::int32_t texte_de_position(const std::vector<std::int64_t>& tab_fins_textes, std::int64_t p);

// One unit of a token page, parsed once. The views point into the page kept by the grid.
struct GridCell {
    std::string_view balise;  // the tag as written in the page (k= first); empty: not loaded
    std::string_view forme;
    std::string_view lemme;
    std::string_view code_x;
    std::int32_t k = 0;
    std::int32_t texte = 0;  // the text holding the cell, 0 when not loaded
    bool ponctuation = false;
};

// The token pages read so far, kept for the run (one corpus a run): a page is read at most once, and
// only when a unit of it is asked for. A page of the corpus that is missing or does not hold its 220
// tags (fewer on the last page) means a damaged index: the read throws vd::Failure naming the page.
// Reading a page only cuts it into its tags; a tag is parsed when asked for, so that a query that
// looks at one unit of a page (a neighbour in a sequence) does not pay for the other 219.
//
// A query can read thousands of pages on its first run: they are read through one buffer and kept
// in large blocks of the grid with huge pages preferred, where a block and a set of small allocations
// per page would each put megabytes of fresh memory behind a page fault every 4 KiB.
class PageGrid {
public:
    // Reads page n of TEXTE_ETIQUETE into `bytes` (replacing what it held); false when its file is
    // missing.
    using PageReader = std::function<bool(std::int32_t page, std::string& bytes)>;

    // `dossier_pages` names the pages' folder in a failure. `threads` read the pages a query asks for
    // all at once (the reader must then be safe on several threads).
    PageGrid(std::vector<std::int64_t> tab_fins_textes, PageReader reader, std::string dossier_pages = {},
             unsigned threads = 1);

    // The cell of position p as read so far: empty when its page has not been read or p is outside
    // the corpus.
    const GridCell& cell(std::int64_t p) const;
    // The tag of position p as the page writes it, its page read first when it has not been; empty
    // outside the corpus. The view lives as long as the grid.
    std::string_view tag(std::int64_t p);
    // The unit of position p parsed from its tag, its page read first when it has not been, without
    // building the page's cells: an empty cell outside the corpus.
    GridCell unit(std::int64_t p);
    // Reads page n unless it has been read or lies outside the corpus.
    void load_page(std::int32_t page);
    // Reads those of `pages` (sorted, repeats allowed) not read yet, spread over the grid's threads: a
    // query's first run reads thousands of small page files, each an open and a read. A page that
    // cannot be read is left unread, for load_page to report when the query comes to it.
    void load_pages(const std::vector<std::int32_t>& pages);
    bool page_looked_for(std::int32_t page) const;
    const std::vector<std::int64_t>& fins_textes() const { return fins_; }

private:
    struct Page {
        const char* text = nullptr;             // the page's line, in a block
        const std::uint32_t* spans = nullptr;   // offset and size of slot s at 2(s - 1) and 2(s - 1) + 1
        std::uint32_t count = 0;                // its tags
        std::string_view tag(std::size_t slot) const { return {text + spans[2 * slot], spans[2 * slot + 1]}; }
    };
    // What the grid has read, in one place so that a grid moves without copying it.
    struct Store {
        std::vector<LargeBlock> blocks;
        char* free = nullptr;  // the unused end of the last block
        std::size_t room = 0;
        Page* pages = nullptr;  // page n at n, in the first block; count 0 until read
        // Slot s at s - 1 of each page whose cells were asked for, parsed then.
        std::unordered_map<std::int32_t, std::vector<GridCell>> cells;
        std::string buffer;  // the page being read
        LineSplit split;     // its tags
        std::size_t taken = 0;  // the bytes taken in all, alignment included
        // Room for `bytes` bytes, 8-aligned, in the blocks.
        char* take(std::size_t bytes);
        // Room for `bytes` bytes to come, in a block of their own when the last one lacks it: that block,
        // or nullptr.
        char* make_room(std::size_t bytes);
        // Takes rooms from a new block of at least `bytes`, whole huge pages; what the last block has left
        // stays unused (never touched, it costs no memory).
        void start_block(std::size_t bytes);
    };
    // Reads page n with `buffer` and `split`, its text and tags' places kept in the store (room taken
    // under `room_lock` when given); false when it is missing or does not hold its tags.
    bool read_page(std::int32_t page, std::string& buffer, LineSplit& split, std::mutex* room_lock);
    const Page* page_of(std::int64_t p, std::size_t& slot) const;
    // The same, its page read first when it has not been.
    const Page* loaded_page_of(std::int64_t p, std::size_t& slot);
    GridCell parse(const Page& page, std::size_t slot, std::int64_t p) const;

    std::vector<std::int64_t> fins_;
    PageReader reader_;
    std::string dossier_pages_;
    std::int32_t last_page_ = 0;
    unsigned threads_ = 1;
    std::unique_ptr<Store> store_;
};

// A grid reading the pages of an index folder, on `threads` threads when a query asks for many.
PageGrid page_grid_of(const FileSystem& files, const OpenCorpus& corpus, unsigned threads = 1);

// Checks, as "VALIDATION" loads a corpus, that the files of its index agree with one another as an
// index written whole always does: the texts of LONPARTS_M.txt against the display texts and every
// metadata file, the corpus size against the token pages and the frequencies, each tag's positions
// against its frequency and the corpus size. Throws vd::Failure(damaged_index_message(), file) naming
// the first file that disagrees. Reads the metadata files and the last page; the rest is in memory.
void check_index(const FileSystem& files, const OpenCorpus& corpus);

// ---------------------------------------------------------------------------------------------------
// The query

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

// An entry of a cooccurrent table.
struct Cooccurrent {
    std::int32_t nb = 0;
    std::string refs;     // "text-k" places, joined by "/"
    std::string occ;      // the occurrence numbers, parallel to the places
    std::string longueurs;  // lemmas only: the length of each form met, parallel to the places
};

struct QueryResults {
    // The messages shown, in order.
    std::vector<std::string> messages;
    bool valide = true;
    bool fin_application = false;  // an asterisk in a list of forms: the application ends
    std::string focus;             // the control that gets the focus back ("CFPE_long"), if any

    // Resolution.
    std::string libelle_requete;
    std::vector<std::string> tab_balises_item;  // from 0
    std::int32_t nb_items = 0;
    std::int32_t item_rare = 0;
    std::vector<std::string> tab_items_requete, tab_types_items;  // mixed sequences, from 0
    bool limite_empan_gauche = false, limite_empan_droite = false, limite_phrase = false;
    std::int32_t empan = 0;

    // Occurrences; the per-occurrence vectors are indexed from 1 (slot 0 unused).
    std::int64_t nb_occurrences_prevu = 0;
    std::int32_t nb_occurrences = 0;
    std::vector<std::int32_t> tab_texte_occ, tab_position_occ, tab_longueur_occ;
    // Forms: one per occurrence when offsets_recorded, else only slot 0. Contexts: one per occurrence
    // when contexts_recorded, else only slot 0.
    std::vector<std::string> tab_forme_occ, tab_contexte_gauche, tab_contexte_droit;
    // Corpus position of the first unit of each occurrence (positions run to max_corpus_position, within
    // 32 bits: a category query records a hundred thousand of them in fresh memory).
    std::vector<std::int32_t> tab_corpus_occ;
    std::vector<std::int32_t> tab_occ_par_texte;   // texts 1..nb_textes
    std::vector<std::int32_t> tab_occ_par_valeur;  // partition values 1..n (0: texts without value)
    std::vector<std::int32_t> ordre_occ, rang_occ;  // from 1; empty when no display order was computed
    std::string repartition_occ;
    bool offsets_recorded = false;   // offsets, lengths and forms recorded (expected count <= 10,000)
    // The occurrences' offsets and lengths are left to occurrence_span: no output of the query needed
    // their pages, which are read only when a view shows them.
    bool offsets_deferred = false;
    bool contexts_recorded = false;  // contexts recorded (concordance, expected count <= 2,500)

    // Cooccurrents.
    std::int64_t nb_unites_contextes = 0;
    BucketTable<Cooccurrent> cooc_formes, cooc_lemmes;

    // What the window does next.
    bool afficher_concordance = false;  // sort and show the concordance
    bool histogrammes = false;          // HISTOGRAMMES_MACRO
    bool listes_cooccurrents = false;   // LISTES_COOCCURRENTS
    bool aucune_occurrence = false;     // the label "Votre requete n'a aucune occurrence dans le corpus"
    // What the query asked for is not in the index (forms too frequent to be indexed, an index without
    // lemmas): a message says so in place of the label.
    bool not_in_index = false;
    bool menus_resultats = false;       // smn_ccc and smn_st switched on
    bool montrer_cooccurrents = false;  // CS_F2 shown
    bool montrer_statistiques = false;  // ONGLET_CONC hidden, ONGLET_STAT shown
    bool montrer_parametres = false;    // CF_parametres shown again
};

inline constexpr std::int64_t max_concordance = 2'500;
inline constexpr std::int64_t max_ordered = 10'000;
inline constexpr std::int32_t right_walk_units = 500;

// The caption shown when a query finds nothing.
std::string_view no_occurrence_caption();
// The message of a lemma or category query on an index that holds no lemma.
std::string_view no_lemma_message();
// The message of a query whose forms are all too frequent for the index to record their places.
std::string not_indexed_message(const std::vector<std::string>& formes);
// The message of a sequence none of whose items is indexed.
std::string_view sequence_not_indexed_message();
// The message of an index whose files disagree; the failure names the file.
std::string_view damaged_index_message();

// Runs a whole query over the open corpus, reading and keeping token pages in `grid`. Throws
// vd::Failure for a damaged index (a position past the corpus, a page that does not parse).
QueryResults EXECUTER_REQUETE(const OpenCorpus& corpus, PageGrid& grid, const QueryPanel& panel);

// The offset (k= of its first unit) and length of occurrence o (from 1): as recorded, or read from
// the page of the occurrence when the query deferred them. Zeros when none were recorded.
struct OccurrenceSpan {
    std::int32_t k = 0;
    std::int32_t longueur = 0;
};
OccurrenceSpan occurrence_span(const QueryResults& r, PageGrid& grid, std::int32_t o);

}  // namespace vd
