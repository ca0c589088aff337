/*
 * Runs eight menu commands, each from the choice of a list to the closing message, and leaves the
 * work on the files to functions of the other modules. A command goes on only when choose_list
 * accepts, then reads the folder and the names from the form, which all the commands share.
 * Questions left unanswered end the command before it writes anything. The results of the work,
 * such as counts, paths and left-out sources, serve to build the message.
 */
#include "corpus_tools/structure_commands.h"

#include "corpus_tools/corpus_structure.h"
#include "corpus_tools/list_tools.h"
#include "corpus_tools/press_synopsis.h"
#include "corpus_tools/repeated_documents.h"
#include <limits>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/closed_question.h"
#include "toolkit/completion_boxes.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/shown_path.h"
#include "toolkit/time_texts.h"
#include "toolkit/typed_key.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

// The filter the list-file choice leaves on the window's open-file dialog.
constexpr std::string_view list_filter = "Text files (*.TXT)|*.TXT";

// A typed whole number, or a Failure naming the answer.
std::int64_t whole_answer(const std::string& answer, std::int64_t minimum, std::string_view what) {
    const std::optional<long long> value = parse_whole(answer);
    // An answer that does not parse and one below the minimum fail alike, with the typed text
    // after `what`; the minimum itself is accepted.
    if (!value || *value < minimum) throw Failure(std::string(what) + answer);
    return *value;
}

// Appends `names` to `out`, parted by ", ".
template <class Names>
void append_names(std::string& out, const Names& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += names[i];
    }
}

}  // namespace

StructureCommands::StructureCommands(Form2Members& form) : form_(form) {
    // The handlers keep the address of this object, so it must stay alive and in place for as long
    // as the form can call them.
    form.bind_menu("smn_str", [this] { smn_str_Click(); });
    form.bind_menu("smn_vle", [this] { smn_vle_Click(); });
    form.bind_menu("smn_ctr2", [this] { smn_ctr2_Click(); });
    form.bind_menu("smn_filtred", [this] { smn_filtred_Click(); });
    form.bind_menu("smn_echant", [this] { smn_echant_Click(); });
    form.bind_menu("smn_repech", [this] { smn_repech_Click(); });
    form.bind_menu("smn_lix", [this] { smn_lix_Click(); });
    form.bind_menu("smn_rdts", [this] { smn_rdts_Click(); });
}

void StructureCommands::smn_str_Click() {
    if (!form_.choose_list()) return;
    const Services& services = form_.services;
    // Stamp and start time are taken after the list is chosen, so the time spent in that dialog is
    // not in the duration shown.
    const std::string texte_horodatage = HORODATAGE(services.clock);
    const auto heure_debut = services.clock.monotonic();
    const StructureTotals totals = write_structure_tables(services.files, form_, texte_horodatage);
    std::string message = count_text(totals.words, "mot-", "mots-");
    append_count(message, totals.texts, "article en ", "articles en ");
    message += DUREE_ECOULEE(services.clock, heure_debut);
    message += "\r\n" + written_in_folder(services.files, totals.folder);
    message += structure_years_note(totals);
    services.dialogs.message(message);
}

// Two independent phases, each on its own choice of a list. The form's folder may differ from one
// to the other, so each phase builds its paths from form_.dossier_liste after its own choose_list.
void StructureCommands::smn_vle_Click() {
    if (!form_.choose_list()) return;
    const Services& services = form_.services;
    const FileSystem& files = services.files;
    const auto heure_debut = services.clock.monotonic();
    // left_out serves twice below: its years go into a note, its sources into the warning about
    // LIMITES.txt.
    const SynopsisLeftOut left_out = write_press_synopsis(files, form_);
    // Each literal appended on its own: clang 14 crashes on a "..."_w inside a string built in an initializer.
    std::string message("Terminé en "_w);
    message += DUREE_ECOULEE(services.clock, heure_debut);
    message += "\r\n";
    // The folder is read here, before the second choice of a list can change it.
    message += written_in_folder(files, form_.dossier_liste + "/STRUCTURE", {"SYNOPSIS.txt", "LIMITES.txt"});
    message += synopsis_years_note(left_out);
    if (!left_out.sources.empty()) {
        // Phase 2 takes each title's limits from LIMITES.txt alone: a title among these gets none, and
        // its missing issues would go unlisted without a word.
        message += "\r\n";
        message += "LIMITES.txt ne tient que les six premières sources : "_w;
        append_names(message, left_out.sources);
        // The verb follows the number of names: one source gives "n'y figure pas", two or more
        // "n'y figurent pas".
        message += left_out.sources.size() == 1 ? " n'y figure pas." : " n'y figurent pas.";
    }
    services.dialogs.message(message);
    // Declining the second list skips phase 2 alone; the files of phase 1 are written and their
    // message has been shown.
    if (!form_.choose_list()) return;
    const IssueCheckLeftOut unchecked = check_press_issues(files, form_.dossier_liste);
    // The string is used again: assign drops the text of phase 1, which += would have kept in
    // front.
    message.assign("Terminé"_w);
    message += "\r\n";
    message += written_in_folder(files, form_.dossier_liste + "/STRUCTURE",
                                 {"VERIF_LONGUEURS.txt", "NUM_MANQUANTS.txt", "NUM_EXISTANTS_JOURS.txt"});
    message += issue_check_years_note(unchecked.years);
    // The titles without limits are named in the message, so that their absence from the missing
    // issues is not read as a complete run.
    if (!unchecked.without_limits.empty()) {
        message += "\r\n";
        message += "Numéros manquants non relevés, faute de ligne dans LIMITES.txt : "_w;
        append_names(message, unchecked.without_limits);
    }
    services.dialogs.message(message);
}

void StructureCommands::smn_ctr2_Click() {
    if (!form_.choose_list()) return;
    // The work is done on the names in tab_liste, relative to the folder of the list; both come
    // from the choice just made.
    control_duplicates(form_.services.files, form_.dossier_liste, form_.tab_liste);
    form_.services.dialogs.message(std::string("Terminé"_w) + "\r\n" +
                                   written_in_folder(form_.services.files, form_.dossier_liste,
                                                     {"ARCHIVE_BRUT_NEW", "ARCHIVE_BRUT_REJETS"}));
}

void StructureCommands::smn_filtred_Click() {
    if (!form_.choose_list()) return;
    const FileSystem& files = form_.services.files;
    // One suffix serves both results, which keeps the pair recognizable: "_2" gives
    // ARCHIVE_BRUT_FILTRE_2 and REPERTOIRE_NEW_2.txt. The message must use it, or it would point
    // to the earlier run's files.
    const std::string suffix = filter_repeats(files, form_.dossier_liste, form_.tab_liste);
    // "_2" and all beside an earlier run's results.
    form_.services.dialogs.message(std::string("Terminé"_w) + "\r\n" +
                                   written_in_folder(files, form_.dossier_liste,
                                                     {"ARCHIVE_BRUT_FILTRE" + suffix, "REPERTOIRE_NEW" + suffix + ".txt"}));
}

void StructureCommands::smn_echant_Click() {
    if (!form_.choose_list()) return;
    Services& services = form_.services;
    const std::string texte_horodatage = HORODATAGE(services.clock);
    // The two folder names the question offers; the one chosen is passed on as it stands to
    // extract_sub_corpus.
    static constexpr std::string_view folders[] = {"ARCHIVE_BRUT", "SORVEN_TT"};
    const auto folder = ask_closed(services.dialogs, {"ARCHIVE_BRUT ou SORVEN_TT ?", "TYPE ?", "ARCHIVE_BRUT", folders});
    // No folder chosen ends the command here, before the key is asked for.
    if (!folder) return;
    const std::optional<std::string> key = ask_key(services.dialogs, "Partie du nom servant de clé ?"_w, "CLE ?");
    if (!key) return;
    // A key that no name holds writes nothing, and says so.
    const SubCorpus copied = extract_sub_corpus(services.files, form_.dossier_liste, form_.tab_liste, *folder, *key,
                                                texte_horodatage);
    if (copied.count == 0)
        services.dialogs.message(std::string("Aucun nom de texte ne contient la clé « "_w) + *key +
                                 std::string(" » : rien n'a été écrit."_w));
    else
        services.dialogs.message(count_text(static_cast<std::int64_t>(copied.count), "texte copié"_w, "textes copiés"_w) +
                                 "\r\n" + written_in_folder(services.files, copied.folder));
}

void StructureCommands::smn_repech_Click() {
    if (!form_.choose_list()) return;
    Services& services = form_.services;
    const std::optional<std::string> answer = services.dialogs.input("Tous les combien ?");
    if (!answer) return;
    // The minimum of 1 keeps a step of 0 or less from reaching write_sample_list: "0" throws with
    // the typed answer in the message, "1" passes.
    const std::int64_t step = whole_answer(*answer, 1, "pas d'échantillon qui n'est pas un nombre entier supérieur à 0 : "_w);
    // The path comes back from the function that chose it, so the message names the file really
    // written.
    const std::string written = write_sample_list(services.files, form_.dossier_liste, form_.tab_liste, step);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, written));
}

void StructureCommands::smn_lix_Click() {
    // Tested first because this command asks for the threshold before it chooses a list: a refusal
    // comes before the user has typed anything.
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const std::optional<std::string> answer = services.dialogs.input("Seuil ?", {}, "1");
    if (!answer) return;
    // With the lowest long long as minimum, 0 and negative thresholds pass; only an answer that is
    // no whole number fails.
    const std::int64_t threshold = whole_answer(*answer, std::numeric_limits<long long>::min(),
                                                "seuil qui n'est pas un nombre entier : ");
    if (!form_.choose_list()) return;
    const std::optional<std::string> string_file = services.dialogs.open_file("Localiser le fichier liste", list_filter);
    if (!string_file) return;
    CharsetTally read;
    // The reading fills `read`, whose note on the character set closes the message; the note must
    // therefore be asked for after this line.
    const std::vector<std::string> strings = read_user_lines(services.files, *string_file, &read);
    write_exclusion_lists(services.files, form_.dossier_liste, form_.tab_liste, strings, threshold);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" +
                             written_in_folder(services.files, form_.dossier_liste,
                                               {"REPERTOIRE_REDUIT.txt", "REPERTOIRE_EXCLU.txt"}) +
                             read.note(SourceCharset::windows_1252));
}

void StructureCommands::smn_rdts_Click() {
    if (!form_.choose_list()) return;
    const Services& services = form_.services;
    // The stamp is taken at the call, once the list is chosen.
    const FolderTitles titles =
        list_folder_titles(services.files, form_.dossier_liste, form_.tab_liste, HORODATAGE(services.clock));
    std::string message("Terminé. "_w);
    append_count(message, static_cast<long long>(titles.count), "fichier", "fichiers");
    message += "\r\n";
    // Three outcomes: the list was written now, it was put in place while the list was being
    // chosen, or the file already held the same list. Only in the last does the message say that
    // nothing was written.
    if (titles.written) message += written_file(services.files, titles.list_path);
    else if (form_.completed_earlier > 0)
        // The list and the copy of the earlier one, which a killed run had decided, were put in place as
        // the list was chosen: this run wrote them.
        message += written_file(services.files, titles.list_path) +
                   completed_set_line(services.files, completed_run_lead, form_.completed_earlier,
                                      form_.dossier_liste);
    else message += shown_path(services.files, titles.list_path) + std::string(" contient déjà cette liste : rien n'a été écrit."_w);
    // Independent of the three outcomes above: the folder of the earlier list is named whenever
    // there is one.
    if (!titles.backup_folder.empty()) {
        message += "\r\n";
        message += "Liste précédente gardée dans "_w;
        message += shown_path(services.files, titles.backup_folder);
    }
    services.dialogs.message(message);
}

}  // namespace vd
