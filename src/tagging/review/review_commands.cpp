#include "tagging/review/review_commands.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "tagging/review/review_grid.h"
#include "tagging/review/review_panel.h"
#include "tagging/segmentation/picture_progress.h"
#include "toolkit/list_choice.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

constexpr Color highlight = rgb(255, 0, 0);
// clang-format off
constexpr std::string_view missing_index_ms = "Un fichier créé lors de la passe automatique manque (INDEX_ms.txt). Vérifiez et recommencez éventuellement la fonction."_w;
constexpr std::string_view missing_index_lemmes = "Un fichier créé lors de la passe automatique manque (ETK2/INDEX_LEMMES.txt). Vérifiez et recommencez éventuellement la fonction."_w;
// clang-format on

}  // namespace

ReviewCommands::ReviewCommands(Form2Members& form) : form_(form) {
    Window& w = form.window;
    build_design(w, review_panel());
    // The boxes of the 40 screen rows; each shows the ticks of the occurrence at its place.
    for (std::size_t k = 0; k < box_columns.size(); ++k) {
        w.control(box_columns[k], 0).set_back_color(column_colors[k]);
        control("B_Label1", static_cast<int>(k)).set_back_color(column_colors[k]);
        for (std::size_t s = 0; s < rows_shown; ++s) w.load(box_columns[k], static_cast<int>(s + 1)).set_top(box_row_top(s));
    }
    w.control("BCheck6", 0).set_back_color(lemma_box_color);
    ControlRef pane = control("B_RTB");
    pane.set_font({"Courier New", 8.25});
    pane.set_locked(true);
    form.bind_menu("smn_lev", [this] { smn_lev_Click(); });
    form.on_load([this] { form_.dispatcher.add_pending_save([this] { return compound_review_question(); }); });
}

void ReviewCommands::smn_lev_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const FileSystem& fs = services.files;
    const std::string texte_horodatage = HORODATAGE(services.clock);
    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, fs);
    if (!list) return;
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);

    // Loaded apart, so that a failure half-way leaves the window as it was.
    ReviewTable loaded;
    const std::string sorven = form_.dossier_liste + "/SORVEN_TT";
    loaded.dossier_session = sorven;
    const auto end_with = [&](std::string_view message) {
        services.dialogs.message(message);
        throw ApplicationEnd{};
    };
    if (!fs.folder_exists(sorven + "/AVANT_AUTOMATE_SIMPLES"))
        end_with("Vous devez d'abord avoir passé la fonction 'automates'."_w);
    loaded.statuts_cas = fs.read_lines(sorven + "/#F_ETAT.txt");
    loaded.texte_bilan = fs.read_file(sorven + "/#BILAN.txt");
    if (!fs.file_exists(sorven + "/#INDEX_MS.txt"))
        end_with(missing_index_ms);
    read_report_lines(fs.read_file(sorven + "/#INDEX_ms.txt"), loaded.cles_cas, loaded.positions_cas);
    if (!fs.file_exists(sorven + "/#INDEX_LEMMES.txt"))
        end_with(missing_index_lemmes);
    read_report_lines(fs.read_file(sorven + "/#INDEX_LEMMES.txt"), loaded.lemmes_index, loaded.cles_par_lemme);
    // A case that the status file does not reach has not been reviewed yet.
    loaded.statuts_cas.resize(loaded.cles_cas.size(), "0");

    const std::string dossier_secondaire = sorven + "/AVANT_LEVCON/" + texte_horodatage;
    fs.create_folder(dossier_secondaire);
    PictureProgressBoxes progress(control("A_BARRE"), control("A_BARRE2"));
    control("A_BARRE").show();
    load_review_grid(fs, form_.dossier_liste, form_.tab_liste, dossier_secondaire, progress, loaded);

    table = std::move(loaded);
    session.reset();
    form_.mode_revision = "levcon_simp";
    form_.session_open = true;
    control("AF3").show();
}

void ReviewCommands::show_case() {
    ControlRef pane = control("B_RTB");
    pane.set_text("");
    for (int k = 0; k < static_cast<int>(reading_columns); ++k) control("B_Label1", k).hide();
    const std::size_t n = session.nb_occurrences_cas();
    if (n == 0) {
        show_rows(0);
        control("B_CX").show();
        return;
    }
    for (std::size_t k = 0; k < session.columns_in_use(); ++k) {
        ControlRef head = control("B_Label1", static_cast<int>(k));
        head.set_caption(session.lectures[k]);
        head.show();
    }
    show_rows(0);
    ControlRef sort = control("B_TRB");
    sort.set_caption("TRI DROIT");
    sort.set_left(12000);
    control("B_VAL1").hide();
    ControlRef scroll = control("B_VSC3");
    if (n <= rows_shown) {
        scroll.hide();
    } else {
        scroll.set_max(static_cast<int>(n - rows_shown));
        scroll.set_value(0);
        scroll.show();
    }
    sort.show();
    control("B_CX").show();
}

void ReviewCommands::show_rows(std::size_t first_place) {
    ControlRef pane = control("B_RTB");
    const std::string text = session.pane_text(first_place);
    pane.set_text(text);
    const std::size_t shown = text.size() / pane_row_length;
    for (std::size_t r = 0; r < shown; ++r) {
        pane.select(r * pane_row_length + left_part_length, session.forme_cas.size());
        pane.set_sel_color(highlight);
        pane.set_sel_bold(true);
    }
    pane.select(0, 0);
    const std::size_t columns = std::max<std::size_t>(session.columns_in_use(), 1);
    for (std::size_t s = 0; s < rows_shown; ++s) {
        const std::size_t place = first_place + s;
        for (std::size_t k = 0; k < box_columns.size(); ++k) {
            ControlRef box = control(box_columns[k], static_cast<int>(s + 1));
            if (s >= shown || k >= columns) {
                box.hide();
                continue;
            }
            box.set_value(session.coches[session.occurrence_at(place)][k]);
            box.show();
        }
    }
}

EndVote ReviewCommands::compound_review_question() {
    if (form_.mode_revision != "levcon_comp") return EndVote::proceed;
    const auto answer = form_.services.dialogs.input(
        "Voulez-vous vraiment (O/N) interrompre cette session après avoir sauvegardé vos données ?"_w,
        "INTERROMPRE ?", "O");
    if (!answer || *answer != "O") return EndVote::cancel;
    ENREGISTRER_CORPUS_REVISE(form_, table);
    return EndVote::proceed;
}

}  // namespace vd
