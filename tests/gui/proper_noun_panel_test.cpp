// The proper-noun session as the front end draws it: the frame AF1 of the exploration aids on the
// disambiguation panel before any session, then a candidate with its choice, name, counter and
// context rows. Screenshots go to the build folder.

#include "gui_fixture.h"
#include "platform/headless_services.h"
#include "shell/application.h"

#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

using namespace vd;

namespace {

namespace fs = std::filesystem;

TEST(ProperNounPanelView, TheAidsFrameThenACandidate) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "KELMORAN" / "kelmo_res");
    fs::create_directories(root / "C");
    fs::copy(fs::path(VIRDALON_FIXTURES) / "proper_nouns", root / "C", fs::copy_options::recursive);
    HeadlessServices headless;
    headless.drives.map('d', root);
    Application app(headless.make());
    ASSERT_EQ(app.start(), Outcome::completed);
    const auto windows = app.windows();
    FrontEnd front(app.dispatcher(), {windows.begin(), windows.end()}, vd::testing::test_scale);
    Form2& form = app.form2();
    front.run_input([&] { form.window.show(); });
    WindowView& view = *front.view("Form2");
    // Labels are drawn by their container's painter, not as widgets of their own.
    ASSERT_NE(view.widget_of(*form.window.find("AF1")), nullptr);
    EXPECT_TRUE(view.widget_of(*form.window.find("AF1"))->isVisible());
    EXPECT_TRUE(view.widget_of(*form.window.find("AF11_OPT", 0))->isVisible());
    vd::testing::screenshot(view, "Form2-exploration-aids");

    headless.dialogs.choose_file("d:/C/REPERTOIRE.txt");
    front.run_input([&] { form.window.user_choose(*form.window.find_menu("smn_iip")); });
    ASSERT_EQ(form.mode_revision, "valide_np");
    vd::testing::screenshot(view, "Form2-proper-noun");
    EXPECT_FALSE(view.widget_of(*form.window.find("AF1"))->isVisible());
    EXPECT_TRUE(form.window.control("NPF_L1").visible());
    auto* general = qobject_cast<QRadioButton*>(view.widget_of(*form.window.find("NP_OPTDIC", 0)));
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->isVisible());
    EXPECT_TRUE(general->isChecked());
    auto* pane = qobject_cast<QTextEdit*>(view.widget_of(*form.window.find("B_RTB")));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->toPlainText().startsWith("Court Marseille."));
    EXPECT_FALSE(view.widget_of(*form.window.find("BCheck1", 1))->isVisible());
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
