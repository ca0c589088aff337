#include "corpus_tools/import_commands.h"

#include "corpus_tools/earlier_files_kept.h"
#include "corpus_tools/europresse_files.h"
#include "corpus_tools/europresse_import.h"
#include "corpus_tools/key_value_import.h"
#include "corpus_tools/paged_text.h"
#include "corpus_tools/tei_debates_import.h"
#include "corpus_tools/total_file_split.h"
#include "corpus_tools/metadata_tables_import.h"
#include "corpus_tools/separator_import.h"
#include "platform/clock.h"
#include "platform/controls/design_table.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "toolkit/completion_boxes.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/progress_bar.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"
#include "toolkit/utf8_conversion.h"
#include "toolkit/user_text.h"

#include <cmath>

namespace vd {

namespace {

constexpr std::string_view list_filter = "Text files (*.TXT)|*.TXT";
constexpr std::string_view total_file_title = "Appeler le fichier texte total";

using enum ControlKind;

// The frame of the corpus-making labels, hidden in the design: nothing shows it.
constexpr std::string_view retour_accueil_hint =
    "Agence les parties du corpus et les répertorie en vue de tous les accès ultérieurs."_w;
constexpr DesignRow releve_frame[] = {
    {frame, "AF2", -1, "ONGLET_A", 9600, 240, 4200, 2700, "MODALITES DE RELEVES", false},
    {label, "REL_EXEMPLE", -1, "AF2", 240, 300, 3700, 255, "REL_PDF"},
    {label, "REL_CLAS", -1, "AF2", 240, 600, 3700, 255, "CLASSIQUE"},
    {label, "REL_MESTRIN", -1, "AF2", 240, 900, 3700, 255, "RELEVE MESTRIN"},
    {label, "SOLIVARE", -1, "AF2", 240, 1200, 3700, 255, "SOLIVARE"},
    {label, "RETOUR_ACCUEIL", 1, "AF2", 240, 1500, 3700, 255, "RETOUR ACCUEIL"},
    {label, "REL_MONDIPLO", -1, "AF2", 240, 1800, 3700, 255, "RELEVE MONDE DIPLOMATIQUE", false},
    {label, "REL_GRUVAL", -1, "AF2", 240, 2100, 3700, 255, "RELEVE GRUVAL"},
};

// The raw texts and the corpus list an import makes keep the names the list commands read: earlier ones
// that change are kept first in CORPUS/`backups`/<stamp> (write_keeping_earlier). The end box names what
// was written, where the earlier files went, or why nothing was written.
std::string write_corpus_parts(const FileSystem& files, const Clock& clock, const std::string& corpus,
                               const std::vector<NamedText>& parts, std::string_view repertoire,
                               std::string_view backups) {
    std::vector<std::string> names;
    names.reserve(parts.size());
    for (const NamedText& part : parts) names.push_back("ARCHIVE_BRUT/" + part.name);
    std::vector<ImportedFile> outputs;
    outputs.reserve(parts.size() + 1);
    for (std::size_t i = 0; i < parts.size(); ++i) outputs.push_back({names[i], parts[i].bytes});
    if (!repertoire.empty()) outputs.push_back({"REPERTOIRE.txt", repertoire});  // last: what the next command opens
    EarlierFilesKept kept;
    try {
        write_keeping_earlier(files, corpus, outputs, backups, HORODATAGE(clock), kept);
    } catch (const Failure& failure) {
        if (kept.backup_folder.empty()) throw;
        throw Failure(failure.what_failed() + std::string(" ; les fichiers précédents sont gardés dans "_w) +
                          shown_path(files, kept.backup_folder),
                      failure.file(), failure.line());
    }
    // The raw texts are named one by one when they are two at most, by their folder otherwise.
    std::vector<std::string> shown = names.size() <= 2 ? names : std::vector<std::string>{"ARCHIVE_BRUT"};
    if (!repertoire.empty()) shown.push_back("REPERTOIRE.txt");
    std::string message("Terminé"_w);
    message += "\r\n";
    if (kept.unchanged) {
        message += "Rien n'est écrit : "_w;
        message += shown_path(files, corpus);
        message += " tient déjà ces fichiers ("_w;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (i) message += ", ";
            message += shown[i];
        }
        message += ").";
        return message;
    }
    message += written_in_folder(files, corpus, shown);
    if (!kept.backup_folder.empty()) {
        message += "\r\n";
        message += "Fichiers précédents gardés dans "_w;
        message += shown_path(files, kept.backup_folder);
    }
    return message;
}

// The month names that the press imports read.
std::string month_names_file(std::string_view kelmo_res) {
    return resource_file(kelmo_res, resource_paths::utilities, "noms_de_mois.txt");
}

// An import killed once its files were decided left some of them aside: the run that gave them their
// place before reading anything says so, whatever it wrote itself ("Import interrompu achevé : 3 fichiers
// écrits dans ~/…"), after a line end.
std::string completed_import_line(const FileSystem& files, std::int64_t completed, std::string_view corpus) {
    return completed_set_line(files, "Import interrompu achevé"_w, static_cast<std::size_t>(completed), corpus);
}

// "1 fichier journal-jour remplacé ; son contenu précédent est gardé dans ~/…", after a line end.
std::string journal_days_replaced(const FileSystem& files, std::int64_t replaced, std::string_view folder) {
    return replaced_files_line(files, replaced, "fichier journal-jour", "fichiers journal-jour", folder);
}

// The lines of an import that completed `completed` files of a killed run's set (`set`: its paths from
// the corpus folder) before its own work: the completion line, then, when that set replaced files whose
// earlier bytes it kept in a folder of `backups` (from the corpus folder), the line the killed run would
// have said of them, made by `replaced_line`.
template <typename ReplacedLine>
std::string completed_import_lines(const FileSystem& files, std::int64_t completed, const std::vector<std::string>& set,
                                   const std::string& corpus, std::string_view backups, ReplacedLine replaced_line) {
    std::string lines = completed_import_line(files, completed, corpus);
    if (const KeptInSet kept = kept_in_set(set, backups); kept.files > 0)
        lines += replaced_line(files, kept.files, corpus + "/" + kept.folder);
    return lines;
}

// The end message of "Europresse": the corpus folder as the list's folder names it and "  Terminé", then
// what the user must know of the run, the files and folders it names shown as every box shows them.
std::string europresse_end_message(const FileSystem& files, const EuropresseCounts& counts, const std::string& corpus) {
    std::string message = corpus;
    message += "  Terminé"_w;
    if (counts.written > 0) {
        // Where the articles, the raw texts and the first-line log went, as every box names what it wrote.
        message += "\r\n";
        // Exports that gave no article write the log alone.
        message += counts.articles > 0
                       ? written_in_folder(files, corpus, {"ARTICLES", "ARCHIVE_BRUT", "CONTROLE_PREMIERE_LIGNE.txt"})
                       : written_file(files, corpus + "/CONTROLE_PREMIERE_LIGNE.txt");
    }
    // The set it completed replaced journal-day files: the user is told where their earlier articles are,
    // as the killed run would have told.
    if (counts.completed > 0)
        message += completed_import_lines(files, counts.completed, counts.completed_set, corpus,
                                          "ARCHIVE_BRUT/" + std::string(europresse_backups), journal_days_replaced);
    if (counts.written == 0 && counts.completed == 0) {
        // The same exports imported again: the corpus holds every file already, and none is rewritten.
        message += "\r\n";
        message += "Rien n'est écrit : les articles, les textes bruts et CONTROLE_PREMIERE_LIGNE.txt tiennent déjà ces exports."_w;
    }
    // A journal-day file of an earlier run is replaced by this run's articles: the user is told where its
    // earlier articles are.
    if (counts.replaced > 0) message += journal_days_replaced(files, counts.replaced, counts.backup_folder);
    if (counts.without_journal > 0) {
        // Their rubric would have been taken for a journal: the user is told how many.
        message += "\r\n";
        append_count(message, counts.without_journal, "article sans ligne de journal ignoré"_w,
                     "articles sans ligne de journal ignorés"_w);
    }
    if (counts.date_problems > 0) {
        // Their raw texts are named without a whole date, which "Structure" refuses: the user is told
        // how many, before going on.
        message += "\r\n";
        append_count(message, counts.date_problems, "article dont la date n'a pu être lue"_w,
                     "articles dont la date n'a pu être lue"_w);
    }
    if (counts.skipped > 0) {
        // An export it could not read gives no article: the user is told how many.
        message += "\r\n";
        append_count(message, counts.skipped, "fichier d'export illisible ignoré"_w, "fichiers d'export illisibles ignorés"_w);
    }
    if (counts.utf16_exports > 0) {
        // An export saved as "Unicode", alone in its file or joined to others, is read by no reader: the
        // user is told how many articles wait for it to be saved again.
        message += "\r\n";
        append_count(message, counts.utf16_exports, "export en UTF-16 ignoré, "_w, "exports en UTF-16 ignorés, "_w);
        append_count(message, counts.utf16_articles, "article non lu", "articles non lus");
        message += counts.utf16_exports < 2 ? " (enregistrez-le en UTF-8)" : " (enregistrez-les en UTF-8)";
    }
    // Each is named in the log, said once.
    if (counts.without_journal > 0 || counts.date_problems > 0 || counts.skipped > 0 || counts.utf16_exports > 0) {
        message += " ; voir ";
        message += shown_path(files, corpus + "/CONTROLE_PREMIERE_LIGNE.txt");
    }
    message += counts.charsets.note(SourceCharset::utf8);
    return message;
}

}  // namespace

ImportCommands::ImportCommands(Form2Members& form) : form_(form) {
    form.bind_menu("smn_eur", [this] { smn_eur_Click(); });
    form.bind_menu("smn_acr", [this] { smn_acr_Click(); });
    form.bind_menu("smn_pc", [this] { smn_pc_Click(); });
    form.bind_menu("smn_fos", [this] { smn_fos_Click(); });
    form.bind_menu("smn_lsl", [this] { smn_lsl_Click(); });
    form.bind_menu("smn_shbk", [this] { smn_shbk_Click(); });
    Window& w = form.window;
    build_design(w, releve_frame);
    w.control("RETOUR_ACCUEIL", 1).set_tool_tip(retour_accueil_hint);
    w.on("REL_CLAS", EventKind::click, [this](Event&) { REL_CLAS_Click(); });
    w.on("REL_GRUVAL", EventKind::click, [this](Event&) { REL_GRUVAL_Click(); });
    w.on("REL_MONDIPLO", EventKind::click, [this](Event&) { REL_MONDIPLO_Click(); });
    w.on("REL_EXEMPLE", EventKind::click, [this](Event&) { REL_EXEMPLE_Click(); });
    w.on("REL_MESTRIN", EventKind::click, [this](Event&) { REL_MESTRIN_Click(); });
}

std::optional<std::string> ImportCommands::choose_file(std::string_view title) {
    std::optional<std::string> chosen = form_.services.dialogs.open_file(title, dialog_filter_);
    if (chosen) form_.chemin_fichier = *chosen;
    return chosen;
}

void ImportCommands::print_lines_read(const std::string& heure_debut, long long lines_read) {
    std::string line = heure_debut;
    line += time_of_day(form_.services.clock);
    append_whole(line, lines_read);
    form_.window.control("Picture1").print(line);
}

bool ImportCommands::choose_list() {
    if (form_.refuse_during_session()) return false;
    std::optional<ChosenList> list = CHARGER_LISTE(form_.services.dialogs, form_.services.files);
    dialog_filter_ = list_filter;
    if (!list) return false;
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);
    completed_earlier_ = list->completed_earlier;
    completed_set_ = std::move(list->completed_set);
    return true;
}

void ImportCommands::smn_eur_Click() {
    if (form_.refuse_during_session()) return;
    const Services& services = form_.services;
    const std::vector<std::string> month_names =
        services.files.read_lines(month_names_file(form_.resource_path()));
    if (!choose_list()) return;
    EuropresseCounts counts =
        import_europresse(services.files, form_.dossier_liste, month_names, HORODATAGE(services.clock),
                            computing_threads(services.settings));
    counts.completed += static_cast<std::int64_t>(completed_earlier_);
    counts.completed_set.insert(counts.completed_set.end(), completed_set_.begin(), completed_set_.end());
    services.dialogs.message(europresse_end_message(services.files, counts, form_.dossier_liste));
}

void ImportCommands::smn_acr_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    std::string prompt("Si vous souhaitez partitionner votre corpus, vous devez avoir placé des codes-séparateurs "_w);
    prompt += "univoques entre les sous-corpus. Ces codes doivent constituer à eux seuls une ligne du fichier, "_w;
    prompt += "à l'exclusion de tout autre caractère ou espace. Si c'est le cas, saisissez ce séparateur. "_w;
    prompt += "Sinon, saisissez 'STOP', qui mettra fin à l'importation."_w;
    const std::optional<std::string> answer = services.dialogs.input_at(1000, 1000, prompt, "SEPARATEURS ?", "STOP");
    if (!answer) return;
    // A separator line holds the separator alone, without blanks: blanks typed around it are no part of
    // it. An empty separator would begin every line and turn the whole file into headers. "STOP" (no
    // separators placed) stops the import; the application and what it holds go on.
    const std::string separator(trim_typed_blanks(*answer));
    if (separator.empty() || separator == "STOP") return;

    const std::optional<std::string> source = services.dialogs.open_file("Appeler le fichier texte total", dialog_filter_);
    if (!source) return;
    form_.chemin_fichier = *source;
    std::chrono::steady_clock::time_point heure_debut{};
    SeparatorImport result;
    try {
        import_separator_file(services.files, *source, separator, HORODATAGE(services.clock),
                                     [&] { heure_debut = services.clock.monotonic(); }, result);
    } catch (const Failure& failure) {
        if (result.backup_folder.empty()) throw;
        services.dialogs.message(failure_text(services.files, failure) + "\r\n" +
                                 std::string("La liste et le texte précédents sont gardés dans "_w) +
                                 shown_path(services.files, result.backup_folder));
        return;
    }
    if (!result.separator_found) {
        services.dialogs.message(std::string("Aucune ligne ne commence par le séparateur "_w) + separator + " dans " +
                                 shown_path(services.files, *source) + std::string(" : rien n'est écrit."_w));
        return;
    }
    std::string message("Terminé en "_w);
    message += DUREE_ECOULEE(services.clock, heure_debut);
    message += "\r\n";
    if (result.unchanged) {
        // The same source imported again: the corpus holds it already, and nothing is rewritten.
        message += "Rien n'est écrit : "_w;
        message += shown_path(services.files, folder_of(*source));
        message += "/ARCHIVE_BRUT/1.txt et REPERTOIRE.txt tiennent déjà ce découpage."_w;
        services.dialogs.message(message + result.charsets.note(SourceCharset::windows_1252));
        return;
    }
    message += written_in_folder(services.files, folder_of(*source), {"ARCHIVE_BRUT/1.txt", "REPERTOIRE.txt"});
    if (!result.backup_folder.empty()) {
        message += "\r\n";
        message += "Fichiers précédents gardés dans "_w;
        message += shown_path(services.files, result.backup_folder);
    }
    message += result.charsets.note(SourceCharset::windows_1252);
    services.dialogs.message(message);
}

void ImportCommands::smn_pc_Click() {
    if (!choose_list()) return;
    const FileSystem& files = form_.services.files;
    const std::string& corpus = form_.dossier_liste;
    // What the list choice completed of a killed run's set, with the raw texts that set replaced.
    const std::string completed =
        completed_earlier_ == 0 ? std::string()
                                : completed_import_lines(files, static_cast<std::int64_t>(completed_earlier_), completed_set_,
                                                         corpus, "ARCHIVE_BRUT/" + std::string(metadata_tables_backups),
                                                         raw_texts_replaced);
    MetadataTablesReport report;
    try {
        report = import_metadata_tables(files, corpus, form_.tab_liste, HORODATAGE(form_.services.clock));
    } catch (const Failure& failure) {
        if (completed.empty()) throw;
        // The box says what the completion wrote with the failure, never that nothing was written.
        std::string what = failure.what_failed();
        if (what.ends_with(nothing_written)) what.resize(what.size() - nothing_written.size());
        form_.services.dialogs.message(failure_text(files, Failure(what, failure.file(), failure.line())) + completed);
        return;
    }
    std::string message("Terminé"_w);
    message += completed;
    if (report.written > 0) {
        message += metadata_tables_end_message(files, corpus, report);
    } else if (completed_earlier_ == 0) {
        // The same tables imported again: the corpus holds every file already, and none is rewritten.
        message += "\r\n";
        message += "Rien n'est écrit : "_w;
        message += shown_path(files, form_.dossier_liste);
        message += " tient déjà ces articles (ARCHIVE_BRUT, HEADERS, REPERTOIRE_NEW.txt, FICHIERS_ABSENTS.txt)."_w;
    }
    message += pages_without_paragraphs_remark(files, report);
    message += report.charsets.note(SourceCharset::windows_1252);
    form_.services.dialogs.message(message);
}

void ImportCommands::smn_fos_Click() {
    if (form_.refuse_during_session()) return;
    const Services& services = form_.services;
    const FileSystem& files = services.files;
    std::vector<std::string> month_names = files.read_lines(month_names_file(form_.resource_path()));
    if (month_names.size() > 12) month_names.resize(12);
    if (!choose_list()) return;
    const std::string corpus = form_.dossier_liste;
    ControlRef bar = form_.window.control("A_BARRE");
    bar.show();
    std::string total;
    KeyValueState state;
    std::string source;
    CharsetTally read;
    std::vector<std::string> utf16;  // the sources skipped, as the list names them
    const std::size_t n = form_.tab_liste.size();
    for (std::size_t i = 0; i < n; ++i) {
        draw_progress_bar(bar, static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(n));
        const std::string name = "ARCHIVE/" + form_.tab_liste[i] + ".txt";
        files.read_file_into(corpus + "/" + name, source);
        ConversionLosses losses;
        const KeyValueSourceRead source_read = append_key_value_source(source, month_names, state, total, &losses);
        if (source_read.charset == SourceCharset::utf16)
            utf16.push_back(name);
        else if (source_read.mixed)
            read.add_mixed(losses);
        else
            read.add(source_read.charset, losses);
    }
    std::string message("Terminé !"_w);
    message += "\r\n";
    if (total.empty()) {
        // Nothing to import: an earlier TOTAL.txt is left as it was, and no empty one is called written.
        message += "Aucune ligne dans les sources de la liste : rien n'est écrit."_w;
    } else {
        // An earlier run's TOTAL.txt stays: this one is written beside it ("TOTAL_2.txt").
        files.create_folder(corpus + "/ARCHIVE_BRUT");
        const std::string written = unused_path(files, corpus + "/ARCHIVE_BRUT/TOTAL.txt");
        files.write_file(written, total);
        message += written_file(files, written);
    }
    if (!utf16.empty()) {
        // Read as bytes they would be letters parted by NULs: the user is told which to save again.
        message += "\r\n";
        append_count(message, static_cast<std::int64_t>(utf16.size()), "fichier en UTF-16 ignoré (enregistrez-le en UTF-8) : "_w,
                     "fichiers en UTF-16 ignorés (enregistrez-les en UTF-8) : "_w);
        for (std::size_t i = 0; i < utf16.size(); ++i) {
            if (i) message += ", ";
            message += utf16[i];
        }
    }
    services.dialogs.message(message + read.note(SourceCharset::utf8));
}

void ImportCommands::smn_lsl_Click() {
    const Services& services = form_.services;
    const std::optional<std::string> table = services.settings.value("table_locuteurs");
    if (!table || table->empty()) {
        services.dialogs.message(missing_setting_message(
            services.settings, "la table des locuteurs (LIBELLE:PARTI;LIBELLE:PARTI...)", "table_locuteurs"));
        return;
    }
    const std::optional<std::string> source = choose_file(total_file_title);
    if (!source) return;
    const FileSystem& files = services.files;
    TeiSourceRead read;
    const std::vector<std::string> debates =
        import_tei_debates(files.read_file(*source), *source, read_speaker_table(*table), &read);
    // A file read in part as Windows-1252 (debates joined, each piece in its set) is said apart, with the
    // UTF-8 sequences such a piece held.
    const bool whole_1252 = read.charset == SourceCharset::windows_1252 && !read.mixed;
    std::string note = conversion_note(whole_1252 ? 1 : 0, "Windows-1252", read.losses, read.mixed ? 1 : 0);
    if (read.sequences_read_as_windows_1252 > 0) {
        note += "\r\n";
        append_sequences_read_as_windows_1252(note, read.sequences_read_as_windows_1252);
    }
    if (debates.empty()) {
        // An empty list would replace the corpus's own: nothing is written, and the user is told why.
        services.dialogs.message(std::string("Aucun débat (<TEI>) dans "_w) + shown_path(files, *source) +
                                 std::string(" : rien n'est écrit."_w) + note);
        return;
    }
    std::vector<NamedText> parts;
    parts.reserve(debates.size());
    std::string repertoire;
    for (std::size_t k = 1; k <= debates.size(); ++k) {
        const std::string number = std::to_string(k);
        parts.push_back({number + ".txt", debates[k - 1]});
        repertoire += number;
        repertoire += "\r\n";
    }
    services.dialogs.message(write_corpus_parts(files, services.clock, std::string(folder_of(*source)), parts, repertoire,
                                                "AVANT_TESSIL") +
                             note);
}

void ImportCommands::smn_shbk_Click() {
    const Services& services = form_.services;
    const std::optional<std::string> folder = services.settings.value("dossier_corpus_fixe");
    if (!folder || folder->empty()) {
        services.dialogs.message(missing_setting_message(services.settings, "le dossier du corpus à convertir"_w, "dossier_corpus_fixe"));
        return;
    }
    const FileSystem& files = services.files;
    CharsetTally read;
    std::vector<NamedText> converted{
        {"CORPUS_F.txt", convert_fixed_corpus(read_user_text(files, *folder + "/ARCHIVE/CORPUS_F.txt", &read))}};
    services.dialogs.message(write_corpus_parts(files, services.clock, *folder, converted, {}, "AVANT_CONVERSION") +
                             read.note(SourceCharset::windows_1252));
}

void ImportCommands::split_total(bool by_short_titles) {
    form_.window.control("AF2").hide();
    const FileSystem& files = form_.services.files;
    std::vector<std::string> titles;
    if (by_short_titles) {
        const std::optional<std::string> table = choose_file("Localiser la table des titres abrégés"_w);
        if (!table) return;
        titles = read_user_lines(files, *table);
    }
    const std::optional<std::string> total = choose_file(total_file_title);
    if (!total) return;
    const std::string heure_debut = time_of_day(form_.services.clock);
    const SplitResult split = split_total_file(read_user_text(files, *total),
                                               by_short_titles ? SeparatorRule::anywhere : SeparatorRule::whole_line,
                                               by_short_titles ? &titles : nullptr);
    const std::string message =
        write_corpus_parts(files, form_.services.clock, std::string(folder_of(*total)), split.files, split.repertoire,
                           "AVANT_DECOUPAGE");
    print_lines_read(heure_debut, split.lines_read);
    form_.services.dialogs.message(message);
}

void ImportCommands::REL_CLAS_Click() { split_total(false); }

void ImportCommands::REL_GRUVAL_Click() { split_total(true); }

void ImportCommands::REL_MONDIPLO_Click() {
    form_.window.control("AF2").hide();
    const std::optional<std::string> total = choose_file(total_file_title);
    if (!total) return;
    const FileSystem& files = form_.services.files;
    const SplitResult split = split_archive_by_period(read_user_text(files, *total));
    form_.window.control("AF2").hide();
    if (split.files.empty()) {
        // An empty list would replace the corpus's own: nothing is written, and the user is told why.
        form_.services.dialogs.message(std::string("Aucune période (<DATE=) dans "_w) + shown_path(files, *total) +
                                       std::string(" : rien n'est écrit."_w));
        return;
    }
    const std::string message = write_corpus_parts(files, form_.services.clock, std::string(folder_of(*total)),
                                                   split.files, split.repertoire, "AVANT_DECOUPAGE");
    form_.services.dialogs.message(message);
}

void ImportCommands::REL_EXEMPLE_Click() {
    form_.window.control("AF2").hide();
    const std::optional<std::string> source = choose_file("Appeler le fichier texte");
    if (!source) return;
    const FileSystem& files = form_.services.files;
    const std::string heure_debut = time_of_day(form_.services.clock);
    const NormalisedText normal = normalise_noted_text(read_user_text(files, *source));
    // An earlier NORMAL.txt stays: this one is written beside it ("NORMAL_2.txt").
    const std::string written = unused_path(files, std::string(folder_of(*source)) + "/NORMAL.txt");
    files.write_file(written, normal.bytes);
    print_lines_read(heure_debut, normal.lines_read);
    form_.services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(files, written));
}

}  // namespace vd
