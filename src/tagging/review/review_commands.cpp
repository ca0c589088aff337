/*
 * Sets up the review panel and its event handlers, opens a review of a chosen list, and answers
 * when the application wants to end. Opening reads the reports and the tagged texts into a
 * separate table, checks them against each other, backs up the texts, and only then replaces the
 * current table. The mode string and the open flag in the form are shared by the handlers, which
 * test them before acting. A review opens in "levcon_simp" and waits for the choice made in frame
 * AF3.
 */
#include "tagging/review/review_commands.h"

#include "platform/dispatcher.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/closed_question.h"
#include "toolkit/file_set_commit.h"
#include "tagging/review/review_grid.h"
#include "tagging/review/review_reports.h"
#include "tagging/review/review_panel.h"
#include "tagging/segmentation/picture_progress.h"
#include "toolkit/list_choice.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

// clang-format off
constexpr std::string_view missing_index_ms = "Un fichier créé lors de la passe automatique manque (INDEX_ms.txt). Vérifiez et recommencez éventuellement la fonction."_w;
constexpr std::string_view missing_index_lemmes = "Un fichier créé lors de la passe automatique manque (ETK2/INDEX_LEMMES.txt). Vérifiez et recommencez éventuellement la fonction."_w;
// clang-format on

}  // namespace

// The design is built first, since the lines after it look up its controls. The handlers capture
// this, so the object must stay at its address for as long as the window can raise events.
ReviewCommands::ReviewCommands(Form2Members& form) : form_(form) {
    Window& w = form.window;
    build_design(w, review_panel());
    // The boxes of the 40 screen rows; each shows the ticks of the occurrence at its place.
    for (std::size_t k = 0; k < box_columns.size(); ++k) {
        w.control(box_columns[k], 0).set_back_color(column_colors[k]);
        control("B_Label1", static_cast<int>(k)).set_back_color(column_colors[k]);
        // Box 0 is the design box and the loaded ones run from 1 to rows_shown, which is why the
        // handlers treat the event index as a row counted from 1.
        for (std::size_t s = 0; s < rows_shown; ++s) w.load(box_columns[k], static_cast<int>(s + 1)).set_top(box_row_top(s));
    }
    w.control("BCheck6", 0).set_back_color(lemma_box_color);
    for (std::size_t s = 0; s < rows_shown; ++s) w.load("BCheck6", static_cast<int>(s + 1)).set_top(box_row_top(s));
    ControlRef pane = control("B_RTB");
    pane.set_font({"Courier New", 8.25});
    pane.set_locked(true);
    control("NPF_L1").set_font({"MS Sans Serif", 12, true});
    form.bind_menu("smn_lev", [this] { smn_lev_Click(); });
    form.bind_menu("smn_lca", [this] { smn_lca_Click(); });
    form.bind_menu("smn_iip", [this] { smn_iip_Click(); });
    w.on("AF3VAL", EventKind::click, [this](Event&) { AF3VAL_Click(); });
    w.on("B_CX", EventKind::click, [this](Event&) { B_CX_Click(); });
    w.on("B_CONC", EventKind::click, [this](Event&) { B_CONC_Click(); });
    w.on("B_CORR", EventKind::click, [this](Event&) { B_CORR_Click(); });
    w.on("B_TRB", EventKind::click, [this](Event&) { B_TRB_Click(); });
    for (std::size_t k = 0; k < box_columns.size(); ++k) {
        // k is captured by value, because the loop variable is gone by the time a box is clicked.
        w.on(box_columns[k], EventKind::click, [this, k](Event& e) { BCheck_Click(k, e.index); });
        w.on(box_columns[k], EventKind::mouse_up, [this, k](Event& e) { BCheck_MouseUp(k, e.index, e.button); });
    }
    w.on("BCheck6", EventKind::click, [this](Event& e) { BCheck6_Click(e.index); });
    w.on("B_Label1", EventKind::click, [this](Event& e) { B_Label1_Click(e.index); });
    w.on("B_VSC3", EventKind::change, [this](Event&) { B_VSC3_Change(); });
    // Adds a vote on closing, which covers the proper nouns and the simple words as well as the
    // compound review its name mentions.
    form.on_load([this] { form_.dispatcher.add_pending_save([this] { return compound_review_question(); }); });
}

// Moves the three fields out of the list, so the caller must not use it afterwards.
void ReviewCommands::adopt_list(ChosenList&& list) {
    form_.chemin_fichier = std::move(list.chemin_fichier);
    form_.dossier_liste = std::move(list.dossier_liste);
    form_.tab_liste = std::move(list.tab_liste);
}

// Returns false when no list was chosen, with the form's current list unchanged.
bool ReviewCommands::take_list() {
    std::optional<ChosenList> list = CHARGER_LISTE(form_.services.dialogs, form_.services.files);
    if (!list) return false;
    adopt_list(std::move(*list));
    return true;
}

// Opens the review of a list. The order matters: finish a decided save, read the reports, load the
// grid, check one against the other, back up, and only then touch the table and the session.
void ReviewCommands::smn_lev_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const FileSystem& fs = services.files;
    // Taken before the list dialog, so the backup folder bears the time the command was started,
    // however long the user takes to choose.
    const std::string texte_horodatage = HORODATAGE(services.clock);
    if (!take_list()) return;

    // Loaded apart, so that a failure half-way leaves the window as it was; nothing is written before
    // every report is checked against the texts.
    ReviewTable loaded;
    const std::string sorven = form_.dossier_liste + "/SORVEN_TT";
    loaded.dossier_session = sorven;
    if (!fs.folder_exists(sorven + "/AVANT_AUTOMATE_SIMPLES"))
        stop_command(services.dialogs, "Vous devez d'abord avoir passé la fonction 'automates'."_w);
    // A save killed after it had decided its set is completed first: the files read below are then
    // all of one save.
    finish_file_set(fs, sorven);
    const std::string f_etat = sorven + "/#F_ETAT.txt";
    const std::string f_etat_text = fs.read_file(f_etat);
    const std::string bilan = sorven + "/#BILAN.txt";
    loaded.texte_bilan = fs.read_file(bilan);
    check_summary(loaded.texte_bilan, bilan);
    if (!fs.file_exists(sorven + "/#INDEX_MS.txt"))
        stop_command(services.dialogs, missing_index_ms);
    const std::string index_ms = sorven + "/#INDEX_ms.txt";
    // Fills two parallel vectors: cles_cas[k] and positions_cas[k] belong to the same case. Their
    // count is needed further down to read the statuses, which is why the text of #F_ETAT.txt is
    // parsed last.
    read_report(fs.read_file(index_ms), index_ms, loaded.cles_cas, loaded.positions_cas);
    if (!fs.file_exists(sorven + "/#INDEX_LEMMES.txt"))
        stop_command(services.dialogs, missing_index_lemmes);
    const std::string index_lemmes = sorven + "/#INDEX_LEMMES.txt";
    read_report(fs.read_file(index_lemmes), index_lemmes, loaded.lemmes_index, loaded.cles_par_lemme);
    loaded.statuts_cas = read_case_statuses(f_etat_text, f_etat, loaded.cles_cas.size());

    PictureProgressBoxes progress(control("A_BARRE"), control("A_BARRE2"));
    control("A_BARRE").show();
    load_review_grid(fs, form_.dossier_liste, form_.tab_liste, progress, loaded);
    // Runs after load_review_grid, because the positions are checked against the size of the tag
    // table it fills. Case k is reported as line k + 1 of the index. The bounds come before
    // check_case_occurrences, which is given the same positions together with the tags.
    for (std::size_t k = 0; k < loaded.positions_cas.size(); ++k)
        check_positions(loaded.positions_cas[k], loaded.balises_table.size(), index_ms, static_cast<long>(k + 1));
    check_case_occurrences(loaded.cles_cas, loaded.positions_cas, loaded.statuts_cas, loaded.balises_table, index_ms);

    const std::string dossier_secondaire = unused_folder(fs, sorven + "/AVANT_LEVCON/" + texte_horodatage);
    // The last step that can stop the opening before the current review is replaced: if the backup
    // throws, the former table and session are still in place.
    back_up_texts(fs, form_.dossier_liste, form_.tab_liste, dossier_secondaire);

    table = std::move(loaded);
    // The old session's rows belong to the table just replaced, so they must not outlive it.
    session.reset();
    form_.mode_revision = "levcon_simp";
    form_.session_open = true;
    hide_exploration_aids();
    control("AF3").show();
}

// Votes on closing the application. A cancelled question always blocks it; a refusal to save
// blocks it only for a compound review.
EndVote ReviewCommands::compound_review_question() {
    const std::string& mode = form_.mode_revision;
    if (mode == "valide_np" && form_.session_open && noms_propres.modifie_depuis_sauvegarde) {
        const auto answer = ask_closed(form_.services.dialogs, {interrupt_question, "INTERROMPRE ?", "O", answers_o_n});
        if (!answer) return EndVote::cancel;
        // The candidate on screen has not been filed yet, so its own number is saved and it comes
        // first next time; file_candidate, which saves after filing, passes the number plus one.
        if (*answer == "O") save_candidates(noms_propres.cas_courant);
        return EndVote::proceed;
    }
    const bool simple_unsaved = simple_review_mode(mode) && session.modifie_depuis_sauvegarde;
    // A compound review asks even when nothing has changed since the last save, while a review of
    // simple words asks only with unsaved changes.
    if (mode != "levcon_comp" && !simple_unsaved) return EndVote::proceed;
    const auto answer = ask_closed(form_.services.dialogs, {interrupt_question, "INTERROMPRE ?", "O", answers_o_n});
    if (!answer) return EndVote::cancel;
    if (*answer == "O") {
        save();
        return EndVote::proceed;
    }
    // A compound review goes on unless saved; a review of simple words may end without its last cases.
    return mode == "levcon_comp" ? EndVote::cancel : EndVote::proceed;
}

}  // namespace vd
