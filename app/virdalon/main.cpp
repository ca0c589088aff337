// virdalon: the workbench on screen. The drive table is the user's (c = the home folder).

#include "gui/desktop.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv) {
    // A file-size limit makes the write fail with its message, instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("virdalon"));
    // The application ends only through its own end path, never because a window was hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    vd::install_french_translations(qt);
    vd::Desktop desktop(vd::DriveTable::from_environment());
    return desktop.exec();
}
