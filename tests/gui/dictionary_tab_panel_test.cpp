// The dictionary tab of a loaded corpus as the front end draws it: the letter tabs, the search boxes
// and a lettered pane scrolled by a search; a screenshot in the build folder.

#include "exploration/index/index_builder.h"
#include "gui/desktop.h"
#include "gui_fixture.h"
#include "scratch_application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "shell/application.h"
#include "platform/text.h"

#include <fstream>
#include <string>
#include <vector>

using namespace vd;
using vd::testing::write_bytes;

namespace {

namespace fs = std::filesystem;

TEST(DictionaryTab, LetterTabsSearchBoxesAndAScrolledPane) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "KELMORAN/kelmo_res");
    // One text of 60 forms beginning with "m", each once.
    std::string etiq = "<---------->\r\n<VRDN_ATTR TITRE=Un >\r\n", lexindex = "<---------->\r\n", nu = "<---------->\r\n";
    std::int32_t k = 1;
    for (int i = 0; i < 60; ++i) {
        const std::string form = "mot" + std::to_string(100 + i);
        etiq += "<M k=" + std::to_string(k) + " f=" + form + " l=" + form + "_SM >" + form + " ";
        const char code[4] = {static_cast<char>(33 + 1), static_cast<char>(33 + 1), static_cast<char>(33 + 1 + i), 0};
        lexindex += "<M f=" + form + " l=" + form + "_SM >\t1\t" + code + "\r\n";
        nu += form + " ";
        k += static_cast<std::int32_t>(form.size()) + 1;
    }
    etiq += "\r\n";
    nu += "\r\n";
    const fs::path tt = root / "corpus/SORVEN_TT";
    write_bytes(tt / "NB_PARTITIONS/F.txt", "60\r\n");
    write_bytes(tt / "TEXTE_ETIQ/F.txt", etiq);
    write_bytes(tt / "LEXINDEX/F.txt", lexindex);
    write_bytes(tt / "TEXTE_NU/F.txt", nu);
    write_bytes(root / "corpus/LISTE.txt", "F\r\n");
    vd::testing::ScratchApplication run({{'c', root}});
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    const FileSystem& files = run.services.files;
    const std::vector<std::string> names{"F"};
    build_exploration_index(files, {(root / "corpus").string(), names}, (root / "corpus/LISTE_VRDN_INDEX").string(), true);

    app.start();
    Window& home = app.form1().window;
    dialogs.choose_file("c:/corpus/LISTE.txt");
    app.run([&] { home.user_choose(*home.find_menu("smn_op")); });
    app.run([&] { app.form1().index.NIVEAU_VAL_NEW_Click(); });
    app.run([&] { home.user_choose(*home.find_menu("smn_dc")); });
    app.run([&] { home.user_click(home.control("DICLAB_F", 13).id()); });  // "M"
    home.control("DICTX_F").set_sel_start(1);
    app.run([&] { home.user_type(home.control("DICTX_F").id(), "ot11"); });
    ASSERT_EQ(home.control("DICTX_F").text(), "mot11");
    const ControlRef pane = home.control("RTBDIC_F", 13);
    ASSERT_TRUE(pane.visible());
    // "mot110" is line 10 of the pane: the caret goes 2 characters into the line 38 lines below.
    EXPECT_EQ(pane.sel_start(), pane.text().find("1\tmot148") + 2);

    const auto windows = app.windows();
    FrontEnd front(app.dispatcher(), {windows.begin(), windows.end()}, vd::testing::test_scale);
    front.sync();
    WindowView& view = *front.view("Form1");
    view.flush();
    for (const char* name : {"DICTX_F", "DICTX_L"}) {
        QWidget* box = view.widget_of(*home.find(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isVisible()) << name;
    }
    EXPECT_TRUE(view.widget_of(pane.id())->isVisible());
    const QImage image = vd::testing::screenshot(view, "ONGLET_DICO");
    EXPECT_GT(vd::testing::distinct_colors(image), 3);
    EXPECT_FALSE(home.control("INDEX_NOTICE", 1).visible());

    // The per-text lexicon rewritten since "Indexer": shown again, the tab says so in red beside its halves.
    write_bytes(tt / "LEXINDEX/F.txt", lexindex + "\r\n");
    app.run([&] { home.user_choose(*home.find_menu("smn_dc")); });
    ASSERT_TRUE(home.control("INDEX_NOTICE", 1).visible());
    EXPECT_EQ(home.control("INDEX_NOTICE", 1).caption(), "Le corpus a changé depuis « Indexer » : relancez « Indexer »"_w);
    front.sync();
    view.flush();
    EXPECT_TRUE(view.widget_of(pane.id())->isVisible());
    vd::testing::screenshot(view, "ONGLET_DICO_notice");
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
