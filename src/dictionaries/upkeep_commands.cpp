/*
 * Runs the menu commands that maintain, check and extract from the simple-form and compound
 * dictionaries. A handler reads its inputs and the bucket texts into memory, passes them to a
 * function that computes new texts, then writes and reports the result. Rewrites go through a
 * DictionarySet, constructed before the files it may replace are read and committed once the new
 * texts are ready; reports and extractions write a single file under an unused name. Four
 * simple-form commands share rewrite_from_chosen_file and supply only the computing step. The
 * handlers share the form, whose last chosen path they update, and the compound tables, which only
 * the deletion of compound lines replaces.
 */
#include "dictionaries/upkeep_commands.h"

#include "dictionaries/compound_upkeep.h"
#include "dictionaries/corpus_dictionary.h"
#include "dictionaries/dictionary_backup.h"
#include "dictionaries/dictionary_reports.h"
#include "dictionaries/dictionary_rewrite.h"
#include "dictionaries/extractions.h"
#include "dictionaries/lemma_removal.h"
#include "dictionaries/upkeep_texts.h"
#include "dictionaries/simple_form_integration.h"
#include "dictionaries/whole_line_upkeep.h"
#include "members/form2_members.h"
#include "platform/dispatcher.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "toolkit/closed_question.h"
#include "toolkit/count_texts.h"
#include "toolkit/backup_folder.h"
#include "toolkit/dictionary_set.h"
#include "toolkit/file_holds.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/list_run.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/time_texts.h"
#include "toolkit/typed_key.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

// A label and its file pattern, separated by a bar. Every file dialog opened here uses this same
// filter.
constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";
// Shared by the corpus dictionary and the ready-made lines commands, both of which read
// contributions.
constexpr std::string_view contributions_title = "Localiser le fichier d'apports";
// Shared by the three commands that take a list of what to remove: whole lines, lemmas and
// inflected participles.
constexpr std::string_view removals_title = "Localiser le fichier de retraits";

// The control is looked up at each call, so nothing here holds on to it between commands.
ControlRef report_box(Window& window) { return window.control("Picture4"); }

// "Terminé en ..." in the report box, shown: the box is hidden until a command first reports in it.
void show_done(ControlRef box, const Clock& clock, std::chrono::steady_clock::time_point start) {
    // The duration runs from a steady_clock instant, so setting the computer's clock while a
    // command works does not distort it.
    box.print(std::string("Terminé en "_w) + DUREE_ECOULEE(clock, start));
    box.show();
}

// This path and the two below are built again from the form's resource path at each call; no
// command keeps a folder from an earlier run.
std::string dico_folder(const Form2Members& form) { return resource_file(form.resource_path(), resource_paths::dictionaries); }
std::string sorven_folder(const Form2Members& form) { return resource_file(form.resource_path(), resource_paths::simple_forms); }
std::string comp_folder(const Form2Members& form) { return resource_file(form.resource_path(), resource_paths::compounds); }

// The start and end times glued together, as the upkeep commands print them first.
std::string glued_times(const std::string& heure_debut, const Clock& clock) { return heure_debut + time_of_day(clock); }


// "Terminé", then the line that says what the command wrote.
void say_done(Dialogs& dialogs, const std::string& written) { dialogs.message(std::string("Terminé"_w) + "\r\n" + written); }

}  // namespace

// The handlers capture `this`, so the object has to stay at its address for as long as the menu
// can call them; the deleted copy operations in the class help to keep that true. Both arguments
// are held by reference and must outlive it as well.
DictionaryUpkeep::DictionaryUpkeep(Form2Members& form, CompoundTables& composes) : form_(form), composes(composes) {
    form.bind_menu("smn_dcf", [this] { smn_dcf_Click(); });
    form.bind_menu("smn_ilc", [this] { smn_ilc_Click(); });
    form.bind_menu("smn_fusdic", [this] { smn_fusdic_Click(); });
    form.bind_menu("smn_spd", [this] { smn_spd_Click(); });
    form.bind_menu("smn_spl", [this] { smn_spl_Click(); });
    form.bind_menu("smn_suppfl", [this] { smn_suppfl_Click(); });
    form.bind_menu("smn_std", [this] { smn_std_Click(); });
    form.bind_menu("smn_lmsocc", [this] { smn_lmsocc_Click(); });
    form.bind_menu("smn_cdc", [this] { smn_cdc_Click(); });
    form.bind_menu("smn_supcomp", [this] { smn_supcomp_Click(); });
    form.bind_menu("smn_pcan", [this] { smn_pcan_Click(); });
    form.bind_menu("smn_cps", [this] { smn_cps_Click(); });
    form.bind_menu("smn_exlf", [this] { smn_exlf_Click(); });
    form.bind_menu("smn_extracat", [this] { smn_extracat_Click(); });
    form.bind_menu("smn_catamb", [this] { smn_catamb_Click(); });
    form.bind_menu("smn_extrafo", [this] { smn_extrafo_Click(); });
}

// Builds or extends the corpus dictionary beside the chosen contribution file. It does not go
// through rewrite_from_chosen_file because its dictionary lies outside the resource folder and may
// not exist yet.
void DictionaryUpkeep::smn_dcf_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    // Read before the dialog opens, so the first of the two glued times includes the time the user
    // spent choosing.
    const std::string heure_debut = time_of_day(services.clock);
    const auto chosen = services.dialogs.open_file(contributions_title, text_filter);
    // A cancel returns before the form's current path is touched, so the previous choice stays in
    // place.
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    const std::string contributions = read_user_items(files, *chosen);
    const std::string folder = corpus_dictionary_folder(*chosen);
    // The set works in the parent of the dictionary folder, since the folder itself may have to be
    // created by this run; the resource folder is passed as well, to hold the note of the set.
    DictionarySet set(files, std::string(folder_of(folder)), form_.resource_path());
    const bool existed = files.folder_exists(folder);
    // An absent folder gives an empty value instead of a read, so a first run starts from nothing
    // rather than looking for bucket files that are not there.
    const BucketTexts dico = existed ? read_bucket_folder(files, folder) : BucketTexts{};
    const CorpusDictionaryResult result = build_corpus_dictionary(dico, contributions);

    // Contributions the corpus dictionary holds already (the same file again) change no bucket and say
    // nothing new: nothing is backed up or written. The folder, when new, is made with its files.
    RunRecords records(folder);
    records.add("apports_remarques.txt", result.remarks);
    records.add_refused(result.lignes_refusees);
    // The set is noted in the resource folder as soon as it is begun: a run that writes nothing begins none.
    DictionaryWritten written{std::string(folder_of(folder)), {}, false};
    // Either reason is enough to commit. Contributions that are all rejected leave the buckets
    // equal, yet their remarks may be new and still have to be recorded; with equal buckets and no
    // news, `written` keeps its initial value and the closing box says that the dictionary did not
    // change.
    if (result.buckets != dico || records.news(files))
        set.commit([&](FileSetCommit& s) {
            // The earlier buckets are passed along with the new ones, because the rewrite needs
            // both: the old for the backup, the new for the files.
            written = stage_dictionary_rewrite(s, files, folder, HORODATAGE(services.clock), dico, result.buckets, records);
        });

    ControlRef box = report_box(form_.window);
    box.print(glued_times(heure_debut, services.clock));
    box.print(integration_counts_line(result.counts));
    box.show();
    say_done(services.dialogs, written_text(files, written, "Le dictionnaire du corpus n'a pas changé"_w));
}

// Common course of the rewrites driven by a chosen file. `rewrite` is a pure step from texts to
// texts as far as this method is concerned: it runs before the commit, so an exception thrown from
// it leaves nothing staged. Its result then decides the logs, the refused lines and which of the
// two ways of reporting is used.
bool DictionaryUpkeep::rewrite_from_chosen_file(std::string_view title, const RewriteFromFile& rewrite,
                                                const std::string& brought_folder) {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string heure_debut = time_of_day(services.clock);
    // Taken before the dialog, so the backup is stamped with the moment the command was started,
    // not the moment the file was chosen.
    const std::string stamp = HORODATAGE(services.clock);
    const auto chosen = services.dialogs.open_file(title, text_filter);
    if (!chosen) return false;
    form_.chemin_fichier = *chosen;
    const std::string input = read_user_items(files, *chosen);
    // Constructed before the buckets are read, so that reading, computing and writing all happen
    // within the life of one set.
    DictionarySet set(files, form_.resource_path());
    const BucketTexts dico = read_bucket_folder(files, sorven_folder(form_));
    const DictionaryRewrite result = rewrite(dico, input);

    RunRecords records(dico_folder(form_));
    // Each log keeps the file name its command gave it; the refused lines are added apart, under
    // their own record.
    for (const auto& [name, text] : result.logs) records.add(name, text);
    records.add_refused(result.refused);
    DictionaryWritten written;
    // The commit is made without comparing buckets here: stage_dictionary_rewrite does that and
    // tells the outcome through `written.changed`.
    set.commit([&](FileSetCommit& s) {
        written = stage_dictionary_rewrite(s, files, sorven_folder(form_), stamp, dico, result.buckets, records);
        // Has to follow the assignment above, since it tests the flag that the staging has just
        // set. The folder joins the same set as the buckets, and is left out when the dictionary
        // stays as it is or no folder was asked for.
        if (written.changed && !brought_folder.empty()) s.bring_folder(brought_folder);
    });

    // A command that gives a message reports in the dialog alone: the times and the report lines
    // are skipped and the box is neither printed in nor shown. Among the callers, the lemma
    // removal works this way.
    if (!result.message.empty()) {
        services.dialogs.message(result.message + "\r\n" + written_text(files, written));
        return written.changed;
    }
    ControlRef box = report_box(form_.window);
    box.print(glued_times(heure_debut, services.clock));
    // Printed under the times, in the order in which the command listed them.
    for (const std::string& line : result.report) box.print(line);
    box.show();
    say_done(services.dialogs, written_text(files, written));
    return written.changed;
}

// Adds ready-made lines through the shared course. The fused verb codes folder is passed as the
// second argument, so it is made only by a run that changes the dictionary.
void DictionaryUpkeep::smn_ilc_Click() {
    // The folder of the fused verb codes stands beside a dictionary this command rewrote (it writes
    // nothing in it): made with the dictionary's set, so that a full disk or a kill leaves no part of it.
    rewrite_from_chosen_file(contributions_title, [](const BucketTexts& dico, const std::string& input) {
        ReadyLinesResult r = integrate_ready_lines(dico, input);
        // Borrowed so that this command reports in the same sentence as the other integrations.
        // With 15 lines read and 12 forms added, the three figures are 12, 0 and 15.
        IntegrationCounts counts;
        counts.entrees_ajoutees = r.ajouts;
        counts.compteur_lignes = r.compteur_lignes;  // no interpretation is counted: 0 in the middle
        // LIGNES_REFUSEES.txt is this command's own log, written at every run.
        return DictionaryRewrite{std::move(r.buckets), {{refused_lines_file, std::move(r.lignes_refusees)}}, {},
                                 {integration_counts_line(counts)}, {}};
    }, resource_file(form_.resource_path(), resource_paths::fused_verb_codes));
}

// Merges the second dictionary of the resource folder into the main one. Both inputs have fixed
// places, so there is no dialog and nothing to cancel; the second dictionary is only read, and the
// main one is backed up and rewritten like any other rewrite.
void DictionaryUpkeep::smn_fusdic_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string stamp = HORODATAGE(services.clock);
    DictionarySet set(files, form_.resource_path());
    const BucketTexts dico = read_bucket_folder(files, sorven_folder(form_));
    const std::string second_folder = resource_file(form_.resource_path(), resource_paths::second_simple_forms);
    const BucketTexts second = read_bucket_folder(files, second_folder);
    // Computed in full before the commit, from texts already in memory, so no file is changed
    // while the two dictionaries are being compared.
    const SecondDictionaryResult result = merge_second_dictionary(dico, second);

    RunRecords records(dico_folder(form_));
    // The set of records is filled before the commit because the staging takes it whole, together
    // with the buckets.
    records.add("COMPLEMENT_PBS.txt", result.complement_pbs);
    records.add_refused(result.lignes_refusees);
    DictionaryWritten written;
    set.commit([&](FileSetCommit& s) {
        written = stage_dictionary_rewrite(s, files, sorven_folder(form_), stamp, dico, result.buckets, records);
    });
    say_done(services.dialogs, written_text(files, written));
}

// Removes the listed lines and reports the count on one line under the times. The result is moved
// into the rewrite piece by piece, which is why `r` is used for nothing but its counter
// afterwards.
void DictionaryUpkeep::smn_spd_Click() {
    rewrite_from_chosen_file(removals_title, [](const BucketTexts& dico, const std::string& list) {
        LineRemovalResult r = remove_listed_lines(dico, list);
        return DictionaryRewrite{std::move(r.buckets), {{"SUPPRESSIONS_2.txt", std::move(r.suppressions)}},
                                 std::move(r.lignes_refusees), {count_text(r.suppressions_faites, "suppression.", "suppressions.")},
                                 {}};
    });
}

// Removes the analyses of the listed lemmas. Capturing `this` is sound here, since the lambda is
// called before rewrite_from_chosen_file returns and is not kept.
void DictionaryUpkeep::smn_spl_Click() {
    rewrite_from_chosen_file(removals_title, [this](const BucketTexts& dico, const std::string& list) {
        LemmaRemovalResult r = remove_lemmas(dico, list, sorven_folder(form_));
        // The report is left empty and the message filled, which selects the dialog way of
        // reporting; the two counts, lines suppressed and lines simplified, stand in that one
        // message.
        return DictionaryRewrite{std::move(r.buckets),
                                 {{"SUPPRESSIONS_FAITES.txt", std::move(r.suppressions_faites)},
                                  {"SIMPLIFICATIONS_FAITES.txt", std::move(r.simplifications_faites)}},
                                 std::move(r.lignes_refusees),
                                 {},
                                 std::string("Terminé. "_w) + count_text(r.suppressions, "suppression, ", "suppressions, ") +
                                     count_text(r.simplifications, "simplification.", "simplifications.")};
    });
}

// Same course as the lemma removal, but its two counts go to the report box as separate lines,
// since the message is left empty.
void DictionaryUpkeep::smn_suppfl_Click() {
    rewrite_from_chosen_file(removals_title, [this](const BucketTexts& dico, const std::string& list) {
        ParticipleResult r = correct_participles(dico, list, sorven_folder(form_));
        return DictionaryRewrite{std::move(r.buckets), {{"SUPPRESSIONS_1.txt", std::move(r.suppressions_1)}},
                                 std::move(r.lignes_refusees),
                                 {count_text(r.suppressions, "suppression.", "suppressions."),
                                  count_text(r.simplifications, "simplification.", "simplifications.")},
                                 {}};
    });
}

// Counts forms and lemmas without changing the dictionary, so it needs no set: its one output is a
// new file.
void DictionaryUpkeep::smn_std_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string stamp = HORODATAGE(services.clock);
    const DictionaryStatistics s = dictionary_statistics(read_bucket_folder(files, sorven_folder(form_)), sorven_folder(form_));
    // The name is tried with the stamp and changed if it is taken, so two runs within the same
    // second each keep their file.
    const std::string written = unused_stamped_path(files, dico_folder(form_) + "/STATISTIQUES_DICO_", stamp, ".txt");
    files.write_file(written, statistics_text(s));
    ControlRef box = report_box(form_.window);
    box.print(count_text(s.formes, "forme.", "formes."));
    box.print(count_text(s.lemmes, "lemme.", "lemmes."));
    box.show();
    say_done(services.dialogs, written_file(files, written));
}

// Compares a lemma list with the frequency file named in the settings, and writes the result
// beside the chosen list.
void DictionaryUpkeep::smn_lmsocc_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::optional<std::string> filtrage = services.settings.value("fichier_filtrage");
    // A setting that is absent and one that is present but empty are treated alike. The order of
    // the test matters: the optional is dereferenced only once it is known to hold a value.
    if (!filtrage || filtrage->empty()) {
        services.dialogs.message(missing_setting_message(services.settings, "le fichier de fréquences FILTRAGE.txt"_w, "fichier_filtrage"));
        return;
    }
    // Read before the dialog opens, so if this read throws, the user has not yet been asked for a
    // list.
    const std::string frequencies = files.read_file(*filtrage);
    const auto chosen = services.dialogs.open_file("Localiser le fichier liste", text_filter);
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    // Started after the dialog, so that the duration shown leaves out the time spent choosing.
    const auto heure_debut = services.clock.monotonic();
    const std::string orphans = orphan_lemmas(frequencies, *filtrage, read_user_items(files, *chosen), *chosen);
    // A second run beside the first keeps the earlier report, named "_2".
    const std::string written = unused_path(files, orphan_file_path(*chosen));
    files.write_file(written, orphans);
    ControlRef box = report_box(form_.window);
    box.print(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
    box.print(written_file(files, written));
    box.show();
    say_done(services.dialogs, written_file(files, written));
}

// Builds the compound dictionary of a corpus from the window's tables plus the chosen sequences.
// Both halves are computed in memory first, then compared with the folder beside the chosen file,
// if there is one, to decide between creating, replacing and leaving it.
void DictionaryUpkeep::smn_cdc_Click() {
    // Comes before the dialog, so a refused command changes neither the form's paths nor any file.
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const auto chosen = services.dialogs.open_file("Fichier de séquences nouvelles"_w, text_filter);
    if (!chosen) return;
    const std::string sequences = read_user_items(files, *chosen);
    // The corpus's sequences go into a copy: the window's tables keep the dictionary as it stands.
    std::string refused;
    const CompoundTables tables = corpus_compound_tables(composes, sequences, *chosen, refused);
    // The form's path and list folder are updated only after the tables are built; an exception
    // during the build leaves both as they were.
    form_.chemin_fichier = *chosen;
    form_.dossier_liste = std::string(folder_of(*chosen));

    const std::string folder = form_.dossier_liste + "/DICOMP_CORPUS";
    // Gives the texts of one half in the order of compound_buckets(). That order has to agree with
    // the one read_compound_half uses, because the two results are compared with `!=` further down
    // and a difference of order alone would count as a change.
    const auto half_texts = [&](CompoundHalf half) {
        CompoundHalfTexts texts;
        for (const auto [n, c] : compound_buckets()) texts.push_back(compound_bucket_text(tables, half, n, c));
        return texts;
    };
    const CompoundHalfTexts new_amb = half_texts(CompoundHalf::amb);
    const CompoundHalfTexts new_namb = half_texts(CompoundHalf::namb);
    DictionarySet set(files, form_.dossier_liste, form_.resource_path());
    RunRecords records(folder);
    records.add_refused(refused);
    // Starts as changed, which is right for a folder that does not exist yet; an existing folder
    // replaces the flag with the result of the comparison.
    DictionaryWritten written{form_.dossier_liste, {}, true};
    // The backup, the halves and their folders appear together.
    if (files.folder_exists(folder)) {
        const CompoundHalfTexts amb = read_compound_half(files, compound_half_folder(folder, CompoundHalf::amb));
        const CompoundHalfTexts namb = read_compound_half(files, compound_half_folder(folder, CompoundHalf::namb));
        // A run that would give every file the bytes it has (the same sequences over the same tables)
        // backs nothing up and rewrites nothing.
        written.changed = amb != new_amb || namb != new_namb;
        if (written.changed) {
            // Both halves go under one backup folder, even when only one of them differs, so that
            // a backup is a complete dictionary.
            const std::string backup = unused_folder(files, folder + "_" + HORODATAGE(services.clock));
            // Staged ahead of the commit below. That commit is sure to follow, since
            // `written.changed` is true on this path and is the first condition tested.
            set.stage([&](FileSetCommit& s) {
                stage_compound_half(s, compound_half_folder(backup, CompoundHalf::amb), amb);
                stage_compound_half(s, compound_half_folder(backup, CompoundHalf::namb), namb);
            });
            written.names.push_back(std::string(name_of(backup)));
        }
    }
    // New refused lines are worth a commit even when both halves are unchanged; in that case only
    // the records are staged.
    if (written.changed || records.news(files))
        set.commit([&](FileSetCommit& s) {
            if (written.changed) {
                stage_compound_half(s, compound_half_folder(folder, CompoundHalf::amb), new_amb);
                stage_compound_half(s, compound_half_folder(folder, CompoundHalf::namb), new_namb);
                // Inserted at the front because the backup's name may already be in the list. A
                // replacing run that refuses a line thus names DICOMP_CORPUS, then its stamped
                // backup, then the record inside DICOMP_CORPUS.
                written.names.insert(written.names.begin(), "DICOMP_CORPUS");
            }
            for (const std::string& name : records.stage(s, files, written.changed))
                written.names.push_back("DICOMP_CORPUS/" + name);
        });
    say_done(services.dialogs, written_text(files, written, "Le dictionnaire des composés du corpus n'a pas changé"_w));
}

// Deletes the listed lines from one compound half, on disk and in the window's tables. The user is
// asked twice, for the half and then for the file, and a cancel at either question returns before
// anything is written or replaced.
void DictionaryUpkeep::smn_supcomp_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    static constexpr std::string_view halves[] = {"amb", "namb"};
    // Offers "amb" as the default answer and accepts only the two names in `halves`, so the answer
    // can serve below as a backup name and in the list of what was written.
    const auto answer = ask_closed(services.dialogs, {"Ambigus ('amb') ou non-ambigus ('namb') ?", "", "amb", halves,
                                                      "Choix impossible : 'amb' ou 'namb'"});
    if (!answer) return;
    const CompoundHalf half = half_named(*answer);
    const std::string comp = comp_folder(form_);
    const std::string stamp = HORODATAGE(services.clock);
    DictionarySet set(files, form_.resource_path());
    // Read before the file is asked for, and kept as read: these texts serve both for computing
    // the deletion and as the content of the backup.
    const CompoundHalfTexts texts = read_compound_half(files, compound_half_folder(comp, half));
    const auto chosen = services.dialogs.open_file("Fichier", text_filter);
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    CharsetTally read;
    // The tally gathers what the reading found about the file's character set; it is used at the
    // end, for the note in the closing message.
    const std::string list = read_user_items(files, *chosen, &read);

    // The window's tables take the deletion once the files have: a run that fails leaves both as they were.
    CompoundTables tables = composes;
    // Gives the new texts of the half and, through the last argument, applies the same deletion to
    // the copy of the tables, so that files and memory do not drift apart.
    const CompoundDeletionResult result = delete_compound_lines(texts, half, list, tables);
    // A deletion that deletes nothing, in a half whose every line reads, leaves the half as it is.
    DictionaryWritten written{comp, {}, result.suppressions > 0 || !result.lignes_refusees.empty()};
    // True also when nothing was deleted but the loader refuses some line: with 0 deletions and 1
    // refused line the half is backed up and rewritten and the refused line recorded.
    if (written.changed) {
        RunRecords records(comp);
        records.add_refused(result.lignes_refusees);
        set.commit([&](FileSetCommit& s) {
            // The half as it was, byte for byte, in a folder of its own that no earlier backup holds.
            const std::string backup = unused_folder(files, path_in(comp, "svg/" + std::string(*answer) + "_" + stamp));
            // The backup takes the texts read at the start and the half takes the computed ones;
            // exchanging the two would keep the new state and restore the old.
            stage_compound_half(s, backup, texts);
            stage_compound_half(s, compound_half_folder(comp, half), result.buckets);
            written.names = {std::string(*answer), "svg/" + std::string(name_of(backup))};
            for (const std::string& name : records.stage(s, files, true)) written.names.push_back(name);
        });
    }
    // `composes` is a reference, so this replaces the contents of the tables the window itself
    // uses, not a private copy.
    composes = std::move(tables);
    // Gives the deletions made against those asked for, so that a list of 5 lines of which 3 were
    // found shows both figures.
    services.dialogs.message(std::string("Terminé. "_w) + count_text(result.suppressions, "suppression pour ", "suppressions pour ") +
                             count_text(result.demandees, "demandée."_w, "demandées."_w) + read.note(SourceCharset::windows_1252) +
                             "\r\n" + written_text(files, written, "Le dictionnaire des composés n'a pas changé"_w));
}

// Takes the lines of AMBIGUS.txt out of the amb half. The list has a fixed place in the compound
// folder, so there is no dialog, and amb is the only half that is read and rewritten.
void DictionaryUpkeep::smn_pcan_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string comp = comp_folder(form_);
    DictionarySet set(files, form_.resource_path());
    const std::string ambigus = files.read_file(comp + "/AMBIGUS.txt");
    const CompoundHalfTexts amb = read_compound_half(files, compound_half_folder(comp, CompoundHalf::amb));
    // Works on the texts in memory; whether anything at all is written depends on the two reports
    // it returns.
    const AmbiguousRemovalResult result = remove_ambiguous_lines(amb, ambigus);

    // No line of AMBIGUS.txt in amb, and none that the loader refuses: nothing to move, nothing written.
    if (result.controle.empty() && result.lignes_refusees.empty()) {
        say_done(services.dialogs, std::string("Aucune ligne de AMBIGUS.txt n'est dans amb : rien n'a été écrit."_w));
        return;
    }
    RunRecords records(comp);
    records.add("CONTROLE.txt", result.controle);
    records.add_refused(result.lignes_refusees);
    // amb is kept as it was in a folder of svg that no backup holds yet.
    const std::string backup = unused_folder(files, comp + "/svg/amb_" + HORODATAGE(services.clock));
    // The half and its backup are named before the commit; the records add their own names from
    // within it, once their staging has settled them.
    DictionaryWritten written{comp, {"amb", "svg/" + std::string(name_of(backup))}, true};
    set.commit([&](FileSetCommit& s) {
        stage_compound_half(s, backup, amb);
        stage_compound_half(s, compound_half_folder(comp, CompoundHalf::amb), result.buckets);
        for (const std::string& name : records.stage(s, files, true)) written.names.push_back(name);
    });
    say_done(services.dialogs, written_text(files, written));
}

// Makes the list of compound members again from the simple forms and both compound halves. It asks
// nothing, and everything is computed before the commit.
void DictionaryUpkeep::smn_cps_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string comp = comp_folder(form_);
    const std::string stamp = HORODATAGE(services.clock);
    DictionarySet set(files, form_.resource_path());
    const std::string text = compound_components(read_bucket_folder(files, sorven_folder(form_)), sorven_folder(form_),
                                                 read_compound_half(files, compound_half_folder(comp, CompoundHalf::amb)),
                                                 read_compound_half(files, compound_half_folder(comp, CompoundHalf::namb)));
    // The list is made again from the dictionaries alone: when they have not changed, it stands as it is.
    DictionaryWritten written{resource_file(form_.resource_path(), resource_paths::utilities), {}, false};
    set.commit([&](FileSetCommit& s) {
        // Returns the names of what it staged, and an empty list when the existing file already
        // holds this text.
        written.names =
            stage_list_rewrite(s, files, resource_file(form_.resource_path(), resource_paths::compound_members), stamp, text);
    });
    // Has to come after the commit, which fills the names; no name means that nothing was
    // replaced, and the closing box then says so.
    written.changed = !written.names.empty();
    say_done(services.dialogs, written_text(files, written, "La liste COMPOSANTS.txt n'a pas changé"_w));
}

// Extracts lemmas and forms into a new stamped file. There is no dialog, so the clock can start at
// once and the duration covers reading, computing and writing.
void DictionaryUpkeep::smn_exlf_Click() {
    Services& services = form_.services;
    const auto heure_debut = services.clock.monotonic();
    const std::string stamp = HORODATAGE(services.clock);
    const std::string text = lemmas_and_forms(read_bucket_folder(services.files, sorven_folder(form_)), sorven_folder(form_));
    const std::string written = unused_stamped_path(services.files, dico_folder(form_) + "/EXTRAIT_", stamp, ".txt");
    services.files.write_file(written, text);
    show_done(report_box(form_.window), services.clock, heure_debut);
    say_done(services.dialogs, written_file(services.files, written));
}

// Extracts the lines of one category, from the simple forms alone or with the compounds. Both
// questions are put before any bucket is read, so a cancel costs no reading.
void DictionaryUpkeep::smn_extracat_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const auto compounds = ask_closed(services.dialogs, {"Inclure les composés ?"_w, "", "O", answers_o_n});
    if (!compounds) return;
    const auto typed = ask_key(services.dialogs, "Catégorie ?"_w);
    if (!typed) return;
    // A category code holds no blank: those typed around it are no part of it, nor of the file it names.
    const std::optional<std::string> categorie(std::string(trim_typed_blanks(*typed)));
    // Started once both answers are in, so the duration covers only the work.
    const auto heure_debut = services.clock.monotonic();
    const BucketTexts dico = read_bucket_folder(files, sorven_folder(form_));
    std::string text;
    // The compound halves are read only when they are wanted. They live in this block and are
    // passed by address, which is enough because the result is an independent string.
    if (*compounds == "O") {
        const CompoundHalfTexts amb = read_compound_half(files, compound_half_folder(comp_folder(form_), CompoundHalf::amb));
        const CompoundHalfTexts namb = read_compound_half(files, compound_half_folder(comp_folder(form_), CompoundHalf::namb));
        text = category_lines(dico, *categorie, &amb, &namb);
    } else {
        // Two null pointers stand for an extraction without compounds.
        text = category_lines(dico, *categorie, nullptr, nullptr);
    }
    // Categories of one initial ("SM", "SF") name one file: a later run goes beside the earlier one.
    const std::string written = unused_path(files, dico_folder(form_) + "/" + category_file_name(*categorie));
    files.write_file(written, text);
    // The duration and the file's name go into one dialog message; this command prints nothing in
    // the report box.
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) + "\r\n" +
                             written_file(files, written));
}

// Runs like the extraction of lemmas and forms, with its own computing step and file prefix.
void DictionaryUpkeep::smn_catamb_Click() {
    Services& services = form_.services;
    const auto heure_debut = services.clock.monotonic();
    const std::string stamp = HORODATAGE(services.clock);
    const std::string text = ambiguous_b_readings(read_bucket_folder(services.files, sorven_folder(form_)), sorven_folder(form_));
    const std::string written = unused_stamped_path(services.files, dico_folder(form_) + "/CATAMB_", stamp, ".txt");
    services.files.write_file(written, text);
    show_done(report_box(form_.window), services.clock, heure_debut);
    say_done(services.dialogs, written_file(services.files, written));
}

// Extracts the analyses of the forms listed in a chosen file.
void DictionaryUpkeep::smn_extrafo_Click() {
    Services& services = form_.services;
    ControlRef box = report_box(form_.window);
    // Hidden and emptied before the dialog, so the report of an earlier command disappears even if
    // the user cancels. The box is not shown again here: the closing dialog is the only report.
    box.hide();
    box.clear();
    const std::string stamp = HORODATAGE(services.clock);
    const auto chosen = services.dialogs.open_file("Localiser le fichier de filtrage", text_filter);
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    // The list is read before the dictionary, so an exception on the chosen file comes before the
    // long reading of the buckets.
    const std::string list = read_user_items(services.files, *chosen);
    const std::string text =
        analyses_of_forms(read_bucket_folder(services.files, sorven_folder(form_)), sorven_folder(form_), list);
    // Named as "Extraction lemmes + formes" names its file but for the case, which file names ignore:
    // a run of the same second goes beside it.
    const std::string written = unused_stamped_path(services.files, dico_folder(form_) + "/extrait_", stamp, ".txt");
    services.files.write_file(written, text);
    say_done(services.dialogs, written_file(services.files, written));
}

}  // namespace vd
