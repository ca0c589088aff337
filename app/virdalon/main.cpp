// virdalon: the workbench on screen. The drive table is the user's (c = the home folder).

#include "gui/desktop.h"
#include "hidden_command.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "process_setup.h"

#include <QApplication>

#include <iostream>

#include <utility>


int main(int argc, char** argv) {
    vd::prepare_process();
    if (const auto status = vd::run_hidden_command(argc, argv)) return *status;
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("virdalon"));
    // The application ends only through its own end path, never because a window was hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!vd::install_french_translations(qt))
        std::cerr << "virdalon: qtbase_fr.qm is missing from " << vd::french_translations_folder().toStdString()
                  << " (Debian package qt6-translations-l10n): Qt's own dialogs will speak English.\n";
    vd::Settings settings = vd::Settings::of_user();
    // The "?" entry names the README of the sources this program was built from, unless the user's
    // settings name another copy.
    if (!settings.value("fichier_aide")) settings.set("fichier_aide", vd::from_utf8(VIRDALON_README));
    vd::DriveTable drives = settings.drive_table();
    vd::Desktop desktop(std::move(drives), std::move(settings), vd::own_program_path());
    return desktop.exec();
}
