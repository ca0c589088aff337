/*
 * Adds five buttons to the panel and runs the file tool behind each, ending in a message that
 * shows the result or where it lies. Two tools work on a list chosen through the form, two on a
 * single file picked in a dialog, and one on folders and authors named in the settings. The
 * handlers do the reading, writing and asking, while the conversions and checks come from the
 * system_panel and apostrophe_repair functions.
 */
#include "corpus_tools/system_panel_commands.h"

#include "corpus_tools/apostrophe_repair.h"
#include "corpus_tools/system_panel.h"
#include "platform/controls/design_table.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/formats/resource_loaders.h"
#include "toolkit/shown_path.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

using enum ControlKind;
// Two columns read row by row in the order of the design, around the listing buttons ("FILTRAGE
// LEMMES", "TECH2", "STECH") that stand in the first column.
constexpr DesignRow system_panel_rows[] = {
    {command_button, "Command1", -1, "ONGLET_SYSTEME", 2880, 360, 2400, 495, "CORRIGER UN CARACTERE"},
    {command_button, "OS_C11", -1, "ONGLET_SYSTEME", 2880, 960, 2400, 495, "listes"},
    {command_button, "Command2", -1, "ONGLET_SYSTEME", 2880, 1560, 2400, 495, "LEFFF"},
    {command_button, "Command3", -1, "ONGLET_SYSTEME", 240, 2160, 2400, 495, "MORPHALOU"},
    {command_button, "Command4", -1, "ONGLET_SYSTEME", 2880, 2160, 2400, 495, "CORPUS_POETES"},
};

// The pieces of `text` between ";", blanks around them and empty pieces dropped.
std::vector<std::string> semicolon_list(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // `<=` lets the end position through as one last, empty piece, which is dropped: "A; B ;;"
    // gives "A" and "B".
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        // Without this, end + 1 would wrap from npos to 0 and the loop would start over without
        // end.
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        if (!piece.empty()) pieces.emplace_back(piece);
        start = end + 1;
    }
    return pieces;
}

}  // namespace

SystemPanelCommands::SystemPanelCommands(Form2Members& form) : form_(form) {
    // The buttons are built first, so that the names bound below belong to controls of the window.
    build_design(form.window, system_panel_rows);
    Window& w = form.window;
    w.on("Command1", EventKind::click, [this](Event&) { Command1_Click(); });
    w.on("OS_C11", EventKind::click, [this](Event&) { OS_C11_Click(); });
    w.on("Command2", EventKind::click, [this](Event&) { Command2_Click(); });
    w.on("Command3", EventKind::click, [this](Event&) { Command3_Click(); });
    w.on("Command4", EventKind::click, [this](Event&) { Command4_Click(); });
}

void SystemPanelCommands::Command1_Click() {
    if (!form_.choose_list()) return;
    const Services& services = form_.services;
    // Read before the repair starts: if this throws, no text has been changed.
    const DiaeresisWords words = read_diaeresis_words(services.files, form_.resource_path());
    repair_apostrophes_in_texts(services.files, services.clock, words, form_.dossier_liste, form_.tab_liste);
    // The texts rewritten and their backup (AVANT_CORRECTION_CARACTERE) lie in SORVEN_TT.
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" +
                             written_in_folder(services.files, form_.dossier_liste + "/SORVEN_TT"));
}

void SystemPanelCommands::OS_C11_Click() {
    if (!form_.choose_list()) return;
    const Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string& corpus = form_.dossier_liste;
    // Checked before the folder is created, so a list that is refused leaves nothing new on disk.
    require_listed_texts(files, corpus, form_.tab_liste);
    files.create_folder(corpus + "/ARCHIVE_BRUT");
    // One buffer serves all the pages; html_page_lines returns a string of its own, so the next
    // reading may overwrite it.
    std::string page;
    for_each_listed_text(form_.tab_liste, [&](std::size_t i) {
        const std::string& name = form_.tab_liste[i];
        files.read_file_into(corpus + "/" + name + ".txt", page);
        // The result takes the page's name but lies in ARCHIVE_BRUT, so the page itself is not
        // overwritten.
        files.write_file(corpus + "/ARCHIVE_BRUT/" + name + ".txt", html_page_lines(page));
    });
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_in_folder(files, corpus + "/ARCHIVE_BRUT"));
}

void SystemPanelCommands::Command2_Click() {
    Services& services = form_.services;
    const std::optional<std::string> chosen = services.dialogs.open_file("Charger la liste", text_filter);
    if (!chosen) return;
    // The file's bytes live only until the end of this statement, which is enough: LengthCheck
    // holds counts and no view of them.
    const LengthCheck check = check_line_lengths(services.files.read_file(*chosen));
    std::string message = format_whole(check.bytes);
    // A file holding "ab\r\ncd" shows "6/8"; equal numbers mean that every line ends with CR LF.
    message += '/';
    append_whole(message, check.lines_and_ends);
    services.dialogs.message(message);
}

void SystemPanelCommands::Command3_Click() {
    Services& services = form_.services;
    KnownForms formes_connues;
    // The dictionary is loaded before the dialog opens, so it is read even when the user then
    // cancels.
    CHARGER_DICO_FORMES_SIMPLES(services.files, form_.resource_path(), formes_connues);
    const std::optional<std::string> chosen = services.dialogs.open_file("Fichier =", text_filter);
    if (!chosen) return;
    // The choice stays in the form after the command; `path` refers to that member and must not
    // outlive a change to it.
    form_.chemin_fichier = *chosen;
    const std::string& path = form_.chemin_fichier;
    // The last four characters are cut as an extension, so "lex.txt" gives "lex_RESUME.txt"; the
    // size test keeps a shorter path from making the subtraction wrap.
    const std::string report = path.substr(0, path.size() >= 4 ? path.size() - 4 : 0) + "_RESUME.txt";
    CharsetTally read;
    // The report is complete before write_file is called: a malformed line throws first and no
    // report is written. The same reading fills `read`, used in the message.
    services.files.write_file(report, missing_lexicon_forms(read_user_text(services.files, path, &read), formes_connues, path));
    services.dialogs.message(std::string("Terminé"_w) + read.note(SourceCharset::utf8) + "\r\n" +
                             written_file(services.files, report));
}

void SystemPanelCommands::Command4_Click() {
    const Services& services = form_.services;
    const std::optional<std::string> root = services.settings.value("racine_corpus_auteurs");
    // A setting left empty is treated as one that is absent.
    if (!root || root->empty()) {
        services.dialogs.message(missing_setting_message(services.settings, "le dossier des corpus d'auteurs", "racine_corpus_auteurs"));
        return;
    }
    const std::optional<std::string> names = services.settings.value("auteurs_corpus");
    const std::vector<std::string> authors = names ? semicolon_list(*names) : std::vector<std::string>{};
    // Covers an absent setting and one holding only blanks and semicolons, such as " ; "; merging
    // then would create the folder and copy nothing.
    if (authors.empty()) {
        services.dialogs.message(missing_setting_message(services.settings, "les auteurs (NOM;NOM...)", "auteurs_corpus"));
        return;
    }
    merge_author_corpora(services.files, *root, authors);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_in_folder(services.files, *root + "/ARCHIVE_BRUT"));
}

}  // namespace vd
