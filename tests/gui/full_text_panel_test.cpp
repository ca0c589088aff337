// The full-text tab as the front end draws it: the occurrences of the query in bold blue, the
// current one underlined, a crossed context in bold red, the description and the three groups of
// arrows; with a screenshot in the build folder.

#include "../exploration/views/exploration_corpus.h"
#include "exploration/views/full_text.h"
#include "gui/desktop.h"
#include "gui_fixture.h"
#include "tests/support/bytes.h"

#include <QFileDialog>
#include <QLineEdit>

#include <string>

using namespace vd;
using vd::testing::when_dialog;

namespace {

namespace fs = std::filesystem;

TEST(FullTextPanel, OccurrencesInBlueAndACrossedContextInRed) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "KELMORAN/kelmo_res");
    DriveTable drives;
    drives.map('c', root);
    vd::testing::write_indexed_corpus(FileSystem(drives), root / "corpus",
                                      {{"le", "chien", "."},
                                       {"un", "chat", "et", "le", "chat", "du", "voisin", "dort", ".", "Le", "chat", "."},
                                       {"chat", "."}});
    Desktop desktop(drives, Settings());
    ASSERT_EQ(desktop.start(), Outcome::completed);
    WindowView& home = *desktop.front_end().view("Form1");
    when_dialog([&](QWidget* w) {
        auto* box = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(box, nullptr);
        box->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString((root / "corpus/LISTE.txt").string()));
        QMetaObject::invokeMethod(box, "accept");
    });
    home.action_of(*home.model().find_menu("smn_op"))->trigger();
    Form1& form = desktop.application().form1();
    Window& window = form.window;
    desktop.application().run([&] {
        window.user_click(*window.find("PART_CRIT_OPT", 10));
        window.user_click(*window.find("NIVEAU_VAL_NEW"));
        form.query.smn_rq_Click();
        window.control("CFP_simple").set_text("chat");
        form.query.CFP_valide_Click();
        // "voisin" (offset 23) crossed in the window of the first occurrence.
        form.tab_contextes_croises = {{}, {2, 23, 6, 1}};
        form.nb_contextes_croises = 1;
        form.cooc_courante = 1;
        form.texte_affiche = 2;
        form.premiere_occ = 1;
        AFFICHER_TEXTE(form);
    });
    ASSERT_EQ(window.control("OPT_T1").text(), "occurrence n° 1"_w);

    home.flush();
    const Window& w = home.model();
    QWidget* pane = home.widget_of(*w.find("RTB_TX"));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    // The arrows are labels painted by their frames.
    for (const char* frame : {"OPT_F1", "OPT_F2", "OPT_F3", "OPT_F4"}) {
        QWidget* widget = home.widget_of(*w.find(frame));
        ASSERT_NE(widget, nullptr) << frame;
        EXPECT_TRUE(widget->isVisible()) << frame;
    }
    // The pane ends inside the window: of its 11500 twips, a window keeps about 765 for its title
    // bar, menu bar and borders.
    double bottom = w.get(*w.find("RTB_TX")).height;
    for (ControlId at = *w.find("RTB_TX"); at != no_control; at = w.get(at).parent) bottom += w.get(at).top;
    EXPECT_LE(bottom, w.height() - 765);
    const QImage image = vd::testing::screenshot(home, "ONGLET_PLEINTEXTE");

    int blue = 0, red = 0;
    const QImage shot = pane->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > 180 && c.red() < 90 && c.green() < 90) ++blue;
            if (c.red() > 180 && c.blue() < 90 && c.green() < 90) ++red;
        }
    EXPECT_GT(blue, 20);
    EXPECT_GT(red, 10);
    EXPECT_FALSE(window.control("INDEX_NOTICE", 2).visible());

    // A per-text file rewritten since "Indexer": the text drawn again says so in red, right of its arrows.
    const fs::path etiq = root / "corpus/SORVEN_TT/TEXTE_ETIQ/F.txt";
    vd::testing::write_bytes(etiq, vd::testing::read_bytes(etiq) + "\r\n");
    desktop.application().run([&] { AFFICHER_TEXTE(form); });
    ASSERT_TRUE(window.control("INDEX_NOTICE", 2).visible());
    EXPECT_EQ(window.control("INDEX_NOTICE", 2).caption(), "Le corpus a changé depuis « Indexer » : relancez « Indexer »"_w);
    home.flush();
    vd::testing::screenshot(home, "ONGLET_PLEINTEXTE_notice");
    EXPECT_EQ(desktop.front_end().harness_failure(), "");
}

}  // namespace
