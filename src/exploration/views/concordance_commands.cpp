#include "exploration/views/concordance_commands.h"

#include <algorithm>

#include "exploration/index/query_engine.h"
#include "exploration/views/full_text.h"
#include "platform/controls/design_table.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

using enum ControlKind;

constexpr DesignRow concordance_rows[] = {
    {v_scroll_bar, "VSC3", -1, "CF_affichage", 14640, 240, 255, 9500, "", false},
    {label, "TRB", -1, "CF_affichage", 120, 9770, 1600, 220, "TRI DROIT", true},
    {label, "CFA_LB1", -1, "CF_affichage", 2000, 9770, 3200, 220, "  SAUVEGARDER LA CONCORDANCE", true},
    {rich_text, "CF_info", -1, "ONGLET_CONC", 15000, 440, 2900, 4000, "", false},
};

constexpr Color highlight = rgb(255, 0, 0);

// The statistics tab's caption for the query answered `r`: named as typed (a form, a lemma, a sequence),
// "LISTE" for a list, with its count.
std::string statistics_caption(const QueryResults& r) {
    std::string caption("STATISTIQUES pour la requête : "_w);
    caption += r.liste ? std::string("LISTE") : r.libelle_requete;
    caption += ". ";
    caption += format_whole(r.nb_occurrences);
    caption += " occurrence(s)";
    return caption;
}

template <class T>
const T& at(const std::vector<T>& v, std::int32_t i) {
    static const T none{};
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : none;
}

}  // namespace

ConcordanceCommands::ConcordanceCommands(Form1Members& form, const IndexCommands& index, QueryCommands& query)
    : form_(form), index_(index) {
    Window& window = form_.window;
    build_design(window, concordance_rows);
    window.control("CFA_conc", 0).set_font({"Courier New", 8.25});
    window.control("CFA_conc", 0).set_locked(true);
    window.control("CFA_conc", 0).set_tool_tip("Cliquer sur une ligne (bouton gauche) pour aller au plein texte.");
    window.control("CF_info").set_locked(true);
    ControlRef scroll = window.control("VSC3");
    scroll.set_enabled(false);
    scroll.set_min(0);
    scroll.set_max(0);
    scroll.set_small_change(1);
    scroll.set_large_change(concordance_screen_lines);
    window.on("TRB", EventKind::click, [this](Event&) { TRB_Click(); });
    window.on("VSC3", EventKind::change, [this](Event&) { VSC3_Change(); });
    window.on("CFA_conc", EventKind::mouse_up, [this](Event& e) { CFA_conc_MouseUp(e.button); });
    window.on("CFA_LB1", EventKind::click, [this](Event&) { CFA_LB1_Click(); });
    query.concordance_hook = [this] { query_done(); };
    statistics_caption_ = window.control("ONGLET_STAT").caption();
}

const std::vector<std::int32_t>& ConcordanceCommands::current_order() const {
    return tri_conc_droit_ == 1 ? orders_.droit : orders_.gauche;
}

void ConcordanceCommands::query_done() {
    const std::shared_ptr<const QueryResults>& results = form_.resultats_requete;
    if (results && results->afficher_concordance && results->nb_occurrences >= 1) {
        built_ = results;
        orders_ = TRIER_CONCORDANCE(built_->tab_contexte_gauche, built_->tab_contexte_droit, built_->nb_occurrences);
        AFFICHER_CONCORDANCE();
        return;
    }
    // The concordance belongs to the query that built it: lines of an earlier query would answer
    // a question the user no longer asks.
    built_.reset();
    orders_ = {};
    nb_lignes_conc = 0;
    Window& window = form_.window;
    window.control("CFA_conc", 0).set_text("");
    // An answer of an index older than its corpus that shows nothing else on this tab (a count past the
    // concordance's limit, the concordance and the charts unticked) leaves its notice in the information
    // pane; "Votre requête n'a aucune occurrence dans le corpus" carries it itself.
    ControlRef info = window.control("CF_info");
    const bool notice_alone = results && results->valide && !results->notice.empty() && !results->aucune_occurrence;
    info.set_text(notice_alone ? results->notice : std::string());
    if (notice_alone) info.show();
    // The statistics tab shows every answer's charts and cooccurrents, drawn with a concordance or not: it
    // is named after the query it shows. A refused query names none.
    if (results) window.control("ONGLET_STAT").set_caption(results->valide ? statistics_caption(*results) : statistics_caption_);
    ControlRef scroll = window.control("VSC3");
    scroll.set_enabled(false);
    scroll.hide();
    scroll.set_value(0);
}

void ConcordanceCommands::set_scroll_range() {
    const std::int32_t n = built_->nb_occurrences;
    ControlRef scroll = form_.window.control("VSC3");
    if (n > concordance_screen_lines) {
        scroll.set_max(n - concordance_screen_lines);
        scroll.set_enabled(true);
        scroll.show();
    } else {
        scroll.set_enabled(false);
        scroll.hide();
    }
}

void ConcordanceCommands::draw(std::int32_t first, std::int32_t last) {
    ControlRef pane = form_.window.control("CFA_conc", 0);
    const std::vector<std::int32_t>& order = current_order();
    last = std::min(last, built_->nb_occurrences);
    pane.set_text(concordance_lines(built_->tab_contexte_gauche, built_->tab_contexte_droit, order, first, last));
    for (std::int32_t k = first; k <= last; ++k) {
        const std::int32_t i = at(order, k);
        const auto start = static_cast<std::size_t>(k - first) * concordance_line_stride + concordance_left_width;
        pane.select(start, static_cast<std::size_t>(std::max(at(built_->tab_longueur_occ, i), 0)));
        pane.set_sel_color(highlight);
    }
    pane.set_sel_length(0);
}

void ConcordanceCommands::AFFICHER_CONCORDANCE() {
    if (!built_) return;
    Window& window = form_.window;
    const std::int32_t n = built_->nb_occurrences;
    window.control("CFA_conc", 0).set_text("");

    // Named after the query answered, not after the form field, which a lemma or a list leaves as it was.
    window.control("ONGLET_STAT").set_caption(statistics_caption(*built_));

    nb_lignes_conc = std::min(n, concordance_screen_lines);
    set_scroll_range();
    window.control("VSC3").set_value(0);
    draw(1, nb_lignes_conc);
    window.control("CF_affichage").show();

    ControlRef info = window.control("CF_info");
    std::string counts;
    // An index older than its texts: said before the counts it gives.
    if (!built_->notice.empty()) counts += built_->notice + "\r\n";
    counts += "La requête en cours présente "_w;
    counts += "\r\n";
    counts += format_whole(n);
    counts += " occurrence(s), ainsi réparties :"_w;
    counts += "\r\n";
    counts += built_->repartition_occ;
    info.set_text(counts);
    info.show();
    form_.occ_courante = 1;
}

void ConcordanceCommands::TRB_Click() {
    if (!built_) return;
    Window& window = form_.window;
    tri_conc_droit_ = tri_conc_droit_ == 0 ? 1 : 0;
    window.control("TRB").set_caption(tri_conc_droit_ == 1 ? "TRI A GAUCHE" : "TRI A DROITE");
    nb_lignes_conc = std::min(built_->nb_occurrences, concordance_screen_lines);
    set_scroll_range();
    draw(1, nb_lignes_conc);
    // Back at the top: when the bar moves, its change draws the first lines once more.
    window.control("VSC3").set_value(0);
}

void ConcordanceCommands::VSC3_Change() {
    if (!built_) return;
    const std::int32_t s = form_.window.control("VSC3").value() + 1;
    draw(s, s + concordance_screen_lines - 1);
    form_.window.control("CFA_conc", 0).show();
}

void ConcordanceCommands::CFA_conc_MouseUp(int button) {
    if (!built_ || button != mouse_buttons::left) return;
    Window& window = form_.window;
    ControlRef pane = window.control("CFA_conc", 0);
    const std::string& text = pane.text();
    const std::size_t c = std::min(pane.sel_start(), text.size());
    const auto line_ends = static_cast<std::int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(c), '\n'));
    const std::int32_t line = 1 + line_ends + window.control("VSC3").value();
    if (line < 1 || line > built_->nb_occurrences) return;
    const std::int32_t i = at(current_order(), line);
    form_.texte_affiche = at(built_->tab_texte_occ, i);
    form_.occ_courante = at(built_->rang_occ, i);
    form_.premiere_occ = 0;
    AFFICHER_TEXTE(form_);
}

void ConcordanceCommands::CFA_LB1_Click() {
    if (!built_) return;
    // Named after the query typed (a lemma's first occurrence may be another form of it: "yeux" for
    // "oeil_SM"); a second save within the same second takes "_2" rather than replace the first.
    const std::string before =
        index_.corpus().dossier_index + "/SAUVEGARDES/CONCORDANCES/" + as_file_name(built_->libelle_requete) + "_";
    const std::string path = unused_stamped_path(form_.services.files, before, HORODATAGE(form_.services.clock), ".txt");
    form_.services.files.write_file(
        path, concordance_file_text(built_->tab_contexte_gauche, built_->tab_contexte_droit, current_order()));
    // Nothing in the window shows the file: the message says where it went.
    form_.services.dialogs.message(std::string("Concordance sauvegardée dans "_w) + shown_path(form_.services.files, path));
}

}  // namespace vd
