// The identification panel of unknown forms as the front end draws it: a session opened on the model
// over fixture files, then the tagging window mirrored and grabbed, with the decision list, the
// concordance and the correction frame, then the entry editor on its verb models.

#include "gui/front_end.h"
#include "gui_fixture.h"
#include "scratch_application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "shell/application.h"

#include <QTextEdit>

using namespace vd;

namespace {

namespace fs = std::filesystem;

TEST(UnknownsPanel, ShowsTheCaseItsDecisionsAndTheEntryEditor) {
    const fs::path root = vd::testing::scratch_folder();
    const fs::path fixtures = VIRDALON_FIXTURES;
    fs::create_directories(root / "d" / "KELMORAN" / "kelmo_res");
    fs::create_directories(root / "d" / "corpus" / "MANQUANTS");
    fs::copy(fixtures / "kelmo_res_unknowns", root / "d" / "KELMORAN" / "kelmo_res", fs::copy_options::recursive);
    fs::copy(fixtures / "corpus_unknowns" / "REPERTOIRE.txt", root / "d" / "corpus");
    fs::copy(fixtures / "corpus_unknowns" / "session" / "MANQUANTS", root / "d" / "corpus" / "MANQUANTS",
             fs::copy_options::recursive);
    vd::testing::ScratchApplication run({{'d', root / "d"}});
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    ASSERT_EQ(app.start(), Outcome::completed);
    Form2& form = app.form2();
    Window& w = form.window;
    FrontEnd front(app.dispatcher(), {&w}, vd::testing::test_scale);
    w.show();

    dialogs.answer("FC");
    dialogs.choose_file("d:/corpus/REPERTOIRE.txt");
    ASSERT_EQ(app.run([&] { form.identification.smn_iic_Click(); }), Outcome::completed);
    // Nine cases left as they are: the tenth has a concordance.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(app.run([&] { w.user_click(*w.find("CFR1_LOP", 4)); }), Outcome::completed);
    front.run_input([&] { w.user_click(*w.find("CFR1_LOP", 1)); });
    front.sync();
    WindowView& view = *front.view("Form2");
    auto* pane = qobject_cast<QTextEdit*>(view.widget_of(*w.find("C_RTB1")));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisibleTo(&view));
    EXPECT_TRUE(pane->toPlainText().contains("le chat dort"));
    EXPECT_TRUE(view.widget_of(*w.find("C_FR2C"))->isVisibleTo(&view));
    EXPECT_GT(vd::testing::distinct_colors(vd::testing::screenshot(view, "Form2_ONGLET_3")), 3);

    // The editor on a verb: the 75 models in four columns.
    front.run_input([&] { w.user_click(*w.find("C_FR2C_LB", 4)); });
    front.run_input([&] { w.user_click(*w.find("CFR1_LOP", 2)); });
    front.run_input([&] { w.user_click(*w.find("Option3", 4)); });
    front.sync();
    EXPECT_TRUE(view.widget_of(*w.find("C_FR5"))->isVisibleTo(&view));
    EXPECT_TRUE(view.widget_of(*w.find("Option6", 74))->isVisibleTo(&view));
    EXPECT_GT(vd::testing::distinct_colors(vd::testing::screenshot(view, "Form2_ONGLET_3_editor")), 3);
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
