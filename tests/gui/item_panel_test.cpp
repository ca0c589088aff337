// The item-selection panel of the statistics window as the front end draws it: the two option
// frames sharing one group, the numbers frame, the number field and "VALIDATION"; Enter typed in
// the field runs the selection.

#include "gui/front_end.h"
#include "gui_fixture.h"
#include "scratch_application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "shell/application.h"

#include <fstream>
#include <sstream>

using namespace vd;

namespace {

namespace fs = std::filesystem;

TEST(ItemPanel, ShowsBothOptionFramesAndEnterRunsTheSelection) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "d" / "KELMORAN" / "kelmo_res" / "utilitaires");
    // The word "de" stands both here and at the top of the lexicon below, and the expected output
    // leaves it out although its count, 9, is the highest.
    std::ofstream(root / "d" / "KELMORAN" / "kelmo_res" / "utilitaires" / "outils_1.txt", std::ios::binary) << "de\r\n";
    fs::create_directories(root / "d" / "lex");
    std::ofstream(root / "d" / "lex" / "X.txt", std::ios::binary) << "de\t9\r\nchat\t7\r\nchien\t5\r\nmaison\t4\r\n";
    vd::testing::ScratchApplication run({{'d', root / "d"}});
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    ASSERT_EQ(app.start(), Outcome::completed);
    Window& w = app.form3().window;
    // Declared after `run`, so it is destroyed first, while the dispatcher and the window it was
    // given still exist.
    FrontEnd front(app.dispatcher(), {&w}, vd::testing::test_scale);
    w.show();
    front.run_input([&] { w.user_choose(*w.find_menu("smn_sl")); });
    front.sync();
    WindowView& view = *front.view("Form3");
    // Index -1 asks for a control by name alone; the others are elements of control arrays.
    for (const auto& [name, index] : {std::pair{"PARAX_OPT", 4}, {"PARAX_OPT", 2}, {"PARANB_OPT", 1},
                                     {"PARAL_DIM", -1}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(view.widget_of(*w.find(name, index))->isVisibleTo(&view));
    }
    // "VALIDATION" is a label: the panel paints it.
    EXPECT_TRUE(view.container_of(*w.find("PARLISTE_VAL"))->isVisibleTo(&view));
    // Taken before the selection runs, because the panel is expected to be hidden afterwards.
    const QImage image = vd::testing::screenshot(view, "Form3_BO1_O2");
    EXPECT_GT(vd::testing::distinct_colors(image), 2);

    // Queued before Enter is sent: `keyClick` delivers the key synchronously, so no later line
    // could answer the file dialog in time.
    dialogs.choose_file("d:/lex/X.txt");
    QWidget* field = view.widget_of(*w.find("PARAL_DIM"));
    field->setFocus();
    vd::testing::type_text(field, "2");
    QTest::keyClick(field, Qt::Key_Return);
    front.sync();
    // Read in binary so that the CR LF line ends are compared as written. With 2 typed, "chat" (7)
    // and "chien" (5) are kept and "maison" (4) is dropped; the 2 also ends the file name.
    std::ifstream in(root / "d" / "lex" / "X_SL_2.txt", std::ios::binary);
    std::ostringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), "chat\t7\r\nchien\t5\r\n");
    EXPECT_FALSE(view.widget_of(*w.find("BO1_O2"))->isVisibleTo(&view));
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
