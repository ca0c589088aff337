/*
 * Builds the frame of exploration tools and answers clicks on three of its labels. The two
 * file-producing commands follow one path: ask the user, choose a list, check its parts, read them
 * one by one while gathering the result in memory, then write a single file and report it. Nothing
 * is written until the last part has been read, so a part that fails to read leaves no partial
 * result. Both keep earlier results by taking an unused name.
 */
#include "tagging/review/exploration_aid_commands.h"

#include "platform/controls/design_table.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/review/exploration_aids.h"
#include "tagging/segmentation/picture_progress.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"

#include "toolkit/time_texts.h"

namespace vd {

namespace {

using enum ControlKind;

// "RECH.DETAILLEES" stays hidden: the panel of detailed searches it would show is not in the design.
constexpr DesignRow aids_panel[] = {
    {frame, "AF1", -1, "ONGLET_A", 9600, 2200, 5200, 3400, "FONCTIONS D'EXPLORATION"},
    {label, "AF1_L1", -1, "AF1", 240, 360, 2200, 300, "RELEVE CONTEXTES"},
    {label, "AF1_L3", -1, "AF1", 240, 780, 2200, 300, "LONGUEURS"},
    {label, "AF1_L2", -1, "AF1", 240, 1200, 2200, 300, "RECHERCHE SUITE"},
    {label, "AF1_L4", -1, "AF1", 240, 1620, 2200, 300, "RECH.DETAILLEES", false},
    {text_box, "AF1_Text", 0, "AF1", 2640, 360, 2300, 300, "", false},
    {text_box, "AF1_Text", 1, "AF1", 2640, 780, 2300, 300, "", false},
    {text_box, "AF1_Text", 2, "AF1", 2640, 1200, 2300, 300, "", false},
    {label, "AF1_VAL", -1, "AF1", 2640, 1620, 1200, 300, "VALIDER", false},
    {frame, "AF11", -1, "AF1", 2640, 2040, 2300, 1100, "Casse"},
    {option_button, "AF11_OPT", 0, "AF11", 160, 300, 1800, 300, "Respect"},
    {option_button, "AF11_OPT", 1, "AF11", 160, 660, 1800, 300, "Non"},
};

// The file of a list entry in the working folder.
std::string part_file(std::string_view folder, std::string_view entry) {
    // The path begins with a slash for a plain entry but not for one with a sub-folder, so the
    // separator is added only when missing: folder "/t" gives "/t/DCP/B.txt" for "B" and
    // "/t/A/DCP/B.txt" for "A/B".
    const std::string path = part_path(entry);
    return std::string(folder) + (path.starts_with('/') ? "" : "/") + path + ".txt";
}

}  // namespace

// The count is held by reference, so a click reports its value at that moment; the variable passed
// in must outlive this object.
ExplorationAidCommands::ExplorationAidCommands(Form2Members& form, const std::int64_t& nb_identifications)
    : form_(form), nb_identifications(nb_identifications) {
    // The controls are built before the clicks are bound to them by name. The handlers capture
    // this object's address, so it must stay alive and in place while the window can send clicks.
    Window& w = form.window;
    build_design(w, aids_panel);
    w.on("AF1_L1", EventKind::click, [this](Event&) { AF1_L1_Click(); });
    w.on("AF1_L2", EventKind::click, [this](Event&) { AF1_L2_Click(); });
    w.on("AF1_L3", EventKind::click, [this](Event&) { AF1_L3_Click(); });
}

// Cancelling a prompt or the list choice ends the command before any part is read or any file is
// written. The two forms are compared with the text exactly as typed, apart from the trimmed
// blanks, so capitals matter.
void ExplorationAidCommands::AF1_L1_Click() {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    // Blanks typed around a form or the file's name are no part of them.
    std::optional<std::string> forme1 = dialogs.input("Forme 1", "", "droit");
    if (!forme1) return;
    forme1 = std::string(trim_typed_blanks(*forme1));
    std::optional<std::string> forme2 = dialogs.input("Forme 2", "", "droits");
    if (!forme2) return;
    forme2 = std::string(trim_typed_blanks(*forme2));
    const std::optional<std::string> typed = dialogs.input("Nom à donner au fichier de contextes"_w, "", "droit");
    if (!typed) return;
    const std::string name = as_file_name(trim_typed_blanks(*typed));
    // Cancelling ended the command quietly above, but an empty name is refused with an error. "."
    // and ".." are refused as well, because they stand for folders; the error quotes the text as
    // it was typed.
    if (name.empty() || name == "." || name == "..") throw Failure(std::string("nom de fichier refusé"_w), *typed);
    const FileSystem& fs = services.files;
    const std::optional<ChosenList> list = CHARGER_LISTE(dialogs, fs);
    if (!list) return;
    const std::string& dossier_cible = list->dossier_liste;
    // The whole list is checked before the bar is shown and the first part is read.
    require_listed_texts(fs, dossier_cible + "/DCP", list->tab_liste);

    PictureProgressBoxes progress(control("A_BARRE"), control("A_BARRE2"));
    control("A_BARRE").show();
    std::string contexts;
    const std::size_t total = list->tab_liste.size();
    for (std::size_t f = 0; f < total; ++f) {
        // The bar is filled for the part about to be read, counted from 1: the second of four
        // parts asks for the width of 2 out of 4.
        progress.fill_bar(progress_width(static_cast<std::int64_t>(f + 1), static_cast<std::int64_t>(total)));
        // Contexts of all parts go into one string in list order, with no mark of the part they
        // come from.
        append_form_contexts(fs.read_file(part_file(dossier_cible, list->tab_liste[f])), *forme1, *forme2, contexts);
    }
    // The folder CONTEXTES appears with its first file, never empty (a full disk leaves neither).
    const std::string dossier_contextes = dossier_cible + "/CONTEXTES";
    ResultFolder result(fs, dossier_contextes);
    const std::string written = unused_path(fs, dossier_contextes + "/" + name + ".txt");
    // The folder is already known to `result`, so only the file's own name is passed, taken from
    // the path that was found free.
    result.write(name_of(written), contexts);
    result.commit();
    ControlRef report = control("Picture4");
    report.show();
    report.print("TERMINE");
    control("A_BARRE").hide();
    control("Picture1").print(format_whole(nb_identifications) + std::string(" id.déf. "_w) + " id.prov. SUR " +
                              count_text(1, "candidat.", "candidats."));
    dialogs.message(written_file(fs, written));
}

void ExplorationAidCommands::AF1_L2_Click() {
    // The indexes 0 to 2 are those of the AF1_Text rows in aids_panel, which start hidden; a
    // change in the number of rows there has to be matched here.
    for (int i = 0; i < 3; ++i) form_.window.control("AF1_Text", i).show();
    control("AF1_VAL").show();
}

void ExplorationAidCommands::AF1_L3_Click() {
    Services& services = form_.services;
    // The start time is taken before the list is chosen, so the span printed at the end includes
    // the time spent in that dialog.
    const std::string heure_debut = time_of_day(services.clock);
    const FileSystem& fs = services.files;
    const std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, fs, ListNames::with_sub_folder);
    if (!list) return;
    const std::string& dossier_cible = list->dossier_liste;
    // All files are looked for before any is counted, so one absent part stops the command before
    // the bar appears and no LONG_PART file is written.
    for (const std::string& entry : list->tab_liste) {
        const std::string path = part_file(dossier_cible, entry);
        if (!fs.file_exists(path)) throw Failure("fichier absent", path);
    }

    control("A_BARRE").show();
    std::string lines;
    for (const std::string& entry : list->tab_liste)
        lines += long_part_line(entry, count_part(fs.read_file(part_file(dossier_cible, entry))));
    // An earlier run's counts stay: this run's go beside them ("_2").
    const std::string written = unused_path(fs, dossier_cible + "/LONG_PART.txt");
    fs.write_file(written, lines);
    ControlRef report = control("Picture4");
    report.show();
    report.print("TERMINE " + heure_debut + " " + time_of_day(services.clock));
    control("A_BARRE").hide();
    services.dialogs.message(written_file(fs, written));
}

}  // namespace vd
