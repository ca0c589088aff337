// The query panel "Paramètres de la requête" as the front end draws it, with a screenshot in the
// build folder.

#include "gui/desktop.h"
#include "gui/front_end.h"
#include "gui_fixture.h"
#include "tests/support/bytes.h"
#include "indexed_corpus.h"

#include <string>

using namespace vd;

namespace {

namespace fs = std::filesystem;

// Starts the query command by calling its handler directly, without going through the menu, then
// inspects the widgets drawn for the panel and its fields. Nothing is typed or confirmed here; the
// panel is examined as a new query first presents it.
TEST(QueryPanel, NewQueryShowsThePanelWithItsFieldsAndOptions) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "KELMORAN/kelmo_res");
    DriveTable drives;
    // Paths on drive c resolve inside this test's own scratch folder.
    drives.map('c', root);
    Desktop desktop(drives, Settings());
    ASSERT_EQ(desktop.start(), Outcome::completed);
    WindowView& home = *desktop.front_end().view("Form1");
    desktop.application().form1().query.smn_rq_Click();
    // The handler was called outside the front end's input path, so the view is flushed before its
    // widgets are examined.
    home.flush();
    const Window& w = home.model();
    QWidget* panel = home.widget_of(*w.find("CF_parametres"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    for (const char* name : {"CFP_simple", "CFP_lemlist", "CFPE_long"}) {
        QWidget* widget = home.widget_of(*w.find(name));
        // Stops the test on a missing widget before the next line uses the pointer; the streamed
        // name tells which of the three it was.
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
    }
    EXPECT_TRUE(home.widget_of(*w.find("CFP_CB", 2))->isVisible());
    const QImage image = vd::testing::screenshot(home, "CF_parametres");
    // A blank or evenly filled picture would have too few colours to pass.
    EXPECT_GT(vd::testing::distinct_colors(image), 3);
    // Read last, so that a failure recorded during any earlier step is reported too.
    EXPECT_EQ(desktop.front_end().harness_failure(), "");
}

// A query that finds nothing shows the panel again with its message below it, whole.
TEST(QueryPanel, TheMessageOfAQueryWithoutOccurrenceShowsBelowThePanel) {
    const fs::path root = vd::testing::scratch_folder();
    vd::testing::copy_exploration_corpus(root);
    vd::testing::ScratchApplication run({{'c', root / "c"}, {'d', root / "d"}});
    Application& app = run.app;
    vd::testing::open_exploration_corpus(run, root);
    Window& home = app.form1().window;
    const auto windows = app.windows();
    FrontEnd front(app.dispatcher(), {windows.begin(), windows.end()}, vd::testing::test_scale);
    front.run_input([&] { app.form1().query.smn_rq_Click(); });
    front.run_input([&] { home.user_type(*home.find("CFP_simple"), "introuvable\r"); });
    front.sync();
    ASSERT_TRUE(home.control("CF_parametres").visible());
    const ControlRef message = home.control("ONGLET_CONC_LB1");
    ASSERT_TRUE(message.visible());
    EXPECT_EQ(message.caption(), "Votre requête n'a aucune occurrence dans le corpus"_w);
    WindowView& view = *front.view("Form1");
    EXPECT_GT(vd::testing::distinct_colors(vd::testing::screenshot(view, "CF_parametres_no_occurrence")), 3);

    // A per-text file rewritten since "Indexer": the message keeps the notice above it once the box is
    // closed, both lines whole.
    const fs::path etiq = root / "d/CORPUS/SORVEN_TT/TEXTE_ETIQ/ALPHA.txt";
    // The old bytes are read in full, as an argument, before the file is written again. The two
    // added bytes make the file differ from the one indexed, while the index itself stays as it
    // was.
    vd::testing::write_bytes(etiq, vd::testing::read_bytes(etiq) + "\r\n");
    front.run_input([&] { app.form1().query.smn_rq_Click(); });
    front.run_input([&] { app.form1().query.CFP_valide_Click(); });
    front.sync();
    // The reference was taken during the first query and still reads the control's present state,
    // so it need not be fetched again.
    ASSERT_TRUE(message.visible());
    // One caption holds both lines, joined by CR LF with the notice first. The comparison is
    // exact, so a lost notice or a reversed order fails.
    EXPECT_EQ(message.caption(), "Le corpus a changé depuis « Indexer » : relancez « Indexer »\r\n"
                                 "Votre requête n'a aucune occurrence dans le corpus"_w);
    // The picture is not examined for colours here. The call still matters for the screenshot's
    // own check that no control is cut or covered, which the taller message could cause.
    vd::testing::screenshot(view, "CF_parametres_no_occurrence_notice");
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
