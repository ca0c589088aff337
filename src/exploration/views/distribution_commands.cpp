#include "exploration/views/distribution_commands.h"

#include "exploration/index/query_engine.h"
#include "exploration/views/corpus_notice.h"
#include "exploration/views/full_text.h"
#include "platform/controls/design_table.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

using enum ControlKind;

// Each chart spans y = 300 to 2700 twips, with the grid numbers just below.
constexpr DesignRow distribution_panel[] = {
    {frame, "CS_F1", -1, "ONGLET_STAT", 120, 120, 8000, 6800,
     "MACRO-DISTRIBUTION. Cliquez sur une barre de l'histogramme pour visualiser les détails."_w, true},
    {label, "Label11", 0, "CS_F1", 240, 240, 4000, 240, "DANS LES SOUS-CORPUS", true},
    {label, "Label11", 2, "CS_F1", 4400, 240, 1400, 240, "ENREGISTRER", true},
    {picture_box, "Picture1", -1, "CS_F1", 120, 480, 7800, 2960, "", true},
    // The figures of the bar under the pointer are drawn over the chart: a label of the frame would
    // lie under the picture box.
    {label, "Label3", -1, "Picture1", 120, 40, 7000, 255, "", false},
    {label, "Label11", 1, "CS_F1", 240, 3500, 4000, 240, "DANS LES PARTITIONS PAR VARIABLE", true},
    {label, "Label11", 3, "CS_F1", 4400, 3500, 1400, 240, "ENREGISTRER", true},
    {picture_box, "Picture2", -1, "CS_F1", 120, 3740, 7800, 2960, "", false},
    {label, "Label8", -1, "Picture2", 120, 40, 7000, 255, "", false},
    // Right of the charts, above the cooccurrents.
    {label, notice_label, statistics_notice, "ONGLET_STAT", 8400, 240, 9000, 720, "", false},
};

}  // namespace

DistributionCommands::DistributionCommands(Form1Members& form, const IndexCommands& index)
    : form_(form), index_(index) {
    Window& window = form_.window;
    build_design(window, distribution_panel);
    for (const char* name : {"Picture1", "Picture2"}) window.control(name).set_back_color(colors::white);
    window.control("Picture1").set_tool_tip("Cliquez sur une barre pour voir les contextes de la partition correspondante.");
    for (const char* name : {"Label3", "Label8"}) {
        ControlRef info = window.control(name);
        info.set_back_color(rgb(255, 255, 192));
        info.set_border_style(1);
    }
    for (int i = 2; i <= 3; ++i) window.control("Label11", i).set_fore_color(rgb(0, 0, 192));
    style_notice_label(window.control(notice_label, statistics_notice));
    window.on("Picture1", EventKind::mouse_down, [this](Event& e) { Picture1_MouseDown(e.button, e.x); });
    window.on("Picture1", EventKind::mouse_up, [this](Event&) { Picture1_MouseUp(); });
    window.on("Picture2", EventKind::mouse_down, [this](Event& e) { Picture2_MouseDown(e.button, e.x); });
    window.on("Picture2", EventKind::mouse_up, [this](Event&) { Picture2_MouseUp(); });
    window.on("Label11", EventKind::click, [this](Event& e) { Label11_Click(e.index); });
}

DistributionUnits DistributionCommands::text_units() const {
    const OpenCorpus& corpus = index_.corpus();
    DistributionUnits units;
    units.count = corpus.nb_textes;
    units.parts = corpus.tab_parts_textes;
    if (form_.resultats_requete) units.occ = form_.resultats_requete->tab_occ_par_texte;
    return units;
}

DistributionUnits DistributionCommands::value_units() const {
    const OpenCorpus& corpus = index_.corpus();
    DistributionUnits units;
    units.count = corpus.nb_valeurs_partition();
    units.parts = corpus.tab_parts_valeurs;
    units.labels = corpus.tab_valeurs_partition;
    if (form_.resultats_requete) units.occ = form_.resultats_requete->tab_occ_par_valeur;
    return units;
}

void DistributionCommands::after_query() {
    const auto& results = form_.resultats_requete;
    if (!results) return;
    Window& window = form_.window;
    // The charts and cooccurrents of an index older than its corpus say so, as the answer's box did.
    show_corpus_notice(window.control(notice_label, statistics_notice), results->notice);
    if (results->histogrammes && results->nb_occurrences >= 1) {
        HISTOGRAMMES_MACRO(text_units(), value_units(), results->nb_occurrences, window.control("Picture1"),
                           window.control("Picture2"), window.control("CS_F1"), state_);
        return;
    }
    // A query that asked for the charts and has nothing to draw (no occurrence, or none the index
    // records) leaves no chart of an earlier query on the tab, where it would read as its own.
    // A refused query leaves none either: the chart would read as the answer to the query refused.
    const bool asked = window.control("CFP_CB", 1).value() == 1;
    if (results->valide && (!asked || results->nb_occurrences > 0)) return;
    for (const char* name : {"Picture1", "Picture2"}) window.control(name).clear();
    state_ = MacroDistribution{};
}

void DistributionCommands::Picture1_MouseDown(int button, double x) {
    if (!state_.textes_dessines) return;
    const DistributionUnits units = text_units();
    const std::int32_t t = bar_under(x, state_.largeur_barre_textes, units.count);
    if (t == 0) return;
    form_.texte_affiche = t;
    if (button == mouse_buttons::left) {
        const auto& titles = index_.corpus().tab_titres_courts;
        std::string caption = static_cast<std::size_t>(t) < titles.size() ? titles[static_cast<std::size_t>(t)] : "";
        caption += " : ";
        append_count(caption, units.occurrences(t), "occurrence. ", "occurrences. ");
        caption += "Ecart-réduit : "_w;
        append_whole(caption, state_.tab_ecarts_textes[static_cast<std::size_t>(t)]);
        ControlRef label = form_.window.control("Label3");
        label.set_caption(caption);
        label.show();
    } else if (button == mouse_buttons::right) {
        const auto& ordre = form_.ordre_occ;
        const auto& textes = form_.tab_texte_occ;
        for (std::size_t k = 1; k < ordre.size() && k <= static_cast<std::size_t>(form_.nb_occurrences); ++k) {
            const auto occ = static_cast<std::size_t>(ordre[k]);
            if (occ < textes.size() && textes[occ] == t) {
                form_.occ_courante = static_cast<std::int32_t>(k);
                break;
            }
        }
        AFFICHER_TEXTE(form_);
    }
}

void DistributionCommands::Picture1_MouseUp() { form_.window.control("Label3").hide(); }

void DistributionCommands::Picture2_MouseDown(int button, double x) {
    if (!state_.valeurs_dessinees || button != mouse_buttons::left) return;
    const DistributionUnits units = value_units();
    const std::int32_t v = bar_under(x, state_.largeur_barre_valeurs, units.count);
    if (v == 0) return;
    std::string caption = units.label(v);
    caption += " : ";
    append_count(caption, units.occurrences(v), "occurrence. ", "occurrences. ");
    caption += "Ecart-réduit : "_w;
    append_single(caption, state_.tab_ecarts_valeurs[static_cast<std::size_t>(v)]);
    ControlRef label = form_.window.control("Label8");
    label.set_caption(caption);
    label.show();
}

void DistributionCommands::Picture2_MouseUp() { form_.window.control("Label8").hide(); }

std::string_view no_result_to_save_message() { return "Aucun résultat à enregistrer."_w; }

void DistributionCommands::Label11_Click(int index) {
    if (index != 2 && index != 3) return;
    const auto& results = form_.resultats_requete;
    const OpenCorpus& corpus = index_.corpus();
    // Before a corpus is loaded and a query has run there are no figures to save.
    if (!results || corpus.nb_textes < 1 || corpus.dossier_index.empty()) return;
    // A refused query, or one that found nothing, leaves no figures: a table of zeros would pass for one.
    if (!results->valide || results->nb_occurrences < 1) {
        form_.services.dialogs.message(no_result_to_save_message());
        return;
    }
    const bool per_text = index == 2;
    const std::string table = distribution_table(per_text ? text_units() : value_units(),
                                                 results->nb_occurrences, per_text);
    // The query label may hold "/" (a sequence, a list): the name stays one file of the folder. A second
    // save within the same second takes "_2" rather than replace the first.
    const std::string folder = corpus.dossier_index + "/SAUVEGARDES/DISTRIBUTIONS";
    const std::string before = folder + "/" + as_file_name(results->libelle_requete + (per_text ? "_A_" : "_B_"));
    const FileSystem& files = form_.services.files;
    files.create_folder(folder);
    const std::string path = unused_stamped_path(files, before, HORODATAGE(form_.services.clock), ".txt");
    files.write_file(path, table);
    // Nothing in the window shows the file: the message says where it went.
    form_.services.dialogs.message(std::string("Table de distribution sauvegardée dans "_w) + shown_path(files, path));
}

}  // namespace vd
