/*
 * Checks the tagging window, Form2, as loading leaves it: its accented letters, its captions, and
 * the place and visibility of its panels. Each test prepares drive d and starts the application
 * through the shared headless fixture. One test opens the window with a key from Form1 and lists
 * what the user can actually see; the others read the controls straight after the start, without
 * opening it.
 */
#include "platform/text.h"
#include "support/headless_app.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace vd;

namespace {

using TaggingWindow = vd::testing::HeadlessApp;

TEST_F(TaggingWindow, AccentedLettersEndWithTheOeLigature) {
    drive('d', true);
    Form2& form = start().form2();
    // One Windows-1252 byte per letter, nine in all; the last, 0x9C or 156, is the oe ligature,
    // which ISO 8859-1 does not have.
    EXPECT_EQ(form.lettres_accentuees, "\xE0\xE2\xE9\xE8\xEA\xEE\xF4\xE7\x9C");
    ASSERT_EQ(form.lettres_accentuees.size(), 9u);
    EXPECT_EQ(static_cast<unsigned char>(form.lettres_accentuees.back()), 156);
}

TEST_F(TaggingWindow, FirstShownWithItsCaptionSizeAndAnEmptyArea) {
    drive('d', true);
    Application& app = start();
    // The key must reach a menu entry of Form1; if it did not, the window would stay closed and
    // the checks that follow would mean nothing.
    ASSERT_EQ(press(app.form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    Window& w = app.form2().window;
    ASSERT_TRUE(w.visible());
    EXPECT_EQ(w.caption(), "SORVEN : ENVIRONNEMENT DE PREPARATION D'UN CORPUS OU D'UNE BASE");
    EXPECT_EQ(w.width(), 18000);
    EXPECT_EQ(w.height(), 11500);

    // Only the disambiguation panel is shown, with the report box Picture1 and the frame of the
    // exploration aids, whose tools are reached while no session is open.
    std::vector<std::string> shown;
    for (ControlId id = 0; static_cast<std::size_t>(id) < w.control_slots(); ++id) {
        // Slots without a loaded control are skipped before their properties are read.
        if (!w.is_loaded(id) || !w.get(id).visible) continue;
        bool reachable = true;
        // A control's own flag is not enough, since it may sit in a hidden container. The walk
        // climbs to the top and a single hidden ancestor rules the control out: C_FR21X is flagged
        // visible yet is absent from the list below.
        for (ControlId at = w.get(id).parent; at != no_control; at = w.get(at).parent)
            reachable = reachable && w.get(at).visible;
        if (reachable) shown.push_back(w.control_label(id));
    }
    // The full list is compared, in slot order, so one extra visible control fails the test as
    // surely as a missing one.
    EXPECT_EQ(shown, (std::vector<std::string>{"ONGLET_A", "Picture1", "AF1", "AF1_L1", "AF1_L3", "AF1_L2", "AF11",
                                               "AF11_OPT(0)", "AF11_OPT(1)"}));
}

TEST_F(TaggingWindow, PanelsAndFramesOfTheSessions) {
    drive('d', true);
    Window& w = start().form2().window;
    struct Row {
        const char* name;
        // Measures, caption and border left as nullopt are not checked; visibility has no such
        // option and is compared on each row.
        std::optional<double> left, top, width, height;
        std::optional<std::string_view> caption;
        std::optional<int> border;
        bool visible;
    };
    using std::nullopt;
    const Row rows[] = {
        {"ONGLET_A", 0, 0, 20000, 15000, "", 0, true},
        {"ONGLET_B", 0, 0, 20000, 15000, "", 0, false},
        {"ONGLET_3", nullopt, 0, nullopt, nullopt, "", 0, false},
        {"ONGLET_COMP", nullopt, nullopt, nullopt, nullopt, "FLEXION COMPOSES", nullopt, false},
        {"ONGLISTE", nullopt, nullopt, nullopt, nullopt, "REPERTOIRE", nullopt, false},
        {"ONGLET_SYSTEME", nullopt, nullopt, nullopt, nullopt, "SYSTEME. TECHNIQUES", nullopt, false},
        {"C_FR2", nullopt, nullopt, nullopt, 6700, nullopt, nullopt, false},
        // The category choice shows whenever the entry editor does.
        {"C_FR21X", nullopt, nullopt, nullopt, 5100, nullopt, nullopt, true},
        {"C_FR3", 3300, 600, 8600, 6000, "Codes Flexionnels pour les substantifs", nullopt, false},
        {"C_FR4", 3300, 600, 8600, 6000, "Codes Flexionnels pour les adjectifs", nullopt, false},
        {"C_FR5", 3300, 600, 8600, 6000, "Codes flexionnels pour les verbes", nullopt, false},
        {"C_FR2B", nullopt, 500, 6200, 1500, "LANGUE", nullopt, false},
        {"C_FR2C", nullopt, 500, 12800, 2800, "CORRECTION", nullopt, false},
        {"C_FR7", nullopt, nullopt, nullopt, 3600, "Choix du cas à réviser"_w, nullopt, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ControlRef c = w.control(r.name);
        if (r.left) { EXPECT_EQ(c.left(), *r.left); }
        if (r.top) { EXPECT_EQ(c.top(), *r.top); }
        if (r.width) { EXPECT_EQ(c.width(), *r.width); }
        if (r.height) { EXPECT_EQ(c.height(), *r.height); }
        if (r.caption) { EXPECT_EQ(c.caption(), *r.caption); }
        if (r.border) { EXPECT_EQ(c.border_style(), *r.border); }
        // This is the control's own flag, whatever its containers show, which is why C_FR21X can
        // be true while C_FR2 is false.
        EXPECT_EQ(c.visible(), r.visible);
    }
    // The three inflection-code frames share one place inside the entry editor.
    for (const char* name : {"C_FR3", "C_FR4", "C_FR5"})
        EXPECT_EQ(w.control(name).parent(), w.control("C_FR2").id()) << name;
}

TEST_F(TaggingWindow, TenHiddenReviewChoices) {
    drive('d', true);
    Window& w = start().form2().window;
    ASSERT_EQ(w.upper_bound("C_FR7_Opt"), 9);
    // The choices step down by 250 from 360, so the last is at 360 + 9 * 250 = 2610. With a height
    // of 255 it ends at 2865, within the 3600 expected of C_FR7.
    const double tops[] = {360, 610, 860, 1110, 1360, 1610, 1860, 2110, 2360, 2610};
    for (int i = 0; i <= 9; ++i) {
        SCOPED_TRACE(i);
        const ControlRef option = w.control("C_FR7_Opt", i);
        EXPECT_EQ(option.kind(), ControlKind::option_button);
        EXPECT_EQ(option.top(), tops[i]);
        EXPECT_EQ(option.left(), 240);
        EXPECT_EQ(option.width(), 2295);
        EXPECT_EQ(option.height(), 255);
        EXPECT_FALSE(option.visible());
        // The choices belong to C_FR7, so showing one of them also requires that frame to be
        // visible.
        EXPECT_EQ(option.parent(), w.control("C_FR7").id());
    }
}

TEST_F(TaggingWindow, CaptionsSetByTheLoad) {
    drive('d', true);
    Window& w = start().form2().window;
    // The answer label shows its text on two lines.
    EXPECT_EQ(w.control("CFR1_LOP", 4).caption(), "Rien. Passer\r\nau suivant");
    EXPECT_EQ(w.control("C_FR2C_LB", 0).caption(), "MOT POUR MOT : CORRIGEZ DANS LE CHAMP :");
    // The first and last choices carry the same caption after loading, so at this stage the index
    // tells them apart, not the text.
    EXPECT_EQ(w.control("C_FR7_Opt", 0).caption(), "Option1");
    EXPECT_EQ(w.control("C_FR7_Opt", 9).caption(), "Option1");
}

}  // namespace
