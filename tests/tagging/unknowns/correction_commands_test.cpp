#include "tagging/unknowns/correction_commands.h"

#include "../../support/headless_app.h"
#include "platform/text.h"

namespace vd::testing {
namespace {

using CorrectionCommandsTest = HeadlessApp;

// While an identification session is open, the commands that choose a corpus list or rewrite texts
// are refused before any dialog, and write nothing.
TEST_F(CorrectionCommandsTest, RefusedWhileASessionIsOpen) {
    drive('d', true);
    Application& app = start();
    press(app.form1().window, "F2");
    app.form2().session_open = true;
    const std::set<std::string> before = tree();
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");  // would be taken by any file dialog shown
    for (const char* entry : {"smn_crator", "smn_cormam", "smn_respn", "smn_mocol", "smn_vac", "smn_ctc"}) {
        EXPECT_TRUE(choose(app.form2().window, entry)) << entry;
        ASSERT_FALSE(dialogs_.messages().empty()) << entry;
        EXPECT_EQ(dialogs_.messages().back(),
                  std::string("Une session est en cours : terminez-la avant de lancer une autre commande."_w))
            << entry;
        EXPECT_EQ(dialogs_.pending_files(), 1u) << entry;
    }
    EXPECT_EQ(dialogs_.records().size(), 6u);  // the refusals only: no input box either
    EXPECT_EQ(tree(), before);
}

}  // namespace
}  // namespace vd::testing
