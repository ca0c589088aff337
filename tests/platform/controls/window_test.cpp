/*
 * Exercises a window model without a display: controls are created by name or as indexed elements
 * of an array, handlers are bound by that name, and property setters or simulated user input raise
 * the events. Apart from the shortcut test and the last one, each test builds its own window, acts
 * through control handles or user_ calls and reads back properties, logged events or outcomes. A
 * handle refers to state held by the window, so a change made through one is read through another.
 * The last test compares formatting runs with a per-character model under pseudo-random edits.
 */
#include "platform/controls/window.h"
#include "platform/failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vd;

namespace {

TEST(ControlArrays, LoadedElementCopiesElementZeroAndStaysHidden) {
    Window w("Form9");
    ControlRef frame = w.add(ControlKind::frame, "DF_F1");
    ControlRef tab = w.add_element(ControlKind::label, "DICLAB_F", 0, frame.id());
    tab.move(360, 800, 495, 315);
    tab.set_caption("FRQ");
    tab.set_fore_color(rgb(128, 128, 128));
    tab.set_font_size(8);

    // Element 0 must have its properties before this call, since loading is what copies them:
    // place, size, caption, colour, font size and container. Visibility is the exception, so a
    // loaded element has to be shown before a user can reach it.
    ControlRef a = w.load("DICLAB_F", 1);
    EXPECT_EQ(a.index(), 1);
    EXPECT_EQ(a.caption(), "FRQ");
    EXPECT_EQ(a.left(), 360);
    EXPECT_EQ(a.top(), 800);
    EXPECT_EQ(a.width(), 495);
    EXPECT_EQ(a.fore_color(), rgb(128, 128, 128));
    EXPECT_EQ(a.font().size, 8);
    EXPECT_EQ(a.parent(), frame.id());
    EXPECT_FALSE(a.visible());
    EXPECT_TRUE(tab.visible());

    // An element is independent of element 0 once loaded.
    a.set_top(1150);
    EXPECT_EQ(tab.top(), 800);
    EXPECT_EQ(w.control("DICLAB_F", 1).top(), 1150);
    EXPECT_EQ(w.upper_bound("DICLAB_F"), 1);
}

TEST(ControlArrays, LoadingAndUnloadingRefuseWhatTheWindowSystemRefuses) {
    Window w("Form9");
    w.add(ControlKind::label, "Label1");
    w.add_element(ControlKind::option_button, "C_FR7_Opt", 0);
    w.load("C_FR7_Opt", 1);

    EXPECT_THROW(w.load("C_FR7_Opt", 1), Failure);        // loaded already
    EXPECT_THROW(w.load("Label1", 1), Failure);           // no array
    EXPECT_THROW(w.load("Absent", 1), Failure);           // no element 0
    EXPECT_THROW(w.unload("C_FR7_Opt", 0), Failure);      // part of the design
    EXPECT_THROW(w.add(ControlKind::label, "Label1"), Failure);
    EXPECT_THROW(w.control("C_FR7_Opt"), Failure);        // an array needs its index
    EXPECT_THROW(w.control("C_FR7_Opt", 5), Failure);

    // The id is taken while the element still exists. Afterwards the two lookups differ: find
    // gives an empty result for a missing element, whereas get with the old id throws.
    const ControlId gone = w.control("C_FR7_Opt", 1).id();
    w.unload("C_FR7_Opt", 1);
    EXPECT_FALSE(w.find("C_FR7_Opt", 1));
    EXPECT_THROW((void)w.get(gone), Failure);
    // The upper bound is the highest index still loaded, so it falls back to 0 here and rises to 1
    // again after the reload.
    EXPECT_EQ(w.upper_bound("C_FR7_Opt"), 0);
    w.load("C_FR7_Opt", 1);  // may be loaded again
    EXPECT_EQ(w.upper_bound("C_FR7_Opt"), 1);
}

TEST(ControlArrays, TenThousandLabelsKeepTheirOwnPlaces) {
    Window w("Form9");
    w.add_element(ControlKind::label, "O3_ZOOM_LB1", 0).set_caption("+");
    // Each place is computed from the index, so elements mixed up with one another would show:
    // index 9218 must have its top at 50 * 9218 + 4705 = 465605. The caption is not set in the
    // loop and can only come from element 0.
    for (int i = 1; i <= 10000; ++i) w.load("O3_ZOOM_LB1", i).move(i * 15.0, 50.0 * i + 4705);
    EXPECT_EQ(w.upper_bound("O3_ZOOM_LB1"), 10000);
    EXPECT_EQ(w.control("O3_ZOOM_LB1", 1).left(), 15);
    EXPECT_EQ(w.control("O3_ZOOM_LB1", 9218).top(), 50.0 * 9218 + 4705);
    EXPECT_EQ(w.control("O3_ZOOM_LB1", 10000).caption(), "+");
}

TEST(ControlEvents, OneHandlerServesEveryElementAndKnowsItsIndex) {
    Window w("Form9");
    w.show();
    w.add_element(ControlKind::label, "AFC_LB_COL", 0);
    // Loaded elements start hidden and a hidden control gets no user click, hence the show() on
    // each one.
    for (int i = 1; i <= 3; ++i) w.load("AFC_LB_COL", i).show();
    std::vector<int> clicked;
    // The handler is bound to the name of the array, without an index. The event carries the
    // element, so clicking 3 and then 1 logs {3, 1}.
    w.on("AFC_LB_COL", EventKind::click, [&](Event& e) { clicked.push_back(e.index); });
    w.user_click(w.control("AFC_LB_COL", 3).id());
    w.user_click(w.control("AFC_LB_COL", 1).id());
    EXPECT_EQ(clicked, (std::vector<int>{3, 1}));
    // Every element answers the click; no other event has a handler.
    EXPECT_TRUE(w.handles(w.control("AFC_LB_COL", 2).id(), EventKind::click));
    EXPECT_FALSE(w.handles(w.control("AFC_LB_COL", 2).id(), EventKind::double_click));
}

TEST(ControlEvents, SettersRaiseTheEventsTheWindowSystemRaises) {
    Window w("Form9");
    w.show();
    ControlRef field = w.add(ControlKind::text_box, "DO1_O1_O4_T1");
    ControlRef frame = w.add(ControlKind::frame, "Cadre");
    ControlRef opt0 = w.add_element(ControlKind::option_button, "Opt", 0, frame.id());
    ControlRef opt1 = w.add_element(ControlKind::option_button, "Opt", 1, frame.id());
    ControlRef other = w.add(ControlKind::option_button, "Ailleurs");  // another container
    ControlRef bar = w.add(ControlKind::v_scroll_bar, "B_VSC3");
    bar.set_max(10);
    ControlRef list = w.add(ControlKind::list_box, "Liste");
    list.add_item("un");
    list.add_item("deux");

    // The range of the bar and the items of the list are set before the handlers below are bound,
    // so nothing raised by that preparation can enter the log.
    std::vector<std::string> events;
    w.on("DO1_O1_O4_T1", EventKind::change, [&](Event&) {
        // The entry is logged before the field is emptied, because the nested change runs inside
        // set_text: "1x" gives "change:1x" and then "change:". The nested call finds an empty
        // text, which does not equal "1x", and so the recursion stops there.
        events.push_back("change:" + field.text());
        // A change handler that empties its field, as the digit-only fields do, raises it again.
        if (field.text() == "1x") field.set_text("");
    });
    w.on("Opt", EventKind::click, [&](Event& e) { events.push_back("opt" + std::to_string(e.index)); });
    w.on("Ailleurs", EventKind::click, [&](Event&) { events.push_back("ailleurs"); });
    w.on("B_VSC3", EventKind::change, [&](Event&) { events.push_back("bar:" + std::to_string(bar.value())); });
    w.on("Liste", EventKind::click, [&](Event&) { events.push_back("liste:" + std::to_string(list.list_index())); });

    field.set_text("1");
    field.set_text("1");  // unchanged: no event
    field.set_text("1x");
    // This button lies directly in the window, not in the frame. Option buttons exclude one
    // another per container, so the two selections that follow leave it at 1.
    other.set_value(1);
    opt0.set_value(1);
    // Selecting this one sets opt0 back to 0, and that clearing raises no click: "opt0" stands in
    // the log once, from its own selection.
    opt1.set_value(1);
    bar.set_value(50);  // kept within 0..10
    list.set_list_index(1);

    EXPECT_EQ(events, (std::vector<std::string>{"change:1", "change:1x", "change:", "ailleurs", "opt0", "opt1",
                                                "bar:10", "liste:1"}));
    EXPECT_EQ(opt0.value(), 0);  // cleared by its neighbour in the frame
    EXPECT_EQ(opt1.value(), 1);
    EXPECT_EQ(other.value(), 1);  // another group
}

TEST(UserInput, ReachesOnlyWhatTheUserCanSee) {
    Window w("Form9");
    w.show();
    ControlRef panel = w.add(ControlKind::frame, "ONGLET_B");
    ControlRef button = w.add(ControlKind::command_button, "B_CONC", panel.id());
    int clicks = 0;
    w.on("B_CONC", EventKind::click, [&](Event&) { ++clicks; });

    struct Row {
        const char* name;
        bool window_visible, panel_visible, panel_enabled, button_enabled;
        bool reached;
    };
    const Row rows[] = {
        {"all shown", true, true, true, true, true},
        {"window hidden", false, true, true, true, false},
        {"container hidden", true, false, true, true, false},
        {"container disabled", true, true, false, true, false},
        {"control disabled", true, true, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // All four switches are written for every row, so no row depends on the state left by the
        // one before. Each row after the first turns off exactly one of them. In the two container
        // rows the button's own flags stay true, so the refusal must come from its parent.
        w.set_visible(r.window_visible);
        panel.set_visible(r.panel_visible);
        panel.set_enabled(r.panel_enabled);
        button.set_enabled(r.button_enabled);
        clicks = 0;
        // The return value and the handler count are checked together: a click reported as refused
        // must not have run the handler, and one reported as reached must have run it once.
        EXPECT_EQ(w.user_click(button.id()), r.reached);
        EXPECT_EQ(clicks, r.reached ? 1 : 0);
    }
}

TEST(UserInput, ClicksToggleCheckBoxesAndDoubleClicksClickFirst) {
    Window w("Form9");
    w.show();
    ControlRef box = w.add(ControlKind::check_box, "BCheck1");
    ControlRef pane = w.add(ControlKind::rich_text, "RTBDIC_F");
    std::vector<std::string> events;
    // The handler reads the box after the toggle, so the first click logs 1 and the second 0. With
    // the event raised before the change, the two would be swapped.
    w.on("BCheck1", EventKind::click, [&](Event&) { events.push_back("check:" + std::to_string(box.value())); });
    w.on("RTBDIC_F", EventKind::click, [&](Event&) { events.push_back("click"); });
    w.on("RTBDIC_F", EventKind::double_click, [&](Event&) { events.push_back("dblclick"); });
    w.user_click(box.id());
    w.user_click(box.id());
    // One call raises both events, the plain click first, so a control with handlers for both runs
    // both.
    w.user_double_click(pane.id());
    EXPECT_EQ(events, (std::vector<std::string>{"check:1", "check:0", "click", "dblclick"}));
}

TEST(UserInput, TypingGoesThroughKeyPressHandlers) {
    Window w("Form9");
    w.show();
    ControlRef field = w.add(ControlKind::text_box, "CFPE_long");
    int changes = 0;
    w.on("CFPE_long", EventKind::change, [&](Event&) { ++changes; });
    // A key press handler that lets digits through only, and turns Enter into nothing.
    w.on("CFPE_long", EventKind::key_press, [&](Event& e) {
        // A key code set to 0 drops the character. Backspace needs its exception because it
        // arrives as a key press too; without it the deletion further down would do nothing.
        if (!(e.key_ascii >= '0' && e.key_ascii <= '9') && e.key_ascii != '\b') e.key_ascii = 0;
    });
    // Of the four keys, 'a' and '\r' are zeroed by the handler. The other two each alter the text,
    // which gives "15" and a change count of 2: one event per accepted key, not one per call.
    w.user_type(field.id(), "1a5\r");
    EXPECT_EQ(field.text(), "15");
    EXPECT_EQ(changes, 2);
    w.user_type(field.id(), "\b");
    EXPECT_EQ(field.text(), "1");
    // Typing leaves the focus on the field. The user_key call below names no control and relies on
    // that.
    EXPECT_EQ(w.focused(), field.id());
    // A key that is no shortcut reaches the control with the focus.
    EXPECT_EQ(w.user_key(*parse_shortcut("7")), Window::KeyOutcome::delivered);
    EXPECT_EQ(field.text(), "17");
}

TEST(Menus, SwitchedOffHeadingsBlockEverythingUnderThem) {
    Window w("Form9");
    w.show();
    const MenuId xp = w.add_menu(no_menu, "&Exploration", "mn_xp");
    const MenuId nav = w.add_menu(xp, "&Navigation", "sm_nav", *parse_shortcut("Ctrl+N"));
    const MenuId sep = w.add_menu(xp, "-", "smn_sep");
    const MenuId dic = w.add_menu(xp, "&Dictionnaire", "smn_dc");
    int chosen = 0;
    w.menu("sm_nav").bind([&] { ++chosen; });

    // A caption of "-" makes a separator, which cannot be chosen even though it is neither
    // disabled nor hidden.
    EXPECT_FALSE(w.menu_choosable(sep));
    EXPECT_EQ(w.user_key(*parse_shortcut("Ctrl+N")), Window::KeyOutcome::menu_chosen);
    w.menu("mn_xp").set_enabled(false);
    EXPECT_FALSE(w.menu_choosable(nav));
    EXPECT_FALSE(w.menu_choosable(dic));
    // The heading is off while the entry itself is still enabled. The outcome is refused and not
    // delivered, so a shortcut that belongs to a blocked menu is told apart from an ordinary key.
    EXPECT_EQ(w.user_key(*parse_shortcut("Ctrl+N")), Window::KeyOutcome::refused);
    EXPECT_FALSE(w.user_choose(nav));
    w.menu("mn_xp").set_enabled(true);
    // With the heading back on, the entry is now hidden itself, which blocks it just as well.
    w.menu("sm_nav").set_visible(false);
    EXPECT_FALSE(w.user_choose(nav));
    // Only the first shortcut ran the handler; the refused shortcut and the two refused choices
    // left the count alone.
    EXPECT_EQ(chosen, 1);

    EXPECT_EQ(w.find_menu_path({"&Exploration", "&Dictionnaire"}), dic);
    // Captions in a path are compared as written, the ampersand of the access key included.
    EXPECT_FALSE(w.find_menu_path({"&Exploration", "Dictionnaire"}));
    EXPECT_THROW(w.add_menu(xp, "Autre", "smn_dc"), Failure);
}

TEST(Shortcuts, TextsReadAndWrite) {
    struct Row {
        const char* text;
        const char* normal;  // nullptr: not a key
    };
    // Reading ignores case and accepts "Esc" for "Escape"; writing gives one normal spelling, so
    // "ctrl+shift+a" comes back as "Ctrl+Shift+A". A modifier without a key, an unknown modifier,
    // a function key beyond F12 and an empty text are no keys.
    const Row rows[] = {{"F1", "F1"},          {"f12", "F12"},           {"Ctrl+N", "Ctrl+N"},
                        {"ctrl+shift+a", "Ctrl+Shift+A"}, {"Enter", "Enter"}, {"Esc", "Escape"},
                        {"F13", nullptr},      {"Ctrl+", nullptr},       {"Hyper+N", nullptr},
                        {"", nullptr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto s = parse_shortcut(r.text);
        if (!r.normal) {
            EXPECT_FALSE(s);
            continue;
        }
        // This has to stop the test on failure, since the next line dereferences the result.
        ASSERT_TRUE(s);
        EXPECT_EQ(shortcut_text(*s), r.normal);
    }
}

TEST(RichText, OffsetsCountLineEndsAsTwoCharacters) {
    Window w("Form9");
    ControlRef pane = w.add(ControlKind::rich_text, "RTB_TX");
    pane.set_text("un\r\ndeux\r\ntrois");
    // "un" takes offsets 0 and 1 and its line end 2 and 3, so "deux" starts at 4. Its own line end
    // takes 8 and 9, which puts "trois" at 10.
    pane.select(4, 4);  // "deux"
    EXPECT_EQ(pane.sel_text(), "deux");
    pane.set_sel_color(rgb(255, 0, 0));
    pane.set_sel_bold(true);
    pane.select(10, 100);  // clamped to the end
    EXPECT_EQ(pane.sel_text(), "trois");
    pane.set_sel_underline(true);

    const auto runs = pane.runs();
    // Two formatted words split the 15 characters into four runs: 0 to 3 plain, 4 to 7 red and
    // bold, 8 to 9 plain, 10 to 14 underlined. The plain stretches are reported as runs too, so
    // the list has no gaps.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].start, 0u);
    EXPECT_EQ(runs[0].length, 4u);
    EXPECT_EQ(runs[1].start, 4u);
    EXPECT_EQ(runs[1].length, 4u);
    EXPECT_EQ(runs[1].format.color, rgb(255, 0, 0));
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_EQ(runs[2].start, 8u);
    EXPECT_EQ(runs[2].format, RunFormat{});
    EXPECT_EQ(runs[3].start, 10u);
    EXPECT_TRUE(runs[3].format.underline);
    // The scroll target is the start of the latest selection.
    EXPECT_EQ(pane.scroll_target(), 10u);

    pane.set_text("neuf");  // a new text forgets the formatting
    EXPECT_EQ(pane.runs().size(), 1u);
    EXPECT_EQ(pane.sel_start(), 0u);
}

TEST(RichText, TextInsertedAtTheCaretTakesTheFormatSetThere) {
    Window w("Form9");
    ControlRef pane = w.add(ControlKind::rich_text, "CFA_conc");
    // Appending coloured lines the way the concordance does: caret at the end, colour, text.
    const char* lines[] = {"avant ", "PIVOT", " apres\r\n"};
    const Color colors[] = {colors::black, rgb(0, 0, 255), colors::black};
    for (int i = 0; i < 3; ++i) {
        // The order of the three calls matters. With nothing selected the colour belongs to the
        // caret, so the caret must be moved first and the text inserted last. The insertion leaves
        // the caret behind the new text, as the check of sel_start after the loop shows.
        pane.set_sel_start(pane.text().size());
        pane.set_sel_color(colors[i]);
        pane.set_sel_text(lines[i]);
    }
    EXPECT_EQ(pane.text(), "avant PIVOT apres\r\n");
    // Both sides of each boundary are probed: "avant " fills offsets 0 to 5, "PIVOT" 6 to 10, and
    // the rest starts at 11.
    EXPECT_EQ(pane.format_at(5).color, colors::black);
    EXPECT_EQ(pane.format_at(6).color, rgb(0, 0, 255));
    EXPECT_EQ(pane.format_at(10).color, rgb(0, 0, 255));
    EXPECT_EQ(pane.format_at(11).color, colors::black);
    EXPECT_EQ(pane.sel_start(), pane.text().size());

    // Replacing a word inside keeps the runs after it in place.
    pane.select(0, 5);
    // Five characters become two, so everything behind moves left by 3 and "PIVOT" now fills
    // offsets 3 to 7. The new text is black like the space after it and joins its run, which keeps
    // the count at three.
    pane.set_sel_text("AV");
    EXPECT_EQ(pane.text(), "AV PIVOT apres\r\n");
    EXPECT_EQ(pane.format_at(2).color, colors::black);
    EXPECT_EQ(pane.format_at(3).color, rgb(0, 0, 255));
    EXPECT_EQ(pane.format_at(7).color, rgb(0, 0, 255));
    EXPECT_EQ(pane.format_at(8).color, colors::black);
    EXPECT_EQ(pane.runs().size(), 3u);
}

TEST(PictureBox, PrintMovesDownAndClearStartsOver) {
    Window w("Form9");
    ControlRef pic = w.add(ControlKind::picture_box, "Picture2");
    pic.set_fore_color(rgb(0, 0, 200));
    const double line = pic.text_height();
    // A height of zero would put all lines at the same place and make the position checks below
    // meaningless.
    ASSERT_GT(line, 0);

    pic.print("CHARZOOM = 0");
    // A line break inside the text splits it into two items, each one line lower. With the first
    // print and the box that makes four items.
    pic.print("CAS n\xB0 1\r\n3 occurrence(s).");
    pic.draw_box(0, 0, 1200, 250, rgb(0, 0, 200), true);
    const auto& items = pic.display_list();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::text);
    EXPECT_EQ(items[0].y1, 0);
    EXPECT_EQ(items[1].text, "CAS n\xB0 1");
    EXPECT_EQ(items[1].y1, line);
    EXPECT_EQ(items[2].text, "3 occurrence(s).");
    EXPECT_EQ(items[2].y1, 2 * line);
    EXPECT_EQ(items[2].color, rgb(0, 0, 200));
    EXPECT_EQ(items[3].kind, DrawItem::Kind::filled_box);
    EXPECT_EQ(items[3].x2, 1200);

    // Clearing empties the list and also sends the print position back to the top, so the next
    // text starts at 0 and not at the fourth line.
    pic.clear();
    EXPECT_TRUE(pic.display_list().empty());
    pic.print("x");
    EXPECT_EQ(pic.display_list()[0].y1, 0);
    EXPECT_THROW(w.add(ControlKind::label, "L").print("x"), Failure);
}

TEST(Observation, ChangesAreCountedAndReported) {
    Window w("Form9");
    ControlRef label = w.add(ControlKind::label, "Label1");
    std::vector<Property> seen;
    // Control changes are filtered by id, while window changes are taken whatever they are; show()
    // therefore appears as Property::visible. The number returned is needed to remove the observer
    // later.
    const int observer = w.add_observer([&](const Change& c) {
        if (c.target == Change::Target::control && c.id == label.id()) seen.push_back(c.property);
        if (c.target == Change::Target::window) seen.push_back(c.property);
    });
    // The revision is read after the label is added, so the difference covers only the calls
    // below: caption, left and visible make 3, and the repeated caption adds nothing.
    const auto before = w.revision();
    label.set_caption("A");
    label.set_caption("A");  // no change, no report
    label.set_left(10);
    w.show();
    EXPECT_EQ(seen, (std::vector<Property>{Property::caption, Property::left, Property::visible}));
    EXPECT_EQ(w.revision(), before + 3);
    w.remove_observer(observer);
    w.hide();
    EXPECT_EQ(seen.size(), 3u);

    int repaints = 0;
    w.refresh();  // headless: nothing to do
    w.set_refresh_hook([&] { ++repaints; });
    w.refresh();
    EXPECT_EQ(repaints, 1);
}

}  // namespace

namespace {

// The runs against the plainest model of them: one format per character.
TEST(RichText, RunsAgreeWithAFormatPerCharacterUnderEdits) {
    RichTextRuns runs;
    std::vector<RunFormat> plain;
    std::uint32_t seed = 12345;
    // A small linear congruential generator with a fixed seed gives the same edits on every run,
    // so a failing step number can be reproduced. The low 8 bits are dropped because they repeat
    // with short periods. The bound must not be zero.
    const auto next = [&](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    const Color palette[] = {colors::black, rgb(255, 0, 0), rgb(0, 0, 255)};
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        const std::size_t size = plain.size();
        // The extra 1 allows a position right at the end and keeps the bound above zero while the
        // text is empty.
        const std::size_t pos = next(static_cast<std::uint32_t>(size + 1));
        // Counts run from 0 to 5, so edits that touch nothing are covered; they must leave no
        // empty run behind.
        const std::size_t count = next(6);
        switch (next(3)) {
            case 0: {
                RunFormat f;
                f.color = palette[next(3)];
                f.bold = next(2) == 1;
                runs.insert(pos, count, f);
                plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(pos), count, f);
                break;
            }
            case 1: {
                // The runs get the count unclamped and must cut it themselves, as the model does
                // explicitly: with size 10, position 8 and count 5, only two characters go.
                runs.erase(pos, count);
                const std::size_t end = std::min(size, pos + count);
                if (pos < size) plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(pos),
                                            plain.begin() + static_cast<std::ptrdiff_t>(end));
                break;
            }
            default: {
                const bool underline = next(2) == 1;
                // Only the underline is changed; colour and weight stay as they were. An edit can
                // therefore split a run in the middle or make two neighbours equal, which must
                // then be joined.
                runs.apply(pos, count, [&](RunFormat& f) { f.underline = underline; });
                for (std::size_t i = pos; i < std::min(size, pos + count); ++i) plain[i].underline = underline;
                break;
            }
        }
        ASSERT_EQ(runs.length(), plain.size());
        // The runs have to tile the text: each starts where the one before ended, none is empty,
        // and together they reach the full size. For an empty text this leaves only an empty list.
        std::size_t covered = 0;
        const auto list = runs.runs();
        for (std::size_t r = 0; r < list.size(); ++r) {
            ASSERT_EQ(list[r].start, covered);
            ASSERT_GT(list[r].length, 0u);
            if (r > 0) {
                ASSERT_FALSE(list[r].format == list[r - 1].format);  // neighbours are joined
            }
            for (std::size_t i = 0; i < list[r].length; ++i) {
                ASSERT_EQ(plain[covered + i], list[r].format);
            }
            covered += list[r].length;
        }
        ASSERT_EQ(covered, plain.size());
    }
}

}  // namespace
