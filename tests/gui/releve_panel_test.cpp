// The collections side of the statistics window in the states a user reaches one command after
// another: the macro-distribution's short panel; the lemma lexicon's result box while its end message
// is up, with the relevé panel still shown; the panel asked for again over that box; "Grand lexique"
// and the analysis panel after the lexicon, each leaving its own lines in the result box; the
// projection panel opened after the analysis, whose panel it puts away; the relevé's finished progress
// bar put away by the next panel opened. The screenshot check of each
// (gui_fixture.h) fails on a control cut at an edge or a text lying under another control.

#include "gui/front_end.h"
#include "gui_fixture.h"
#include "tests/support/fixture_copy.h"
#include "scratch_application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "shell/application.h"
#include "statistics/collections/releve_panel.h"

#include <fstream>

using namespace vd;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> printed(Window& w, std::string_view box) {
    std::vector<std::string> lines;
    for (const DrawItem& d : w.control(box).display_list())
        if (d.kind == DrawItem::Kind::text) lines.push_back(d.text);
    return lines;
}

TEST(RelevePanelView, OneCommandAfterAnotherHidesNothing) {
    const fs::path root = vd::testing::scratch_folder();
    const fs::path stats = fs::path(VIRDALON_FIXTURES) / "corpus_stats";
    fs::copy(stats / "drive", root / "c", fs::copy_options::recursive);
    fs::create_directories(root / "d");
    vd::testing::copy_fixture_tree(stats / "corpus", root / "d" / "corpus");
    vd::testing::write_bytes(root / "c" / "KELMORAN" / "facmap" / "facmap.exe", "x");
    vd::testing::write_bytes(root / "d" / "m" / "M.txt", "\tA\tB\r\nx\t1\t2\r\ny\t3\t4\r\n");
    vd::testing::ScratchApplication run({{'c', root / "c"}, {'d', root / "d"}});
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    ASSERT_EQ(app.start(), Outcome::completed);
    Form3& form = app.form3();
    Window& w = form.window;
    FrontEnd front(app.dispatcher(), {&w}, vd::testing::test_scale);
    w.show();
    WindowView& view = *front.view("Form3");
    const auto choose = [&](std::string_view menu) {
        front.run_input([&] { ASSERT_TRUE(w.user_choose(*w.find_menu(menu))) << menu; });
        front.sync();
    };
    const auto click = [&](std::string_view name, int index = -1) {
        front.run_input([&] { ASSERT_TRUE(w.user_click(*w.find(name, index))) << name; });
        front.sync();
    };

    // "Macro-distribution": three levels in a frame whose bottom border shows.
    choose("smn_mac");
    vd::testing::screenshot(view, "Form3_releve_panel_macro", view.widget_of(*w.find("BO1_O1")));
    EXPECT_FALSE(w.control("DO1_O1_O1_X1", 3).visible());

    // "Lexique" of lemmas: the end message comes while the panel is still up.
    choose("smn_lx");
    EXPECT_TRUE(w.control("DO1_O1_O1_X1", 3).visible());
    click("DO1_O1_O1_X1", 2);
    dialogs.answer("N");
    dialogs.choose_file("d:/corpus/REPERTOIRE.txt");
    bool shot = false;
    dialogs.set_sink([&](const DialogRecord& r) {
        if (r.kind != DialogRecord::Kind::message || shot) return;
        shot = true;
        front.repaint_now();
        EXPECT_TRUE(w.control("BO1_O1").visible());
        EXPECT_TRUE(w.control("BO1_P1").visible());
        vd::testing::screenshot(view, "Form3_lemma_lexicon_end");
    });
    click("CO1_O1_L1");
    dialogs.set_sink({});
    ASSERT_TRUE(shot);
    const std::vector<std::string> lines = printed(w, "BO1_P4");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[2].starts_with("V2 = "));

    // The panel asked for again, over the lexicon's figures: the level frame inside the panel's
    // bottom border.
    choose("smn_lx");
    vd::testing::screenshot(view, "Form3_releve_panel_after_lexicon");

    // "Grand lexique": its panel ends below the sentence frame, before the span frame; its time
    // replaces the lexicon's figures in the result box, and so does the analysis's after it.
    choose("smn_tgl");
    vd::testing::screenshot(view, "Form3_releve_panel_large_lexicon", view.widget_of(*w.find("BO1_O1")));
    dialogs.choose_file("d:/corpus/REPERTOIRE.txt");
    click("CO1_O1_L1");
    EXPECT_TRUE(dialogs.messages().back().starts_with("Lexique établi en"_w)) << dialogs.messages().back();
    EXPECT_EQ(printed(w, "BO1_P4").size(), 1u);
    // The finished run's bar stays drawn until another panel opens.
    EXPECT_TRUE(w.control("BO1_P1").visible());
    vd::testing::screenshot(view, "Form3_large_lexicon_after_lexicon");
    dialogs.choose_file("d:/m/M.txt");
    choose("smn_afc");
    ASSERT_TRUE(w.control("BO1_O3").visible());
    EXPECT_EQ(printed(w, "BO1_P4").size(), 1u);
    vd::testing::screenshot(view, "Form3_afc_after_lexicon");

    // The projection panel in its two-factor height shows two axis rows and nothing of the third; the
    // analysis panel, awaiting its finalisation, makes way for it.
    choose("smn_p2");
    EXPECT_FALSE(w.control("BO1_O3").visible());
    EXPECT_FALSE(w.control("PARAG_AX", 2).visible());
    EXPECT_FALSE(w.control("PARAG_L1", 2).visible());
    EXPECT_FALSE(view.widget_of(*w.find("BO1_P1"))->isVisibleTo(&view));
    vd::testing::screenshot(view, "Form3_AOP_2D");
    choose("smn_p3");
    EXPECT_TRUE(w.control("PARAG_AX", 2).visible());
    EXPECT_EQ(front.harness_failure(), "");
}

// More lines than the result box's design height holds (as a longer summary would give): the box
// grows to show them all, and goes back to its height for a one-line result.
TEST(ResultBoxView, GrowsToShowEveryLineOfACommand) {
    const fs::path root = vd::testing::scratch_folder();
    fs::create_directories(root / "c" / "KELMORAN" / "kelmo_res");
    vd::testing::ScratchApplication run({{'c', root / "c"}});
    Application& app = run.app;
    ASSERT_EQ(app.start(), Outcome::completed);
    Window& w = app.form3().window;
    FrontEnd front(app.dispatcher(), {&w}, vd::testing::test_scale);
    w.show();
    front.run_input([&] { show_result_lines(w, {"un", "deux", "trois", "quatre", "cinq", "six", "sept"}); });
    front.sync();
    EXPECT_EQ(printed(w, "BO1_P4").size(), 7u);
    vd::testing::screenshot(*front.view("Form3"), "Form3_result_box_seven_lines");
    front.run_input([&] { show_result_lines(w, {" 1 secondes"}); });
    front.sync();
    EXPECT_EQ(w.control("BO1_P4").height(), result_box_height);
    EXPECT_EQ(front.harness_failure(), "");
}

}  // namespace
