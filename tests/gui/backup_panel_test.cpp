// The backup panel ONGLISTE as the front end draws it: more folders than its 7000 twips hold, reached
// with the scroll bar the frame gets, the documents folder ticked. Screenshots go to the build folder.

#include "gui_fixture.h"
#include "platform/headless_services.h"
#include "shell/application.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <optional>

using namespace vd;

namespace {

namespace fs = std::filesystem;

// Forty-one boxes are laid out in a frame too short for them, then the same widgets' positions are
// compared before and after scrolling, and a real mouse click is followed back to the model.
TEST(BackupPanelView, FoldersPastTheFrameAreReachedByScrolling) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "KELMORAN" / "kelmo_res");
    // Adding 100 gives dossier_101 to dossier_140, all of three digits, so name order and numeric
    // order agree and box 1 can be expected to show dossier_101.
    for (int i = 1; i <= 40; ++i) fs::create_directories(root / "SOURCES" / ("dossier_" + std::to_string(100 + i)));
    fs::create_directories(root / "config" / "virdalon");
    // The stream is a temporary, closed at the end of this statement, so the settings are fully on
    // disk before they are read below.
    std::ofstream(root / "config" / "virdalon" / "settings.txt")
        << "racine_sauvegarde=d:/SOURCES\ndossier_documents=d:/Documents\n";
    HeadlessServices headless;
    headless.settings = Settings(root / "config" / "virdalon" / "settings.txt");
    headless.drives.map('d', root);
    Application app(headless.make());
    ASSERT_EQ(app.start(), Outcome::completed);
    const auto windows = app.windows();
    // Declared after the application, so destroyed before it, while the dispatcher it was given
    // still exists.
    FrontEnd front(app.dispatcher(), {windows.begin(), windows.end()}, vd::testing::test_scale);
    Form2& form = app.form2();
    front.run_input([&] { form.window.show(); });
    front.run_input([&] { form.window.user_choose(*form.window.find_menu("smn_svg")); });
    // Boxes count from 1: 40 folders, then the documents folder as number 41.
    ASSERT_EQ(form.window.upper_bound("ONGLISTE_Check"), 41);

    WindowView& view = *front.view("Form2");
    QWidget* frame = view.widget_of(*form.window.find("ONGLISTE"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    // Integer division gives 466 pixels; the tolerance of 1 absorbs rounding.
    EXPECT_NEAR(frame->height(), 7000 / 15, 1);
    auto* first = qobject_cast<QCheckBox*>(view.widget_of(*form.window.find("ONGLISTE_Check", 1)));
    auto* documents = qobject_cast<QCheckBox*>(view.widget_of(*form.window.find("ONGLISTE_Check", 41)));
    // The cast also yields null for a widget that is not a check box.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(first->text(), "d:\\SOURCES\\dossier_101");
    EXPECT_TRUE(documents->isChecked());
    EXPECT_GE(documents->y(), frame->height());  // below the frame until scrolled
    fs::create_directories(VIRDALON_SCREENSHOTS);
    view.grab().save(QString::fromStdString(std::string(VIRDALON_SCREENSHOTS) + "/Form2-backup.png"));

    QScrollBar* bar = frame->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    bar->setValue(bar->maximum());
    // Scrolling moves the boxes themselves, so at the maximum the last one fits within the frame's
    // height and the first has a negative y.
    EXPECT_LE(documents->y() + documents->height(), frame->height());
    EXPECT_GE(documents->y(), 0);
    EXPECT_LT(first->y(), 0);
    view.grab().save(QString::fromStdString(std::string(VIRDALON_SCREENSHOTS) + "/Form2-backup-scrolled.png"));

    // A click on a box reached by scrolling ticks it in the model.
    QTest::mouseClick(documents, Qt::LeftButton, Qt::NoModifier, QPoint(5, documents->height() / 2));
    // The box started ticked, so one click brings its value to 0.
    EXPECT_EQ(form.window.control("ONGLISTE_Check", 41).value(), 0);
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
