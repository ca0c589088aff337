// The statistics tab after a query on the indexed three-file corpus, as the front end draws it: both
// macro-distribution charts as bar charts and the four cooccurrent panes; a screenshot in the build folder.

#include "exploration/index/index_builder.h"
#include "gui/desktop.h"
#include "gui_fixture.h"
#include "scratch_application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "shell/application.h"

#include <string>
#include <vector>

using namespace vd;

namespace {

namespace fs = std::filesystem;

TEST(StatisticsTab, ChartsAndCooccurrentPanesAfterAQuery) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "d/CORPUS");
    fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_index/drive", root / "c", fs::copy_options::recursive);
    fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_explo/SORVEN_TT", root / "d/CORPUS/SORVEN_TT", fs::copy_options::recursive);
    fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_explo/REPERTOIRE.txt", root / "d/CORPUS/REPERTOIRE.txt");
    vd::testing::ScratchApplication run({{'c', root / "c"}, {'d', root / "d"}});
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    const FileSystem& files = run.services.files;
    app.start();
    // "Réindexer", the index builder, "&Ouvrir" and "VALIDATION" with the year of DATE as partition.
    Window& tagging = app.form2().window;
    dialogs.choose_file("d:/CORPUS/REPERTOIRE.txt");
    tagging.show();
    app.run([&] { tagging.user_choose(*tagging.find_menu("smn_idx")); });
    tagging.hide();
    const std::vector<std::string> names{"ALPHA", "BETA", "GAMMA"};
    build_exploration_index(files, {(root / "d/CORPUS").string(), names},
                            (root / "d/CORPUS/REPERTOIRE_VRDN_INDEX").string(), true);
    Window& home = app.form1().window;
    dialogs.choose_file("d:/CORPUS/REPERTOIRE.txt");
    app.run([&] { home.user_choose(*home.find_menu("smn_op")); });
    home.control("PART_CRIT_OPT", 2).set_value(1);
    dialogs.answer("1-4");
    app.run([&] { app.form1().index.NIVEAU_VAL_NEW_Click(); });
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
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
