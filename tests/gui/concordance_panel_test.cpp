// The concordance tab as the front end draws it: forty lines of a fixed-pitch pane with the
// occurrences in red in one column, the scroll bar, the toggle and the save label; with a
// screenshot in the build folder.

#include "../exploration/views/exploration_corpus.h"
#include "gui/desktop.h"
#include "gui_fixture.h"

#include <QFileDialog>
#include <QLineEdit>

#include <string>

using namespace vd;
using vd::testing::when_dialog;

namespace {

namespace fs = std::filesystem;

// Opens the corpus of `texts` in the desktop's home window, without partition.
void open_in(Desktop& desktop, const fs::path& root, const vd::testing::CorpusTexts& texts) {
    DriveTable drives;
    drives.map('c', root);
    vd::testing::write_indexed_corpus(FileSystem(drives), root / "corpus", texts);
    WindowView& home = *desktop.front_end().view("Form1");
    when_dialog([&](QWidget* w) {
        auto* box = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(box, nullptr);
        box->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString((root / "corpus/LISTE.txt").string()));
        QMetaObject::invokeMethod(box, "accept");
    });
    home.action_of(*home.model().find_menu("smn_op"))->trigger();
    Window& window = desktop.application().form1().window;
    desktop.application().run([&] {
        window.user_click(*window.find("PART_CRIT_OPT", 10));
        window.user_click(*window.find("NIVEAU_VAL_NEW"));
    });
}

TEST(ConcordancePanel, FortyLinesWithTheirOccurrencesInOneRedColumn) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "KELMORAN/kelmo_res");
    vd::testing::CorpusTexts texts(1);
    for (int i = 0; i < 40; ++i)
        for (const std::string& form : {std::string(1 + i % 9, static_cast<char>('a' + i % 26)), std::string("chat"),
                                        std::string("dort"), std::string(".")})
            texts[0].push_back(form);
    DriveTable drives;
    drives.map('c', root);
    Desktop desktop(drives, Settings());
    ASSERT_EQ(desktop.start(), Outcome::completed);
    open_in(desktop, root, texts);
    Form1& form = desktop.application().form1();
    desktop.application().run([&] {
        form.query.smn_rq_Click();
        form.window.control("CFP_simple").set_text("chat");
        form.query.CFP_valide_Click();
    });
    ASSERT_EQ(form.window.control("CFA_conc", 0).text().size(), 39u * 139u - 2u);

    WindowView& home = *desktop.front_end().view("Form1");
    home.flush();
    const Window& w = home.model();
    QWidget* pane = home.widget_of(*w.find("CFA_conc", 0));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    // Labels are painted by their frame; the scroll bar and the count pane are widgets.
    for (const char* name : {"VSC3", "CF_info"}) {
        QWidget* widget = home.widget_of(*w.find(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
    }
    const QImage image = home.grab().toImage();
    fs::create_directories(VIRDALON_SCREENSHOTS);
    image.save(QString::fromStdString(std::string(VIRDALON_SCREENSHOTS) + "/ONGLET_CONC.png"));

    // The pivots stand in one column: red pixels on many rows, all within a few characters' width.
    const QImage shot = pane->grab().toImage();
    int left = shot.width(), right = -1, rows = 0;
    for (int y = 0; y < shot.height(); ++y) {
        bool red_row = false;
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() < 180 || c.green() > 90 || c.blue() > 90) continue;
            red_row = true;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        rows += red_row ? 1 : 0;
    }
    EXPECT_GT(rows, 39 * 4);
    EXPECT_GT(right, left);
    EXPECT_LT(right - left, 60);
    EXPECT_EQ(desktop.front_end().harness_failure(), "");
}

}  // namespace
