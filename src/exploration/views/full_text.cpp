/*
 * Draws one text of the corpus into a rich text pane and lays the current query's highlights over
 * it. The constructor completes the tab's controls and installs draw() as the form's
 * full_text_display hook; AFFICHER_TEXTE calls that hook, then brings the tab forward. draw()
 * takes the text from a cache, marks crossed contexts first and occurrences second, then settles
 * which occurrence is current before setting the counter and arrows. The form's members carry the
 * shared state: ranks run from 1 to nb_occurrences, and ordre_occ turns a rank into an occurrence
 * number. Cached texts and pages are both tied to the corpus's index folder.
 */
#include "exploration/views/full_text.h"

#include <algorithm>

#include "exploration/index/query_engine.h"
#include "exploration/views/corpus_notice.h"
#include "exploration/views/text_arrows.h"
#include "exploration/views/text_chooser.h"
#include "platform/controls/design_table.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace vd {

namespace {

using enum ControlKind;

// The design's rows of the tab that the shell's own design leaves out.
constexpr DesignRow full_text_rows[] = {
    {label, "OPT_F1_L1", -1, "OPT_F1", 100, 40, 13800, 280, "", true},
    {label, "AVANCE", 2, "OPT_F2", 720, 300, 495, 255, "  <  ", true},
    {label, "AVANCE", 3, "OPT_F2", 120, 300, 495, 255, " << ", true},
    {label, "AVANCE", 5, "OPT_F3", 1200, 300, 495, 255, "  >  ", true},
    {label, "AVANCE", 6, "OPT_F3", 1740, 300, 495, 255, " >> ", true},
    {label, "AVANCE", 7, "OPT_F3", 660, 300, 495, 255, "  <  ", true},
    {label, "AVANCE", 8, "OPT_F3", 120, 300, 495, 255, " << ", true},
    {frame, "OPT_F4", -1, "ONGLET_PLEINTEXTE", 8850, 200, 4500, 700, "co-occurrences", false},
    {label, "AVANCE", 9, "OPT_F4", 1200, 300, 495, 255, " > ", true},
    {label, "AVANCE", 10, "OPT_F4", 1740, 300, 495, 255, ">>", true},
    {label, "AVANCE", 11, "OPT_F4", 660, 300, 495, 255, " < ", true},
    {label, "AVANCE", 12, "OPT_F4", 120, 300, 495, 255, "<<", true},
    {text_box, "OPT_T2", -1, "OPT_F4", 2400, 300, 1950, 285, "", true},
    // Right of the co-occurrence arrows, above the text.
    {label, notice_label, full_text_notice, "ONGLET_PLEINTEXTE", 13500, 200, 3700, 680, "", false},
};

constexpr Color occurrence_color = rgb(0, 0, 255);
constexpr Color crossed_color = rgb(255, 0, 0);

// Returns a default value (0, or an empty string) for an index outside the vector, so callers can
// treat a missing entry as "none". The sign is tested before the cast, which would turn -1 into a
// huge index.
template <class T>
T at(const std::vector<T>& v, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : T{};
}

// Highlights `length` characters from the 1-based offset `k` (from the start when k is below 1).
void mark(ControlRef pane, std::int32_t k, std::int32_t length) {
    // Offset 1 becomes position 0. A negative length is raised to 0 because the cast to an
    // unsigned size would otherwise make it enormous.
    pane.select(k >= 1 ? static_cast<std::size_t>(k - 1) : 0, static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace

std::string counter_text(std::string_view prefix, std::int32_t n) {
    std::string text(prefix);
    // No separator is added, so the prefix has to end with its own space.
    text += format_whole(n);
    return text;
}

void AFFICHER_TEXTE(Form1Members& form) {
    if (form.texte_affiche <= 0 || form.texte_affiche > form.nb_textes) return;
    // Recorded before the hook runs, because draw() may change occ_courante.
    form.full_text_request = FullTextRequest{form.texte_affiche, form.occ_courante};
    if (form.full_text_display) form.full_text_display();
    // The tabs lie at one place: the full-text tab comes forward by hiding the four others.
    Window& window = form.window;
    // These calls have to follow the hook: draw() hides both the pane and its tab while it fills
    // them, and does not show them again itself.
    window.control("OPT_F1").show();
    window.control("ONGLET_PLEINTEXTE").show();
    for (const char* other : {"ONGLET_CONC", "ONGLET_DICO", "ONGLET_STAT", "ONGLET_AFC"})
        window.control(other).hide();
    window.control("RTB_TX").show();
}

FullTextCommands::FullTextCommands(Form1Members& form, const IndexCommands& index) : form_(form), index_(index) {
    Window& window = form_.window;
    // Has to come first: the code below looks up controls that these rows create, such as AVANCE 9
    // to 12 and the notice label.
    build_design(window, full_text_rows);
    style_notice_label(window.control(notice_label, full_text_notice));
    // The occurrence arrows 5 to 8 and the co-occurrence arrows 9 to 12 say where they lead.
    static constexpr std::string_view last = "dernière"_w, previous = "précédente"_w, first = "première"_w;
    static constexpr std::string_view occurrence_hints[] = {"suivante", last, previous, first};
    for (int k = 0; k < 4; ++k) {
        // k picks the same hint for both groups of arrows: k = 1 gives "dernière occurrence" to
        // AVANCE 6 and "dernière co-occurrence" to AVANCE 10.
        const std::string_view where = occurrence_hints[k];
        const bool after = k == 0 || k == 2;  // "occurrence suivante", but "dernière occurrence"
        for (const std::string_view what : {std::string_view("occurrence"), std::string_view("co-occurrence")}) {
            std::string hint = after ? std::string(what) + " " + std::string(where) : std::string(where) + " " + std::string(what);
            window.control("AVANCE", (what == "occurrence" ? 5 : 9) + k).set_tool_tip(hint);
        }
    }
    // The text arrows in the order first, previous, next, last, the chooser after them; the
    // occurrence arrows make room.
    window.control("OPT_F2").set_width(3900);
    window.control("OPT_F3").set_left(4150);
    window.control("AVANCE", 0).set_left(1320);
    window.control("AVANCE", 1).set_left(1920);
    window.control("OPT_Combo1").move(2520, 300, 1200, 315);
    // The text arrows start switched off, and draw() sets them once a text is displayed.
    for (const int i : text_arrows) switch_arrow(window, i, false);
    window.control("OPT_Combo1").set_text(chooser_resting_text);
    window.control("RTB_TX").set_locked(true);
    // The hook captures this object, which must therefore outlive every call made through the
    // form.
    form_.full_text_display = [this] { draw(); };
    window.on("AVANCE", EventKind::click, [this](Event& e) { AVANCE_Click(form_, e.index); });
    window.on("OPT_Combo1", EventKind::click, [this](Event&) {
        // Resetting the choice afterwards lets the same title be chosen again; it clicks too.
        if (choosing_) return;
        choosing_ = true;
        OPT_Combo1_Click(form_, index_.corpus());
        form_.window.control("OPT_Combo1").set_list_index(-1);
        choosing_ = false;
    });
}

// Reads a text at its first request and keeps it until the index folder changes. The reference
// returned stays valid only until a later call grows or clears the cache. n must not be negative,
// which draw() ensures by returning early for n below 1.
const std::string& FullTextCommands::display_text(std::int32_t n) {
    const OpenCorpus& corpus = index_.corpus();
    if (cache_folder_ != corpus.dossier_index) {
        cache_folder_ = corpus.dossier_index;
        cache_.clear();
        cached_.clear();
    }
    const auto slot = static_cast<std::size_t>(n);
    // Texts are stored at their own number, leaving slot 0 unused: asking for text 3 with an empty
    // cache makes four slots.
    if (cache_.size() <= slot) {
        cache_.resize(slot + 1);
        cached_.resize(slot + 1, false);
    }
    // A separate flag records the read, so that an empty text is not read again each time.
    if (!cached_[slot]) {
        form_.chemin_fichier = display_text_path(corpus, n);
        // A display text cut short, or another index's, would show other words: refused, as a damaged
        // page is.
        cache_[slot] = read_display_text(form_.services.files, corpus, grid(), n);
        // Set only after the read succeeds; if it throws, the next request tries again.
        cached_[slot] = true;
    }
    return cache_[slot];
}

PageGrid& FullTextCommands::grid() {
    const OpenCorpus& corpus = index_.corpus();
    // Pages belong to one index, so another folder means building the grid again.
    if (!grid_ || grid_folder_ != corpus.dossier_index) {
        grid_.emplace(page_grid_of(form_.services.files, corpus));
        grid_folder_ = corpus.dossier_index;
    }
    return *grid_;
}

OccurrenceSpan FullTextCommands::span_of(std::int32_t o) {
    const QueryResults* results = form_.resultats_requete.get();
    if (!results) return {};
    return occurrence_span(*results, grid(), o);
}

// Returns a rank in ordre_occ, not an occurrence number. If ranks 1 to 4 lie in texts 1, 1, 3, 3,
// then n = 2 gives 2, and n = 5 skips text 4 and gives 4. Without results or a complete order it
// returns 0.
std::int32_t FullTextCommands::last_place_before(std::int32_t n) const {
    const QueryResults* results = form_.resultats_requete.get();
    if (!results || form_.ordre_occ.size() <= static_cast<std::size_t>(form_.nb_occurrences)) return 0;
    for (std::int32_t p = n - 1; p >= 1; --p) {
        // The count per text avoids scanning all the ranks for a text that has no occurrence.
        if (at(results->tab_occ_par_texte, p) < 1) continue;
        for (std::int32_t r = form_.nb_occurrences; r >= 1; --r)
            if (at(form_.tab_texte_occ, form_.ordre_occ[static_cast<std::size_t>(r)]) == p) return r;
    }
    return 0;
}

void FullTextCommands::draw() {
    const std::int32_t n = form_.texte_affiche;
    if (n <= 0) return;
    Window& window = form_.window;
    // Read (and checked) before anything changes on screen.
    const std::string& text = display_text(n);
    ControlRef pane = window.control("RTB_TX");
    pane.hide();
    pane.set_text(text);
    // The whole text is selected to reset colour, bold and underline before the new marks are
    // applied.
    pane.select(0, text.size());
    pane.set_sel_color(colors::black);
    pane.set_sel_bold(false);
    pane.set_sel_underline(false);
    pane.set_sel_length(0);
    // Start of the current crossed context, kept for the end of the drawing; 0 leaves the
    // selection where the later steps put it.
    std::size_t t = 0;
    window.control("ONGLET_PLEINTEXTE").hide();

    const QueryResults* results = form_.resultats_requete.get();
    const std::int32_t nb_occurrences = results ? form_.nb_occurrences : 0;
    // Highlights while the occurrences are few enough for their places to be recorded: the expected
    // count says so for a single query, the count found for a sequence (which may find far fewer).
    const bool highlighted =
        !results || results->nb_occurrences_prevu <= max_highlighted || results->offsets_recorded;

    const std::int32_t nb_croises = form_.nb_contextes_croises;
    if (nb_croises >= 1 && highlighted && results) {
        for (std::int32_t m = 1; m <= nb_croises && static_cast<std::size_t>(m) < form_.tab_contextes_croises.size(); ++m) {
            const Form1Members::CrossedContext& x = form_.tab_contextes_croises[static_cast<std::size_t>(m)];
            if (x.texte != n) continue;
            mark(pane, x.position, x.longueur);
            pane.set_sel_color(crossed_color);
            pane.set_sel_bold(true);
            if (m != form_.cooc_courante) continue;
            // Read now, because marking the related occurrence just below moves the selection.
            t = pane.sel_start();
            pane.set_sel_underline(true);
            const OccurrenceSpan span = span_of(x.occurrence);
            mark(pane, span.k, span.longueur);
            pane.set_sel_underline(true);
        }
        arrow_rule(window, cooccurrence_arrows, form_.cooc_courante, nb_croises);
        window.control("OPT_F4").show();
        window.control("OPT_T2").set_enabled(true);
    }

    std::int32_t f = 0;
    // Slot 0 is unused, so three occurrences need at least four entries.
    const bool ordered = form_.ordre_occ.size() > static_cast<std::size_t>(nb_occurrences);
    if (nb_occurrences >= 1 && highlighted && ordered) {
        for (std::int32_t r = 1; r <= nb_occurrences; ++r) {
            const std::int32_t o = form_.ordre_occ[static_cast<std::size_t>(r)];
            if (at(form_.tab_texte_occ, o) != n) continue;
            // f keeps the lowest rank found in this text; 0 after the loop means that none was
            // marked.
            if (f == 0) f = r;
            const OccurrenceSpan span = span_of(o);
            mark(pane, span.k, span.longueur);
            // Applied after the red of the crossed contexts, so an occurrence inside one ends up
            // blue.
            pane.set_sel_color(occurrence_color);
            pane.set_sel_bold(true);
        }
    }
    ControlRef counter = window.control("OPT_T1");
    if (f == 0) {
        pane.select(1, 0);
        counter.set_text("Pas d'occurrence dans ce texte");
        form_.occ_courante = last_place_before(n);
    } else {
        // A current occurrence outside the query (none yet) gives way to the text's first.
        if (form_.premiere_occ == 1 || form_.occ_courante < 1 || form_.occ_courante > nb_occurrences) {
            form_.occ_courante = f;
            form_.premiere_occ = 0;
        }
        // The rank is now within 1 to nb_occurrences, and a nonzero f implies a complete order, so
        // the index is in range.
        const std::int32_t o = form_.ordre_occ[static_cast<std::size_t>(form_.occ_courante)];
        // The current occurrence is marked only in its own text; another text shows its number alone.
        if (at(form_.tab_texte_occ, o) == n) {
            const OccurrenceSpan span = span_of(o);
            mark(pane, span.k, span.longueur);
            pane.set_sel_underline(true);
        }
        counter.set_text(counter_text("occurrence n° "_w, form_.occ_courante));
    }
    // Follows the choice of occ_courante above, whichever branch made it.
    set_occurrence_arrows(form_);
    window.control("OPT_F3").show();
    counter.set_enabled(true);

    arrow_rule(window, text_arrows, n, form_.nb_textes);
    const OpenCorpus& corpus = index_.corpus();
    window.control("OPT_F1_L1").set_caption(at(corpus.tab_descriptions, n));
    window.control("OPT_F1").show();
    show_corpus_notice(window.control(notice_label, full_text_notice),
                       form_.corpus_notice ? form_.corpus_notice() : std::string());
    // The occurrence marks have moved the selection since, so its start is put back on the current
    // crossed context.
    if (t > 0) pane.set_sel_start(t);
}

}  // namespace vd
