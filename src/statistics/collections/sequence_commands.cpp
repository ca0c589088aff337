#include "statistics/collections/sequence_commands.h"

#include <limits>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/releve_panel.h"
#include "statistics/collections/sequence_expressions.h"
#include "statistics/collections/sequence_groups.h"
#include "statistics/collections/sequence_lists.h"
#include "statistics/collections/word_sequences.h"
#include "toolkit/closed_question.h"
#include "toolkit/list_choice.h"
#include "toolkit/result_folder.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"
#include "toolkit/typed_key.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

// Whether the key holds blanks at its ends, which it is sought with.
bool blanks_at_ends(const std::string& key) { return trim_typed_blanks(key).size() != key.size(); }

// A typed key as a file name: one path component. The key is sought with its blanks: a key with blanks
// at its ends names its file with them, between guillemets ("« chat ».txt" for " chat "), so that its
// file is told from that of the key without them.
std::string key_file_name(const std::string& key) {
    std::string name = as_file_name(trim_typed_blanks(key));
    if (name == "." || name == "..") throw Failure(std::string("nom de fichier refusé"_w), key);
    if (blanks_at_ends(key)) name = std::string("«"_w) + as_file_name(key) + std::string("»"_w);
    return name;
}

// The key as the box shows it: between double quotes, so that its blanks show.
std::string quoted_key(const std::string& key) { return "\"" + key + "\""; }

// The line a box gives the key sought with blanks at its ends; none for a key without.
std::string key_with_blanks_line(const std::string& key) {
    if (!blanks_at_ends(key)) return {};
    return std::string("\r\nClé cherchée avec ses blancs : "_w) + quoted_key(key);
}

// The box of a search that found nothing: nothing written, and the key named as sought.
std::string nothing_found(std::string_view texte_duree, const std::string& key) {
    return std::string("Terminé en "_w) + std::string(texte_duree) + std::string("\r\nAucune occurrence de "_w) +
           quoted_key(key) + std::string(" : rien n'a été écrit."_w);
}

// Writes the one result file `path` of a command into `folder`, made when missing. A write that fails
// (a full disk) leaves no folder it made, and says that nothing was written.
void write_result_file(const FileSystem& files, const std::string& folder, const std::string& path,
                       std::string_view bytes) {
    const bool made = !files.folder_exists(folder);
    files.create_folder(folder);
    try {
        files.write_file(path, bytes);
    } catch (const Failure& failure) {
        if (made) files.remove_empty_folder(folder);
        throw Failure(failure.what_failed() + std::string(nothing_written), failure.file(), failure.line());
    }
}

// The end of the box of a step whose results stood already, the very same files.
std::string same_files_standing(const FileSystem& files, std::string_view folder) {
    return std::string("Les mêmes fichiers sont déjà dans "_w) + shown_path(files, folder) + std::string(" : rien n'a été écrit."_w);
}

}  // namespace

SequenceCommands::SequenceCommands(Form3Members& form, const ReleveCommands& releves) : form_(form), releve_commands_(releves) {
    form_.bind_menu("smn_sgr", [this] { smn_sgr_Click(); });
    form_.bind_menu("smn_qtoc", [this] { smn_qtoc_Click(); });
    form_.bind_menu("smn_rcplt", [this] { smn_rcplt_Click(); });
    form_.bind_menu("smn_sqq", [this] { smn_sqq_Click(); });
    form_.bind_menu("smn_sqpr", [this] { smn_sqpr_Click(); });
    form_.bind_menu("smn_sqq2", [this] { smn_sqq2_Click(); });
}

std::optional<std::int32_t> SequenceCommands::ask_threshold(std::int32_t lowest, std::int32_t highest) {
    const auto answer = form_.services.dialogs.input("Seuil d'occurrence ?");
    if (!answer) return std::nullopt;
    const auto seuil = parse_whole(*answer);
    if (!seuil || *seuil < lowest || *seuil > highest) throw Failure("seuil incorrect : " + *answer);
    return static_cast<std::int32_t>(*seuil);
}

std::optional<std::string> SequenceCommands::ask_key(std::size_t room) {
    Dialogs& dialogs = form_.services.dialogs;
    auto key = vd::ask_key(dialogs, "Entrez la clé de sélection"_w);
    if (!key) return std::nullopt;
    if (!name_fits(dialogs, key_file_name(*key), room)) return std::nullopt;
    return key;
}

void SequenceCommands::smn_sgr_Click() {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const FileSystem& files = services.files;
    const auto seuil = ask_threshold(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!seuil) return;
    const std::string texte_horodatage = HORODATAGE_COURT(services.clock);
    const auto filtre = ask_closed(dialogs, {"Filtrer avec le dictionnaire des composés ?"_w, "", "N", answers_o_n});
    if (!filtre) return;
    const std::string resource = form_.resource_path();
    const WordSet outils_3 = word_set_of_lines(files.read_file(resource_file(resource, resource_paths::utilities, "outils_3.txt")));
    const WordSet outils_2 = word_set_of_lines(files.read_file(resource_file(resource, resource_paths::utilities, "outils_2.txt")));
    std::optional<SequenceCompounds> composes;
    if (*filtre == "O") composes = read_compound_index(files, resource);
    const auto lexicon_file = dialogs.open_file("LEXIQUE SIMPLE", text_filter);
    if (!lexicon_file) return;
    const SimpleLexicon lexique = read_simple_lexicon(files.read_file(*lexicon_file), *lexicon_file);
    const auto list_file = dialogs.open_file("REPERTOIRE", text_filter);
    if (!list_file) return;
    std::vector<std::string> tab_liste = read_user_lines(files, *list_file);
    if (const auto refusal = check_list_names(tab_liste); refusal && !tab_liste.empty()) {
        dialogs.message(list_refusal_shown(files, *refusal, *list_file));
        return;
    }
    const std::string corpus(folder_of(*list_file));
    const auto heure_debut = services.clock.monotonic();
    const std::string dossier_resultats = corpus + "/LEXIQUES";
    const bool new_folder = !files.folder_exists(dossier_resultats);
    files.create_folder(dossier_resultats);
    const std::string dossier_travail = corpus + "/SORVEN_TT/";
    form_.window.control("BO1_P1").show();

    // The result and the trace of its run are a pair: both take the one suffix ("_2" ...) under which
    // neither would replace an earlier run's file.
    const SequenceRunFiles names = sequence_run_files(files, dossier_resultats, texte_horodatage);
    RepeatedSequences table(outils_3, outils_2, composes ? &*composes : nullptr);
    try {
        const std::string result = find_repeated_sequences(
            files, {dossier_travail, tab_liste, *seuil}, table, lexique, [&](std::size_t i) {
                std::string trace;
                append_whole(trace, static_cast<long long>(i));
                trace += "---";
                trace += time_of_day(services.clock);
                files.write_file(names.trace, trace);
            });
        files.write_file(names.result, result);
    } catch (const Failure& failure) {
        // A run that stops (a full disk, a text it cannot read) leaves neither its trace nor its
        // result: the trace alone would pass for a run that ended.
        try {
            files.remove_file(names.trace);
        } catch (const Failure&) {
            throw failure;  // the trace stays: say no more than the failure that stopped the run
        }
        if (new_folder) files.remove_empty_folder(dossier_resultats);
        throw Failure(failure.what_failed() + std::string(nothing_written), failure.file(), failure.line());
    }
    const std::string& path = names.result;

    const std::string texte_duree = DUREE_ECOULEE(services.clock, heure_debut);
    show_result_lines(form_.window, {"Séquences récurrentes repérées en"_w, DUREE_ECOULEE_AFFICHEE(texte_duree)});
    dialogs.message(std::string("Terminé en "_w) + texte_duree + "\r\n" + written_file(files, path));
}

void SequenceCommands::smn_qtoc_Click() {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const FileSystem& files = services.files;
    if (!form_.choose_list()) return;
    // The year of each text comes from its name: a list that cannot give one is refused before the
    // user types the key.
    if (const auto refusal = entries_without_year_refusal(form_.tab_liste)) {
        dialogs.message(*refusal);
        return;
    }
    // The file is <key>.txt, or <key>_<short stamp>.txt beside an earlier one.
    const auto key = ask_key(1 + 11 + stamp_number_room + 4);
    if (!key) return;
    const auto casse = ask_closed(dialogs, {"Respect de la casse (OUI/NON) ?", "", "NON", answers_oui_non});
    if (!casse) return;
    const auto heure_debut = services.clock.monotonic();
    // Counted first: a text that cannot be read leaves no REPERAGES folder behind.
    const auto counts = occurrences_by_year(files, form_.dossier_corpus, form_.tab_liste, *key, *casse == "NON");
    // A table of zeros is no result: nothing is written, and the box says so.
    std::int64_t total = 0;
    for (const auto& [year, count] : counts) total += count;
    if (total == 0) {
        dialogs.message(nothing_found(show_duration(form_.window, form_.services.clock, heure_debut), *key));
        return;
    }
    const std::string dossier = form_.dossier_corpus + "/REPERAGES";
    const std::string name = key_file_name(*key);
    std::string path = dossier + "/" + name + ".txt";
    if (files.file_exists(path)) {
        const std::string stamped = dossier + "/" + name + "_";
        path = unused_stamped_path(files, stamped, HORODATAGE_COURT(services.clock), ".txt");
    }
    write_result_file(files, dossier, path, occurrences_text(counts));
    const std::string texte_duree = show_duration(form_.window, form_.services.clock, heure_debut);
    dialogs.message(std::string("Terminé en "_w) + texte_duree + key_with_blanks_line(*key) + "\r\n" +
                    written_file(files, path));
}

void SequenceCommands::smn_rcplt_Click() {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const FileSystem& files = services.files;
    if (!form_.choose_list()) return;
    const auto key = ask_key(stamp_number_room + 4);  // "_2" ... and ".txt"
    if (!key) return;
    const auto casse = ask_closed(dialogs, {"Respect de la casse (OUI/NON) ?", "", "NON", answers_oui_non});
    if (!casse) return;
    const auto answer = dialogs.input("Nombre de mots à droite"_w);
    if (!answer) return;
    // Past 15 words every context would fall in length class 0, which is never written.
    const auto n = parse_whole(*answer);
    if (!n || *n < 1 || *n > 15) throw Failure("nombre de mots incorrect : " + *answer);
    const auto heure_debut = services.clock.monotonic();
    const std::string dossier = form_.dossier_corpus + "/SEQUENCES";
    const std::string path = unused_path(files, dossier + "/" + key_file_name(*key) + ".txt");
    // Counted first: a text that cannot be read leaves no SEQUENCES folder behind.
    const std::string contexts = right_contexts_text(files, form_.dossier_corpus, form_.tab_liste, *key,
                                                     *casse == "NON", static_cast<std::int32_t>(*n));
    const std::string texte_duree = show_duration(form_.window, form_.services.clock, heure_debut);
    if (contexts.empty()) {
        dialogs.message(nothing_found(texte_duree, *key));
        return;
    }
    write_result_file(files, dossier, path, contexts);
    dialogs.message(std::string("Terminé en "_w) + texte_duree + key_with_blanks_line(*key) + "\r\n" +
                    written_file(files, path));
}

void SequenceCommands::smn_sqq_Click() {
    Services& services = form_.services;
    // The grouping needs neither a threshold nor the exclusion lists of "seq_provi", which builds
    // them itself: this step asks for the list alone.
    if (!form_.choose_list()) return;
    if (releve_commands_.niveau_releve() == NiveauReleve::lemmas &&
        !stale_lemma_index_accepted(services.files, services.dialogs, form_.dossier_corpus, form_.tab_liste))
        return;
    const auto heure_debut = services.clock.monotonic();
    const ReleveResult result = write_group_lexicons(services.files, form_.dossier_corpus, form_.nom_fichier,
                                                    form_.tab_liste, releve_commands_.niveau_releve(),
                                                    releve_commands_.lexicon_postclitics());
    if (result.outcome != ReleveOutcome::written) {
        services.dialogs.message(releve_refusal(result));
        return;
    }
    const std::string texte_duree = show_duration(form_.window, form_.services.clock, heure_debut);
    services.dialogs.message(std::string("Terminé en "_w) + texte_duree + "\r\n" +
                             (result.unchanged ? same_files_standing(services.files, result.dossier)
                                               : written_in_folder(services.files, result.dossier)));
}

void SequenceCommands::smn_sqpr_Click() {
    Services& services = form_.services;
    const auto seuil = ask_threshold(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    if (!seuil) return;
    const SequenceExclusions lists = build_sequence_exclusions(services.files, form_.resource_path());
    if (!form_.choose_list()) return;
    const auto heure_debut = services.clock.monotonic();
    const GroupSequencesWritten written =
        write_group_sequences(services.files, form_.dossier_corpus, form_.nom_fichier, form_.tab_liste, lists, *seuil);
    const std::string texte_duree = show_duration(form_.window, form_.services.clock, heure_debut);
    if (written.unchanged) {
        services.dialogs.message(std::string("Terminé en "_w) + texte_duree + "\r\n" +
                                 same_files_standing(services.files, written.dossier));
        return;
    }
    // The trace goes after the results, so that a full disk on it does not pass for results lost; an
    // earlier run's trace (or another command's file of that name) stays, the new one beside it.
    const std::string trace = unused_path(services.files, sequence_trace_path(services.settings));
    services.files.write_file(trace, lists.trace);
    // The files are named when they took a suffix: SEQ_<group>.txt are an earlier run's.
    services.dialogs.message(std::string("Terminé en "_w) + texte_duree + "\r\n" +
                             written_in_folder(services.files, written.dossier,
                                               written.suffixed ? written.names : std::vector<std::string>{}) +
                             "\r\n" + written_file(services.files, trace));
}

void SequenceCommands::smn_sqq2_Click() {
    Services& services = form_.services;
    if (!form_.choose_list()) return;
    const auto heure_debut = services.clock.monotonic();
    const SequenceTotal total = total_sequences(services.files, form_.dossier_corpus, form_.tab_liste);
    // The total of another list goes beside the earlier one.
    const std::string path = unused_path(services.files, form_.dossier_corpus + "/A_TOTAL.txt");
    services.files.write_file(path, total.texte);
    show_duration(form_.window, form_.services.clock, heure_debut);
    services.dialogs.message("N = " + format_whole(total.nb_occurrences) + "\r\n" + written_file(services.files, path));
}

}  // namespace vd
