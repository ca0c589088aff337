/*
 * Handles the menu items and system panel buttons that turn the dictionary and outside word lists
 * into derived tables. Each handler reads its inputs as whole texts, passes them to the pure
 * procedures of filtering.h and writes what they return, so a malformed input throws before any
 * output is staged. The smn_ handlers stage their files in one DictionarySet commit and report in
 * a closing box which names changed; the panel listings go straight to a single file. The handlers
 * share the form, which gives them the services and the resource path. smn_ngr_Click reads the
 * folder that smn_fpc_Click fills, so the filtering buckets have to be made first.
 */
#include "dictionaries/filtering_commands.h"

#include "dictionaries/dictionary_rewrite.h"
#include "dictionaries/filtering.h"
#include "dictionaries/simple_form_dictionary.h"
#include "members/form2_members.h"
#include "platform/controls/design_table.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/dictionary_set.h"
#include "toolkit/count_texts.h"
#include "toolkit/formats/foreign_word_files.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/list_run.h"
#include "toolkit/shown_path.h"
#include "toolkit/time_texts.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

using enum ControlKind;
// The listing buttons of the system panel, which the window's design hides.
constexpr DesignRow system_panel_buttons[] = {
    {command_button, "Command5", -1, "ONGLET_SYSTEME", 240, 360, 2400, 495, "FILTRAGE LEMMES"},
    {command_button, "OS_C12", -1, "ONGLET_SYSTEME", 240, 960, 2400, 495, "TECH2"},
    {command_button, "OS_C10", -1, "ONGLET_SYSTEME", 240, 1560, 2400, 495, "STECH"},
};

// The 300 bucket texts of a folder of which only the classes from `first_length` are read (the others
// stay empty): a missing bucket throws vd::Failure naming it.
BucketTexts read_buckets_from(const FileSystem& files, std::string_view folder, std::int32_t first_length) {
    // Sized for every bucket even when some are skipped, so that bucket_file_index stays a valid
    // position. With a first length of 5, the 80 texts of classes 1 to 4 stay empty and the 220
    // others are read.
    BucketTexts texts(nb_bucket_files);
    for (const BucketKey key : BucketWalk{first_length, nb_length_classes - 1, 1})
        texts[bucket_file_index(key)] = files.read_file(bucket_path(folder, key));
    return texts;
}

}  // namespace

// The handlers capture this, so the object has to stay at its address for as long as the form's
// menus and window can call them. The design is built first because the clicks attached below name
// its three buttons.
FilteringCommands::FilteringCommands(Form2Members& form) : form_(form) {
    build_design(form.window, system_panel_buttons);
    form.bind_menu("smn_fpc", [this] { smn_fpc_Click(); });
    form.bind_menu("smn_ngr", [this] { smn_ngr_Click(); });
    form.bind_menu("smn_imé"_w, [this] { smn_ime_Click(); });
    form.bind_menu("smn_efnp", [this] { smn_efnp_Click(); });
    Window& w = form.window;
    w.on("Command5", EventKind::click, [this](Event&) { Command5_Click(); });
    w.on("OS_C12", EventKind::click, [this](Event&) { OS_C12_Click(); });
    w.on("OS_C10", EventKind::click, [this](Event&) { OS_C10_Click(); });
}

// Asks the form for the resource path on each call instead of keeping it, so a command works on
// the path in force when it runs. It serves for single files as well as folders.
std::string FilteringCommands::folder(std::string_view place) const {
    return resource_file(form_.resource_path(), place);
}

void FilteringCommands::smn_fpc_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    // Taken before the dialog opens: the stamp gives the moment of the click, not that of the
    // choice.
    const std::string stamp = HORODATAGE(services.clock);
    const auto chosen = services.dialogs.open_file("Localiser le fichier de contrôle"_w, text_filter);
    // A cancelled dialog leaves here, before the remembered path is replaced or a set is opened.
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    const std::string lexicon = files.read_file(*chosen);
    DictionarySet set(files, form_.resource_path());
    const std::string sorven = folder(resource_paths::simple_forms);
    const BucketTexts buckets = filtering_buckets(read_bucket_folder(files, sorven), sorven, lexicon, *chosen);

    // A first run makes the folder with its files; a run that gives every bucket the bytes it holds (the
    // same lexicon again) writes nothing.
    const std::string filtrage = folder(resource_paths::filtering);
    const bool existed = files.folder_exists(filtrage);
    // On a first run this is an empty value, not 300 empty texts, so it must not be indexed by
    // bucket.
    const BucketTexts previous = existed ? read_bucket_folder(files, filtrage) : BucketTexts{};
    // Declared outside the lambda because the closing message needs it once the commit is over. If
    // the commit throws, that message is not reached.
    DictionaryWritten written;
    set.commit([&](FileSetCommit& s) {
        written = stage_dictionary_rewrite(s, files, filtrage, stamp, previous, buckets,
                                           RunRecords(folder(resource_paths::dictionaries)));
    });
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_text(files, written, "Le filtrage n'a pas changé"_w));
}

void FilteringCommands::smn_ngr_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const auto heure_debut = services.clock.monotonic();
    DictionarySet set(files, form_.resource_path());
    const std::string filtrage = folder(resource_paths::filtering);
    // Reading starts at class 5 because shorter forms are never kept. The n-gram files still begin
    // at class 3, since a form of five characters has inner strings of three and four.
    const NgramFiles result = build_ngrams(read_buckets_from(files, filtrage, 5), filtrage);

    // The tables are made again from the filtering buckets alone: a file that holds its bytes already
    // is not rewritten, and the box names the tables that changed.
    const std::string ngrams = folder("/n-grams");
    const std::string filtres = folder("/filtres");
    bool ngrams_changed = false, frequent_changed = false, filtres_changed = false;
    set.commit([&](FileSetCommit& s) {
        for (const BucketKey key : file_buckets()) {
            // The class tests also protect the positions: ngram_index and kept_index subtract
            // unsigned values, which would wrap round for a shorter class. Key {5,1} is position
            // 40 in ngrams but 0 in kept. The |= operator evaluates its right side even when the
            // flag is already true, whereas || would stop staging files after the first change.
            if (key.classe_longueur >= 3)
                ngrams_changed |= s.stage_changed(bucket_path(ngrams, key), result.ngrams[ngram_index(key)]);
            if (key.classe_longueur >= 5)
                filtres_changed |= s.stage_changed(bucket_path(filtres, key), result.kept[kept_index(key)]);
        }
        frequent_changed = s.stage_changed(folder("/n-grams_50.txt"), result.frequent);
    });
    std::vector<std::string> names;
    if (ngrams_changed) names.emplace_back("n-grams");
    if (frequent_changed) names.emplace_back("n-grams_50.txt");
    if (filtres_changed) names.emplace_back("filtres");
    // The total counts the lines of the tables as computed, so it is shown even when no file had
    // to be rewritten.
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) + " :" +
                             format_whole(result.total) + "\r\n" +
                             (names.empty() ? std::string("Les n-grammes n'ont pas changé : rien n'a été écrit."_w)
                                            : written_in_folder(files, form_.resource_path(), names)));
}

void FilteringCommands::smn_ime_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string etrangers = folder(resource_paths::foreign_words);
    DictionarySet set(files, form_.resource_path());
    const std::vector<std::string> lists = read_foreign_lists(files, etrangers);
    const auto chosen = services.dialogs.open_file("Localiser le fichier d'apports", text_filter);
    if (!chosen) return;
    // Started after the dialog, so the time spent choosing the file is not counted.
    const auto heure_debut = services.clock.monotonic();
    form_.chemin_fichier = *chosen;
    // Filled by read_user_text through the pointer, then used for the note on the character set in
    // the closing message.
    CharsetTally read;
    const ForeignIntegration result = integrate_foreign_words(lists, read_user_text(files, *chosen, &read), *chosen);

    // The lists as they were are kept in ETRANGERS_<time stamp>, made with the new ones as one set. A
    // file whose every word is listed already changes nothing, and needs no backup.
    DictionaryWritten written{folder(resource_paths::utilities), {}, result.integrations > 0};
    if (written.changed) {
        const std::string backup = unused_folder(files, etrangers + "_" + HORODATAGE(services.clock));
        set.commit([&](FileSetCommit& s) {
            // These are still the texts read at the start: integrate_foreign_words takes them by
            // const reference and returns the new ones in its result. The backup must therefore
            // receive lists, and the working folder result.lists.
            stage_foreign_lists(s, backup, lists);
            stage_foreign_lists(s, etrangers, result.lists);
        });
        written.names = {std::string(name_of(etrangers)), std::string(name_of(backup))};
    }
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) + "; " +
                             foreign_integration_message(result) + read.note(SourceCharset::windows_1252) + "\r\n" +
                             written_text(files, written, "Les listes de mots étrangers n'ont pas changé"_w));
}

void FilteringCommands::smn_efnp_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const auto heure_debut = services.clock.monotonic();
    const std::string stamp = HORODATAGE(services.clock);
    const std::optional<std::string> lexiques = services.settings.value("dossier_lexiques_reference");
    if (!lexiques || lexiques->empty()) {
        services.dialogs.message(
            missing_setting_message(services.settings, "le dossier des lexiques DEFI_2.txt à DEFI_8.txt"_w, "dossier_lexiques_reference"));
        return;
    }
    const std::string dico = folder(resource_paths::dictionaries);
    DictionarySet set(files, form_.resource_path());
    const auto read_or_empty = [&](const std::string& path) { return files.file_exists(path) ? files.read_file(path) : std::string(); };
    // The initialisers follow the field order of ListSort, non and then oui. The NON lists have to
    // exist, while an OUI list that does not exist yet counts as empty.
    ListSort fc{files.read_file(dico + "/EXTRAIT_FC_NON.txt"), read_or_empty(dico + "/EXTRAIT_FC_OUI.txt")};
    ListSort np{files.read_file(dico + "/EXTRAIT_NP_NON.txt"), read_or_empty(dico + "/EXTRAIT_NP_OUI.txt")};

    bool any = false;
    // Each lexicon is searched only for the words the earlier ones left in NON, so the order of
    // the files decides the count kept. A word held by both DEFI_2 and DEFI_4 moves to OUI once,
    // with its count from DEFI_2.
    for (int n = 2; n <= 8; ++n) {
        // A lexicon of a corpus without forms of that frequency range has no file: nothing to search.
        const std::string path = *lexiques + "/DEFI_" + std::to_string(n) + ".txt";
        if (!files.file_exists(path)) continue;
        // Tells a folder without a single lexicon, which is an error, from lexicons that simply
        // hold none of the words.
        any = true;
        const ReferenceLexicon lexicon = load_defi_lexicon(files.read_file(path), path);
        // The arguments are views into fc itself. This works because the result owns its strings
        // and is complete before the assignment replaces the old ones.
        fc = sort_by_lexicon(lexicon, fc.non, fc.oui);
        np = sort_by_lexicon(lexicon, np.non, np.oui);
    }
    if (!any) throw Failure(std::string("aucun des lexiques DEFI_2.txt à DEFI_8.txt"_w), *lexiques);

    // Each list goes from NON to OUI as the lexicons find its words: the four files change together, each
    // kept as it was beside it when it changes; lists in which the lexicons find nothing new stand as
    // they are.
    DictionaryWritten written{dico, {}, false};
    set.commit([&](FileSetCommit& s) {
        // The pairs point to the texts instead of copying them. Whatever names stage_list_rewrite
        // returns are gathered for the message, and an empty gathering means that no list changed.
        for (const auto& [name, text] : {std::pair{"EXTRAIT_FC_OUI.txt", &fc.oui}, {"EXTRAIT_FC_NON.txt", &fc.non},
                                         {"EXTRAIT_NP_OUI.txt", &np.oui}, {"EXTRAIT_NP_NON.txt", &np.non}})
            for (std::string& staged : stage_list_rewrite(s, files, path_in(dico, name), stamp, *text))
                written.names.push_back(std::move(staged));
    });
    written.changed = !written.names.empty();
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) + "\r\n" +
                             written_text(files, written, "Les listes EXTRAIT_FC et EXTRAIT_NP n'ont pas changé"_w));
}

void FilteringCommands::Command5_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string lemmes = services.settings.value_or("fichier_lemmes", "c:/LEMMES.txt");
    const auto chosen = services.dialogs.open_file("Localiser le fichier de filtrage", text_filter);
    if (!chosen) return;
    const std::string filter = files.read_file(*chosen);
    const std::string sorven = folder(resource_paths::simple_forms);
    // The listing is computed in full as an argument, so a malformed line throws before write_file
    // is called and an earlier listing stays as it was.
    files.write_file(lemmes, lemma_frequencies(read_bucket_folder(files, sorven), sorven, filter, *chosen));
    services.dialogs.message("Terminé"_w);
}

// Both buttons give the same lemma listing, so a change to Command5_Click changes this one too.
void FilteringCommands::OS_C12_Click() { Command5_Click(); }

void FilteringCommands::OS_C10_Click() {
    const FileSystem& files = form_.services.files;
    // Without the setting, the listing goes to the root of the form's drive: a lettre_lecteur of
    // "D" gives "D:/CONTROLE.txt". This command opens no dialog and ends without a message.
    const std::string controle =
        form_.services.settings.value_or("fichier_controle_ambigus", form_.lettre_lecteur + ":/CONTROLE.txt");
    const std::string sorven = folder(resource_paths::simple_forms);
    files.write_file(controle, ambiguity_listing(read_bucket_folder(files, sorven), sorven));
}

}  // namespace vd
