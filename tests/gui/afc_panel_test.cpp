// The panels of the correspondence analysis as the front end draws them: the finalisation panel with
// the graph of 30 factors (25 bars, the factor list, the statistics), and the projection panel in its
// three-factor height.

#include "gui/front_end.h"
#include "gui_fixture.h"
#include "scratch_application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "shell/application.h"

#include <fstream>

using namespace vd;

namespace {

namespace fs = std::filesystem;

// Runs of the colour along one row of pixels.
int colour_runs(const QImage& image, int y, QRgb colour) {
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool match = (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        if (match && !inside) ++runs;
        inside = match;
    }
    return runs;
}

// facmap's results in `folder`, written by hand: 30 factors whose percentages decrease from 30.
void write_thirty_factors(const fs::path& folder) {
    std::string eigen = "facteur\tvaleur\tpourcentage\tcumul\r\n";
    std::string items = "item";
    for (int k = 1; k <= 30; ++k) {
        eigen += "F" + std::to_string(k) + "\t0." + std::to_string(100 - k) + "\t" + std::to_string(31 - k) + ".5\t0\r\n";
        items += "\tF" + std::to_string(k);
    }
    items += "\r\na ";
    for (int k = 1; k <= 30; ++k) items += "\t0.1";
    items += "\r\n";
    vd::testing::write_bytes(folder / "eigen.txt", eigen);
    for (const char* name : {"conco", "conli", "corco", "corli", "cosco", "cosli", "disco", "disli"})
        vd::testing::write_bytes(folder / (std::string(name) + ".txt"), items);
}

TEST(AfcPanels, GraphOfThirtyFactorsAndProjectionPanel) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "c" / "KELMORAN" / "kelmo_res");
    vd::testing::write_bytes(root / "c" / "KELMORAN" / "facmap" / "facmap.exe", "x");
    vd::testing::write_bytes(root / "c" / "m" / "M.txt", "\tA\tB\r\nx\t1\t2\r\ny\t3\t4\r\n");
    vd::testing::ScratchApplication run({{'c', root / "c"}});
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    RecordingProcessStarter& processes = run.headless.processes;
    ASSERT_EQ(app.start(), Outcome::completed);
    Form3& form = app.form3();
    Window& w = form.window;
    FrontEnd front(app.dispatcher(), {&w}, vd::testing::test_scale);
    w.show();

    dialogs.choose_file("c:/m/M.txt");
    front.run_input([&] { form.afc.smn_afc_Click(); });
    ASSERT_EQ(processes.starts().size(), 1u);
    write_thirty_factors(root / "c" / "m" / "M");
    front.run_input([&] { w.user_click(*w.find("CO1_O3_L1")); });
    front.sync();

    WindowView& view = *front.view("Form3");
    QWidget* picture = view.widget_of(*w.find("CO1_O3_P1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisibleTo(&view));
    vd::testing::screenshot(view, "Form3_AFC_finalisation");
    const QImage graph = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Just above the base line of the bars (2500 twips), every bar is crossed once.
    EXPECT_EQ(colour_runs(graph, 2500 / 15 - 4, qRgb(250, 100, 100)), 25);
    // The texts: dark pixels where the count line and the factor list are printed.
    int dark = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 200; x < 320 && x < graph.width(); ++x) dark += qGray(graph.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);
    std::vector<std::string> texts;
    for (const DrawItem& d : w.control("CO1_O3_P1").display_list())
        if (d.kind == DrawItem::Kind::text) texts.push_back(d.text);
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts[0], "30 facteurs.");
    EXPECT_EQ(texts[1], "Facteur 1 : 30,5 %");

    front.run_input([&] { w.user_click(*w.find("CO1_O3_L1")); });
    front.run_input([&] { form.afc.smn_p3_Click(); });
    front.sync();
    QWidget* axis3 = view.widget_of(*w.find("PARAG_AX", 2));
    ASSERT_NE(axis3, nullptr);
    EXPECT_TRUE(axis3->isVisibleTo(&view));
    EXPECT_GT(vd::testing::distinct_colors(vd::testing::screenshot(view, "Form3_AOP_3D", view.widget_of(*w.find("AOP")))), 3);
    EXPECT_EQ(front.harness_failure(), "");
}

// The relevé panel and the item-selection panel open where the graph of a finalised AFC lies: the graph
// is put away first, as its own label would, and the label finalises again. (The screenshot's check
// fails on a panel drawn over the graph.)
TEST(AfcPanels, ACollectionsPanelPutsAFinalisedGraphAway) {
    for (const std::string_view panel : {"smn_lx", "smn_sl"}) {
        SCOPED_TRACE(panel);
        const fs::path root = vd::testing::scratch_folder() / panel;
        fs::create_directories(root / "c" / "KELMORAN" / "kelmo_res");
        vd::testing::write_bytes(root / "c" / "KELMORAN" / "facmap" / "facmap.exe", "x");
        vd::testing::write_bytes(root / "c" / "m" / "M.txt", "\tA\tB\r\nx\t1\t2\r\ny\t3\t4\r\n");
        vd::testing::ScratchApplication run({{'c', root / "c"}});
        Application& app = run.app;
        ASSERT_EQ(app.start(), Outcome::completed);
        Form3& form = app.form3();
        Window& w = form.window;
        FrontEnd front(app.dispatcher(), {&w}, vd::testing::test_scale);
        w.show();
        run.headless.dialogs.choose_file("c:/m/M.txt");
        front.run_input([&] { form.afc.smn_afc_Click(); });
        write_thirty_factors(root / "c" / "m" / "M");
        front.run_input([&] { w.user_click(*w.find("CO1_O3_L1")); });
        ASSERT_TRUE(w.control("BO1_O3").visible());

        front.run_input([&] { ASSERT_TRUE(w.user_choose(*w.find_menu(panel))); });
        front.sync();
        EXPECT_FALSE(w.control("BO1_O3").visible());
        EXPECT_EQ(w.control("CO1_O3_L1").caption(), "FINALISATION DES FICHIERS");
        vd::testing::screenshot(*front.view("Form3"), "Form3_" + std::string(panel) + "_after_afc_graph");
        EXPECT_EQ(front.harness_failure(), "");
    }
}

}  // namespace
