// The map tab of the home window as the front end draws it: a map of 1,000 items (blue column
// items, row items, the axes and their caption, both lists, a highlighted row item and its pointer
// line), a click on an item found by the painter's hit test, then the zoomed view with its overview.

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

// 40 column items, 959 row items spread over the map left of x 8300, and "cible" alone at (9000, 7000).
std::string thousand_items() {
    const char* words[] = {"maison", "rue", "ville", "porte", "chat_SM", "mer", "jardin", "ciel"};
    std::string map = "**1\xA4" "41,5\r\n**2\xA4" "22,25\r\n";
    unsigned seed = 12345;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int k = 1; k <= 999; ++k) {
        const std::string label = k <= 40 ? std::to_string(k) : std::string(words[k % 8]) + std::to_string(k);
        // Two statements: the order of two calls within one expression is the compiler's choice.
        const unsigned x = 600 + next(7400);
        const unsigned y = 200 + next(9600);
        map += label + "\t" + std::to_string(x) + "\t" + std::to_string(y) + "\r\n";
    }
    map += "cible\t9000\t7000\r\n";
    return map;
}

TEST(FactorMapTab, ThousandItemsHighlightedThenZoomed) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "c" / "KELMORAN" / "kelmo_res");
    std::ofstream(root / "c" / "carte.txt", std::ios::binary) << thousand_items();
    vd::testing::ScratchApplication run({{'c', root / "c"}});
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    ASSERT_EQ(app.start(), Outcome::completed);
    Form1& form = app.form1();
    Window& w = form.window;
    FrontEnd front(app.dispatcher(), {&w}, vd::testing::test_scale);
    w.show();

    dialogs.choose_file("c:/carte.txt");
    front.run_input([&] { form.factor_map.smn_chg_Click(); });
    ASSERT_EQ(form.nb_items_carte, 1000);
    front.run_input([&] { w.user_click(*w.find("AFC_LB_LI", 3)); });
    front.sync();
    WindowView& view = *front.view("Form1");
    QWidget* surface = view.widget_of(*w.find("AF_F1"));
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isVisibleTo(&view));
    const QImage whole = vd::testing::screenshot(view, "Form1_map_tab");
    const QImage map = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(pixels_of(map, qRgb(255, 255, 0)), 20);  // the highlighted row item
    EXPECT_GT(pixels_of(map, qRgb(255, 0, 0)), 50);    // its pointer line
    EXPECT_GT(pixels_of(map, qRgb(0, 0, 255)), 100);   // the column items' text
    EXPECT_GT(pixels_of(whole, qRgb(255, 128, 255)), 100);  // the column list
    EXPECT_GT(pixels_of(whole, qRgb(0, 255, 255)), 100);    // the row list
    EXPECT_GT(pixels_of(whole, qRgb(255, 224, 192)), 100);  // the axis caption

    // A click where only "cible" lies reaches its label through the painter's hit test.
    const TwipScale& s = vd::testing::test_scale;
    const ControlRef target = w.control("AFC_LB_IT", 1000);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(s.px(target.left() + target.width() / 2), s.px(target.top() + 60)));
    EXPECT_EQ(form.liste_formes_en_cours, "cible\r\n");
    EXPECT_EQ(w.control("CFP_simple").text(), "cible");

    // The right button on the map itself (a free spot near its middle, not a label) zooms in around
    // the press; the overview shows where.
    auto* container = dynamic_cast<ContainerWidget*>(surface);
    ASSERT_NE(container, nullptr);
    QPoint press(s.px(5200), s.px(3100));
    for (int step = 0; container->label_at(press) != no_control && step < 400; ++step)
        press += step % 2 ? QPoint(0, 3) : QPoint(3, 0);
    ASSERT_EQ(container->label_at(press), no_control);
    QTest::mouseClick(surface, Qt::RightButton, {}, press);
    front.sync();
    ASSERT_EQ(form.factor_map.carte_zoomee, 1);
    QWidget* overview = view.widget_of(*w.find("Frame22"));
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->isVisibleTo(&view));
    vd::testing::screenshot(view, "Form1_map_tab_zoomed");
    const QImage zoomed = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(pixels_of(zoomed, qRgb(192, 192, 255)), 3000);  // the overview
    EXPECT_GT(pixels_of(zoomed, qRgb(255, 128, 0)), 10);      // its rectangle
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
