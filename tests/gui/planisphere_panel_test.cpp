// The planisphere panel as the front end draws it: a display of 500 items (graticule, graded
// columns and rows, coding colours, chart, lists, contribution marks), then its detail view with a
// popup. Screenshots go to the build folder.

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

int pixels_of(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// 500 items spread over the sphere (a fixed sequence), 60 columns; the rows "r7", "r14" ... are
// coded 1 to 4 in turn.
void write_files(const fs::path& folder) {
    std::string projection = "&60/440\r\n";
    std::string coding;
    unsigned seed = 12345;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int k = 1; k <= 500; ++k) {
        const std::string label = (k <= 60 ? "c" : "r") + std::to_string(k);
        // About one item in eight contributes much to the first axis.
        const std::string contribution = next(8) == 0 ? "0,09" : "0,0001";
        projection += label + "\t" + std::to_string(next(360)) + "," + std::to_string(next(1000)) + "\t" +
                      std::to_string(static_cast<int>(next(170)) - 85) + "\t" + std::to_string(1 + next(20)) +
                      "\t" + contribution + "\t0,0" + std::to_string(next(10)) + "\t0\r\n";
        if (k > 60 && k % 7 == 0) coding += label + "\t" + std::to_string(1 + (k / 7) % 4) + "\r\n";
    }
    for (int k = 0; k < 8; ++k) projection += "***" + std::to_string(30 - 3 * k) + ",25\r\n";
    vd::testing::write_bytes(folder / "P_PLANISPH_123.txt", projection);
    vd::testing::write_bytes(folder / "COLOR_x.txt", coding);
}

TEST(PlanispherePanel, FiveHundredItemsAndTheirDetailView) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "c" / "KELMORAN" / "kelmo_res");
    write_files(root / "c" / "afc");
    vd::testing::ScratchApplication run({{'c', root / "c"}});
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    ASSERT_EQ(app.start(), Outcome::completed);
    Form3& form = app.form3();
    Window& w = form.window;
    FrontEnd front(app.dispatcher(), {&w}, vd::testing::test_scale);
    w.show();

    front.run_input([&] { w.user_choose(*w.find_menu("smn_v3")); });
    front.sync();
    WindowView& view = *front.view("Form3");
    QWidget* parameters = view.widget_of(*w.find("O3_F_PARAM"));
    ASSERT_NE(parameters, nullptr);
    ASSERT_TRUE(parameters->isVisible());
    EXPECT_GT(vd::testing::distinct_colors(vd::testing::screenshot(view, "Form3_planisphere_parameters", parameters)), 3);
    front.run_input([&] { w.user_click(*w.find("O3_FPC_OPT", 1)); });
    dialogs.choose_file("c:/afc/COLOR_x.txt");
    dialogs.choose_file("c:/afc/P_PLANISPH_123.txt");
    front.run_input([&] { w.user_click(*w.find("PARAP_VAL_3")); });
    ASSERT_EQ(form.maps.planisphere.nb_points, 1415);
    front.run_input([&] { w.user_click(*w.find("O3_CONTRIB_LB", 0)); });
    front.sync();

    QWidget* surface = view.widget_of(*w.find("O3_F_VISUECRAN"));
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->isVisibleTo(&view));
    const QImage map = vd::testing::screenshot(view, "Form3_planisphere");
    EXPECT_GT(pixels_of(map, qRgb(250, 100, 100)), 500);  // the bars of the chart
    EXPECT_GT(pixels_of(map, qRgb(255, 128, 255)), 50);   // strong contribution marks
    EXPECT_GT(pixels_of(map, qRgb(0, 0, 255)), 5);        // rows coded 2
    EXPECT_GT(vd::testing::distinct_colors(map), 20);

    // The detail view on the first row, and the popup of its crowded captions.
    front.run_input([&] { w.user_double_click(*w.find("O3_VISU_LB1", 976)); });
    ASSERT_TRUE(w.control("O3_F_ZOOMCADRE").visible());
    int centre = 0;
    for (int j = 9219; j <= form.maps.planisphere.nb_reperes; ++j)
        if (w.control("O3_ZOOM_LB1", j).caption() == "r61") centre = j;
    ASSERT_NE(centre, 0);
    EXPECT_EQ(w.control("O3_ZOOM_LB1", centre).left(), 7000);
    front.run_input([&] { w.user_mouse(*w.find("O3_ZOOM_LB1", centre), EventKind::mouse_up, 2, 0, 0, 0); });
    front.sync();
    ASSERT_TRUE(w.control("O3F_ZOOMTB").visible());
    const QImage detail = vd::testing::screenshot(view, "Form3_planisphere_detail");
    EXPECT_GT(pixels_of(detail, qRgb(255, 255, 0)), 100);  // the yellow popup
    EXPECT_GT(pixels_of(detail, qRgb(128, 128, 128)), 50);  // the grey graticule marks
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
