// The statistics tab after a query on the indexed three-file corpus, as the front end draws it: both
// macro-distribution charts as bar charts and the four cooccurrent panes; a screenshot in the build folder.

#include "gui/desktop.h"
#include "gui_fixture.h"
#include "indexed_corpus.h"
#include "scratch_application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "shell/application.h"

#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/support/bytes.h"

using namespace vd;

namespace {

namespace fs = std::filesystem;

TEST(StatisticsTab, ChartsAndCooccurrentPanesAfterAQuery) {
    const fs::path root = vd::testing::scratch_folder();
    vd::testing::copy_exploration_corpus(root);
    vd::testing::ScratchApplication run({{'c', root / "c"}, {'d', root / "d"}});
    Application& app = run.app;
    vd::testing::open_exploration_corpus(run, root);
    Window& home = app.form1().window;
    app.form1().query.smn_rq_Click();
    home.control("CFP_simple").set_text("chat");
    home.control("CFP_CB", 0).set_value(0);  // no concordance: the statistics tab shows
    for (int i = 1; i <= 2; ++i) home.control("CFP_CB", i).set_value(1);
    app.run([&] { app.form1().query.CFP_valide_Click(); });
    ASSERT_TRUE(home.control("ONGLET_STAT").visible());
    ASSERT_FALSE(home.control("RTB1", 1).text().empty());

    const auto windows = app.windows();
    FrontEnd front(app.dispatcher(), {windows.begin(), windows.end()}, vd::testing::test_scale);
    front.sync();
    WindowView& view = *front.view("Form1");
    view.flush();
    for (const char* name : {"Picture1", "Picture2", "CS_F2"}) {
        QWidget* widget = view.widget_of(*home.find(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
    }
    const QImage image = vd::testing::screenshot(view, "ONGLET_STAT");
    // The dark red of the bars of texts with occurrences is drawn inside Picture1.
    const ControlRef picture1 = home.control("Picture1");
    const QPoint origin = view.widget_of(picture1.id())->mapTo(&view, QPoint(0, 0));
    const QColor bar = image.pixelColor(origin + QPoint(static_cast<int>(300 / 15.0), static_cast<int>(1400 / 15.0)));
    EXPECT_EQ(bar, QColor(200, 0, 0));
    EXPECT_GT(vd::testing::distinct_colors(image), 5);

    // While the left button is held on that bar, its figures show over the chart, in the pale
    // yellow of their label; they go when it is released.
    QWidget* chart = view.widget_of(picture1.id());
    const QPoint on_bar(static_cast<int>(300 / 15.0), static_cast<int>(1400 / 15.0));
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, on_bar);
    view.flush();
    ASSERT_TRUE(home.control("Label3").visible());
    EXPECT_NE(home.control("Label3").caption().find(" occurrences. "), std::string::npos);
    const QImage held = vd::testing::screenshot(view, "ONGLET_STAT_bar_held");
    int figure_pixels = 0;
    for (int y = 0; y < held.height(); ++y)
        for (int x = 0; x < held.width(); ++x) figure_pixels += held.pixelColor(x, y) == QColor(255, 255, 192);
    EXPECT_GT(figure_pixels, 2000);
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, on_bar);
    view.flush();
    EXPECT_FALSE(home.control("Label3").visible());
    const ControlRef notice = home.control("INDEX_NOTICE", 0);
    EXPECT_FALSE(notice.visible());

    // A per-text file rewritten since "Indexer": the same query's charts, with the notice in red above the
    // cooccurrents, right of the charts.
    const fs::path etiq = root / "d/CORPUS/SORVEN_TT/TEXTE_ETIQ/ALPHA.txt";
    vd::testing::write_bytes(etiq, vd::testing::read_bytes(etiq) + "\r\n");
    app.run([&] { app.form1().query.CFP_valide_Click(); });
    ASSERT_TRUE(home.control("ONGLET_STAT").visible());
    ASSERT_TRUE(notice.visible());
    EXPECT_EQ(notice.caption(), "Le corpus a changé depuis « Indexer » : relancez « Indexer »"_w);
    view.flush();
    EXPECT_TRUE(view.widget_of(*home.find("CS_F2"))->isVisible());
    const QImage changed = vd::testing::screenshot(view, "ONGLET_STAT_notice");
    // Its red letters, right of the charts' frame.
    const QWidget* charts = view.widget_of(*home.find("CS_F1"));
    const int right_of_charts = charts->mapTo(&view, QPoint(charts->width(), 0)).x();
    int notice_pixels = 0;
    for (int y = 0; y < charts->mapTo(&view, QPoint(0, charts->height() / 4)).y(); ++y)
        for (int x = right_of_charts; x < changed.width(); ++x) {
            const QColor c = changed.pixelColor(x, y);
            notice_pixels += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(notice_pixels, 100);
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
