#include "gui/desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vd {

Desktop::Desktop(DriveTable drives, Settings settings, std::string own_program)
    : files_(std::move(drives)),
      dialogs_(files_),
      settings_(std::move(settings)),
      own_program_(std::move(own_program)),
      services_{files_, dialogs_, clock_, clipboard_, processes_, settings_, own_program_},
      app_(services_),
      front_(app_.dispatcher(), {&app_.form1().window, &app_.form2().window, &app_.form3().window}) {
    dialogs_.set_parent_provider([this] { return front_.dialog_parent(); });
}

Outcome Desktop::start() {
    return front_.start([this] { return app_.start(); });
}

int Desktop::exec() {
    if (start() == Outcome::application_ended || front_.ended()) return 0;
    // A start-up that failed before showing a window has shown its message: with no window left to
    // close, waiting in the event loop would keep an invisible process alive.
    bool shown = false;
    for (const auto& v : front_.views()) shown = shown || v->isVisible();
    if (!shown) return 1;
    return QApplication::exec();
}

void install_french_translations(QCoreApplication& app) {
    // Sizes, dates and file types in Qt's own dialogs follow the default locale; the core never
    // reads a locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace vd
