// The workbench as a person starts it, on the offscreen platform: the three windows through their
// switching items, their widgets against the model, and a screenshot of each in the build folder.

#include "gui/desktop.h"
#include "gui_fixture.h"
#include "platform/text.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QInputDialog>
#include <QMessageBox>

#include <string>
#include <vector>

using namespace vd;
using vd::testing::when_dialog;

namespace {

namespace fs = std::filesystem;

// Runs the whole desktop on a scratch folder. A test that opens a dialog on purpose sets
// expecting_dialog_ before the call that opens it and clears it if more steps follow; while the
// flag is off, any modal window is rejected, its title is kept, and TearDown fails the test with
// the list.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = vd::testing::scratch_folder();
        // Any dialog that a test does not expect fails it instead of waiting for a person.
        watchdog_.setInterval(50);
        // A modal dialog blocks the test body inside its own event loop, but timers still fire in
        // that loop, so this check runs while the body is stuck.
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            if (!expecting_dialog_)
                if (QWidget* w = QApplication::activeModalWidget()) {
                    unexpected_.push_back(w->windowTitle());
                    // Rejecting ends the dialog's loop and lets the blocked call return. The cast
                    // relies on every modal window here being a QDialog.
                    static_cast<QDialog*>(w)->reject();
                }
        });
        watchdog_.start();
    }
    void TearDown() override { EXPECT_TRUE(unexpected_.empty()) << unexpected_.join(", ").toStdString(); }

    // The resource folder is left empty: its presence is enough for start() to complete.
    DriveTable drives_with_resources() {
        fs::create_directories(root_ / "KELMORAN" / "kelmo_res");
        DriveTable drives;
        drives.map('c', root_);
        return drives;
    }

    fs::path root_;
    QTimer watchdog_;
    bool expecting_dialog_ = false;
    QStringList unexpected_;
};

// The name must be one that the window's model has, since the lookup result is dereferenced as it
// comes.
QAction* action(WindowView& v, std::string_view name) { return v.action_of(*v.model().find_menu(name)); }

// The widgets say what the model says: caption, outer size, every menu entry, every control.
void expect_view_matches(WindowView& v) {
    const Window& w = v.model();
    SCOPED_TRACE(w.name());
    const TwipScale& s = v.scale();
    EXPECT_EQ(v.windowTitle(), to_qstring(w.caption()));
    // The model's width and height are twips of the outer window, so they are compared with the
    // frame and not with the client area.
    EXPECT_EQ(v.frameGeometry().size(), QSize(s.px(w.width()), s.px(w.height())));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GT(w.menu_count(), 0u);
    for (std::size_t i = 0; i < w.menu_count(); ++i) {
        const MenuEntry& e = w.menu_entry(static_cast<MenuId>(i));
        SCOPED_TRACE(e.name);
        QAction* a = v.action_of(static_cast<MenuId>(i));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isVisible(), e.visible);
        if (e.separator()) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        // An action's text is the caption, a tab and the shortcut, as in "Accès à Sor&Ven\tF2".
        // Only the part before the tab is compared, with its ampersand.
        EXPECT_EQ(a->text().section(QLatin1Char('\t'), 0, 0), to_qstring(e.caption));
        if (e.visible) {
            EXPECT_EQ(a->isEnabled(), e.enabled);  // Qt switches hidden actions off
        }
    }
    // Labels are painted by their container, in its list; other controls have a widget in place.
    for (std::size_t i = 0; i < w.control_slots(); ++i) {
        const auto id = static_cast<ControlId>(i);
        // A slot may hold no loaded control, and such a slot has nothing to compare.
        if (!w.is_loaded(id)) continue;
        const Control& c = w.get(id);
        SCOPED_TRACE(w.control_label(id));
        if (c.kind == ControlKind::label || c.kind == ControlKind::line) {
            ContainerWidget* container = v.container_of(id);
            ASSERT_NE(container, nullptr);
            // The binary search needs the painted list in ascending order of id.
            EXPECT_TRUE(std::binary_search(container->painted().begin(), container->painted().end(), id));
            // The mouse over it reaches it, or a label stacked above it.
            if (c.kind == ControlKind::label && c.visible && c.enabled && c.width > 0 && c.height > 0) {
                const QPoint centre = container->painted_rect(id).center();
                const ControlId hit = container->label_at(centre);
                // A higher id counts as stacked above a lower one. If label 9 covers the centre of
                // label 7, the hit is 9 and passes; a hit of 5 would mean that a lower label took
                // the mouse.
                ASSERT_GE(hit, id);
                EXPECT_TRUE(container->painted_rect(hit).contains(centre));
            }
        } else if (c.kind != ControlKind::timer) {
            QWidget* widget = v.widget_of(id);
            ASSERT_NE(widget, nullptr);
            // Visibility is asked relative to the parent, because a control that the model calls
            // visible may sit on a frame that is hidden at the moment.
            EXPECT_EQ(widget->isVisibleTo(widget->parentWidget()), c.visible);
            // A widget's position counts from its parent's corner, while the model's left and top
            // count from the container's inner origin, so that origin is subtracted first.
            EXPECT_EQ(widget->pos() - v.container_of(id)->inner_origin(), QPoint(s.px(c.left), s.px(c.top)));
        }
    }
}

TEST_F(DesktopTest, TheThreeWindowsOpenThroughTheirSwitchingItemsAndShowTheModel) {
    Desktop desktop(drives_with_resources(), Settings());
    ASSERT_EQ(desktop.start(), Outcome::completed);
    FrontEnd& front = desktop.front_end();
    // All three views exist once start() has completed, hidden or not, so these references serve
    // for the whole test.
    WindowView& home = *front.view("Form1");
    WindowView& tagging = *front.view("Form2");
    WindowView& statistics = *front.view("Form3");

    EXPECT_TRUE(home.isVisible());
    EXPECT_FALSE(tagging.isVisible());
    EXPECT_FALSE(statistics.isVisible());
    EXPECT_EQ(home.windowTitle(), "VIRDALON_ACCUEIL ET EXPLORATION");
    expect_view_matches(home);
    // Waiting for a corpus: greyed, and their shortcut keys choose nothing.
    EXPECT_FALSE(action(home, "mn_xp")->isEnabled());
    EXPECT_FALSE(action(home, "smn_cl")->isEnabled());
    EXPECT_EQ(action(home, "smn_svn")->text(), QString::fromUtf8("Accès à Sor&Ven\tF2"));
    QTest::keyClick(&home, Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(front.ended());
    // An unpainted window would show a single colour; more than three means that content was
    // drawn.
    EXPECT_GT(vd::testing::distinct_colors(vd::testing::screenshot(home, "Form1")), 3);

    action(home, "smn_svn")->trigger();  // "Accès à Sor&Ven"
    EXPECT_TRUE(tagging.isVisible());
    EXPECT_FALSE(home.isVisible());
    EXPECT_EQ(tagging.windowTitle(), "SORVEN : ENVIRONNEMENT DE PREPARATION D'UN CORPUS OU D'UNE BASE");
    expect_view_matches(tagging);
    EXPECT_FALSE(action(tagging, "smn_repech")->isVisible());  // switched off in the design: hidden
    EXPECT_GT(vd::testing::distinct_colors(vd::testing::screenshot(tagging, "Form2")), 3);

    action(tagging, "smn_stt")->trigger();  // "Accès statistiques"
    EXPECT_TRUE(statistics.isVisible());
    EXPECT_FALSE(tagging.isVisible());
    expect_view_matches(statistics);
    EXPECT_FALSE(action(statistics, "smn_lexm")->isVisible());
    EXPECT_GT(vd::testing::distinct_colors(vd::testing::screenshot(statistics, "Form3")), 3);

    action(statistics, "smn_xpl")->trigger();  // "Accès exploration"
    EXPECT_TRUE(home.isVisible());
    // The earlier switches triggered the action directly; this one has to arrive through the
    // shortcut key.
    QTest::keyClick(&home, Qt::Key_F1);  // the statistics window
    EXPECT_TRUE(statistics.isVisible());
    EXPECT_FALSE(home.isVisible());

    // Closing any window ends the application through the model.
    statistics.close();
    EXPECT_TRUE(desktop.application().ended());
    EXPECT_TRUE(front.ended());
    EXPECT_FALSE(statistics.isVisible());
    EXPECT_EQ(front.harness_failure(), "");
}

TEST_F(DesktopTest, TheRelevePanelShowsItsFourFramesAtFullHeight) {
    Desktop desktop(drives_with_resources(), Settings());
    ASSERT_EQ(desktop.start(), Outcome::completed);
    FrontEnd& front = desktop.front_end();
    WindowView& home = *front.view("Form1");
    WindowView& statistics = *front.view("Form3");
    QTest::keyClick(&home, Qt::Key_F1);
    ASSERT_TRUE(statistics.isVisible());
    action(statistics, "smn_mic")->trigger();  // "Micro-distribution": every option uncovered
    Window& model = statistics.model();
    // Height in twips once the menu item has run. It is checked on the model first, because the
    // comparison below only shows that widgets and model agree, not that the model is right.
    ASSERT_EQ(model.control("BO1_O1").height(), 4800);
    expect_view_matches(statistics);
    for (const char* frame : {"BO1_O1", "CO1_O1_O1", "CO1_O1_O2", "CO1_O1_O3", "CO1_O1_O4", "DO1_O1_O4_T1"}) {
        SCOPED_TRACE(frame);
        QWidget* widget = statistics.widget_of(model.control(frame).id());
        ASSERT_NE(widget, nullptr);
        // Unlike the check relative to the parent, this one also needs every ancestor to be shown.
        EXPECT_TRUE(widget->isVisible());
    }
    const ControlRef panel = model.control("BO1_O1");
    const TwipScale& s = statistics.scale();
    const QImage shot = vd::testing::screenshot(statistics, "Form3_releve_panel");
    // Cuts the shot from the window's corner to 600 twips past the panel's right edge and 1500
    // past its bottom, so the colour count below speaks for this area and not for the whole
    // window.
    const QImage area = shot.copy(0, 0, s.px(panel.left() + panel.width() + 600), s.px(panel.top() + panel.height() + 1500));
    area.save(QString::fromStdString(std::string(VIRDALON_SCREENSHOTS) + "/Form3_releve_panel_area.png"));
    EXPECT_GT(vd::testing::distinct_colors(area), 3);
    EXPECT_EQ(front.harness_failure(), "");
}

TEST_F(DesktopTest, TheQuitQuestionEndsTheApplicationOnlyOnO) {
    Desktop desktop(drives_with_resources(), Settings());
    ASSERT_EQ(desktop.start(), Outcome::completed);
    WindowView& tagging = *desktop.front_end().view("Form2");
    action(*desktop.front_end().view("Form1"), "smn_svn")->trigger();
    // "N" has to come first: it leaves the session running, so the question can be asked again,
    // whereas "O" ends it.
    for (const char* answer : {"N", "O"}) {
        SCOPED_TRACE(answer);
        QString prompt;
        expecting_dialog_ = true;
        // Set up before the trigger, which does not return until the callback has closed the box.
        when_dialog([&](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(box, nullptr);
            prompt = box->labelText();
            box->setTextValue(answer);
            box->accept();
        });
        action(tagging, "smn_cl")->trigger();  // "_Quitter"
        expecting_dialog_ = false;
        EXPECT_EQ(prompt, "Voulez-vous interrompre la session (O/N) ?");
        EXPECT_EQ(desktop.front_end().ended(), std::string(answer) == "O");
    }
}

TEST_F(DesktopTest, WithoutTheResourceFolderTheMessageShowsAndNoWindowOpens) {
    DriveTable drives;
    // The drive exists but its folder is empty, so start-up finds no kelmo_res.
    drives.map('c', root_);  // no KELMORAN here
    Desktop desktop(std::move(drives), Settings());
    QString title, text;
    expecting_dialog_ = true;
    when_dialog([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        box->buttons().front()->click();
    });
    EXPECT_EQ(desktop.exec(), 0);  // returns without entering the event loop
    EXPECT_EQ(title, "VIRDALON");
    EXPECT_EQ(text, "Le dossier 'kelmo_res' est absent. Copiez-le sur un lecteur interne, svp. Puis relancez "
                    "l'application.\nDepuis le dossier des sources, la commande 'make run' (ou 'make resources') le "
                    "construit.");
    // The views are there even though start-up stopped; what must not happen is that one of them
    // is shown.
    for (const auto& v : desktop.front_end().views()) EXPECT_FALSE(v->isVisible());
}

}  // namespace
