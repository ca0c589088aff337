/*
 * Starts the application without a screen and checks what its home window looks like and how its
 * commands behave. The tests map a drive, start the application, then read control properties back
 * by name and index, or send menu choices, keys and timer ticks as a user would. The layout tests
 * compare positions, sizes and visibility just after start-up with fixed numbers. The navigation
 * tests fill the form's query arrays by hand and put a recorder in place of the full-text display,
 * so that the text requested can be compared with the text displayed.
 */
#include "platform/text.h"
#include "support/headless_app.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace vd;

namespace {

// The order matters: visible_panels reports names in this order, whatever order the panels were
// shown in.
constexpr const char* tab_panels[] = {"ONGLET_PLEINTEXTE", "ONGLET_DICO", "ONGLET_AFC", "ONGLET_STAT",
                                      "ONGLET_CONC"};

class HomeWindow : public vd::testing::HeadlessApp {
protected:
    // The drive has to be mapped before start(), because start-up looks for the resource folder
    // and ends the application when no drive holds it.
    Form1& start_home() {
        drive('d', true);
        return start().form1();
    }

    // Asks each panel for its own visibility and returns the names in the order of tab_panels, so
    // a test can compare the whole set at once and also catch a panel that should have been
    // hidden.
    std::vector<std::string> visible_panels(Form1& form) {
        std::vector<std::string> names;
        for (const char* name : tab_panels)
            if (form.window.control(name).visible()) names.emplace_back(name);
        return names;
    }
};

// Both lists are control arrays with indexes 0 to 23. The same checks run on each; only the array
// names and the left edge of the tabs differ.
TEST_F(HomeWindow, LetterTabsOfBothDictionaryLists) {
    Form1& form = start_home();
    Window& w = form.window;
    struct List {
        const char* tabs;
        const char* panes;
        double tab_left;
    };
    for (const List list : {List{"DICLAB_F", "RTBDIC_F", 360}, List{"DICLAB_L", "RTBDIC_L", 240}}) {
        SCOPED_TRACE(list.tabs);
        // An assertion rather than an expectation, since the loop below reads every index up to
        // 23.
        ASSERT_EQ(w.upper_bound(list.tabs), 23);
        // Joining the captions with a bar checks their text and their order in one comparison:
        // index 0 is FRQ, 1 to 22 are A to V, and 23 is the gathered tab.
        std::string captions;
        for (int i = 0; i <= 23; ++i) {
            ControlRef tab = w.control(list.tabs, i);
            captions += tab.caption() + "|";
            EXPECT_TRUE(tab.visible()) << i;
            EXPECT_EQ(tab.left(), list.tab_left) << i;
            EXPECT_EQ(tab.width(), 495) << i;
            EXPECT_EQ(tab.height(), 315) << i;
        }
        // No tab for W, X, Y or Z alone: the last one gathers them.
        EXPECT_EQ(captions, std::string("FRQ|A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S|T|U|V|") +
                                std::string("WàZ|"_w));
        struct Top {
            int index;
            double top;
        };
        // The tabs stand 350 apart from 800 downwards: index 2 is at 800 + 2 * 350 = 1500 and
        // index 23 at 800 + 23 * 350 = 8850.
        for (const Top t : {Top{0, 800}, Top{1, 1150}, Top{2, 1500}, Top{22, 8500}, Top{23, 8850}})
            EXPECT_EQ(w.control(list.tabs, t.index).top(), t.top) << t.index;

        // The created panes are hidden and lie exactly over pane 0, which keeps its place.
        ASSERT_EQ(w.upper_bound(list.panes), 23);
        // Pane 0 is the reference for the others. Its left edge differs between the two lists, so
        // it is checked after the loop.
        const ControlRef first = w.control(list.panes, 0);
        EXPECT_EQ(first.top(), 800);
        EXPECT_EQ(first.width(), 4005);
        EXPECT_EQ(first.height(), 9000);
        // Starts at 1 because pane 0 is the one the others are compared with; its own visibility
        // is not checked here.
        for (int i = 1; i <= 23; ++i) {
            const ControlRef pane = w.control(list.panes, i);
            EXPECT_EQ(pane.kind(), ControlKind::rich_text);
            EXPECT_FALSE(pane.visible()) << i;
            EXPECT_EQ(pane.parent(), first.parent()) << i;
            EXPECT_EQ(pane.left(), first.left()) << i;
            EXPECT_EQ(pane.top(), first.top()) << i;
            EXPECT_EQ(pane.width(), first.width()) << i;
            EXPECT_EQ(pane.height(), first.height()) << i;
        }
    }
    // In both lists the panes begin 480 to the right of the tabs: 360 + 480 = 840 here and 240 +
    // 480 = 720 below.
    EXPECT_EQ(w.control("RTBDIC_F", 0).left(), 840);
    EXPECT_EQ(w.control("RTBDIC_L", 0).left(), 720);
}

// Index 0 is the hidden template of each list and keeps its own place at 1200. The visible labels
// run from 1 to 50, 180 apart: label 50 stands at 400 + 49 * 180 = 9220.
TEST_F(HomeWindow, MapListLabels) {
    Form1& form = start_home();
    Window& w = form.window;
    struct Row {
        const char* list;
        int index;
        double left, top;
        bool visible;
    };
    constexpr Row rows[] = {
        {"AFC_LB_COL", 0, 11000, 1200, false}, {"AFC_LB_COL", 1, 11000, 400, true},
        {"AFC_LB_COL", 2, 11000, 580, true},   {"AFC_LB_COL", 50, 11000, 9220, true},
        {"AFC_LB_LI", 0, 13000, 1200, false},  {"AFC_LB_LI", 1, 13000, 400, true},
        {"AFC_LB_LI", 50, 13000, 9220, true},
    };
    // The trace names the list and the index, since the expectations inside the loop are the same
    // for every row.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.list) + "(" + std::to_string(r.index) + ")");
        const ControlRef label = w.control(r.list, r.index);
        EXPECT_EQ(label.left(), r.left);
        EXPECT_EQ(label.top(), r.top);
        EXPECT_EQ(label.visible(), r.visible);
        EXPECT_EQ(label.caption(), "");
        EXPECT_EQ(label.parent(), w.control("ONGLET_AFC").id());
    }
    // The rows sample only a few labels; the upper bounds show that neither list goes past 50.
    EXPECT_EQ(w.upper_bound("AFC_LB_COL"), 50);
    EXPECT_EQ(w.upper_bound("AFC_LB_LI"), 50);
    // The created labels keep the look of their template.
    EXPECT_EQ(w.control("AFC_LB_COL", 50).back_color(), rgb(255, 128, 255));
    // The two lists have different colours, so a label copied from the wrong template would show
    // here.
    EXPECT_EQ(w.control("AFC_LB_LI", 50).back_color(), rgb(0, 255, 255));
}

TEST_F(HomeWindow, PanelsArePlacedAndStayHidden) {
    Form1& form = start_home();
    Window& w = form.window;
    struct Row {
        const char* name;
        // An empty optional means that this row says nothing about the property. A 0 or an empty
        // caption is a real expectation and is compared.
        std::optional<double> left, top, width, height;
        std::optional<std::string_view> caption;
        std::optional<int> border;
    };
    using std::nullopt;
    const Row rows[] = {
        {"ONGLET_AFC", 0, 200, 18000, 13000, "", 0},
        {"AF_F1", nullopt, nullopt, 10000, 10000, nullopt, nullopt},
        {"ONGLET_STAT", 0, 0, 18000, 13000, "", 0},
        {"ONGLET_CONC", 0, 0, 18300, 11300, "", 0},
        {"CF_affichage", 0, 200, 15000, 10000, nullopt, nullopt},
        {"CF_parametres", nullopt, nullopt, 8200, 7400, "Paramètres de la requête"_w, nullopt},
        {"ONGLET_DICO", 0, 200, 18000, 13000, "", 0},
        // The full-text tab keeps its caption and its border.
        {"ONGLET_PLEINTEXTE", 0, 200, 17300, 10400, "Plein texte", 1},
        {"OPT_F1", 100, nullopt, 17000, 9380, nullopt, nullopt},
        {"RTB_TX", nullopt, nullopt, 16800, 9040, nullopt, nullopt},
        {"NIVEAU_DIA", 500, 500, nullopt, nullopt, "choix et affichage des méta-données"_w, nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ControlRef c = w.control(r.name);
        // Each optional is tested before it is read, because dereferencing an empty one is
        // undefined behaviour.
        if (r.left) { EXPECT_EQ(c.left(), *r.left); }
        if (r.top) { EXPECT_EQ(c.top(), *r.top); }
        if (r.width) { EXPECT_EQ(c.width(), *r.width); }
        if (r.height) { EXPECT_EQ(c.height(), *r.height); }
        if (r.caption) { EXPECT_EQ(c.caption(), *r.caption); }
        if (r.border) { EXPECT_EQ(c.border_style(), *r.border); }
    }
    // This control belongs to an array and needs an index, which the rows above have no field for.
    EXPECT_EQ(w.control("CFA_conc", 0).width(), 14500);
    EXPECT_EQ(w.control("CFA_conc", 0).height(), 9500);

    // The window shows its menu bar on an empty area.
    EXPECT_EQ(visible_panels(form), std::vector<std::string>{});
    // NIVEAU_DIA is not one of the tab panels, so visible_panels does not cover it.
    EXPECT_FALSE(w.control("NIVEAU_DIA").visible());
}

// Watches the order of events during start-up, which the final state cannot show. The observer
// therefore has to be attached between make_application() and start(); start_home() would return
// too late.
TEST_F(HomeWindow, LayoutRunsOnceTheWindowIsShownAndBeforeTheMenusAreSwitchedOff) {
    drive('d', true);
    Application& app = make_application();
    Window& w = app.form1().window;
    int created = 0;
    bool shown_at_first = false, menus_on_at_first = false;
    // Samples the window at the moment the first control is created. Later creations only raise
    // the counter.
    w.add_observer([&](const Change& c) {
        if (c.target != Change::Target::control || c.property != Property::loaded) return;
        // The order of the two conditions matters: the counter goes up only for controls created
        // by a load. The first such control sees 0 and goes on to the samples; the next ones are
        // counted and leave.
        if (!w.get(c.id).created_by_load || created++ > 0) return;
        shown_at_first = w.visible();
        // Both menus are switched off by the end of start-up, so finding them enabled here proves
        // that the layout came first.
        menus_on_at_first = w.menu("mn_xp").enabled() && w.menu("mn_ls").enabled();
    });
    ASSERT_EQ(app.start(), Outcome::completed);
    // Two label lists gain indexes 1 to 50, and two tab lists and two pane lists gain 1 to 23: 100
    // + 92 = 192 controls.
    EXPECT_EQ(created, 2 * 50 + 4 * 23);
    EXPECT_TRUE(shown_at_first);
    EXPECT_TRUE(menus_on_at_first);
}

TEST_F(HomeWindow, DictionaryBringsItsTabForward) {
    Form1& form = start_home();
    Window& w = form.window;
    w.menu("mn_xp").set_enabled(true);  // as loading a corpus does
    // Every panel except the dictionary is made visible, so the command has to hide four panels
    // and show one to pass.
    for (const char* name : tab_panels) w.control(name).show();
    w.control("ONGLET_DICO").hide();
    w.control("RTBDIC_F", 3).set_text("12\tcorpus");

    // The choice is accepted only because mn_xp was enabled above; after start-up alone this entry
    // cannot be chosen.
    ASSERT_TRUE(choose(w, "smn_dc"));
    EXPECT_EQ(visible_panels(form), std::vector<std::string>{"ONGLET_DICO"});
    // Nothing is loaded: the panes keep what the corpus put into them.
    EXPECT_EQ(w.control("RTBDIC_F", 3).text(), "12\tcorpus");
}

// The full-text display that the exploration views install, standing in for them: it puts the
// number of the text into the pane, as a shown text leaves the pane non-empty.
struct DisplayRecorder {
    // One entry per call, so a display that runs twice or not at all is visible in the comparison.
    std::vector<std::int32_t> shown;
    // The function left in the form refers to this recorder and to the form, so both must still
    // exist whenever the form calls it. It reads texte_affiche at the time of the call, which
    // means the command must set the text number before asking for the display.
    void install(Form1& form) {
        form.full_text_display = [this, &form] {
            shown.push_back(form.texte_affiche);
            form.window.control("RTB_TX").set_text("texte " + std::to_string(form.texte_affiche));
        };
    }
};

// Runs the navigation command from several starting states. An empty pane makes it choose a text:
// through the query arrays when there are occurrences, otherwise text 1. A pane that already holds
// text keeps its text and occurrence.
TEST_F(HomeWindow, NavigationShowsTheTextToShow) {
    struct Row {
        const char* name;
        std::int32_t nb_textes;
        std::int32_t nb_occurrences;
        // Entry 0 of both arrays is a filler. With {0, 3, 1, 2}, place 1 holds occurrence 3, and
        // entry 3 of {0, 2, 2, 4} gives text 4.
        std::vector<std::int32_t> ordre_occ;      // by place, from 1
        std::vector<std::int32_t> tab_texte_occ;  // by occurrence, from 1
        std::string_view pane;                    // the full-text pane before the command
        std::int32_t texte_before, occ_before;
        // Expected:
        std::int32_t texte;
        // This is a place in display order, not an occurrence number: the row that starts at
        // occurrence 3 expects 1.
        std::int32_t occ;
        std::string_view counter;  // OPT_T1
        bool arrows;               // AVANCE(0) and (1) enabled
        // Holds the text and the place to display. It stays empty when no corpus is open, even
        // though texte_affiche becomes 1.
        std::optional<FullTextRequest> request;
    };
    const Row rows[] = {
        {"one text, no query", 1, 0, {}, {}, "", 0, 0, 1, 0, "", false, FullTextRequest{1, 0}},
        {"several texts, no query", 3, 0, {}, {}, "", 0, 0, 1, 0, "", true, FullTextRequest{1, 0}},
        // The first occurrence in display order is occurrence 3, found in text 4.
        {"query with occurrences", 4, 3, {0, 3, 1, 2}, {0, 2, 2, 4}, "", 0, 0, 4, 1, "occurrence n° 1"_w, true,
         FullTextRequest{4, 1}},
        {"a text is already shown", 4, 3, {0, 3, 1, 2}, {0, 2, 2, 4}, "texte 2", 2, 5, 2, 5, "", false,
         FullTextRequest{2, 5}},
        {"no corpus open", 0, 0, {}, {}, "", 0, 0, 1, 0, "", false, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The framework calls SetUp once per test, so it is called again here to give each row a
        // fresh start before a new application is made.
        SetUp();
        Form1& form = start_home();
        Window& w = form.window;
        w.menu("mn_xp").set_enabled(true);
        DisplayRecorder display;
        display.install(form);
        form.nb_textes = r.nb_textes;
        form.nb_occurrences = r.nb_occurrences;
        form.ordre_occ = r.ordre_occ;
        form.tab_texte_occ = r.tab_texte_occ;
        form.texte_affiche = r.texte_before;
        form.occ_courante = r.occ_before;
        w.control("RTB_TX").set_text(r.pane);
        // Two other panels are left visible so that the command's effect on them can be seen:
        // hidden when a text is displayed, untouched when there is no request.
        w.control("ONGLET_CONC").show();
        w.control("ONGLET_STAT").show();

        ASSERT_TRUE(choose(w, "sm_nav"));
        EXPECT_TRUE(dialogs_.records().empty());
        EXPECT_EQ(form.texte_affiche, r.texte);
        EXPECT_EQ(form.occ_courante, r.occ);
        EXPECT_EQ(w.control("OPT_T1").text(), r.counter);
        EXPECT_EQ(w.control("AVANCE", 0).enabled(), r.arrows);
        EXPECT_EQ(w.control("AVANCE", 1).enabled(), r.arrows);
        EXPECT_EQ(form.full_text_request, r.request);
        if (r.request) {
            EXPECT_EQ(display.shown, std::vector<std::int32_t>{r.texte});
            EXPECT_EQ(visible_panels(form), std::vector<std::string>{"ONGLET_PLEINTEXTE"});
            EXPECT_TRUE(w.control("OPT_F1").visible());
        } else {
            EXPECT_TRUE(display.shown.empty());
            // The names come back in the order of tab_panels, not in the order shown above. The
            // extra parentheses keep the commas of the list from splitting the macro's arguments.
            EXPECT_EQ(visible_panels(form), (std::vector<std::string>{"ONGLET_STAT", "ONGLET_CONC"}));
        }
    }
}

TEST_F(HomeWindow, NavigationAfterANewQueryShowsTheSameTextAgain) {
    Form1& form = start_home();
    Window& w = form.window;
    DisplayRecorder display;
    display.install(form);
    form.nb_textes = 5;
    form.nb_occurrences = 2;
    // Place 1 is occurrence 2, whose entry in the next array is 3, so the first navigation must
    // request text 3.
    form.ordre_occ = {0, 2, 1};
    form.tab_texte_occ = {0, 5, 3};
    // Before a corpus is loaded the menu holding the command cannot be reached.
    EXPECT_EQ(press(w, "Ctrl+N"), Window::KeyOutcome::refused);
    // A refused key must not have run the command, so no request may exist yet.
    EXPECT_FALSE(form.full_text_request);

    w.menu("mn_xp").set_enabled(true);
    ASSERT_EQ(press(w, "Ctrl+N"), Window::KeyOutcome::menu_chosen);
    EXPECT_EQ(form.full_text_request, (FullTextRequest{3, 1}));

    // A later query whose first occurrence lies elsewhere does not move the view.
    form.nb_occurrences = 1;
    // Followed from the start, these arrays would lead to text 4. The pane is no longer empty,
    // since the recorder wrote into it, so text 3 must stay.
    form.ordre_occ = {0, 1};
    form.tab_texte_occ = {0, 4};
    // Hidden by hand so that the last check proves the second command brought the panel back.
    w.control("ONGLET_PLEINTEXTE").hide();
    ASSERT_EQ(press(w, "Ctrl+N"), Window::KeyOutcome::menu_chosen);
    // The display runs again for the same text; it is not skipped because the text is unchanged.
    EXPECT_EQ(display.shown, (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(form.full_text_request, (FullTextRequest{3, 1}));
    EXPECT_TRUE(w.control("ONGLET_PLEINTEXTE").visible());
}

// Place 1 names occurrence 7, but the occurrence array ends at index 2. The command has to stop
// with a message giving that number, and leave the place, the counter and the request as they
// were.
TEST_F(HomeWindow, NavigationStopsOnQueryResultsThatNameNoText) {
    Form1& form = start_home();
    Window& w = form.window;
    w.menu("mn_xp").set_enabled(true);
    form.nb_textes = 2;
    form.nb_occurrences = 2;
    form.ordre_occ = {0, 7};
    form.tab_texte_occ = {0, 1, 2};

    // The choice still counts as accepted: the error arises inside the command, after the menu has
    // let it through.
    ASSERT_TRUE(choose(w, "sm_nav"));
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{"Erreur : " + std::string("résultats de la requête incomplets : occurrence 7"_w)});
    EXPECT_EQ(form.occ_courante, 0);
    EXPECT_EQ(w.control("OPT_T1").text(), "");
    EXPECT_FALSE(form.full_text_request);
}

TEST_F(HomeWindow, TimerTickHidesThePointerLine) {
    Form1& form = start_home();
    Window& w = form.window;
    const ControlRef timer = w.control("Timer1");
    EXPECT_EQ(timer.interval(), 5000);
    EXPECT_TRUE(timer.enabled());

    ControlRef pointer = w.control("Line3");
    EXPECT_FALSE(pointer.visible());
    // The line gets real coordinates and is shown by hand, since it is hidden at start-up and a
    // tick would otherwise have nothing to hide.
    pointer.set_line(0, 0, 4200, 3100);
    pointer.show();
    bool ticked = false;
    // The tick is sent directly, so the test does not wait for the interval. Going through run()
    // gives an outcome to check as well as the result of the tick.
    ASSERT_EQ(app_->run([&] { ticked = w.user_tick(timer.id()); }), Outcome::completed);
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(pointer.visible());
    // A tick with nothing drawn changes nothing.
    const auto before = w.revision();
    ASSERT_EQ(app_->run([&] { ticked = w.user_tick(timer.id()); }), Outcome::completed);
    EXPECT_TRUE(ticked);
    // The revision is compared rather than the visibility alone, so that hiding an already hidden
    // line would be noticed if it counted as a change.
    EXPECT_EQ(w.revision(), before);
}

}  // namespace
