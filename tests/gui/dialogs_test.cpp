/*
 * Opens the message, input and file dialogs through QtDialogs and checks both what they show and
 * what they answer. Each call blocks until its box closes, so a test first hands when_dialog a
 * callback and then makes the call. The callback reads the open box into local variables and
 * closes it, and the expectations on those variables follow the call. Strings on the program's
 * side are Windows-1252 (the _w literals), while the texts expected from Qt are written in UTF-8.
 * The last test opens no box and checks only the patterns of the file filters.
 */
#include "gui/qt_dialogs.h"
#include "gui_fixture.h"
#include "platform/text.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMap>
#include <QRegularExpression>

#include <fstream>
#include <string>

using namespace vd;
using vd::testing::when_dialog;

namespace {

namespace fs = std::filesystem;

// Gives each test an empty scratch folder mapped as drive c, and dialogs that resolve paths
// through it. No watchdog runs here, so every call that opens a box needs a when_dialog before it,
// or the test waits.
class QtDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = vd::testing::scratch_folder();
        DriveTable drives;
        drives.map('c', root_);
        files_ = std::make_unique<FileSystem>(drives);
        dialogs_ = std::make_unique<QtDialogs>(*files_);
    }
    fs::path root_;
    std::unique_ptr<FileSystem> files_;
    // Built from *files_ and declared after it, so it is destroyed first.
    std::unique_ptr<QtDialogs> dialogs_;
};

TEST_F(QtDialogsTest, AMessageBoxHasOneOkButtonAndTheDefaultTitle) {
    struct Row {
        const char* name;
        std::string title;
        const char* shown_title;
    };
    // An empty title stands for "none given" and brings up the default one.
    const Row rows[] = {{"no title of its own", "", "VIRDALON"}, {"its own title", std::string("Résultat"_w), "Résultat"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QString title, text;
        QStringList buttons;
        when_dialog([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            // All the buttons are collected, so that a second one beside OK fails the comparison
            // with the one-item list.
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            box->buttons().front()->click();
        });
        // The text goes in with a CR LF line end and has to reach the box with a plain LF.
        dialogs_->message("Lexique établi en 3 secondes\r\nFin."_w, r.title);
        EXPECT_EQ(title, QString::fromUtf8(r.shown_title));
        EXPECT_EQ(text, QString::fromUtf8("Lexique établi en 3 secondes\nFin."));
        EXPECT_EQ(buttons, QStringList{"OK"});
    }
}

TEST_F(QtDialogsTest, ShortMessagesKeepTheirTitleWholeAndLongPromptsWrap) {
    // A two-word message under the default title: the box is wide enough for the title bar to show
    // "VIRDALON" beside its buttons.
    int width = 0, needed = 0;
    when_dialog([&](QWidget* w) {
        QFont bold = w->font();
        bold.setBold(true);
        // The width of the title in bold, plus 100 pixels for the buttons of the title bar.
        needed = QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 100;
        width = w->width();
        static_cast<QMessageBox*>(w)->buttons().front()->click();
    });
    dialogs_->message("Terminé !"_w);
    EXPECT_GE(width, needed);

    // The question of the import by separators, five hundred characters on one line: it wraps, and
    // the box stays narrower than a small screen with every line of the prompt inside.
    std::string prompt(
        "Si vous souhaitez partitionner votre corpus, vous devez avoir placé des codes-séparateurs univoques "
        "entre les sous-corpus. Ces codes doivent constituer à eux seuls une ligne du fichier, à l'exclusion de "
        "tout autre caractère ou espace. Si c'est le cas, saisissez ce séparateur. Sinon, saisissez 'STOP', qui "
        "mettra fin à l'importation."_w);
    // Copied out while the box is open, because the widgets are not to be used once the call has
    // returned.
    QRect box_geometry, label_geometry;
    when_dialog([&](QWidget* w) {
        auto* box = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        box_geometry = box->geometry();
        label_geometry = label->geometry();
        EXPECT_TRUE(label->wordWrap());
        // heightForWidth gives the height that the wrapped text needs at the label's present
        // width; a smaller label would cut off its last lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        box->reject();
    });
    // A rejected box answers nullopt, even though the default "STOP" stood in its field.
    EXPECT_EQ(dialogs_->input_at(1000, 1000, prompt, "SEPARATEURS ?", "STOP"), std::nullopt);
    EXPECT_LE(box_geometry.width(), 800);
    // One unwrapped line is about one font height, so more than three heights shows that the
    // prompt really was broken into lines.
    EXPECT_GT(label_geometry.height(), 3 * QFontMetrics(QApplication::font()).height());
}

// The input boxes stand centred on their window wherever it lies, those that the commands place by
// the screen's corner (the separator import's question at 1000, 1000 twips) as well.
TEST_F(QtDialogsTest, InputBoxesStandCentredOnTheirWindow) {
    // A window off the screen's centre, well inside the screen so that no box is pushed back onto it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // On a screen of 1200 by 900 the window starts at 400, 300 and measures 600 by 450, so its
    // centre is near 700, 525 while the screen's is near 600, 450. A box centred on the screen
    // would be about 175 off in the sum below and fail.
    window.setGeometry(screen.x() + screen.width() / 3, screen.y() + screen.height() / 3, screen.width() / 2,
                       screen.height() / 2);
    window.show();
    // The provider refers to a local window while dialogs_ lives on in the fixture, so no box may
    // be opened after this body ends.
    dialogs_->set_parent_provider([&] { return &window; });
    const QPoint centre = window.frameGeometry().center();
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "input_at" : "input");
        QRect shown;
        when_dialog([&](QWidget* w) {
            shown = w->frameGeometry();
            static_cast<QDialog*>(w)->reject();
        });
        if (placed) dialogs_->input_at(1000, 1000, "SEPARATEURS ?", "SEPARATEURS ?", "STOP");
        else dialogs_->input("Clé de variable colonnes ?"_w);
        // A default QRect is empty, so this also shows that the callback ran and took a geometry.
        ASSERT_FALSE(shown.isEmpty());
        // The sum of the horizontal and vertical distances; 4 pixels leave room for halves rounded
        // away.
        EXPECT_LE((shown.center() - centre).manhattanLength(), 4) << shown.x() << "," << shown.y();
    }
}

TEST_F(QtDialogsTest, AnInputBoxTellsACancelFromAnEmptyAnswer) {
    struct Row {
        const char* name;
        const char* typed;  // nullptr: keep the default
        bool accept;
        std::optional<std::string> answer;
    };
    // An empty answer is a string of length zero and a cancel is no string at all. In the last row
    // "N" is typed before the cancel, so text left in the field must not come back.
    const Row rows[] = {
        {"the default accepted", nullptr, true, "O"},
        {"a typed answer, in Windows-1252", "Marsolé", true, std::string("Marsolé"_w)},
        {"an empty answer", "", true, ""},
        {"a cancel", "N", false, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QString prompt, title, shown_default;
        QStringList buttons;
        when_dialog([&](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(box, nullptr);
            prompt = box->labelText();
            title = box->windowTitle();
            // Read before anything is typed, since setTextValue replaces the default.
            shown_default = box->textValue();
            for (QAbstractButton* b : box->findChild<QDialogButtonBox*>()->buttons()) buttons << b->text();
            if (r.typed) box->setTextValue(QString::fromUtf8(r.typed));
            if (r.accept) box->accept();
            else box->reject();
        });
        const auto answer = dialogs_->input("Voulez-vous interrompre la session (O/N) ?", "INTERROMPRE ?", "O");
        EXPECT_EQ(answer, r.answer);
        EXPECT_EQ(prompt, "Voulez-vous interrompre la session (O/N) ?");
        EXPECT_EQ(title, "INTERROMPRE ?");
        EXPECT_EQ(shown_default, "O");
        // Only the presence of both captions counts, as the order of the buttons may differ
        // between platforms.
        EXPECT_TRUE(buttons.contains("OK") && buttons.contains("Annuler"));
    }
}

TEST_F(QtDialogsTest, TheOpenFileDialogMatchesTheFilterInAnyCaseAndAnswersInWindows1252) {
    fs::create_directories(root_ / "Corpus" / "Archives");
    // One name that fits the filter in lower case and one that does not fit; the accented file
    // below has its extension in capitals.
    for (const char* name : {"texte.txt", "notes.doc"}) std::ofstream(root_ / "Corpus" / name) << "x";
    // Two bytes against one in the other files, so that both "1 octet" and "2 octets" appear in
    // the size column.
    std::ofstream(root_ / "Corpus" / "données.TXT") << "xy";
    QString title, folder;
    QStringList shown;
    when_dialog([&](QWidget* w) {
        auto* box = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        folder = box->directory().absolutePath();
        auto* model = box->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(folder);
        // QFileSystemModel reads a folder in the background, so its rows arrive later. Three are
        // waited for, the subfolder and the two matching files; a fourth may appear if the model
        // keeps notes.doc.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) >= 3; }, 5000));
        for (int i = 0; i < model->rowCount(root); ++i) {
            const QModelIndex item = model->index(i, 0, root);
            // QFileSystemModel can either hide a file that fails the filter or list it disabled;
            // counting only enabled rows covers both.
            if (model->flags(item) & Qt::ItemIsEnabled) shown << model->fileName(item);
        }
        // Qt's own captions in French (its catalogue qtbase_fr, the file types it lacks, the sizes and
        // dates whatever the session's locale), and every column as wide as what it shows.
        auto* view = box->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The cells are read through the view's own model, which is what a person sees. Its
        // indexes, shown_root included, must not be mixed with those of the file system model
        // above.
        const QAbstractItemModel* shown_model = view->model();
        QStringList headers;
        for (int column = 0; column < shown_model->columnCount(); ++column)
            headers << shown_model->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(headers.join(" | ").toStdString(), "Nom | Taille | Type | Dernière modification");
        const QModelIndex shown_root = view->rootIndex();
        QMap<QString, QStringList> rows;
        for (int i = 0; i < shown_model->rowCount(shown_root); ++i) {
            QStringList cells;
            for (int column = 0; column < shown_model->columnCount(); ++column)
                cells << shown_model->index(i, column, shown_root).data().toString();
            // Keyed by the name in the first column, so the checks do not depend on the sort
            // order.
            rows[cells.front()] = cells;
        }
        ASSERT_TRUE(rows.contains("Archives") && rows.contains("texte.txt")) << rows.keys().join(", ").toStdString();
        EXPECT_EQ(rows["Archives"][1].toStdString(), "");
        EXPECT_EQ(rows["Archives"][2].toStdString(), "Dossier");
        EXPECT_EQ(rows["texte.txt"][1].toStdString(), "1 octet");
        EXPECT_EQ(rows[QString::fromUtf8("données.TXT")][1].toStdString(), "2 octets");
        // A date as France writes it: day, month, year, hours and minutes.
        EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$").match(rows["texte.txt"][3]).hasMatch())
            << rows["texte.txt"][3].toStdString();
        // A missing button gives an empty tip, which fails the comparison instead of dereferencing
        // null.
        const auto tip = [&](const char* button) {
            auto* tool = box->findChild<QAbstractButton*>(QString::fromLatin1(button));
            return tool ? tool->toolTip().toStdString() : std::string();
        };
        EXPECT_EQ(tip("toParentButton"), "Dossier parent");
        EXPECT_EQ(tip("newFolderButton"), "Créer un nouveau dossier");
        // Shown and given a moment so that the columns have their final widths before they are
        // measured.
        box->show();
        QTest::qWait(50);
        const QModelIndex first = shown_model->index(0, 0, shown_root);
        // Starts at 1, so the name column is not measured.
        for (int column = 1; column < view->header()->count(); ++column) {
            SCOPED_TRACE(column);
            const QString shown_text = shown_model->data(first.siblingAtColumn(column)).toString();
            EXPECT_GE(view->header()->sectionSize(column), view->fontMetrics().horizontalAdvance(shown_text));
        }
        const fs::path picture = fs::path(VIRDALON_SCREENSHOTS) / "file-dialog.png";
        // Saving an image does not create missing folders.
        fs::create_directories(picture.parent_path());
        box->grab().save(QString::fromStdString(picture.string()));
        // The name typed in, as a person would (the dialog does not take a chosen file while its
        // name field has the focus).
        auto* name = box->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromUtf8("données.TXT"));
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(box, "accept");
    });
    const auto chosen = dialogs_->open_file("Localiser le répertoire"_w, "Text files (*.TXT)|*.TXT", "c:/corpus");
    EXPECT_EQ(title, QString::fromUtf8("Localiser le répertoire"));
    EXPECT_EQ(folder, QString::fromStdString((root_ / "Corpus").string()));  // found whatever its case
    // Sorted because the model's row order is not part of what is checked.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Archives", QString::fromUtf8("données.TXT"), "texte.txt"}));
    ASSERT_TRUE(chosen);
    // The answer is the real path under the scratch folder, not the c: form, and its accented name
    // is in Windows-1252.
    EXPECT_EQ(*chosen, (root_ / "Corpus").string() + "/" + std::string("données.TXT"_w));

    // The next dialog starts where that file lies, not in the home folder; a cancel keeps it so.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QString next_folder;
        when_dialog([&](QWidget* w) {
            next_folder = static_cast<QFileDialog*>(w)->directory().absolutePath();
            static_cast<QDialog*>(w)->reject();
        });
        // No starting folder is passed here, so the dialog has to use the one it remembers.
        EXPECT_EQ(dialogs_->open_file("Localiser le répertoire"_w, "Text files (*.TXT)|*.TXT"), std::nullopt);
        EXPECT_EQ(next_folder, QString::fromStdString((root_ / "Corpus").string()));
    }
}

TEST(QtNameFilters, PatternsMatchWithoutRegardToCase) {
    struct Row {
        const char* filter;
        const char* name;
        bool shown;
    };
    // A filter is a caption, a bar, then patterns separated by semicolons. [!a-c] excludes the
    // letters a to c, so B1.TXT is refused and D1.txt accepted; an empty filter lets every name
    // through.
    const Row rows[] = {
        {"Text files (*.TXT)|*.TXT", "texte.txt", true},
        {"Text files (*.TXT)|*.TXT", "TEXTE.TXT", true},
        {"Text files (*.TXT)|*.TXT", "texte.txt.bak", false},
        {"Listes|liste_*.txt;*.lst", "LISTE_2.TXT", true},
        {"Listes|liste_*.txt;*.lst", "corpus.LST", true},
        {"Listes|liste_*.txt;*.lst", "corpus.doc", false},
        {"Classes|[a-c]*.txt", "B1.TXT", true},
        {"Classes|[!a-c]*.txt", "B1.TXT", false},
        {"Classes|[!a-c]*.txt", "D1.txt", true},
        {"", "anything.at.all", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.filter) + " / " + r.name);
        bool shown = false;
        for (const QString& f : qt_name_filters(r.filter)) {
            // A Qt filter ends with its patterns in parentheses. The text after the last opening
            // one is taken, because a caption such as "Text files (*.TXT)" may hold parentheses of
            // its own, and the closing one is dropped.
            const QString patterns = f.section(QLatin1Char('('), -1).chopped(1);
            // The match respects case, so *.TXT finds texte.txt only if the pattern made by
            // qt_name_filters covers both cases itself. It also spans the whole name, which is why
            // texte.txt.bak is refused.
            for (const QString& p : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                shown = shown || QRegularExpression::fromWildcard(p, Qt::CaseSensitive).match(r.name).hasMatch();
        }
        EXPECT_EQ(shown, r.shown);
    }
}

}  // namespace
