/*
 * Checks that a window model and the Qt widgets mirroring it follow each other in both directions.
 * A test builds its controls on the model and calls show(), which gives the view. From there it
 * either changes the model inside run() and reads the widgets, or sends Qt events to the widgets
 * and reads the model and a log filled by bound handlers. Model places are in twips, 15 to a
 * pixel, and model text is in single bytes with CR LF line ends, so many expected values are
 * conversions between the two sides. Handlers that should see a step have to be bound before it,
 * and logs are cleared between the phases of a test.
 */
#include "gui/caption_fit.h"
#include "gui/text_views.h"
#include "gui_fixture.h"
#include "platform/failure.h"
#include "platform/text.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>

#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

using namespace vd;
using vd::testing::ViewFixture;

namespace {

std::string str(int n) { return std::to_string(n); }

// --- The window and the places of its controls ----------------------------------------------------

using Mirror = ViewFixture;

// Places are set before the view exists, then changed while it is on screen, so both the first
// build of the widgets and their later updates are checked.
TEST_F(Mirror, CaptionOuterSizeAndControlsStandWhereTheirTwipsSay) {
    window.set_caption("Cœur d'été"_w);
    window.set_width(18000);
    window.set_height(11500);
    ControlRef frame = window.add(ControlKind::frame, "Cadre");
    frame.move(600, 900, 6000, 4500);
    frame.set_caption("Paramètres"_w);
    window.add(ControlKind::text_box, "Saisie", frame.id()).move(300, 450, 3000, 300);
    ControlRef picture = window.add(ControlKind::picture_box, "Image");
    picture.move(7500, 600, 3000, 1500);
    window.add(ControlKind::command_button, "Bouton", picture.id()).move(150, 150, 1200, 450);
    window.add(ControlKind::command_button, "Cache").hide();
    WindowView& v = show();

    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Cœur d'été"));
    EXPECT_EQ(v.frameGeometry().size(), QSize(1200, 767));  // 18000 x 11500 twips, 15 a pixel
    // 600, 900, 6000 and 4500 twips divided by 15 give 40, 60, 400 and 300 pixels.
    EXPECT_EQ(widget("Cadre")->geometry(), QRect(40, 60, 400, 300));
    EXPECT_EQ(widget("Saisie")->parentWidget(), widget("Cadre"));  // children sit in their frame
    EXPECT_EQ(widget("Saisie")->geometry(), QRect(20, 30, 200, 20));
    // 150 twips are 10 pixels, and the picture box's 2-pixel border moves its children by that
    // much more: 12. The size, 80 x 30, is not affected by the border.
    EXPECT_EQ(widget("Bouton")->geometry(), QRect(12, 12, 80, 30));  // inside the picture's border
    // isVisibleTo asks about the control's own state below the surface, whether or not the window
    // itself is on screen.
    EXPECT_FALSE(widget("Cache")->isVisibleTo(v.surface()));

    run([&] {
        window.set_caption("Autre titre");
        window.set_width(15000);
        window.control("Cache").show();
        window.control("Saisie").move(0, 15, 1500, 300);
        // Only the frame is switched off in the model. Qt counts a child of a disabled widget as
        // disabled, which is how the text box checked below ends up refusing input.
        window.control("Cadre").set_enabled(false);
    });
    EXPECT_EQ(v.windowTitle(), "Autre titre");
    EXPECT_EQ(v.frameGeometry().width(), 1000);
    EXPECT_TRUE(widget("Cache")->isVisibleTo(v.surface()));
    EXPECT_EQ(widget("Saisie")->geometry(), QRect(0, 1, 100, 20));
    EXPECT_FALSE(widget("Saisie")->isEnabled());  // its frame is switched off

    run([&] { window.hide(); });
    EXPECT_FALSE(v.isVisible());

    // Shown again, it keeps the size and place it had on screen, whatever a command set meanwhile
    // (the home window shortened while the statistics window is in front).
    run([&] { window.show(); });
    const QRect before = v.frameGeometry();
    // 6000 twips would be a height of 400 pixels. The height is set while the window is hidden,
    // and the next show must not apply it.
    run([&] {
        window.hide();
        window.set_height(6000);
    });
    run([&] { window.show(); });
    EXPECT_EQ(v.frameGeometry(), before);
}

// The new elements are loaded after the view is shown, so their widgets have to be made on a live
// window and not by its first build.
TEST_F(Mirror, ControlArraysLoadedAtRunTimeAppearAndUnloadedOnesGo) {
    window.add_element(ControlKind::command_button, "Choix", 0).move(0, 0, 1500, 300);
    WindowView& v = show();
    run([&] {
        for (int i = 1; i <= 3; ++i) {
            ControlRef b = window.load("Choix", i);
            b.set_top(400.0 * i);
            b.set_caption("Choix " + str(i));
            b.show();
        }
    });
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        auto* button = qobject_cast<QPushButton*>(widget("Choix", i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromStdString("Choix " + str(i)));
        // The places do not fall on whole pixels: 400 twips are 26.67, rounded to 27; 800 are
        // 53.33, rounded to 53; 1200 are exactly 80.
        EXPECT_EQ(button->y(), qRound(400.0 * i / 15));
        EXPECT_TRUE(button->isVisibleTo(v.surface()));
    }
    // A QPointer turns null when its widget is destroyed, so it can be asked about the widget
    // after the unload, where a plain pointer would dangle.
    QPointer<QWidget> second = widget("Choix", 2);
    run([&] { window.unload("Choix", 2); });
    EXPECT_FALSE(window.find("Choix", 2));
    // Carries out any deletion put off with deleteLater, which would otherwise wait for an event
    // loop, so the check below does not depend on one having run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

// --- Menus ----------------------------------------------------------------------------------------

// Every entry's action says what the model says.
void expect_menus_match(Window& w, const WindowView& v) {
    for (std::size_t i = 0; i < w.menu_count(); ++i) {
        // Menu ids are the positions of the entries, from 0 to menu_count() - 1, so a plain index
        // reaches the whole model, submenu entries and separators included.
        const MenuEntry& e = w.menu_entry(static_cast<MenuId>(i));
        SCOPED_TRACE(e.name);
        QAction* a = v.action_of(static_cast<MenuId>(i));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isVisible(), e.visible);
        EXPECT_EQ(a->isSeparator(), e.separator());
        // A separator has neither caption, shortcut nor submenu to compare.
        if (e.separator()) continue;
        // The action's text is the caption, a tab, then the shortcut. For an entry without a
        // shortcut there is no second part, and value(1) then gives an empty string instead of
        // reading out of range.
        const QStringList parts = a->text().split(QLatin1Char('\t'));
        EXPECT_EQ(parts.value(0), to_qstring(e.caption));
        EXPECT_EQ(parts.value(1), to_qstring(shortcut_text(e.shortcut)));
        if (e.visible) {
            EXPECT_EQ(a->isEnabled(), e.enabled);  // Qt switches hidden actions off
        }
        EXPECT_EQ(a->menu() != nullptr, !e.children.empty());
    }
}

// Three entries are out of reach for three different reasons: one is disabled, one is hidden, and
// one is enabled itself but stands in a disabled menu. Their handlers are bound all the same, so a
// key that got through would show in the log.
TEST_F(Mirror, MenuBarFollowsTheMenuModelAndItsKeysReachTheModel) {
    const MenuId file = window.add_menu(no_menu, "&Fichier", "mn_f");
    window.add_menu(file, "&Ouvrir", "smn_o", *parse_shortcut("Ctrl+O"));
    window.add_menu(file, "-", "smn_sep");
    window.add_menu(file, "Grisé"_w, "smn_g", *parse_shortcut("F5"));
    window.add_menu(file, "Caché"_w, "smn_c");
    const MenuId tools = window.add_menu(no_menu, "&Outils", "mn_o");
    window.add_menu(tools, "&Navigation", "smn_nav", *parse_shortcut("Ctrl+N"));
    window.add_menu(no_menu, "&?", "mn_h");
    window.menu("smn_g").set_enabled(false);
    window.menu("smn_c").set_visible(false);
    window.menu("mn_o").set_enabled(false);
    // Handlers append here by reference, while each keeps its own copy of the name, the loop
    // variable being gone by the time it runs.
    std::vector<std::string> chosen;
    for (const char* name : {"smn_o", "smn_g", "smn_c", "smn_nav", "mn_h"})
        window.menu(name).bind([&chosen, name] { chosen.push_back(name); });
    ControlRef box = window.add(ControlKind::text_box, "Saisie");
    box.move(0, 0, 3000, 300);
    WindowView& v = show();

    expect_menus_match(window, v);
    const QList<QAction*> bar = v.menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0]->text(), "&Fichier");
    EXPECT_EQ(bar[2]->text(), "&?");  // an entry of the bar itself, with no menu
    EXPECT_EQ(bar[2]->menu(), nullptr);

    // trigger() chooses the entry through its action, with no key involved; the keys are tried
    // separately below.
    v.action_of(*window.find_menu("smn_o"))->trigger();
    v.action_of(*window.find_menu("mn_h"))->trigger();
    QTest::keyClick(&v, Qt::Key_F5);                          // switched off
    QTest::keyClick(&v, Qt::Key_N, Qt::ControlModifier);      // its menu is switched off
    QTest::keyClick(widget("Saisie"), Qt::Key_O, Qt::ControlModifier);  // a shortcut, not typing
    // The two triggers log smn_o and mn_h, F5 and Ctrl+N log nothing, and Ctrl+O typed in the text
    // box logs smn_o once more. The box stays empty because the shortcut took the key.
    EXPECT_EQ(chosen, (std::vector<std::string>{"smn_o", "mn_h", "smn_o"}));
    EXPECT_EQ(box.text(), "");

    run([&] {
        window.menu("smn_g").set_enabled(true);
        // smn_nav was never disabled itself, so switching its menu back on is enough for Ctrl+N to
        // work again.
        window.menu("mn_o").set_enabled(true);
        window.menu("smn_o").set_caption("&Ouvrir un corpus");
        window.menu("smn_c").set_visible(true);
    });
    expect_menus_match(window, v);
    chosen.clear();
    QTest::keyClick(&v, Qt::Key_F5);
    QTest::keyClick(&v, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(chosen, (std::vector<std::string>{"smn_g", "smn_nav"}));
}

// --- Labels: one painter for thousands ------------------------------------------------------------

TEST_F(Mirror, TenThousandLabelsArePaintedByTheirFrameAndTakeTheirOwnClicks) {
    // 105 twips are 7 pixels, so the grid takes 700 x 700 pixels of a window 800 pixels wide.
    constexpr int side = 100;  // 100 x 100 labels of 7 pixels
    constexpr double cell = 105;
    window.set_width(12000);
    window.set_height(12000);
    ControlRef grid = window.add(ControlKind::frame, "Grille");
    grid.move(0, 0, side * cell, side * cell);
    // Without a border the labels start at the frame's first pixel, which the pixel sums below
    // count on.
    grid.set_border_style(0);
    ControlRef first = window.add_element(ControlKind::label, "Case", 0, grid.id());
    first.move(0, 0, cell, cell);
    first.set_back_color(rgb(255, 0, 0));
    std::vector<std::string> events;
    // The handlers are bound once to the name of the control array; the event's index tells which
    // label was hit.
    window.on("Case", EventKind::click, [&](Event& e) { events.push_back("click " + str(e.index)); });
    window.on("Case", EventKind::double_click, [&](Event& e) { events.push_back("dblclick " + str(e.index)); });
    window.on("Case", EventKind::mouse_down, [&](Event& e) {
        events.push_back("down " + str(e.index) + " " + str(static_cast<int>(e.x)) + "," + str(static_cast<int>(e.y)) +
                         " b" + str(e.button) + " s" + str(e.shift));
    });
    window.on("Grille", EventKind::click, [&](Event&) { events.push_back("click frame"); });
    // Starts at 1, element 0 having been made above. The remainder gives the column and the
    // quotient the row: 5050 is in column 50, row 50, at 5250 twips or 350 pixels both ways.
    for (int i = 1; i < side * side; ++i) {
        ControlRef c = window.load("Case", i);
        c.move((i % side) * cell, (i / side) * cell);
        c.set_caption(str(i % 10));
        c.set_back_color(i % 2 ? colors::white : rgb(0, 0, 255));
        c.show();
    }
    WindowView& v = show();
    ContainerWidget* container = v.container_of(*window.find("Case", 5050));
    // The labels have no widget of their own, so the one that paints them and takes their mouse
    // events is the widget of their frame.
    ASSERT_EQ(static_cast<QWidget*>(container), widget("Grille"));
    EXPECT_EQ(container->painted().size(), static_cast<std::size_t>(side * side));
    EXPECT_TRUE(container->findChildren<QWidget*>().isEmpty());  // no widget per label

    // The middle pixel of label 5050: it starts at 350 and is 7 wide, so 353 is 3 pixels in.
    const QPoint cell_5050(50 * 7 + 3, 50 * 7 + 3);
    QTest::mouseClick(container, Qt::LeftButton, Qt::ShiftModifier, cell_5050);
    // Positions are reported from the label's own corner, not the frame's: 3 pixels are 45 twips.
    // b1 is the left button and s1 the Shift key.
    EXPECT_EQ(events, (std::vector<std::string>{"down 5050 45,45 b1 s1", "click 5050"}));

    events.clear();
    // As a real double click comes: press and release, then a double click and its release.
    QTest::mouseClick(container, Qt::LeftButton, {}, cell_5050 + QPoint(7, 0));
    QTest::mouseDClick(container, Qt::LeftButton, {}, cell_5050 + QPoint(7, 0));
    QTest::mouseRelease(container, Qt::LeftButton, {}, cell_5050 + QPoint(7, 0));
    // The presses are left out of the comparison, which is about clicks and double clicks.
    std::erase_if(events, [](const std::string& e) { return e.starts_with("down"); });
    // Two releases reach the label but one click is logged: the release that ends a double click
    // must not raise a second.
    EXPECT_EQ(events, (std::vector<std::string>{"click 5051", "dblclick 5051"}));

    // A hidden label takes no click: it goes to the frame below.
    run([&] { window.control("Case", 5050).hide(); });
    events.clear();
    QTest::mouseClick(container, Qt::LeftButton, {}, cell_5050);
    EXPECT_EQ(events, (std::vector<std::string>{"click frame"}));

    const QImage image = container->grab().toImage();
    EXPECT_EQ(image.pixelColor(3, 3), QColor(255, 0, 0));             // element 0
    // Element 2 covers the pixels 14 to 20 across, so 20 is its last column, where its digit does
    // not reach. An even index makes it blue.
    EXPECT_EQ(image.pixelColor(7 * 2 + 6, 1), QColor(0, 0, 255));     // element 2, beside its digit
    EXPECT_NE(image.pixelColor(cell_5050), QColor(255, 255, 255));    // hidden: the frame shows
    EXPECT_GT(vd::testing::distinct_colors(image), 3);
}

TEST_F(Mirror, CaptionsTooWideAreDrawnSmallerAndWhatStaysCutIsReported) {
    const QString caption = QStringLiteral("formes, sans respect typogr.");
    // Never shown: it measures how wide the caption is in the design font on the machine running
    // the test, so the option can be made too narrow by a known share whatever fonts are
    // installed.
    QRadioButton natural;
    natural.setFont(to_qfont(Font{}));
    natural.setText(caption);
    // An option a tenth too narrow for its caption in the design font, a frame caption and a
    // button caption a little too long, and a label whose caption no smaller size can hold.
    ControlRef option = window.add(ControlKind::option_button, "Niveau");
    // sizeHint() is in pixels and move() takes twips, hence the factor 15.
    option.move(300, 300, natural.sizeHint().width() * 0.9 * 15, 240);
    option.set_caption(from_qstring(caption));
    ControlRef frame = window.add(ControlKind::frame, "Cadre");
    frame.move(300, 900, 2000, 800);
    frame.set_caption("limité à un empan cotextuel ?"_w);
    ControlRef button = window.add(ControlKind::command_button, "Bouton");
    button.move(300, 1900, 1200, 300);
    button.set_caption("COLORATION");
    button.set_font_bold(true);
    ControlRef label = window.add(ControlKind::label, "Trop");
    label.move(300, 2400, 600, 255);
    label.set_caption("VALIDATION DE TOUS LES PARAMETRES CHOISIS");
    WindowView& v = show();

    // The font must have shrunk, but not below the smallest share allowed, and the caption must
    // then fit the width the option was given.
    EXPECT_LT(widget("Niveau")->font().pointSizeF(), Font{}.size);
    EXPECT_GE(widget("Niveau")->font().pointSizeF(), Font{}.size * smallest_caption_share);
    EXPECT_LE(widget("Niveau")->sizeHint().width(), widget("Niveau")->width());
    // The shared check of the panel tests finds the one caption left cut, and only that one.
    EXPECT_NONFATAL_FAILURE(vd::testing::expect_captions_fit(v), "caption cut: Trop");
    // From 600 to 4500 twips, 40 to 300 pixels, the label has room for its caption, and the same
    // check must now report nothing.
    run([&] { label.set_width(4500); });
    vd::testing::expect_captions_fit(v);
}

TEST_F(Mirror, LabelsThatAnswerAClickAreDrawnAsButtons) {
    ControlRef plain = window.add(ControlKind::label, "Texte");
    plain.move(300, 300, 1800, 300);
    plain.set_caption("texte");
    ControlRef command = window.add(ControlKind::label, "Valider");
    command.move(300, 900, 1800, 300);
    command.set_caption("VALIDATION");
    // The handler does nothing: having a click handler is what makes the label a command, and the
    // plain label above differs from it by lacking one.
    window.on("Valider", EventKind::click, [](Event&) {});
    WindowView& v = show();
    ContainerWidget* surface = v.surface();
    // Painted labels have no geometry to ask for, so their rectangles come from the container, in
    // its own coordinates, which are also those of the grabbed image.
    const QRect p = surface->painted_rect(plain.id());
    const QRect b = surface->painted_rect(command.id());
    QImage image = surface->grab().toImage();
    // A plain label keeps its flat border; a command label is raised: light above, dark below.
    EXPECT_EQ(image.pixelColor(p.center().x(), p.top()), image.pixelColor(p.center().x(), p.bottom()));
    EXPECT_GT(image.pixelColor(b.center().x(), b.top()).lightness(), image.pixelColor(b.center().x(), b.bottom()).lightness());

    // Under the pointer it is lit and the pointer is a hand; over a plain label, neither.
    const QPoint inside = b.bottomRight() - QPoint(4, 4);  // clear of the caption
    // Taken before the pointer moves, as the colour to compare with once the label is lit and
    // again after it is left.
    const QColor unlit = image.pixelColor(inside);
    // Sends the move straight to the surface with no button held, so the result does not depend on
    // where the real pointer is.
    const auto move_to = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
    };
    move_to(b.center());
    EXPECT_EQ(surface->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(surface->grab().toImage().pixelColor(inside), unlit);
    // Leaving for the plain label has to undo both effects: the hand and the lit background.
    move_to(p.center());
    EXPECT_NE(surface->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(surface->grab().toImage().pixelColor(inside), unlit);
}

TEST_F(Mirror, APanelAskedForComesToTheFront) {
    // Two panels at one place, the later one (a map) on top; the earlier one holds hidden options
    // and, over them, the result panel of an earlier command.
    ControlRef releves = window.add(ControlKind::frame, "Releves");
    releves.move(0, 0, 6000, 4500);
    ControlRef options = window.add(ControlKind::frame, "Options", releves.id());
    options.move(300, 300, 3000, 1500);
    options.hide();
    window.add(ControlKind::frame, "Resultats", releves.id()).move(0, 300, 5000, 3000);
    ControlRef map = window.add(ControlKind::frame, "Carte");
    map.move(0, 0, 6000, 4500);
    WindowView& v = show();
    // This point is in the coordinates of the panel holding the options. That panel stands at 0,0,
    // so it can be used on the surface as it is. It falls inside the options, the results and the
    // map alike, so what is found there tells which is in front.
    const QPoint centre = widget("Options")->geometry().center();
    const auto on_top = [&](std::string_view name) {
        // childAt gives the deepest visible widget at the point, which may be a child of the panel
        // asked about, so the search climbs through the parents until it meets that panel.
        for (QWidget* w = v.surface()->childAt(centre); w; w = w->parentWidget())
            if (w == widget(name)) return true;
        return false;
    };
    EXPECT_TRUE(on_top("Carte"));
    run([&] { options.show(); });  // "Lexique" shows its options: they come forward, and their panel
    EXPECT_TRUE(on_top("Options"));
    // The map is visible both before and after this command, merely covered. Comparing its state
    // at the two ends would show no change, so the second show itself has to bring it forward.
    run([&] {
        map.hide();
        map.show();
    });
    EXPECT_TRUE(on_top("Carte"));
}

TEST_F(Mirror, ToolTipsOfWidgetsAndOfPaintedLabelsComeFromTheModel) {
    ControlRef box = window.add(ControlKind::frame, "Cadre");
    box.move(0, 0, 3000, 3000);
    ControlRef label = window.add(ControlKind::label, "Etiquette", box.id());
    label.move(300, 300, 900, 300);
    label.set_caption("ici");
    label.set_tool_tip("Agence les parties du corpus"_w);
    ControlRef button = window.add(ControlKind::command_button, "Bouton");
    button.move(4000, 0, 900, 400);
    button.set_tool_tip("Valider");
    WindowView& v = show();
    EXPECT_EQ(widget("Bouton")->toolTip(), QString("Valider"));
    ContainerWidget* container = v.container_of(label.id());
    const QRect place = container->painted_rect(label.id());
    // A painted label has no widget to hold a tool tip. The request goes to its container, which
    // has to find the label from the position.
    QHelpEvent on_label(QEvent::ToolTip, place.center(), container->mapToGlobal(place.center()));
    QApplication::sendEvent(container, &on_label);
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Agence les parties du corpus"));
    // An emptied tip in the model must clear the widget's, not leave the old one.
    run([&] { button.set_tool_tip(""); });
    EXPECT_TRUE(widget("Bouton")->toolTip().isEmpty());
}

TEST_F(Mirror, PicturesPaintTheirDrawingAndReportTheMouseInTwips) {
    ControlRef picture = window.add(ControlKind::picture_box, "Carte");
    picture.move(1500, 1500, 4530, 3030);  // 300 x 200 pixels, with a 2-pixel sunken border
    picture.set_back_color(colors::white);
    ControlRef pointer = window.add(ControlKind::line, "Pointeur", picture.id());
    // 2700 twips put this line control 180 pixels down, clear of what is drawn on the picture
    // later.
    pointer.set_line(0, 2700, 4500, 2700);
    pointer.set_fore_color(rgb(0, 160, 0));
    std::vector<std::string> events;
    for (EventKind kind : {EventKind::mouse_down, EventKind::mouse_move, EventKind::mouse_up, EventKind::click})
        window.on("Carte", kind, [&events, kind](Event& e) {
            events.push_back(std::to_string(static_cast<int>(kind)) + ": " + str(static_cast<int>(e.x)) + "," +
                             str(static_cast<int>(e.y)) + " b" + str(e.button) + " s" + str(e.shift));
        });
    WindowView& v = show();
    // The drawing is done once the view is shown, so it has to reach a picture already on screen.
    run([&] {
        picture.draw_box(150, 150, 1500, 750, rgb(255, 0, 0), true);
        picture.draw_line(0, 1500, 4500, 1500, rgb(0, 0, 255));
        picture.set_current(150, 1800);
        picture.print("Fréquence"_w);
    });
    QWidget* w = widget("Carte");
    const QImage image = w->grab().toImage();
    // The box runs from 150 to 1500 twips across and 150 to 750 down, or pixels 10 to 100 and 10
    // to 50. The point 50,30 is inside it, and the 2 added to each coordinate steps over the
    // border.
    EXPECT_EQ(image.pixelColor(2 + 50, 2 + 30), QColor(255, 0, 0));   // inside the filled box
    EXPECT_EQ(image.pixelColor(2 + 200, 2 + 100), QColor(0, 0, 255));  // on the line, 1500 twips down
    EXPECT_EQ(image.pixelColor(2 + 200, 2 + 180), QColor(0, 160, 0));  // the line control above it
    // Right of the box and above the first line, where only the background colour can show.
    EXPECT_EQ(image.pixelColor(2 + 200, 2 + 60), QColor(255, 255, 255));
    // Printing starts at 150,1800 twips, which is pixel 10,120. Dark pixels are counted over a
    // small area from there, since the exact shapes depend on the font.
    int dark = 0;  // the printed text, below the line
    for (int y = 2 + 120; y < 2 + 140; ++y)
        for (int x = 2 + 10; x < 2 + 80; ++x) dark += image.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 20);

    QTest::mousePress(w, Qt::RightButton, Qt::ControlModifier, QPoint(20, 10));
    QTest::mouseRelease(w, Qt::RightButton, Qt::ControlModifier, QPoint(20, 10));
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(32, 42));
    const std::string down = str(static_cast<int>(EventKind::mouse_down)), up = str(static_cast<int>(EventKind::mouse_up));
    const std::string click = str(static_cast<int>(EventKind::click));
    // The border is taken off before converting: pixel 20,10 is 18,8 inside, or 270,120 twips, and
    // 32,42 gives 450,600. The right button, b2, raises no click; the left one does, and a click
    // carries no position, button or keys, hence its zeros.
    EXPECT_EQ(events, (std::vector<std::string>{down + ": 270,120 b2 s2", up + ": 270,120 b2 s2",
                                                down + ": 450,600 b1 s1", up + ": 450,600 b1 s1", click + ": 0,0 b0 s0"}));
    events.clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(62, 32), w->mapToGlobal(QPointF(62, 32)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    // 62,32 less the border is 60,30, or 900,450 twips. b1 is the button held during the move.
    EXPECT_EQ(events, (std::vector<std::string>{str(static_cast<int>(EventKind::mouse_move)) + ": 900,450 b1 s0"}));
    (void)v;
}

// --- Editing through the model --------------------------------------------------------------------

class Editing : public ViewFixture {
protected:
    // Makes the box the editing tests type in, shows it and gives it the focus. Its handlers write
    // to the events member, so a test can clear the log and go on with the same box.
    TextPaneView* make_box(bool multi_line) {
        ControlRef box = window.add(ControlKind::text_box, "Saisie");
        box.move(0, 0, 4500, multi_line ? 1500 : 300);
        box.set_multi_line(multi_line);
        window.on("Saisie", EventKind::key_press, [this](Event& e) {
            events.push_back("key " + str(e.key_ascii));
            // The key is logged before it is cancelled, so a swallowed x still leaves its "key
            // 120" but no change after it.
            if (e.key_ascii == 'x') e.key_ascii = 0;  // the handler swallows it
        });
        // The text is read when the event comes, so the log shows that the model already holds the
        // new text by then.
        window.on("Saisie", EventKind::change, [this](Event&) { events.push_back("change " + text()); });
        show();
        auto* pane = static_cast<TextPaneView*>(widget("Saisie"));
        pane->setFocus();
        return pane;
    }
    std::string text() { return window.control("Saisie").text(); }
    std::vector<std::string> events;
};

TEST_F(Editing, EachKeystrokeRaisesKeyPressThenChangeAndTheBoxShowsTheModel) {
    TextPaneView* pane = make_box(false);
    vd::testing::type_text(pane, QString::fromUtf8("aéxb"));
    EXPECT_EQ(text(), "aéb"_w);
    // In the model é is the single byte 233, or E9. The last literal is split in two because a b
    // right after \xE9 would be read as another digit of the escape.
    EXPECT_EQ(events, (std::vector<std::string>{"key 97", "change a", "key 233", "change a\xE9", "key 120", "key 98",
                                                "change a\xE9" "b"}));
    EXPECT_EQ(pane->toPlainText(), QString::fromUtf8("aéb"));

    events.clear();
    QTest::keyClick(pane, Qt::Key_Backspace);
    QTest::keyClick(pane, Qt::Key_Return);  // a single-line box types no line end
    EXPECT_EQ(text(), "a\xE9");
    // Backspace, key 8, removes the b and raises a change. Return, key 13, raises its key press
    // and nothing more.
    EXPECT_EQ(events, (std::vector<std::string>{"key 8", "change a\xE9", "key 13"}));

    // The caret moved by the user is where the model types.
    QTest::keyClick(pane, Qt::Key_Home);
    EXPECT_EQ(window.control("Saisie").sel_start(), 0u);
    QTest::keyClicks(pane, "z");
    // After the z is typed at the start the text is "zaé" with the caret at 1. Shift+End selects
    // the two characters that follow, and Q replaces them, leaving "zQ".
    QTest::keyClick(pane, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(window.control("Saisie").sel_length(), 2u);
    QTest::keyClicks(pane, "Q");
    EXPECT_EQ(text(), "zQ");
    QTest::keyClick(pane, Qt::Key_Home);
    QTest::keyClick(pane, Qt::Key_Delete);
    EXPECT_EQ(text(), "Q");
    EXPECT_EQ(pane->toPlainText(), "Q");
}

TEST_F(Editing, MultiLineBoxesKeepCrLfInTheModelAndOneLineEndOnScreen) {
    TextPaneView* pane = make_box(true);
    QTest::keyClicks(pane, "ab");
    QTest::keyClick(pane, Qt::Key_Return);
    QTest::keyClicks(pane, "c");
    EXPECT_EQ(text(), "ab\r\nc");
    EXPECT_EQ(pane->toPlainText(), "ab\nc");
    // The model counts the line end as two characters and the widget as one, so the same caret is
    // at 5 in the model and at 4 on screen. Positions have to be converted whenever they cross
    // between the two.
    EXPECT_EQ(window.control("Saisie").sel_start(), 5u);
    EXPECT_EQ(pane->textCursor().position(), 4);

    QTest::keyClick(pane, Qt::Key_Backspace);
    QTest::keyClick(pane, Qt::Key_Backspace);  // the line end goes whole
    EXPECT_EQ(text(), "ab");

    // The pasted LF becomes CR LF in the model.
    QGuiApplication::clipboard()->setText("1\n2");
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), "ab1\r\n2");
    EXPECT_EQ(pane->toPlainText(), "ab1\n2");

    // The first Left goes before the 2, and Shift+Left then selects the line end: one step on
    // screen, but characters 3 and 4 of "ab1\r\n2" in the model, hence a start of 3 and a length
    // of 2.
    QTest::keyClick(pane, Qt::Key_Left);
    QTest::keyClick(pane, Qt::Key_Left, Qt::ShiftModifier);  // selects the line end
    EXPECT_EQ(window.control("Saisie").sel_start(), 3u);
    EXPECT_EQ(window.control("Saisie").sel_length(), 2u);
    QTest::keyClick(pane, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text(), "ab12");
    // What is cut goes out with the single line end the clipboard text came in with.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "\n");
}

TEST_F(Editing, ALockedBoxRaisesKeyPressesButKeepsItsText) {
    TextPaneView* pane = make_box(false);
    run([&] {
        window.control("Saisie").set_text("fixe");
        window.control("Saisie").set_locked(true);
    });
    // Forgets anything logged while the text was being set, so that what follows is due to the
    // keys.
    events.clear();
    QTest::keyClicks(pane, "ab");
    QTest::keyClick(pane, Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("collé"));
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), "fixe");
    // Typed letters are announced but change nothing; Delete and the paste leave no trace at all,
    // in the text or in the log.
    EXPECT_EQ(events, (std::vector<std::string>{"key 97", "key 98"}));
}

// --- Other controls -------------------------------------------------------------------------------

TEST_F(Mirror, ButtonsListsAndScrollBarsGoThroughTheModel) {
    std::vector<std::string> events;
    // Makes a handler that logs a name, followed by the index if the control belongs to an array:
    // "Opt 1" for an option, plain "Ok" for a single control, whose index is negative.
    const auto log = [&](const char* what) { return [&events, what](Event& e) { events.push_back(what + (e.index >= 0 ? " " + str(e.index) : "")); }; };
    window.add(ControlKind::command_button, "Ok").move(0, 0, 1200, 400);
    window.add(ControlKind::check_box, "Case").move(0, 450, 2000, 300);
    ControlRef group = window.add(ControlKind::frame, "Groupe");
    group.move(0, 900, 3000, 1200);
    window.add_element(ControlKind::option_button, "Opt", 0, group.id()).move(100, 200, 2000, 300);
    window.add_element(ControlKind::option_button, "Opt", 1, group.id()).move(100, 600, 2000, 300);
    // Done before the handlers are bound, so this first choice cannot appear in the log.
    window.control("Opt", 0).set_value(1);
    ControlRef list = window.add(ControlKind::list_box, "Liste");
    list.move(3500, 0, 3000, 1500);
    for (const char* item : {"un", "deux", "trois"}) list.add_item(item);
    ControlRef combo = window.add(ControlKind::combo_box, "Combo");
    combo.move(3500, 1800, 3000, 330);
    combo.add_item("été"_w);
    combo.add_item("hiver");
    ControlRef bar = window.add(ControlKind::h_scroll_bar, "Barre");
    bar.move(0, 2400, 3000, 255);
    bar.set_max(10);
    bar.set_small_change(2);
    for (const char* name : {"Ok", "Case", "Opt", "Liste", "Combo"}) window.on(name, EventKind::click, log(name));
    window.on("Ok", EventKind::mouse_down, log("down"));
    window.on("Ok", EventKind::mouse_up, log("up"));
    window.on("Barre", EventKind::change, log("change"));
    show();

    QTest::mouseClick(widget("Ok"), Qt::LeftButton);
    // Qt toggles these buttons when the press falls on the mark or the caption. The middle of a
    // control wider than both could miss, so the click aims 6 pixels from the left edge.
    const auto box = [](QWidget* w) { return QPoint(6, w->height() / 2); };  // on the check mark
    QTest::mouseClick(widget("Case"), Qt::LeftButton, {}, box(widget("Case")));
    QTest::mouseClick(widget("Opt", 1), Qt::LeftButton, {}, box(widget("Opt", 1)));
    // The press and the release are raised before the click they make. Of the two options only the
    // one chosen is logged, though the other goes off as well.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "Ok", "Case", "Opt 1"}));
    EXPECT_EQ(window.control("Case").value(), 1);
    EXPECT_EQ(static_cast<QCheckBox*>(widget("Case"))->checkState(), Qt::Checked);
    EXPECT_EQ(window.control("Opt", 0).value(), 0);
    EXPECT_FALSE(static_cast<QRadioButton*>(widget("Opt", 0))->isChecked());
    EXPECT_TRUE(static_cast<QRadioButton*>(widget("Opt", 1))->isChecked());

    events.clear();
    auto* list_widget = static_cast<QListWidget*>(widget("Liste"));
    // An item view takes its mouse events on its viewport, and visualItemRect is in that widget's
    // coordinates.
    QTest::mouseClick(list_widget->viewport(), Qt::LeftButton, {}, list_widget->visualItemRect(list_widget->item(2)).center());
    EXPECT_EQ(list.list_index(), 2);
    run([&] { list.set_list_index(0); });  // the model's own click, and no echo from the widget
    EXPECT_EQ(list_widget->currentRow(), 0);
    auto* combo_widget = static_cast<QComboBox*>(widget("Combo"));
    // Stands for choosing the first item without having to open the drop-down list.
    emit combo_widget->activated(0);
    EXPECT_EQ(combo.text(), "été"_w);
    EXPECT_EQ(combo_widget->lineEdit()->text(), QString::fromUtf8("été"));
    // One "Liste" comes from the mouse and one from set_list_index. A third would mean that the
    // widget, moved to follow the model, had sent its own change back.
    EXPECT_EQ(events, (std::vector<std::string>{"Liste", "Liste", "Combo"}));

    // A key typed on a control that holds no text raises its key press.
    events.clear();
    window.on("Liste", EventKind::key_press, [&](Event& e) { events.push_back("key " + str(e.key_ascii)); });
    list_widget->setFocus();
    QTest::keyClick(list_widget, Qt::Key_A);
    QTest::keyClick(list_widget, Qt::Key_Return);
    EXPECT_EQ(events, (std::vector<std::string>{"key 97", "key 13"}));

    events.clear();
    auto* bar_widget = static_cast<QScrollBar*>(widget("Barre"));
    // A single step moves by the model's small change, from 0 to 2.
    bar_widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.value(), 2);
    run([&] { bar.set_value(7); });
    EXPECT_EQ(bar_widget->value(), 7);
    // One change for the step and one for set_value(7); the widget's move to 7 must not raise
    // another.
    EXPECT_EQ(events, (std::vector<std::string>{"change", "change"}));
}

TEST_F(Mirror, TimersTickTheModelWhileSwitchedOn) {
    ControlRef timer = window.add(ControlKind::timer, "Minuterie");
    timer.set_interval(10);
    int ticks = 0;
    window.on("Minuterie", EventKind::timer, [&](Event&) { ++ticks; });
    show();
    // Runs the event loop until three ticks have come, for at most two seconds, so a slow machine
    // does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 2000));
    run([&] { timer.set_enabled(false); });
    const int stopped_at = ticks;
    // Six intervals long, enough for a timer still running to show itself.
    QTest::qWait(60);
    EXPECT_EQ(ticks, stopped_at);
}

// --- Commands -------------------------------------------------------------------------------------

TEST_F(Mirror, AFailedCommandShowsItsMessageAndTheApplicationGoesOn) {
    // The button is clicked twice so that the second click shows the front end still takes input
    // after a command has thrown.
    window.add(ControlKind::command_button, "Lancer").move(0, 0, 1200, 400);
    int runs = 0;
    window.on("Lancer", EventKind::click, [&](Event&) {
        ++runs;
        throw Failure("fichier absent", "c:/corpus/liste.txt", 3);
    });
    show();
    QTest::mouseClick(widget("Lancer"), Qt::LeftButton);
    QTest::mouseClick(widget("Lancer"), Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    // Built from the same arguments as the thrown failure, so the test holds whatever the wording
    // of the message is.
    const std::string message = Failure("fichier absent", "c:/corpus/liste.txt", 3).message();
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{message, message}));
    EXPECT_FALSE(front->ended());
}

TEST_F(Mirror, ALongCommandRepaintsItsProgressButTakesNoInput) {
    ControlRef button = window.add(ControlKind::command_button, "Lancer");
    button.move(0, 0, 1500, 400);
    ControlRef bar = window.add(ControlKind::picture_box, "Progression");
    bar.move(0, 600, 4500, 450);
    ControlRef timer = window.add(ControlKind::timer, "Minuterie");
    timer.set_interval(1);
    int ticks = 0, closes = 0;
    window.on("Minuterie", EventKind::timer, [&](Event&) { ++ticks; });
    window.on_close([&](Event&) { ++closes; });
    std::vector<QString> captions_seen;
    int paints_seen = 0;
    int paints = 0;
    // Counts the paint events sent to the widget it watches. Returning false lets each go on to
    // the widget, which is still painted as usual.
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    };
    PaintCounter counter(paints);
    window.on("Lancer", EventKind::click, [&](Event&) {
        const int ticks_before = ticks;
        // The close request waits in Qt's queue while the command runs, so a refresh that handled
        // pending input would deliver it. Qt owns and deletes a posted event.
        QCoreApplication::postEvent(&view(), new QCloseEvent);
        for (int step = 1; step <= 3; ++step) {
            bar.draw_box(0, 0, 1000.0 * step, 300, rgb(255, 0, 0), true);
            button.set_caption(str(step) + " / 3");
            const int before = paints;
            // Sleeps without handling events, far longer than the timer's 1 ms interval, so a tick
            // is due by the time of the refresh and would be counted if it were let through.
            QTest::qSleep(20);
            window.refresh();
            // Read inside the command: the new caption must already be on the button, not wait for
            // the command to end.
            captions_seen.push_back(static_cast<QPushButton*>(widget("Lancer"))->text());
            if (paints > before) ++paints_seen;
        }
        EXPECT_EQ(ticks, ticks_before);  // no tick ran inside the command
        EXPECT_EQ(closes, 0);            // nor the close box
    });
    show();
    // The filter goes on the progress picture alone, so the paints counted are those of the bar
    // and not of the button whose caption changes too.
    widget("Progression")->installEventFilter(&counter);
    QTest::mouseClick(widget("Lancer"), Qt::LeftButton);
    // The whole command runs inside the click above, so the three steps are complete here.
    EXPECT_EQ(captions_seen, (std::vector<QString>{"1 / 3", "2 / 3", "3 / 3"}));
    EXPECT_EQ(paints_seen, 3);
    EXPECT_TRUE(view().isVisible());
}

TEST_F(Mirror, TheCloseBoxAsksTheModelWhichMayEndTheApplication) {
    int asked = 0;
    window.on_close([&](Event&) {
        if (++asked == 1) return;  // the first time, the window stays
        // Ending the application is signalled by this exception, thrown from a handler and caught
        // by the front end, which then reports ended().
        throw ApplicationEnd{};
    });
    window.add(ControlKind::command_button, "Ok").move(0, 0, 1200, 400);
    int clicks = 0;
    window.on("Ok", EventKind::click, [&](Event&) { ++clicks; });
    WindowView& v = show();
    // The handler returns without hiding the window, so the close is refused and the view stays on
    // screen.
    v.close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(front->ended());
    v.close();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(front->ended());
    EXPECT_FALSE(v.isVisible());
    // Goes through the front end as real input would. The button and its handler still exist in
    // the model, so a count of 0 shows that the front end itself turned the input away.
    front->run_input([&] { window.user_click(*window.find("Ok")); });
    EXPECT_EQ(clicks, 0);  // nothing runs once the application has ended
}

}  // namespace
