// The panels of the statistics window, one at a time: each panel a command opens (the relevé panel, the
// item selection, the AFC's panel, the projection panel, the two maps) is opened after each of the
// others, and only the new one shows, in the model and in the picture: the places of the option
// panels look as they do when the new panel is opened alone.

#include "gui/front_end.h"
#include "gui_fixture.h"
#include "scratch_application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "shell/application.h"

#include <memory>

using namespace vd;

namespace {

namespace fs = std::filesystem;

struct Panel {
    std::string_view name;     // for the traces and the screenshots
    std::string_view menu;     // the entry that opens it
    std::string_view control;  // the frame it shows
};

constexpr Panel panels[] = {
    {"releve", "smn_lx", "BO1_O1"},     {"items", "smn_sl", "BO1_O2"},  {"afc", "smn_afc", "BO1_O3"},
    {"projection", "smn_p2", "AOP"}, {"two_factor_map", "smn_v2", "AO2"}, {"planisphere", "smn_v3", "AO3"},
};

// The option panels, whose places on the picture are compared.
constexpr std::string_view option_panels[] = {"BO1_O1", "BO1_O2", "BO1_O3", "AOP"};

// Whether the control shows: visible, and every frame holding it too.
bool shows(Window& w, std::string_view name) {
    for (std::optional<ControlId> id = w.find(name); id && *id != no_control; id = w.get(*id).parent)
        if (!w.get(*id).visible) return false;
    return true;
}

// The statistics window of a fresh application mirrored on the offscreen platform, with a matrix the
// AFC accepts and the program it starts in place.
class Scene {
public:
    explicit Scene(const fs::path& root)
        : run_({{'c', make_drive(root)}}),
          form_((run_.app.start(), run_.app.form3())),
          front_(run_.app.dispatcher(), {&form_.window}, vd::testing::test_scale) {
        form_.window.show();
        front_.sync();
    }

    Window& window() { return form_.window; }
    WindowView& view() { return *front_.view("Form3"); }

    void open(const Panel& panel) {
        if (panel.menu == "smn_afc") run_.headless.dialogs.choose_file("c:/m/M.txt");
        front_.run_input([&] { ASSERT_TRUE(form_.window.user_choose(*form_.window.find_menu(panel.menu))) << panel.menu; });
        front_.sync();
    }

    QImage picture() { return view().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Where the option panels lie on the picture.
    std::vector<QRect> option_places() {
        std::vector<QRect> places;
        for (const std::string_view name : option_panels) {
            QWidget* widget = view().widget_of(*form_.window.find(name));
            places.emplace_back(widget->mapTo(&view(), QPoint(0, 0)), widget->size());
        }
        return places;
    }

    std::string harness_failure() { return front_.harness_failure(); }

private:
    static fs::path make_drive(const fs::path& root) {
        fs::create_directories(root / "c" / "KELMORAN" / "kelmo_res");
        vd::testing::write_bytes(root / "c" / "KELMORAN" / "facmap" / "facmap.exe", "x");
        vd::testing::write_bytes(root / "c" / "m" / "M.txt", "\tA\tB\r\nx\t1\t2\r\ny\t3\t4\r\n");
        return root / "c";
    }

    vd::testing::ScratchApplication run_;
    Form3& form_;
    FrontEnd front_;
};

// The share of the pixels of `place` that differ between two pictures. A panel drawn where another
// should be changes most of them; a focus mark or a caret, a few.
double differing(const QImage& a, const QImage& b, const QRect& place) {
    const QRect inside = place.intersected(a.rect()).intersected(b.rect());
    if (inside.isEmpty()) return 0;
    long long differ = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    return static_cast<double>(differ) / static_cast<double>(inside.width() * inside.height());
}

TEST(StatisticsPanels, EachPanelOpenedHidesTheOneBefore) {
    const fs::path root = vd::testing::scratch_folder();
    // Each panel opened alone, on a window of its own: what its opening must look like.
    std::vector<QImage> alone;
    for (const Panel& panel : panels) {
        Scene scene(root / "alone" / panel.name);
        scene.open(panel);
        alone.push_back(scene.picture());
        EXPECT_EQ(scene.harness_failure(), "");
    }
    for (const Panel& first : panels) {
        Scene scene(root / "after" / first.name);
        for (std::size_t i = 0; i < std::size(panels); ++i) {
            const Panel& next = panels[i];
            if (next.name == first.name) continue;
            SCOPED_TRACE(std::string(next.name) + " after " + std::string(first.name));
            scene.open(first);
            ASSERT_TRUE(shows(scene.window(), first.control));
            scene.open(next);
            for (const Panel& other : panels)
                EXPECT_EQ(shows(scene.window(), other.control), other.name == next.name) << other.control;
            for (const Panel& other : panels) {
                QWidget* widget = scene.view().widget_of(*scene.window().find(other.control));
                ASSERT_NE(widget, nullptr);
                EXPECT_EQ(widget->isVisibleTo(&scene.view()), other.name == next.name) << other.control;
            }
            const QImage image = vd::testing::screenshot(
                scene.view(), "Form3_panel_" + std::string(next.name) + "_after_" + std::string(first.name));
            for (const QRect& place : scene.option_places())
                EXPECT_LT(differing(image, alone[i], place), 0.02)
                    << "at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        }
        EXPECT_EQ(scene.harness_failure(), "");
    }
}

}  // namespace
