// The tests of the front end need a QApplication: offscreen, unless the caller chose a platform
// (xvfb-run, to look at the real thing).

#include "gui/desktop.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::vector<char*> args(argv, argv + argc);
    char platform_option[] = "-platform";
    char offscreen[] = "offscreen";
    if (!std::getenv("QT_QPA_PLATFORM")) {
        args.push_back(platform_option);
        args.push_back(offscreen);
    }
    int qt_argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(qt_argc, args.data());
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs speak French, as in the workbench.
    vd::install_french_translations(app);
    return RUN_ALL_TESTS();
}
