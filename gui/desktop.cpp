#include "gui/desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <utility>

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

namespace {

// The texts of a context that Qt's French catalogue lacks: Qt 6 moved the file types of its file dialogs
// ("Folder", "Drive") from the context QFileIconProvider to QAbstractFileIconProvider, and qtbase_fr of
// Qt 6.4 still translates the old one only. Installed before the catalogue, it is asked after it: a
// catalogue that comes to translate them wins.
class FileTypesInFrench : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override {
        if (!context || !source || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const std::pair<const char*, const char*> types[] = {
            {"Drive", "Lecteur"},  {"File", "Fichier"},   {"File Folder", "Dossier de fichiers"},
            {"Folder", "Dossier"}, {"Alias", "Alias"},    {"Shortcut", "Raccourci"},
        };
        for (const auto& [english, french] : types)
            if (std::strcmp(source, english) == 0) return QString::fromUtf8(french);
        return {};
    }
};

}  // namespace

bool install_french_translations(QCoreApplication& app) {
    // The file types and the numbers of Qt's own dialogs follow the default locale (the file dialog's sizes
    // and dates, which Qt writes by the system's locale, QtDialogs writes in this one); the core never reads
    // a locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QCoreApplication::installTranslator(new FileTypesInFrench(&app));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_fr"), french_translations_folder())) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

QString french_translations_folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

}  // namespace vd
