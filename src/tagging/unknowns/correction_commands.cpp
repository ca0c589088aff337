/*
 * Runs the correction tools of one menu: a command gathers its inputs through dialogs, hands them
 * to a function that works on the files, then shows counts, durations or written paths in a
 * message box. A cancel in a dialog returns at once, before the function that writes results is
 * called. The commands share the form, from which they take the services, the resource path and
 * the progress boxes, and in which the last chosen list and the accented letters are stored.
 * Tables, where a command needs them, are loaded before the working call and passed to it.
 */
#include "tagging/unknowns/correction_commands.h"

#include <limits>

#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/unknowns/correction_suggestions.h"
#include "tagging/unknowns/glued_words.h"
#include "tagging/unknowns/resource_integration.h"
#include "tagging/unknowns/spelling_proposals.h"
#include "tagging/unknowns/text_corrections.h"
#include "tagging/segmentation/picture_progress.h"
#include "toolkit/closed_question.h"
#include "toolkit/shown_path.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/time_texts.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

// A label, then "|", then the pattern the dialog matches. Shared by the choices of a text file;
// the resource integrations pass an empty filter instead.
constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

// The order counts: A_BARRE fills the first member, A_BARRE2 the second. hide_progress looks the
// same two controls up by name, so a renamed control has to change in both.
PictureProgressBoxes progress_boxes(Form2Members& form) {
    return {form.window.control("A_BARRE"), form.window.control("A_BARRE2")};
}

void hide_progress(Form2Members& form) {
    form.window.control("A_BARRE").hide();
    form.window.control("A_BARRE2").hide();
}

}  // namespace

// Each lambda captures this and goes through form_, a reference, so this object must stay alive,
// at the same address, as long as the menu can fire, and the form must outlive it.
CorrectionCommands::CorrectionCommands(Form2Members& form) : form_(form) {
    form_.bind_menu("smn_crator", [this] { smn_crator_Click(); });
    form_.bind_menu("smn_intinc", [this] { smn_intinc_Click(); });
    form_.bind_menu("smn_intres", [this] { smn_intres_Click(); });
    form_.bind_menu("smn_cormam", [this] { smn_cormam_Click(); });
    form_.bind_menu("smn_F1L", [this] { smn_F1L_Click(); });
    form_.bind_menu("smn_vac", [this] { smn_vac_Click(); });
    form_.bind_menu("smn_mocol", [this] { smn_mocol_Click(); });
    form_.bind_menu("smn_respn", [this] { smn_respn_Click(); });
    form_.bind_menu("smn_ctc", [this] { smn_ctc_Click(); });
}

// The form's three list fields are set together, and only after a successful choice: a cancel
// leaves the previous list in place. The caller gets the list as well, and the commands here work
// from that returned value rather than from the form.
std::optional<ChosenList> CorrectionCommands::choose_list() {
    std::optional<ChosenList> list = CHARGER_LISTE(form_.services.dialogs, form_.services.files);
    if (!list) return std::nullopt;
    form_.chemin_fichier = list->chemin_fichier;
    form_.dossier_liste = list->dossier_liste;
    form_.tab_liste = list->tab_liste;
    return list;
}

// The folder comes from the path of a chosen file, cut before its last "/" or "\":
// "C:\corpus\liste.txt" has its last separator at position 9 and gives "C:\corpus", without a
// trailing separator. A bare file name gives ".", the current folder.
std::optional<std::string> CorrectionCommands::choose_folder() {
    const std::optional<std::string> chosen = form_.services.dialogs.open_file("Localiser le répertoire"_w, text_filter);
    if (!chosen) return std::nullopt;
    const std::size_t cut = chosen->find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : chosen->substr(0, cut);
}

// The time stamp is taken before the list dialog, so it marks the start of the command and not the
// moment the list was chosen. It is passed on to the correction together with the list.
void CorrectionCommands::smn_crator_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const std::string texte_horodatage = HORODATAGE(services.clock);
    const std::optional<ChosenList> list = choose_list();
    if (!list) return;
    // Checked before the progress boxes are fetched and the correction starts, so that a folder
    // lacking this subfolder is reported before any text is handled.
    if (!services.files.folder_exists(list->dossier_liste + "/SORVEN_TT"))
        stop_command(services.dialogs, "Dossier SORVEN_TT absent");
    PictureProgressBoxes progress = progress_boxes(form_);
    const AutoCorrectionCounts counts = correct_texts_automatically(
        services.files, form_.resource_path(), list->dossier_liste, list->tab_liste, texte_horodatage, progress);
    // The bars go before the result box opens, so they do not stay behind it while the user reads.
    hide_progress(form_);
    services.dialogs.message(auto_correction_message(counts) + "\r\n" +
                             written_in_folder(services.files, list->dossier_liste, counts.written));
}

namespace {

// The shared body of the two integration commands, which differ only in the resource they feed and
// the dialog title. It asks for one file and no corpus list, so it makes no session check.
void integrate(Form2Members& form, CorrectionResource resource, std::string_view title) {
    Services& services = form.services;
    const std::string texte_horodatage = HORODATAGE(services.clock);
    // The file is chosen before anything is backed up: a cancel leaves the resource folder as it was.
    const std::optional<std::string> chosen = services.dialogs.open_file(title, "");
    if (!chosen) return;
    CharsetTally read;
    // A statement of its own, because the call receives the tally by address: read.note has to run
    // after it, and the operands of one "+" chain have no fixed order between them.
    const ResourceIntegration result =
        integrate_resource(services.files, form.resource_path(), resource, *chosen, texte_horodatage, &read);
    services.dialogs.message(integration_message(services.files, result) + read.note(SourceCharset::windows_1252));
}

}  // namespace

void CorrectionCommands::smn_intinc_Click() {
    integrate(form_, CorrectionResource::incor, "Localiser le fichier des in-corrections récentes"_w);
}

void CorrectionCommands::smn_intres_Click() {
    integrate(form_, CorrectionResource::rescor, "Localiser le fichier des corrections récentes"_w);
}

// Two choices in a row: the list of corrections, then the corpus list they apply to. Cancelling
// the second leaves the texts alone, since the correction runs only once both are known.
void CorrectionCommands::smn_cormam_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const std::optional<std::string> corrections = services.dialogs.open_file("Charger la liste", text_filter);
    if (!corrections) return;
    const std::optional<ChosenList> list = choose_list();
    if (!list) return;
    CharsetTally read;
    const WordByWordCorrection done = correct_word_by_word(services.files, services.clock, *corrections,
                                                           list->dossier_liste, list->tab_liste, &read);
    // The box names the rewritten texts and where they are kept as they were, or says nothing was written.
    std::string message("Terminé. "_w);
    message += count_text(done.corrections, "correction.", "corrections.");
    const std::string texts = list->dossier_liste + "/SORVEN_TT";
    // The backup path, not the number of corrections, decides the wording: a path means texts were
    // rewritten and their former state kept there, an empty one that nothing was.
    if (!done.backup.empty()) {
        message += "\r\n";
        message += written_in_folder(services.files, texts);
        message += " ; textes précédents gardés dans "_w;
        message += shown_path(services.files, done.backup);
    } else {
        // A rewrite that a kill stopped once decided, completed before the list was applied, is named by
        // the application's boxes, which then say that nothing else was written.
        message += "\r\n";
        message += "Les textes n'ont pas changé : rien n'a été écrit."_w;
    }
    message += read.note(SourceCharset::windows_1252);
    services.dialogs.message(message);
}

// Needs one chosen file and the resource folder, no corpus list, hence no session check. The
// result path is held in a variable so that the tally is filled before its note is asked for.
void CorrectionCommands::smn_F1L_Click() {
    Services& services = form_.services;
    const std::optional<std::string> chosen = services.dialogs.open_file("Localiser la liste", text_filter);
    if (!chosen) return;
    CharsetTally read;
    const std::string written = old_spellings(services.files, form_.resource_path(), *chosen, &read);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, written) +
                             read.note(SourceCharset::windows_1252));
}

void CorrectionCommands::smn_vac_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    static constexpr std::string_view versions[] = {"lou", "leg"};
    const auto version =
        ask_closed(services.dialogs, {"Version lourde ou légère (lou/leg) ?"_w, "", "lou", versions, {}, BoxPlace{200, 200}});
    if (!version) return;
    // The answer becomes a flag, true for "lou" and false for "leg". The groups are loaded before
    // the two remaining dialogs, so a failure to load shows up before the user has chosen anything
    // more.
    const std::vector<DiacriticRow> groups = load_diacritic_groups(services.files, form_.resource_path(), *version == "lou");
    const std::optional<std::string> folder = choose_folder();
    if (!folder) return;
    const std::optional<std::string> forms =
        services.dialogs.open_file("Localiser la liste des inconnus/fautifs", text_filter);
    if (!forms) return;
    // Started after the last dialog, so the duration shown leaves out the time the user spent
    // choosing.
    const auto heure_debut = services.clock.monotonic();
    CharsetTally read;
    const std::vector<std::string> written =
        write_accent_variants(services.files, form_.resource_path(), groups, *folder, *forms, &read);
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) + "\r\n" +
                             written_in_folder(services.files, *folder, written) + read.note(SourceCharset::windows_1252));
}

// Both conditions on the corpus, the SORVEN_TT folder and then the partition counts, are tested
// before the progress boxes are shown and the dictionaries loaded, so a refusal leaves no box on
// screen and costs no loading.
void CorrectionCommands::smn_mocol_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const std::optional<ChosenList> list = choose_list();
    if (!list) return;
    // The duration runs from here, so unlike that of smn_ctc_Click it includes loading the tables.
    const auto heure_debut = services.clock.monotonic();
    const std::string source = list->dossier_liste + "/SORVEN_TT";
    if (!services.files.folder_exists(source))
        stop_command(services.dialogs, std::string("Il n'existe pas de dossier pour cette étape : "_w) + shown_path(services.files, source));
    if (const auto missing = missing_partition_count(services.files, list->dossier_liste, list->tab_liste))
        stop_command(services.dialogs, missing_partition_message(services.files, *missing));
    PictureProgressBoxes progress = progress_boxes(form_);
    progress.show_cleared();
    progress.print_status("Chargement des dictionnaires");
    const GluedWordTables tables = load_glued_word_tables(services.files, form_.resource_path());
    const GluedWordCounts counts = find_glued_words(services.files, tables, list->dossier_liste, list->tab_liste, progress);
    services.dialogs.message(count_text(counts.coupes, "correction sur ", "corrections sur ") +
                             count_text(counts.inconnus, "inconnu. Terminé en "_w, "inconnus. Terminé en "_w) +
                             DUREE_ECOULEE(services.clock, heure_debut) + "\r\n" +
                             written_file(services.files, counts.written));
    // Comes after the message, so the boxes are still up when the result is announced;
    // smn_crator_Click does it the other way round.
    hide_progress(form_);
}

// Works without progress boxes or tables: the folder and the list are all the recutting needs, and
// the names it returns go into the message.
void CorrectionCommands::smn_respn_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const std::optional<ChosenList> list = choose_list();
    if (!list) return;
    const auto heure_debut = services.clock.monotonic();
    const std::vector<std::string> written = recut_glued_words(services.files, list->dossier_liste, list->tab_liste);
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) + "\r\n" +
                             written_in_folder(services.files, list->dossier_liste, written));
}

void CorrectionCommands::smn_ctc_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const std::optional<std::string> answer = services.dialogs.input("Seuil de fréquence ?"_w, "", "1");
    if (!answer) return;
    const auto seuil = parse_whole(*answer);
    // The empty case is tested first, as the comparisons read the value. Both 32-bit limits are
    // accepted, as are zero and negative numbers: "-5" passes this test, while "3000000000"
    // exceeds 2147483647 and "abc" is no number, so both end in the same failure quoting the
    // answer.
    if (!seuil || *seuil < std::numeric_limits<std::int32_t>::min() || *seuil > std::numeric_limits<std::int32_t>::max())
        throw Failure("Seuil : nombre entier attendu (" + *answer + ")");
    // Must be set before the tables are loaded, as the loader takes these letters as an argument.
    // The value stays in the form afterwards, even when the folder dialog is cancelled.
    form_.lettres_accentuees = "àâéèêîôçœ"_w;
    const SuggestionTables tables = load_suggestion_tables(services.files, form_.resource_path(), form_.lettres_accentuees);
    const std::optional<std::string> folder = choose_folder();
    if (!folder) return;
    // Taken after the tables are loaded and the folder is chosen, so the time shown covers the
    // search for suggestions alone.
    const auto heure_debut = services.clock.monotonic();
    CharsetTally read;
    const SuggestionCounts counts = suggest_corrections(services.files, tables, *folder, *seuil, &read);
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) + "(" +
                             count_text(counts.suggestions, "suggestion sur ", "suggestions sur ") +
                             count_text(counts.examines, "problème."_w, "problèmes."_w) + "\r\n" +
                             written_in_folder(services.files, *folder, counts.written) +
                             read.note(SourceCharset::windows_1252));
}

}  // namespace vd
