/*
 * Runs the factor analysis commands of the statistics window. A launch checks the chosen matrix,
 * writes the item and statistics files, starts facmap and keeps the results folder in afc_folder_;
 * finalisation later works on that folder and draws the inertia graph. A projection begins at a
 * menu entry, which stores mode_projection and opens the factor panel, and ends at the validation
 * label, which reads the typed factors and writes the result. The flag afc_non_finalisee ties
 * launch to finalisation: while it is set, the end of the application asks whether to finalise
 * first.
 */
#include "statistics/analyses/afc_commands.h"

#include "platform/controls/design_table.h"
#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/afc_finalisation.h"
#include "statistics/analyses/afc_launch.h"
#include "statistics/analyses/afc_projections.h"
#include "statistics/collections/releve_panel.h"
#include "statistics/collections/statistics_panels.h"
#include "toolkit/closed_question.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/typed_number.h"

namespace vd {

namespace {

// Named here rather than inside the expressions that use them: Debian's clang 14 crashes on those.
constexpr auto launched = "Analyse lancée. "_w;
constexpr auto finalised = "Résultats finalisés. "_w;

}  // namespace

namespace {

using enum ControlKind;

// Shared by the matrix dialog and the two coordinates dialogs: the part before the bar is what the
// user reads, the part after it selects the files.
constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

// The controls of the finalisation panel and of the projection panel, inside the frames of the
// window's design.
constexpr DesignRow afc_panel_rows[] = {
    {picture_box, "CO1_O3_P1", -1, "BO1_O3", 120, 240, 6240, 3195, "", true},
    {label, "CO1_O3_L1", -1, "BO1_O3", 120, 3480, 3000, 285, "FINALISATION DES FICHIERS", true},
    {frame, "PARAG_EXCL", -1, "AOP", 120, 240, 3240, 2010, "Fichiers à prendre en charge"_w, true},
    {check_box, "PARAG_CK", 0, "PARAG_EXCL", 120, 240, 3000, 255, "coord. colonnes", true},
    {check_box, "PARAG_CK", 1, "PARAG_EXCL", 120, 525, 3000, 255, "coord. lignes", true},
    {check_box, "PARAG_CK", 2, "PARAG_EXCL", 120, 810, 3000, 255, "valeurs propres", true},
    {check_box, "PARAG_CK", 3, "PARAG_EXCL", 120, 1095, 3000, 255, "noms variables colonnes", true},
    {check_box, "PARAG_CK", 4, "PARAG_EXCL", 120, 1380, 3000, 255, "noms variables lignes", true},
    {check_box, "PARAG_CK", 5, "PARAG_EXCL", 120, 1665, 3000, 255, "trace, chi-deux...", true},
    {frame, "PARAM_AXES", -1, "AOP", 120, 2370, 3240, 1450, "Référence des axes"_w, true},
    {label, "PARAG_LF", -1, "PARAM_AXES", 2040, 240, 900, 255, "Facteur", true},
    {label, "PARAG_L1", 0, "PARAM_AXES", 120, 600, 1600, 255, "Pour l'axe 1", true},
    {label, "PARAG_L1", 1, "PARAM_AXES", 120, 1020, 1600, 255, "Pour l'axe 2 ", true},
    {label, "PARAG_L1", 2, "PARAM_AXES", 120, 1440, 1600, 255, "Pour l'axe 3", true},
    {text_box, "PARAG_AX", 0, "PARAM_AXES", 2040, 560, 700, 315, "", true},
    {text_box, "PARAG_AX", 1, "PARAM_AXES", 2040, 980, 700, 315, "", true},
    {text_box, "PARAG_AX", 2, "PARAM_AXES", 2040, 1400, 700, 315, "", true},
    {label, "BOP_L1", -1, "AOP", 120, 4290, 3240, 315, "VALIDATION", true},
};

// A check box holds 1 when ticked. The index follows the PARAG_CK rows above, from 0 for the
// column coordinates to 5 for the trace and chi-square.
bool ticked(Window& window, int index) { return window.control("PARAG_CK", index).value() == 1; }

}  // namespace

// The rows name BO1_O3 and AOP as parents, so the window's own design has to be built before this
// object. The handlers capture this, so the object must stay alive and in place for as long as the
// window can call them.
AfcCommands::AfcCommands(Form3Members& form) : form_(form) {
    Window& window = form.window;
    build_design(window, afc_panel_rows);
    window.control("CO1_O3_P1").set_back_color(colors::white);
    window.control("CO1_O3_L1").set_border_style(1);
    window.control("BOP_L1").set_border_style(1);
    window.control("CO1_O3_L1").set_alignment(2);
    window.control("BOP_L1").set_alignment(2);
    form.bind_menu("smn_afc", [this] { smn_afc_Click(); });
    form.bind_menu("smn_p2", [this] { smn_p2_Click(); });
    form.bind_menu("smn_p3", [this] { smn_p3_Click(); });
    window.on("CO1_O3_L1", EventKind::click, [this](Event&) { CO1_O3_L1_Click(); });
    window.on("PARAG_AX", EventKind::change, [this](Event& e) { PARAG_AX_Change(e.index); });
    window.on("BOP_L1", EventKind::click, [this](Event&) { BOP_L1_Click(); });
    // The question is registered when the window loads, not at construction, so a window that was
    // never loaded asks nothing at the end of the application.
    form.on_load([this] { form_.dispatcher.add_pending_save([this] { return unsaved_results_question(); }); });
}

void AfcCommands::smn_afc_Click() {
    Services& services = form_.services;
    Window& window = form_.window;
    const FileSystem& files = services.files;
    services.dialogs.message("ATTENTION, IL NE DOIT PAS Y AVOIR D'ESPACE DANS LES NOMS DE DOSSIERS !!!!!");
    const auto nom_fichier = services.dialogs.open_file("matrice à analyser"_w, text_filter);
    if (!nom_fichier) return;
    // The clock starts after the file dialog, so the duration shown leaves out the time the user
    // took to choose the matrix.
    const auto heure_debut = services.clock.monotonic();
    const std::string matrix_text = files.read_file(*nom_fichier);

    // A refused matrix leaves nothing: no folder, and the files of an earlier launch as they were.
    const AfcPreparation preparation = prepare_afc(matrix_text);
    if (preparation.stop_message) {
        services.dialogs.message(*preparation.stop_message);
        return;
    }
    // A second launch over the same matrix writes beside the first, whose results (finalised or
    // awaiting finalisation, projected or not) stay as they are.
    const AfcLaunchPaths paths = afc_launch_paths(files, *nom_fichier);
    std::string dossier_travail = paths.folder;
    // The path handed to facmap: the user's own file, or the transposed copy when the preparation
    // made one.
    std::string matrix_path = *nom_fichier;
    if (preparation.transposed) {
        services.dialogs.message("Votre matrice doit être transposée"_w);
        matrix_path = paths.transposed;
    }
    {
        // The three files of the launch and the transposed matrix appear together, or not at all.
        ResultFolder launch(files, dossier_travail);
        launch.write("ITEMLIGNES.txt", preparation.item_lignes);
        launch.write("ITEMCOLONNES.txt", preparation.item_colonnes);
        launch.write("STATS.txt", preparation.stats);
        // The transposed matrix goes straight to its own path, outside the ResultFolder, so a
        // failed commit does not take it back; the handler below has to remove it.
        if (preparation.transposed) files.write_file(matrix_path, *preparation.transposed);
        try {
            launch.commit();
        } catch (const Failure& failure) {
            // A folder that has begun to take its files keeps the transposed matrix they go with.
            if (preparation.transposed && failure.what_failed().ends_with(nothing_written)) files.remove_file(matrix_path);
            throw;
        }
    }
    // From here the folder carries a final slash, and afc_folder_ keeps it too. The messages cut
    // it off again before they name the folder.
    dossier_travail += "/";

    const std::string program = form_.lettre_lecteur + ":/KELMORAN/facmap/facmap.exe";
    // An empty letter, left when no resource folder was found, is refused here as well.
    if (form_.lettre_lecteur != "c" && form_.lettre_lecteur != "d")
        throw Failure("le programme d'analyse factorielle ne se lance que depuis les lecteurs c et d", program);
    // Starting a process takes the platform's own paths, which resolve supplies. An empty result
    // stops the launch before the panel or the remembered folder is touched.
    const auto native_program = files.resolve(program);
    if (!native_program || !files.file_exists(program)) throw Failure("programme absent", program);
    const auto native_folder = files.resolve(dossier_travail);
    const auto native_matrix = files.resolve(matrix_path);
    if (!native_folder || !native_matrix) throw Failure(std::string("dossier de résultats introuvable"_w), dossier_travail);

    // The panel is prepared for this launch only once its checks have passed, so that a refused
    // launch leaves the results of an earlier one reachable.
    window.control("BO1_O3").hide();
    if (form_.home_window) form_.home_window->set_height(6000);
    window.control("CO1_O3_L1").set_caption(finalisation_caption);
    window.control("BO1_O3").set_caption("Finalisez");
    window.control("CO1_O3_P1").clear();

    const std::string native_r = native_folder->string() + "/";
    if (!services.processes.start(native_program->string(), facmap_arguments(native_r, native_matrix->string())))
        throw Failure(std::string("le programme n'a pas pu être lancé"_w), program);
    // Both members change only after the program has started. If a check or the start itself
    // throws, finalisation still works on the folder of the earlier launch.
    afc_folder_ = dossier_travail;
    form_.afc_non_finalisee = true;

    open_panel(form_, "BO1_O3");
    show_duration(window, services.clock, heure_debut);
    // The box says what the launch wrote and where facmap's results will stand.
    const std::string folder = dossier_travail.substr(0, dossier_travail.size() - 1);
    std::string message(launched);
    message += written_in_folder(files, folder, {"ITEMLIGNES.txt", "ITEMCOLONNES.txt", "STATS.txt"});
    if (preparation.transposed) message += "\r\n" + written_file(files, matrix_path);
    message += "\r\n";
    message += "Les résultats de l'analyse y seront écrits : finalisez-les par « FINALISATION DES FICHIERS »."_w;
    services.dialogs.message(message);
}

// Returns true only when the results were finalised. Without an earlier launch it returns false
// silently; a refusal shows its message first. The vd:: prefix is needed to reach the free
// function, since this member of the same name hides it.
bool AfcCommands::FINALISER_RESULTATS_AFC() {
    if (afc_folder_.empty()) return false;
    const AfcFinalisation result = vd::FINALISER_RESULTATS_AFC(form_.services.files, afc_folder_, computing_threads(form_.services.settings));
    if (result.refusal) {
        form_.services.dialogs.message(*result.refusal);
        return false;
    }
    Window& window = form_.window;
    draw_inertia_graph(window.control("CO1_O3_P1"), result.graph);
    window.control("BO1_O3").set_caption("Graphe de décroissance des % d'inertie"_w);
    open_panel(form_, "BO1_O3");
    window.control("CO1_O3_L1").set_caption("Masquer le graphique");
    // Cleared only past the refusal test, so after a refused finalisation the end of the
    // application still asks its question.
    form_.afc_non_finalisee = false;
    std::vector<std::string> names;
    for (const std::string_view name : afc_result_files) names.emplace_back(name);
    form_.services.dialogs.message(std::string(finalised) +
                                   written_in_folder(form_.services.files, afc_folder_.substr(0, afc_folder_.size() - 1), names));
    return true;
}

// The caption doubles as the state of the label: while it is finalisation_caption a click
// finalises, and with any other caption a click puts the graph away. Changing the caption
// elsewhere therefore changes what the click does.
void AfcCommands::CO1_O3_L1_Click() {
    Window& window = form_.window;
    if (window.control("CO1_O3_L1").caption() == finalisation_caption) {
        FINALISER_RESULTATS_AFC();
        return;
    }
    put_away_inertia_graph(window);
}

// With nothing pending, or when the user declines, the application may end; a cancelled question
// keeps it open. On "OUI" the vote follows the finalisation, so a refusal also keeps it open and
// the results can still be dealt with.
EndVote AfcCommands::unsaved_results_question() {
    if (!form_.afc_non_finalisee) return EndVote::proceed;
    const auto answer = ask_closed(
        form_.services.dialogs,
        {"ATTENTION, VOUS N'AVEZ PAS SAUVEGARDE VOS FICHIERS D'AFC. VOULEZ-VOUS LE FAIRE AVANT DE QUITTER ?", "", "OUI",
         answers_oui_non});
    if (!answer) return EndVote::cancel;
    if (*answer != "OUI") return EndVote::proceed;
    return FINALISER_RESULTATS_AFC() ? EndVote::proceed : EndVote::cancel;
}

// Common to both projection entries. The mode stored here is what BOP_L1_Click reads later to
// choose between two and three factors, so it has to be set before the user can validate.
void AfcCommands::open_projection_panel(const char* mode, double axes_height) {
    Window& window = form_.window;
    window.control("AO2").hide();
    window.control("AO3").hide();
    form_.mode_projection = mode;
    window.control("AOP").move(projection_panel_left, projection_panel_top);
    open_panel(form_, "AOP");
    window.control("PARAM_AXES").set_height(axes_height);
    // The third row lies just below a frame sized for two: hidden, its field shows no edge there.
    const bool three_axes = std::string_view(mode) == "3D";
    window.control("PARAG_L1", 2).set_visible(three_axes);
    // The field starts at 1400, so in a frame 1450 high its top 50 units would stay in view. A
    // height of 1800 holds it whole, down to 1715.
    window.control("PARAG_AX", 2).set_visible(three_axes);
}

void AfcCommands::smn_p2_Click() { open_projection_panel("2D", 1450); }
void AfcCommands::smn_p3_Click() { open_projection_panel("3D", 1800); }

// Runs at each change of a factor field and only warns: the typed text is left alone, and the
// factors are parsed again at validation. The two tests are independent, so one change can bring
// two messages.
void AfcCommands::PARAG_AX_Change(int index) {
    Window& window = form_.window;
    Dialogs& dialogs = form_.services.dialogs;
    const std::string& typed = window.control("PARAG_AX", index).text();
    // An emptied field is normal while typing. Without this return it would be reported as not a
    // number, and two empty fields as identical references.
    if (typed_field_empty(typed)) return;
    // Blanks typed around the number are no part of it, as in the prompts that ask for numbers.
    const std::optional<std::string_view> digits = typed_digits(typed);
    if (!digits) {
        dialogs.message("Vous ne devez saisir ici qu'un nombre");
    } else {
        const std::string texte_sortie(*digits);
        // Leading zeros are dropped so that the length reflects the size of the number: "007"
        // becomes "7", and "000", which has no other digit, becomes "0".
        const std::size_t first = texte_sortie.find_first_not_of('0');
        const std::string_view significant =
            first == std::string::npos ? std::string_view("0") : std::string_view(texte_sortie).substr(first);
        // Comparing text instead of converting it means that a long run of digits cannot overflow.
        // Three significant digits or more warn at once; with two, "10" passes and "11" warns. A
        // single digit is kept out of the comparison because "9" sorts after "10" as text.
        if (significant.size() > 2 || (significant.size() == 2 && significant > "10"))
            dialogs.message("Attention ! Etes-vous certain que votre matrice comporte " + texte_sortie +
                            " dimensions ou plus ?");
    }
    const int other = index == 0 ? 1 : 0;
    // Both sides are trimmed first, so "3" and "3 " count as the same reference.
    if (trim_typed_blanks(typed) == trim_typed_blanks(window.control("PARAG_AX", other).text()))
        dialogs.message("Vous ne devez pas saisir 2 références identiques"_w);
}

// Acts on the mode that the menu entry stored; with any other value the panel just closes. The
// two-factor fields are tested for emptiness here, while run_projection_3 tests its own three.
void AfcCommands::BOP_L1_Click() {
    Window& window = form_.window;
    // The panel closes whatever the projection finds.
    close_panel(form_, "AOP");
    if (form_.mode_projection == "2D") {
        if (!typed_field_empty(window.control("PARAG_AX", 0).text()) &&
            !typed_field_empty(window.control("PARAG_AX", 1).text()))
            run_projection_2();
        else
            form_.services.dialogs.message(empty_factor_field_message);
    } else if (form_.mode_projection == "3D") {
        run_projection_3();
    }
}

namespace {

// The coordinates files the ticked boxes ask for; nothing when a dialog is cancelled.
std::optional<ProjectionInputs> choose_projection_inputs(Window& window, Dialogs& dialogs) {
    // A path left unset means that its box was not ticked, whereas a cancelled dialog returns
    // nothing at all. The caller can thus tell a file that is not wanted from a command to
    // abandon.
    ProjectionInputs inputs;
    if (ticked(window, 0)) {
        inputs.colonnes = dialogs.open_file("Fichier des coordonnées de colonnes"_w, text_filter);
        if (!inputs.colonnes) return std::nullopt;
    }
    if (ticked(window, 1)) {
        inputs.lignes = dialogs.open_file("Fichier des coordonnées de lignes"_w, text_filter);
        if (!inputs.lignes) return std::nullopt;
    }
    // These two boxes open no dialog here; they travel to the projection as plain flags.
    inputs.valeurs_propres = ticked(window, 2);
    inputs.statistiques = ticked(window, 5);
    return inputs;
}

}  // namespace

void AfcCommands::run_projection_2() {
    Window& window = form_.window;
    const auto a1 = parse_factor(window.control("PARAG_AX", 0).text());
    const auto a2 = parse_factor(window.control("PARAG_AX", 1).text());
    // The factors are dereferenced further down, so the code relies on stop_command not returning
    // when one of them could not be read.
    if (!a1 || !a2) stop_command(form_.services.dialogs, missing_factor_message());
    const auto inputs = choose_projection_inputs(window, form_.services.dialogs);
    if (!inputs) return;
    // Not const, unlike its three-factor counterpart, because the contribution classes are moved
    // out of it below.
    ProjectionResult result = PROJECTION_2_FACTEURS(form_.services.files, *inputs, *a1, *a2);
    // A message takes the place of a result: it is shown, no file is written, and the form keeps
    // the values of the earlier projection.
    if (result.message) {
        form_.services.dialogs.message(*result.message);
        return;
    }
    // A projection of the same factors again goes beside the earlier one ("_2"), which stays.
    const std::string chemin = unused_path(form_.services.files, result.chemin);
    form_.services.files.write_file(chemin, result.texte);
    // The form is updated after the write, so a write that throws leaves these members describing
    // the earlier projection.
    form_.nb_colonnes = result.nb_colonnes;
    form_.classes_contribution = std::move(result.classes_contribution);
    form_.services.dialogs.message(projection_written_message(shown_path(form_.services.files, chemin)));
}

void AfcCommands::run_projection_3() {
    Window& window = form_.window;
    // The loop returns at the first empty field, so three empty fields bring one message, before
    // any factor is parsed or any dialog opens.
    for (int i = 0; i <= 2; ++i) {
        if (typed_field_empty(window.control("PARAG_AX", i).text())) {
            form_.services.dialogs.message(empty_factor_field_message);
            return;
        }
    }
    const auto a1 = parse_factor(window.control("PARAG_AX", 0).text());
    const auto a2 = parse_factor(window.control("PARAG_AX", 1).text());
    const auto a3 = parse_factor(window.control("PARAG_AX", 2).text());
    if (!a1 || !a2 || !a3) stop_command(form_.services.dialogs, missing_factor_message());
    const auto inputs = choose_projection_inputs(window, form_.services.dialogs);
    if (!inputs) return;
    const ProjectionResult result = PROJECTION_3_FACTEURS(form_.services.files, *inputs, *a1, *a2, *a3);
    if (result.message) {
        form_.services.dialogs.message(*result.message);
        return;
    }
    const std::string chemin = unused_path(form_.services.files, result.chemin);
    form_.services.files.write_file(chemin, result.texte);
    // Only the column count is passed on here; classes_contribution keeps what the last two-factor
    // projection stored.
    form_.nb_colonnes = result.nb_colonnes;
    form_.services.dialogs.message(projection_written_message(shown_path(form_.services.files, chemin)));
}

}  // namespace vd
