/*
 * Binds the menu entries of the form to commands on corpus files and runs them: a handler gathers
 * its input from the settings, the dialogs or the form's list, hands the work to a function of the
 * corpus tools, then shows what was written. The handlers share their state through the form:
 * choose_list must have returned true before dossier_liste and tab_liste are read, and a file
 * picked in a dialog is kept in chemin_fichier. A refused or cancelled choice returns before
 * anything is written. Results made from one picked file go beside it under an unused name, while
 * smn_ext and COUPER_LIGNES_LONGUES write to set paths, over what was there.
 */
#include "corpus_tools/file_tools_commands.h"

#include <cmath>

#include "corpus_tools/catalogues.h"
#include "corpus_tools/charset_conversions.h"
#include "corpus_tools/reshaping.h"
#include "corpus_tools/taltac.h"
#include "corpus_tools/xml_export.h"
#include "platform/controls/color.h"
#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "toolkit/closed_question.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/progress_bar.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

// A label and its pattern parted by a bar, as Windows file dialogs take them. Only the
// transliteration offers it; the other file choices pass an empty filter.
constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

// The chosen path without its last four characters (its ".txt"), followed by `ending`.
std::string beside(std::string_view path, std::string_view ending) {
    // With "_ANSI.txt", "c:/t/agences.txt" gives "c:/t/agences_ANSI.txt". The four characters are
    // cut without being looked at, so the caller answers for the path ending in a dot and three
    // letters. The size test keeps the unsigned subtraction from wrapping round on a shorter path,
    // which gives the ending alone.
    std::string out(path.substr(0, path.size() >= 4 ? path.size() - 4 : 0));
    out += ending;
    return out;
}

// A box's last line: the file the command wrote, "_2" and all beside an earlier one.
std::string named(const FileSystem& files, std::string_view path) { return "\r\n" + written_file(files, path); }

// "dd/mm/yyyy", the short date of the journal issues.
std::string short_date(const LocalTime& t) {
    std::string out;
    // Writes a value from 0 to 99 as two digits: 7 gives 7 / 10 % 10 = 0, then 7 % 10 = 7, so
    // "07". The year goes through append_whole instead, as two digits could not hold it: 5 March
    // 2024 is "05/03/2024".
    const auto two = [&out](int v) {
        out += static_cast<char>('0' + v / 10 % 10);
        out += static_cast<char>('0' + v % 10);
    };
    two(t.day);
    out += '/';
    two(t.month);
    out += '/';
    append_whole(out, t.year);
    return out;
}

}  // namespace

// The bound functions hold `this`, so this object must stay alive, at the same address, for as
// long as the form can call its menus. COUPER_LIGNES_LONGUES is bound to no menu here: it needs a
// folder and a name from its caller.
FileToolsCommands::FileToolsCommands(Form2Members& form) : form_(form) {
    form.bind_menu("smn_xmltxm", [this] { smn_xmltxm_Click(); });
    form.bind_menu("smn_catados", [this] { smn_catados_Click(); });
    form.bind_menu("smn_catdos", [this] { smn_catdos_Click(); });
    form.bind_menu("smn_catdos2", [this] { smn_catdos2_Click(); });
    form.bind_menu("smn_utf8", [this] { smn_utf8_Click(); });
    form.bind_menu("smn_UTF", [this] { smn_UTF_Click(); });
    form.bind_menu("smn_trrus", [this] { smn_trrus_Click(); });
    form.bind_menu("smn_gfsl", [this] { smn_gfsl_Click(); });
    form.bind_menu("smn_concat", [this] { smn_concat_Click(); });
    form.bind_menu("smn_ext", [this] { smn_ext_Click(); });
}

// Checks come from the cheapest to the longest: the session, the two settings, then the choice of
// the list, so that a missing setting is told before the user has picked anything. An empty
// setting counts as a missing one.
void FileToolsCommands::smn_xmltxm_Click() {
    Services& services = form_.services;
    if (form_.refuse_during_session()) return;
    const std::optional<std::string> source = services.settings.value("source_export");
    if (!source || source->empty()) {
        services.dialogs.message(missing_setting_message(services.settings, "la source des exports XML", "source_export"));
        return;
    }
    const std::optional<std::string> responsable = services.settings.value("responsable_export");
    if (!responsable || responsable->empty()) {
        services.dialogs.message(missing_setting_message(services.settings, "le responsable des exports XML", "responsable_export"));
        return;
    }
    if (!form_.choose_list()) return;
    // The clock is read once, before the export starts, so that a run that goes past midnight
    // still gives one date to all its documents.
    const ExportSettings settings{*source, *responsable, short_date(services.clock.now())};
    ControlRef bar = form_.window.control("A_BARRE");
    bar.show();
    // Declared outside the try block because the closing message is built from it after the bar is
    // hidden.
    ExportTotals totals;
    try {
        totals = export_xml_txm(services.files, form_.dossier_liste, form_.tab_liste, settings,
                                [&bar](std::size_t done, std::size_t total) {
                                    draw_progress_bar(bar, static_cast<std::int64_t>(done),
                                                      static_cast<std::int64_t>(total));
                                });
    } catch (const Failure&) {
        // The bar must not stay on screen after a failed export. The Failure then goes on to the
        // caller, so none of the messages below is shown for it.
        bar.hide();
        throw;
    }
    bar.hide();
    // The two folders written ("_2" beside an earlier export's), none when no document was.
    std::string folders_written;
    // Only txm_folder is tested: tei_folder is taken to be filled whenever it is.
    if (!totals.txm_folder.empty())
        folders_written = "\r\n" + written_in_folder(services.files, form_.dossier_liste,
                                                      {std::string(name_of(totals.txm_folder)),
                                                       std::string(name_of(totals.tei_folder))});
    if (totals.unwritten.empty()) {
        services.dialogs.message(std::string("Terminé"_w) + folders_written);
        return;
    }
    // What could not be written comes first, and no end is claimed over it: what was written is said
    // after it, or that nothing was. A disk that refuses every text names the first few, not thousands.
    constexpr std::size_t named = 5;
    // From its declaration above to the end of this function, `named` is the limit of five and
    // hides the helper function of that name, which cannot be called here.
    std::string message;
    append_count(message, static_cast<long long>(totals.unwritten.size()), "texte que l'export n'a pas pu écrire : "_w,
                 "textes que l'export n'a pas pu écrire : "_w);
    // With seven refused texts, i runs from 0 to 4: five names with their reasons, parted by " ;
    // ", then " ..." since 7 is above 5. With exactly five, all are named and no dots follow.
    for (std::size_t i = 0; i < totals.unwritten.size() && i < named; ++i) {
        if (i > 0) message += " ; ";
        message += totals.unwritten[i].name + " (" + totals.unwritten[i].reason + ")";
    }
    if (totals.unwritten.size() > named) message += " ...";
    message += "\r\n";
    if (totals.documents == 0) {
        message += "Aucun fichier n'a été écrit."_w;
    } else {
        message += "Documents exportés : "_w;
        append_whole(message, totals.documents);
        message += folders_written;
    }
    services.dialogs.message(message);
}

// front() needs a list that is not empty: this counts on choose_list returning true only with at
// least one entry in tab_liste. The same holds for smn_catdos2.
void FileToolsCommands::smn_catados_Click() {
    if (!form_.choose_list()) return;
    const FileSystem& files = form_.services.files;
    const Catalogue written = catalogue_folder_files(files, form_.dossier_liste, form_.tab_liste.front());
    std::string message("Terminé. "_w);
    append_count(message, static_cast<long long>(written.count), "fichier", "fichiers");
    message += named(files, written.path);
    form_.services.dialogs.message(message);
}

void FileToolsCommands::smn_catdos_Click() {
    if (!form_.choose_list()) return;
    const Services& services = form_.services;
    // Taken after the choice of the folder, so that the time spent in the dialog is not counted,
    // and from the monotonic clock, which a change of the system time does not move.
    const auto heure_debut = services.clock.monotonic();
    const Catalogue written = catalogue_sub_folders(services.files, form_.dossier_liste);
    std::string message("Terminé. "_w);
    append_count(message, static_cast<long long>(written.count), "dossier. ", "dossiers. ");
    message += DUREE_ECOULEE(services.clock, heure_debut);
    message += named(services.files, written.path);
    services.dialogs.message(message);
}

void FileToolsCommands::smn_catdos2_Click() {
    if (!form_.choose_list()) return;
    const Services& services = form_.services;
    const auto heure_debut = services.clock.monotonic();
    const Catalogue written = catalogue_folder_tree(services.files, form_.dossier_liste, form_.tab_liste.front());
    std::string message("Terminé. "_w);
    append_count(message, static_cast<long long>(written.count), "fichier. ", "fichiers. ");
    message += DUREE_ECOULEE(services.clock, heure_debut);
    message += named(services.files, written.path);
    services.dialogs.message(message);
}

// Converts one picked file into a new one: the text is converted whole in memory before the output
// name is chosen and written, so the picked file keeps its bytes.
void FileToolsCommands::smn_utf8_Click() {
    Services& services = form_.services;
    const std::optional<std::string> path = services.dialogs.open_file("Appeler le fichier d'agences", {});
    if (!path) return;
    form_.chemin_fichier = *path;
    const auto heure_debut = services.clock.monotonic();
    CharsetTally read;
    // Fills `read` through the pointer with what the lines were read as; the note in the closing
    // message depends on this call having run first.
    const std::string converted = convert_utf8_lines(services.files, *path, &read);
    const std::string written = unused_path(services.files, beside(*path, "_ANSI.txt"));
    services.files.write_file(written, converted);
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) +
                             read.note(SourceCharset::utf8) + named(services.files, written));
}

void FileToolsCommands::smn_UTF_Click() {
    Services& services = form_.services;
    if (form_.refuse_during_session()) return;
    static constexpr std::string_view suffixes[] = {"htm", "html", "txt"};
    const auto answer = ask_closed(services.dialogs, {"Suffixes : htm, html, txt ?", {}, "txt", suffixes});
    if (!answer) return;
    const std::string suffix(*answer);
    if (!form_.choose_list()) return;
    const auto heure_debut = services.clock.monotonic();
    // The originals must already lie in ARCHIVE_U8, since the converted files are reported in
    // ARCHIVE beside it. No return follows stop_command: the conversion below counts on it not
    // coming back.
    if (!services.files.folder_exists(form_.dossier_liste + "/ARCHIVE_U8/"))
        stop_command(services.dialogs, "Vous n'avez pas correctement renommé votre dossier ARCHIVE en ARCHIVE_U8. "_w
                                       "Vérifiez et relancez Sorven."_w);
    const CharsetTally read = convert_utf8_folder(services.files, form_.dossier_liste, form_.tab_liste, suffix);
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) +
                             read.note(SourceCharset::utf8) + "\r\n" +
                             written_in_folder(services.files, form_.dossier_liste + "/ARCHIVE"));
}

void FileToolsCommands::smn_trrus_Click() {
    Services& services = form_.services;
    const std::string table_path = resource_file(form_.resource_path(), resource_paths::utilities, "CORR_CYRILLIQUE_192-255.txt");
    // Read before the file is asked for, so that a table that cannot be read stops the command
    // before the user has chosen anything.
    const TransliterationTable table = read_transliteration_table(services.files.read_file(table_path), table_path);
    const std::optional<std::string> path = services.dialogs.open_file({}, text_filter);
    if (!path) return;
    form_.chemin_fichier = *path;
    const std::string written = unused_path(services.files, beside(*path, "_TRUS.txt"));
    services.files.write_file(written, transliterate(services.files.read_file(*path), table));
    services.dialogs.message(written_file(services.files, written));
}

void FileToolsCommands::smn_gfsl_Click() {
    Services& services = form_.services;
    const std::optional<std::string> path = services.dialogs.open_file({}, {});
    if (!path) return;
    form_.chemin_fichier = *path;
    // An earlier result is kept: when "x_REMIS.txt" is taken, unused_path gives another name, and
    // the message shows the one really written.
    const std::string written = unused_path(services.files, beside(*path, "_REMIS.txt"));
    services.files.write_file(written, reline_line_feeds(services.files.read_file(*path)));
    services.dialogs.message(std::string("Terminé"_w) + named(services.files, written));
}

void FileToolsCommands::smn_concat_Click() {
    if (!form_.choose_list()) return;
    // The function picks the name of the joined file and writes it itself; the path it returns
    // serves only for the message.
    const std::string written = concatenate_texts(form_.services.files, form_.dossier_liste, form_.tab_liste);
    form_.services.dialogs.message(written_file(form_.services.files, written));
}

void FileToolsCommands::smn_ext_Click() {
    Services& services = form_.services;
    // A time of day kept as text, not a monotonic reading: the box shows the start and end times
    // side by side rather than a duration.
    const std::string heure_debut = time_of_day(services.clock);
    const TaltacTable table = taltac_table(services.files, resource_file(form_.resource_path(), resource_paths::simple_forms));
    // The name is the same at each run, so a new extraction takes the place of the earlier one in
    // the dictionaries folder.
    services.files.write_file(resource_file(form_.resource_path(), resource_paths::dictionaries, "EXTRACTION_TALTAC.txt"),
                              table.text);
    ControlRef box = form_.window.control("Picture4");
    box.print(heure_debut + time_of_day(services.clock));
    box.print(count_text(table.entries, "entrée."_w, "entrées."_w));
    box.show();
}

// Cuts the long lines of one text and writes it back over itself. `name` comes without its ending:
// "c:/corpus" and "12" give "c:/corpus\12.txt", a path with both separators, which Windows
// accepts.
void FileToolsCommands::COUPER_LIGNES_LONGUES(std::string_view dossier_source, std::string_view name) {
    Services& services = form_.services;
    const std::optional<std::string> setting = services.settings.value("fichier_trace_verif");
    const std::string trace_path = setting && !setting->empty() ? *setting : std::string("c:/verif.txt");
    std::string path(dossier_source);
    path += '\\';
    path += name;
    path += ".txt";
    const LineCut cut = cut_long_lines(services.files.read_file(path));
    // Written before the failure test, so that the trace of a failed cut is there to be read.
    services.files.write_file(trace_path, cut.trace);
    // Must stand before the last write: on a failed cut the text keeps its earlier bytes, provided
    // stop_command does not return.
    if (cut.failed) stop_command(services.dialogs, "Erreur");
    services.files.write_file(path, cut.text);
}

}  // namespace vd
