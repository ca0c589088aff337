#pragma once
// The workbench as a person runs it: the application's three windows on screen, with the Qt
// dialogs, the system clipboard, the real clock and process starter, over a drive table.

#include "gui/front_end.h"
#include "gui/qt_clipboard.h"
#include "gui/qt_dialogs.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process_posix.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "shell/application.h"

#include <QString>

#include <string>

class QCoreApplication;

namespace vd {

class Desktop {
public:
    // Needs a QApplication. `settings` is normally Settings::of_user(), `drives` its drive_table();
    // `own_program` the program's own file (Services::own_program), none in the tests.
    Desktop(DriveTable drives, Settings settings, std::string own_program = {});
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The start-up: the home window's load, shown.
    Outcome start();
    // Starts, then runs the event loop until the application ends; the exit status (1 when the
    // start-up failed before any window showed).
    int exec();

    Application& application() { return app_; }
    FrontEnd& front_end() { return front_; }

private:
    FileSystem files_;
    QtDialogs dialogs_;
    SystemClock clock_;
    QtClipboard clipboard_;
    PosixProcessStarter processes_;
    Settings settings_;
    std::string own_program_;
    Services services_;
    Application app_;
    FrontEnd front_;  // after the application: it goes first
};

// Qt's own texts (file dialog, standard buttons, context menus) in French: its catalogue qtbase_fr (of
// the package qt6-translations-l10n, in french_translations_folder()) and the file types it lacks. The
// translators belong to `app`. False when qtbase_fr cannot be loaded: Qt's texts then stay English but
// for the file types.
bool install_french_translations(QCoreApplication& app);
// Where Qt looks for its catalogues (its TranslationsPath: /usr/share/qt6/translations on Debian).
QString french_translations_folder();

}  // namespace vd
