// The query panel "Paramètres de la requête" as the front end draws it, with a screenshot in the
// build folder.

#include "gui/desktop.h"
#include "gui_fixture.h"

#include <string>

using namespace vd;

namespace {

namespace fs = std::filesystem;

TEST(QueryPanel, NewQueryShowsThePanelWithItsFieldsAndOptions) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "KELMORAN/kelmo_res");
    DriveTable drives;
    drives.map('c', root);
    Desktop desktop(drives, Settings());
    ASSERT_EQ(desktop.start(), Outcome::completed);
    WindowView& home = *desktop.front_end().view("Form1");
    desktop.application().form1().query.smn_rq_Click();
    home.flush();
    const Window& w = home.model();
    QWidget* panel = home.widget_of(*w.find("CF_parametres"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    for (const char* name : {"CFP_simple", "CFP_lemlist", "CFPE_long"}) {
        QWidget* widget = home.widget_of(*w.find(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
    }
    EXPECT_TRUE(home.widget_of(*w.find("CFP_CB", 2))->isVisible());
    const QImage image = home.grab().toImage();
    fs::create_directories(VIRDALON_SCREENSHOTS);
    image.save(QString::fromStdString(std::string(VIRDALON_SCREENSHOTS) + "/CF_parametres.png"));
    EXPECT_GT(vd::testing::distinct_colors(image), 3);
    EXPECT_EQ(desktop.front_end().harness_failure(), "");
}

}  // namespace
