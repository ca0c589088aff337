/*
 * Runs the statistics commands of the menu, from the questions put to the user to the closing
 * message. Each handler gathers its answers through the form's dialogs, hands them or the texts of
 * the chosen files to a computing function and, except for the binomial law, writes the result
 * under a name not yet taken. A question left unanswered ends the command before anything is
 * written. Refusals are shown as messages, whereas a Failure is not caught here and goes up to
 * whoever called the menu action.
 */
#include "statistics/analyses/analysis_commands.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/chi_square.h"
#include "statistics/analyses/lexicon_reading.h"
#include "statistics/analyses/matrix_comparison.h"
#include "statistics/analyses/result_names.h"
#include "statistics/analyses/spearman.h"
#include "statistics/analyses/specificities.h"
#include "statistics/analyses/variety.h"
#include "statistics/analyses/zipf.h"
#include "statistics/collections/releve_panel.h"
#include "toolkit/closed_question.h"
#include "toolkit/list_choice.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";
// A lexicon is total (T), or partial (P): then its counts are read from its memo.
constexpr std::string_view lexicon_extents[] = {"T", "P"};

}  // namespace

// The bound actions hold `this`, so the object must stay alive, and at the same address, for as
// long as the form can call them.
AnalysisCommands::AnalysisCommands(Form3Members& form) : form_(form) {
    form_.bind_menu("smn_sepc", [this] { smn_sepc_Click(); });
    form_.bind_menu("Smn_x2", [this] { Smn_x2_Click(); });
    form_.bind_menu("smn_compmat", [this] { smn_compmat_Click(); });
    form_.bind_menu("smn_spear", [this] { smn_spear_Click(); });
    form_.bind_menu("smn_binom", [this] { smn_binom_Click(); });
    form_.bind_menu("smn_bnmxl", [this] { smn_bnmxl_Click(); });
    form_.bind_menu("smn_zipf", [this] { smn_zipf_Click(); });
    form_.bind_menu("smn_v1000", [this] { smn_v1000_Click(); });
}

std::optional<std::string> AnalysisCommands::choose_file(std::string_view title) {
    return form_.services.dialogs.open_file(title, text_filter);
}

void AnalysisCommands::smn_sepc_Click() {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;

    const auto reference_path = choose_file("LEXIQUE DE REFERENCE");
    if (!reference_path) return;
    const ReferenceLexicon reference =
        load_reference_lexicon(services.files.read_file(*reference_path), *reference_path);
    // The lexicon's own count serves for a total lexicon; for a partial one the memo's count
    // replaces it below, and the specificities are then computed against that figure.
    std::int64_t n_ref = reference.nb_occurrences;
    const auto reference_kind = ask_closed(dialogs, {"Le lexique de référence est-il total (T) ou partiel (P) ?"_w, "ATTENTION !", "P", lexicon_extents});
    if (!reference_kind) return;
    if (*reference_kind == "P") {
        const auto memo = choose_file("FICHIER MEMO N/V");
        if (!memo) return;
        n_ref = memo_count(services.files.read_file(*memo), *memo);
    }
    // Tested after the memo is read, because either source may give 0. The command then stops
    // before asking for the second lexicon.
    if (n_ref == 0) {
        dialogs.message(specificities_refusal_empty_reference());
        return;
    }

    const auto specific_path = choose_file("LEXIQUE SPECIFIQUE");
    if (!specific_path) return;
    const std::string specific = services.files.read_file(*specific_path);
    // Follows the same path as n_ref: the lexicon's own total first, replaced by the memo's count
    // if the answer is "P".
    double n = static_cast<double>(specific_lexicon_total(specific, *specific_path));
    const auto specific_kind = ask_closed(dialogs, {"Le lexique spécifique est-il total (T) ou partiel (P) ?"_w, "ATTENTION !", "P", lexicon_extents});
    if (!specific_kind) return;
    if (*specific_kind == "P") {
        const auto memo = choose_file("FICHIER MEMO N/V");
        if (!memo) return;
        n = static_cast<double>(memo_count(services.files.read_file(*memo), *memo));
    }

    // The work is timed from the last answer.
    const auto heure_debut = services.clock.monotonic();

    const std::string texte = SPECIFICITES(reference, n_ref, specific, *specific_path, n);
    // A second run beside the same lexicon keeps the first one's table: SPECIFICITES_2.txt ...
    const std::string path = unused_stamped_path(services.files, std::string(folder_of(*specific_path)) + "/SPECIFICITES",
                                                 "", ".txt");
    services.files.write_file(path, texte);
    dialogs.message(std::string("Terminé en "_w) + show_duration(form_.window, services.clock, heure_debut) + "\r\n" +
                    written_file(services.files, path));
}

void AnalysisCommands::Smn_x2_Click() {
    Services& services = form_.services;
    const auto path = choose_file("matrice ?");
    if (!path) return;
    const ChiSquareResult result = compute_chi_square(services.files.read_file(*path), *path);
    if (result.refusal) {
        services.dialogs.message(*result.refusal);
        return;
    }
    // The folder named after the matrix, or, when that name is taken (an earlier run, the folder of a
    // launch of the analysis), the same with "_2", "_3" ...: no earlier result is written over. Its
    // three files appear together or not at all.
    const std::string dossier = unused_stamped_path(services.files, path_without_txt(*path), "", "");
    ResultFolder folder(services.files, dossier);
    folder.write("CHI-DEUX.txt", result.files.chi_deux);
    folder.write("CHI-DEUX-PAIRES.txt", result.files.paires);
    folder.write("CHI-DEUX-PAIRES_TAB.txt", result.files.paires_tab);
    // Must come after the three writes and before the message: if one of them throws, this line is
    // not reached, and the user is not told of results that do not exist.
    folder.commit();
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" +
                             written_in_folder(services.files, dossier,
                                               {"CHI-DEUX.txt", "CHI-DEUX-PAIRES.txt", "CHI-DEUX-PAIRES_TAB.txt"}));
}

void AnalysisCommands::smn_compmat_Click() {
    Services& services = form_.services;
    const auto first = choose_file("1ère matrice"_w);
    if (!first) return;
    // Taken once the first matrix is chosen, so the time in the result's name is that of this
    // choice, not of the end of the work.
    const std::string stamp = HORODATAGE_COURT(services.clock);
    // Read before the second question, so the comparison uses the first matrix as it stood then,
    // even if its file changes while the dialog is open.
    const std::string first_text = services.files.read_file(*first);
    const auto second = choose_file("2ème matrice"_w);
    if (!second) return;
    const MatrixComparisonResult result =
        compare_matrices(first_text, *first, services.files.read_file(*second), *second);
    if (result.refusal) {
        services.dialogs.message(*result.refusal);
        return;
    }
    const std::string before = comparison_output_prefix(*first);
    // The name is built from the first matrix only. The stamp is tried with the same prefix and
    // ".txt" ending as the final path, so the two must be changed together.
    const std::string written = comparison_output_path(*first, unused_stamp(services.files, stamp, {{before, ".txt"}}));
    services.files.write_file(written, result.texte);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, written));
}

void AnalysisCommands::smn_spear_Click() {
    Services& services = form_.services;
    const auto path = choose_file("liste ?");
    if (!path) return;
    const SpearmanResult result = SPEARMAN(services.files.read_file(*path), *path);
    if (result.refusal) {
        services.dialogs.message(*result.refusal);
        return;
    }
    // A second run on the same list keeps the first one's table: <list>_SPEARMAN_2.txt ...
    const std::string written = unused_path(services.files, std::string(path_without_txt(*path)) + "_SPEARMAN.txt");
    services.files.write_file(written, result.texte);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, written));
}

void AnalysisCommands::run_binomial() {
    Dialogs& dialogs = form_.services.dialogs;
    const auto empan = dialogs.input("Empan ?");
    if (!empan) return;
    const auto n = parse_whole(*empan);
    // Text that is not a whole number is refused together with one out of range. The bounds must
    // be tested before the cast to 32 bits below, which could otherwise change a large value
    // without notice.
    if (!n || *n < 0 || *n > max_empan_binomial)
        throw Failure(std::string("empan hors de 0 à 999 : "_w) + std::string(trim_typed_blanks(*empan)));
    const auto probabilite = dialogs.input("Probabilité ?"_w);
    if (!probabilite) return;
    const auto p = parse_number(*probabilite);
    if (!p) throw Failure(std::string("probabilité non numérique : "_w) + *probabilite);
    // Reached only with both answers accepted, so a cancelled or refused entry leaves the
    // distribution of the previous run in last_binomial_. Both binomial commands share that
    // member, and the later run replaces the earlier.
    compute_binomial(last_binomial_, static_cast<std::int32_t>(*n), *p);
    // The distribution is kept for the window, never presented: the box says why no file came of it.
    dialogs.message("Terminé : la loi binomiale est calculée ; cette commande n'écrit aucun fichier."_w);
}

// The two commands differ only by the size of their work tables, which the span bounds anyway.
void AnalysisCommands::smn_binom_Click() { run_binomial(); }
void AnalysisCommands::smn_bnmxl_Click() { run_binomial(); }

void AnalysisCommands::smn_zipf_Click() {
    Services& services = form_.services;
    const auto answer = services.dialogs.input("Seuil supérieur ? - limite 10000"_w);
    if (!answer) return;
    const auto seuil = parse_whole(*answer);
    // The threshold is checked before the lexicon is asked for, so a wrong number costs no file
    // choice, and the cast to 32 bits below stays within range.
    if (!seuil || *seuil < 1 || *seuil > max_seuil_zipf) throw Failure(std::string("seuil hors de 1 à 10000 : "_w) + *answer);
    const auto path = choose_file("lexique à traiter"_w);
    if (!path) return;
    const std::string texte = ZIPF(services.files.read_file(*path), *path, static_cast<std::int32_t>(*seuil));
    const std::string written = unused_path(services.files, std::string(path_before_extension(*path)) + "_ZIPF.txt");
    services.files.write_file(written, texte);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, written));
}

void AnalysisCommands::smn_v1000_Click() {
    Services& services = form_.services;
    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, services.files);
    if (!list) return;
    // The chosen list replaces the form's current one only once loading has succeeded; a cancelled
    // choice leaves the form as it was. The parts are moved out, so `list` must not be read after
    // this.
    form_.dossier_corpus = std::move(list->dossier_liste);
    form_.nom_fichier = std::move(list->nom_fichier);
    form_.tab_liste = std::move(list->tab_liste);
    // Taken before the count, so the file name carries the time the work began, however long the
    // corpus takes.
    const std::string texte_horodatage = HORODATAGE_COURT(services.clock);
    const VarietyWindows windows = variety_per_1000(services.files, form_.dossier_corpus, form_.tab_liste);
    const std::optional<long long> mean = windows.mean();
    // No mean exists when the corpus yields no window. Nothing is written in that case, but the
    // form keeps the newly chosen list.
    if (!mean) {
        services.dialogs.message(variety_refusal_no_window());
        return;
    }
    const std::string texte = format_whole(*mean);
    const std::string variete = form_.dossier_corpus + "/VARIETE_";
    const std::string written = unused_stamped_path(services.files, variete, texte_horodatage, ".txt");
    services.files.write_file(written, texte);
    services.dialogs.message(std::string("Variété par 1000 : "_w) + texte + "\r\n" + written_file(services.files, written));
}

}  // namespace vd
