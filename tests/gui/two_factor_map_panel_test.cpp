// The two-factor map as the front end draws it: 2,000 items (300 red bold columns, rows in three
// coding colours), the axes, the inertia bars, the two lists, the marks of "Axe 1", an item lit green
// from the row list, and the detail square opened by a right press on a label, with its box and
// connector.

#include "gui/front_end.h"
#include "gui_fixture.h"
#include "scratch_application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "platform/text.h"
#include "shell/application.h"

#include <QMouseEvent>

#include <fstream>

using namespace vd;

namespace {

namespace fs = std::filesystem;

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

int count_pixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) count += test(QColor(image.pixel(x, y)));
    return count;
}

// 300 columns and 1,700 rows spread over the map, "col0" alone on the right with "col1" below it,
// and the first row item alone in the lower-right corner.
std::string projection_of_2000_items() {
    std::string out = "300/1700\r\n";
    const char* prefixes[] = {"maison", "rue", "ville", "chat"};
    unsigned seed = 12345;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < 2000; ++i) {
        std::string label = i < 300 ? "col" + std::to_string(i) : prefixes[i % 4] + std::to_string(i);
        unsigned x = 300 + next(8300), y = 900 + next(8800);
        if (i == 0) x = 9400, y = 1500;
        if (i == 1) x = 9450, y = 1800;
        if (i == 300) x = 9650, y = 9650;
        out += label + "\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" + std::to_string(i % 3) + "\t" +
               std::to_string((i / 3) % 3) + "\r\n";
    }
    constexpr std::string_view mark_text = "¤"_w;
    const std::string mark(mark_text);
    out += "**1" + mark + "31,5\r\n**2" + mark + "20,25\r\n";
    for (const char* p : {"31,5", "20,25", "14", "9,5", "6", "3"}) out += std::string("***") + p + "\r\n";
    return out;
}

TEST(TwoFactorMapPanel, TwoThousandItemsWithHighlightsAndDetailSquare) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "c" / "KELMORAN" / "kelmo_res");
    vd::testing::write_bytes(root / "c" / "afc" / "coli_PROJ12.txt", projection_of_2000_items());
    vd::testing::write_bytes(root / "c" / "afc" / "COLOR_carte.txt", "col\t1\r\nmai\t2\r\nrue\t3\r\nvil\t4\r\n");
    vd::testing::ScratchApplication run({{'c', root / "c"}});
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    ASSERT_EQ(app.start(), Outcome::completed);
    Form3& form = app.form3();
    Window& w = form.window;
    FrontEnd front(app.dispatcher(), {&w}, vd::testing::test_scale);
    w.show();

    front.run_input([&] { w.user_choose(*w.find_menu("smn_v2")); });
    front.run_input([&] { w.user_click(*w.find("O2_FPC_OPT", 1)); });
    dialogs.choose_file("c:/afc/COLOR_carte.txt");
    dialogs.choose_file("c:/afc/coli_PROJ12.txt");
    front.run_input([&] { w.user_click(*w.find("PARAP_VAL_2")); });
    ASSERT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(form.two_factor_map.nb_etiquettes_carte, 2000);
    front.run_input([&] { w.user_click(*w.find("DO2_O2_O3_L1", 0)); });
    // The first row item, "maison300", lit from the row list after the marks of "Axe 1".
    front.run_input([&] {
        w.control("CO2_O2_R1", 1).set_sel_start(3);
        w.user_mouse(*w.find("CO2_O2_R1", 1), EventKind::mouse_up, mouse_buttons::left, 0, 30, 30);
    });
    front.sync();

    WindowView& view = *front.view("Form3");
    QWidget* map = view.widget_of(*w.find("CO2_O2_O1"));
    ASSERT_NE(map, nullptr);
    // A right press on "col0" through Qt: the front end hit-tests the label, so the square centres on
    // the label's top-left corner (not on the pointer) and the box goes to the lower-left quarter.
    const ControlRef col0 = w.control("DO2_O2_O1_L1", 1);
    const QPoint on_label(static_cast<int>((col0.left() + col0.width() / 2) / 15), static_cast<int>((col0.top() + 60) / 15));
    QMouseEvent press(QEvent::MouseButtonPress, on_label, map->mapToGlobal(on_label), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(map, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, on_label, map->mapToGlobal(on_label), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(map, &release);
    front.sync();
    EXPECT_EQ(form.two_factor_map.carre_x_min, col0.left() - 666);
    EXPECT_EQ(form.two_factor_map.carre_y_min, col0.top() - 666);
    ControlRef box = w.control("DO2_O2_O1_P1");
    ASSERT_TRUE(box.visible());
    EXPECT_EQ(box.left(), 500);
    EXPECT_EQ(box.top(), 5500);
    std::vector<std::string> listed;
    for (const DrawItem& d : box.display_list()) listed.push_back(d.text);
    // The pressed label is listed too, its corner being the centre; then its neighbour.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], "col0");
    EXPECT_EQ(listed[1], "col1");

    const QImage shot = vd::testing::screenshot(view, "Form3_two_factor_map");
    const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.width(), 10000 / 15 + 1);

    // The box: black in its lower-right part, with the connector from the square's corner.
    EXPECT_EQ(image.pixel((500 + 3800) / 15, (5500 + 3800) / 15) & 0xFFFFFF, 0u);
    // The horizontal axis crosses the map.
    EXPECT_GT(count_pixels(image, QRect(0, 5000 / 15, image.width(), 1), [](QColor c) { return c.value() < 90; }), 150);
    // Red bold columns, blue, magenta and green rows, the two marks of "Axe 1".
    const auto near = [](QColor c, int r, int g, int b) {
        return std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 && std::abs(c.blue() - b) < 40;
    };
    EXPECT_GT(count_pixels(image, image.rect(), [&](QColor c) { return near(c, 255, 0, 0); }), 300);
    EXPECT_GT(count_pixels(image, image.rect(), [&](QColor c) { return near(c, 0, 0, 255); }), 300);
    EXPECT_GT(count_pixels(image, image.rect(), [&](QColor c) { return near(c, 0, 128, 0); }), 300);
    EXPECT_GT(count_pixels(image, image.rect(), [](QColor c) { return c.rgb() == qRgb(192, 0, 192); }), 500);
    EXPECT_GT(count_pixels(image, image.rect(), [](QColor c) { return c.rgb() == qRgb(255, 128, 255); }), 500);
    // The lit item: its whole background green, but for its text.
    const ControlRef lit = w.control("DO2_O2_O1_L1", 301);
    EXPECT_FALSE(lit.transparent());
    const QRect lit_rect(static_cast<int>(lit.left() / 15), static_cast<int>(lit.top() / 15),
                         static_cast<int>(lit.width() / 15), static_cast<int>(lit.height() / 15));
    EXPECT_GT(count_pixels(image, lit_rect, [](QColor c) { return c.rgb() == qRgb(0, 255, 0); }),
              lit_rect.width() * lit_rect.height() / 3);

    // Six bars on the chart, the two lists shown.
    const QImage chart = view.widget_of(*w.find("DO2_O2_O2_P1"))->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(colour_runs(chart, 2500 / 15 - 4, qRgb(250, 100, 100)), 6);
    for (int i = 0; i <= 1; ++i) EXPECT_TRUE(view.widget_of(*w.find("CO2_O2_R1", i))->isVisibleTo(&view));
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
