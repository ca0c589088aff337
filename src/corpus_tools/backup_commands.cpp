#include "corpus_tools/backup_commands.h"

#include "corpus_tools/backup.h"
#include "platform/controls/design_table.h"
#include "platform/failure.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "toolkit/case_rules.h"
#include "toolkit/count_texts.h"
#include "toolkit/shown_path.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

using enum ControlKind;
// The check box the loaded ones copy, and the label that runs the backup.
constexpr DesignRow backup_panel_rows[] = {
    {check_box, "ONGLISTE_Check", 0, "ONGLISTE", 240, 0, 5400, 255, "", false},
    {label, "ONGLISTE_LB", -1, "ONGLISTE", 6000, 360, 1500, 255, "POURSUIVRE"},
};

constexpr double check_box_spacing = 250;

// The drive letter of an answer such as "e", "E" or "e:"; a Failure for anything else, so that the
// answer never becomes more than a drive.
char drive_letter(std::string_view answer) {
    std::string_view letter = trim_typed_blanks(answer);
    while (!letter.empty() && (is_typed_blank(letter.back()) || letter.back() == ':')) letter.remove_suffix(1);
    if (letter.size() == 1 && ((letter[0] >= 'a' && letter[0] <= 'z') || (letter[0] >= 'A' && letter[0] <= 'Z')))
        return fold_capital(letter[0]);
    throw Failure("lettre de disque incorrecte : " + std::string(answer));
}

}  // namespace

BackupCommands::BackupCommands(Form2Members& form) : form_(form) {
    build_design(form.window, backup_panel_rows);
    form.bind_menu("smn_svg", [this] { smn_svg_Click(); });
    form.window.on("ONGLISTE_LB", EventKind::click, [this](Event&) { ONGLISTE_LB_Click(); });
}

void BackupCommands::smn_svg_Click() {
    Window& w = form_.window;
    const Settings& settings = form_.services.settings;
    const std::vector<std::string> folders = backup_candidates(form_.services.files,
                                                               settings.value_or("racine_sauvegarde", "d:/"),
                                                               settings.value_or("dossier_documents", "c:/Documents"));
    for (int i = w.upper_bound("ONGLISTE_Check"); i >= 1; --i) w.unload("ONGLISTE_Check", i);
    nb_liste = static_cast<int>(folders.size());
    for (int i = 1; i <= nb_liste; ++i) {
        ControlRef box = w.load("ONGLISTE_Check", i);
        box.set_caption(folders[static_cast<std::size_t>(i - 1)]);
        box.set_top(i * check_box_spacing);
        box.set_value(i == nb_liste ? 1 : 0);  // the documents folder
        box.show();
    }
    ControlRef panel = w.control("ONGLISTE");
    panel.move(200, 200, panel.width(), 7000);
    panel.show();
}

void BackupCommands::ONGLISTE_LB_Click() {
    Services& services = form_.services;
    const std::string texte_horodatage = HORODATAGE(services.clock);
    const LocalTime start = services.clock.now();
    std::vector<std::string> ticked;
    Window& w = form_.window;
    for (int i = 1; i <= nb_liste; ++i) {
        ControlRef box = w.control("ONGLISTE_Check", i);
        if (box.value() == 1) ticked.push_back(box.caption());
    }
    const std::optional<std::string> answer = services.dialogs.input("Entrez la lettre correspondant au disque de sauvegarde");
    if (!answer) return;
    const char lettre = drive_letter(*answer);
    const auto heure_debut = services.clock.monotonic();
    const std::string record =
        services.settings.value_or("fichier_info_sauvegardes", "c:/SAUVEGARDES/INFO_SAUVEGARDES.txt");
    const BackupCopy copy = run_backup(services.files, ticked, record, lettre, start, texte_horodatage);
    std::string message("Terminé. "_w);
    append_count(message, copy.copied, "fichier. ", "fichiers. ");
    message += DUREE_ECOULEE(services.clock, heure_debut);
    // The box says where the copies went, the day's first backup as one beside it, and the record that
    // now holds this run's date (written on every run, even one that copies nothing).
    if (copy.copied > 0) {
        message += "\r\n";
        message += written_in_folder(services.files, copy.folder);
    }
    message += "\r\n";
    message += written_file(services.files, record);
    services.dialogs.message(message);
}

}  // namespace vd
