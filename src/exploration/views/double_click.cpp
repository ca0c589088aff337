/*
 * Turns a caret offset into a word or a result key, then into form state that the query panel and
 * the full text show. A double click in the full text is located by a binary search over the
 * grid's pages, and the word found goes to the lists and fields of the query panel. One in a
 * cooccurrent pane is read back from the displayed line, and the sites of its key become the table
 * of crossed contexts. Both paths share one page grid and leave the form as it was when the caret
 * gives no word or key.
 */
#include "exploration/views/double_click.h"

#include "exploration/views/cooccurrent_lists.h"
#include "exploration/views/current_lists.h"
#include "exploration/views/full_text.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

constexpr std::int64_t page_size = 220;

// Positions count from 1: 220 is still on page 1 and 221 opens page 2.
std::int32_t page_of(std::int64_t p) { return static_cast<std::int32_t>((p - 1) / page_size + 1); }

// No blank ends the prefix, so compounds ("<MC ") pass as well as words ("<M ").
bool is_word(const GridCell& cell) { return cell.balise.starts_with("<M"); }

}  // namespace

std::optional<GridCell> word_under_caret(PageGrid& grid, std::int32_t texte, std::int64_t c) {
    const auto& fins = grid.text_ends();
    if (texte < 1 || static_cast<std::size_t>(texte) >= fins.size()) return std::nullopt;
    // A text starts one past the end of the text before it, so text 1 relies on entry 0 of the
    // ends.
    const std::int64_t first = fins[static_cast<std::size_t>(texte) - 1] + 1;
    const std::int64_t last = fins[static_cast<std::size_t>(texte)];
    if (first > last) return std::nullopt;
    // Pages run across text limits, hence the clamping: with ends 500 and 900 around a text, its
    // cells are 501 to 900, page 3 is read from 501 instead of 441, and page 5 stops at 900.
    const auto page_first = [&](std::int32_t page) { return std::max(first, (page - 1) * page_size + 1); };
    const auto page_last = [&](std::int32_t page) { return std::min(last, page * page_size); };
    // The first word of the text at or after the start of `page`, reading pages forward.
    const auto first_word_from = [&](std::int32_t page) -> std::optional<GridCell> {
        for (std::int32_t pg = page; pg <= page_of(last); ++pg) {
            grid.load_page(pg);
            for (std::int64_t p = page_first(pg); p <= page_last(pg); ++p)
                if (is_word(grid.cell(p))) return grid.cell(p);
        }
        return std::nullopt;
    };
    // The last page from whose start on the first word lies at or before the caret.
    std::int32_t lo = page_of(first), hi = page_of(last), found = 0;
    // With pages 3 to 5 whose first words have k = 1, 900 and 1800, and c = 1000: page 4 qualifies
    // (899), page 5 does not (1799), so found is 4.
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const auto word = first_word_from(mid);
        if (word && word->k - 1 <= c) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (found == 0) return std::nullopt;
    // Every word from the next page on lies past the caret, so the word is the last one of this page
    // at or before it (the page holds one, or the next page's first word would qualify as well).
    grid.load_page(found);
    std::optional<GridCell> best;
    for (std::int64_t p = page_first(found); p <= page_last(found); ++p) {
        const GridCell& cell = grid.cell(p);
        if (!is_word(cell)) continue;
        // k counts from 1 and the caret from 0. With words at k = 1 and k = 6, caret 4 still gives
        // the first word and caret 5 the second.
        if (cell.k - 1 > c) break;
        best = cell;
    }
    return best;
}

DoubleClicks::DoubleClicks(Form1Members& form, const IndexCommands& index) : form_(form), index_(index) {
    Window& window = form_.window;
    window.on("RTB_TX", EventKind::double_click, [this](Event&) { RTB_TX_DblClick(); });
    window.on("RTB1", EventKind::double_click, [this](Event& e) { RTB1_DblClick(e.index); });
}

PageGrid& DoubleClicks::grid() {
    if (!grid_) grid_.emplace(page_grid_of(form_.services.files, index_.corpus(), computing_threads(form_.services.settings)));
    return *grid_;
}

void DoubleClicks::RTB_TX_DblClick() {
    const OpenCorpus& corpus = index_.corpus();
    const std::int32_t n = form_.texte_affiche;
    if (n < 1 || n > corpus.nb_textes) return;
    Window& window = form_.window;
    const auto c = static_cast<std::int64_t>(window.control("RTB_TX").sel_start());
    const auto word = word_under_caret(grid(), n, c);
    if (!word) return;
    const std::string forme(word->forme);
    const std::string lemme(word->lemme);
    add_list_item(form_.liste_formes_en_cours, forme);
    // A word without a lemma adds nothing to the lemma list, but CFP_lemme is still emptied below,
    // so no earlier lemma stays beside the new form.
    if (!lemme.empty()) add_list_item(form_.liste_lemmes_en_cours, lemme);
    window.control("CFP_multiple").set_text(form_.liste_formes_en_cours);
    window.control("CFP_lemlist").set_text(form_.liste_lemmes_en_cours);
    window.control("CFP_lemme").set_text(lemme);
    window.control("CFP_simple").set_text(forme);
    window.control("CFP_OPTX", 0).set_value(1);
    show_query_panel(window);
}

void DoubleClicks::RTB1_DblClick(int index) {
    if (index < 0 || index > 3 || !form_.resultats_requete) return;
    Window& window = form_.window;
    ControlRef pane = window.control("RTB1", index);
    const std::string_view line = line_under_caret(pane.text(), pane.sel_start());
    std::string_view item = line;
    // Panes 1 and 3 begin their lines with the item, ended by the first blank; panes 0 and 2 put
    // it after the last tab. A line without the separator is taken whole.
    if (index == 1 || index == 3) {
        if (const std::size_t blank = line.find(' '); blank != std::string_view::npos) item = line.substr(0, blank);
    } else if (const std::size_t tab = line.rfind('\t'); tab != std::string_view::npos) {
        item = line.substr(tab + 1);
    }
    const QueryResults& results = *form_.resultats_requete;
    const bool lemma = index >= 2;
    const std::string* key = nullptr;
    if (lemma) {
        // The last "_" parts the lemma from its tag: "chat_SM" is filed under the slot of "chat"
        // but compared whole.
        const std::size_t under = item.rfind('_');
        // A line without "_" (an empty line, the space after the last) names no lemma.
        if (under == std::string_view::npos) return;
        key = find_cut_key(results.cooc_lemmes, CASIER_MOT(item.substr(0, under)), item);
    } else {
        key = find_cut_key(results.cooc_formes, CASIER_MOT(item), item);
    }
    if (!key) return;

    const std::vector<CooccurrentSite> sites = cooccurrent_sites(results, index_.corpus(), grid(), *key, lemma);
    const auto count = sites.size();
    // Contexts are numbered from 1, so slot 0 stays blank; assign also drops those of the previous
    // double click.
    form_.tab_contextes_croises.assign(count + 1, {});
    for (std::size_t m = 1; m <= count; ++m) {
        const CooccurrentSite& site = sites[m - 1];
        Form1Members::CrossedContext& x = form_.tab_contextes_croises[m];
        x.texte = site.texte;
        x.position = site.k;
        // The words of one lemma differ in length, so each site brings its own; a form has the
        // same length everywhere.
        x.longueur = lemma ? site.longueur : static_cast<std::int32_t>(item.size());
        x.occurrence = site.occurrence;
    }
    form_.nb_contextes_croises = static_cast<std::int32_t>(count);

    form_.texte_affiche = count >= 1 ? form_.tab_contextes_croises[1].texte : 0;
    form_.cooc_courante = 1;
    if (const auto counter = window.find("OPT_T2")) window.ref(*counter).set_text("co-occurrence n° 1"_w);
    if (form_.occ_courante == 0) form_.occ_courante = 1;
    window.control("ONGLET_PLEINTEXTE").show();
    for (const char* other : {"ONGLET_CONC", "ONGLET_DICO", "ONGLET_STAT", "ONGLET_AFC"}) window.control(other).hide();
    // Comes last because it gets nothing but the form: the text number, contexts and current ranks
    // must already be set.
    AFFICHER_TEXTE(form_);
}

}  // namespace vd
