#pragma once
// One window of the control model on screen: a top-level Qt window with the model's caption, outer
// size, menu bar and controls. The view observes the model's change notifications and applies them
// in one pass when the event loop next turns (or when asked, see `flush`), so a command that loads
// ten thousand labels costs one layout, and the command never knows about Qt. A user's input goes
// back to the model through the InputRunner; closing the window is the model's decision.

#include "gui/input_runner.h"
#include "gui/text_views.h"
#include "gui/twips.h"
#include "platform/controls/window.h"

#include <QHash>
#include <QSize>
#include <QMainWindow>

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QTimer;

namespace vd {

class ContainerWidget;

// The controls drawn as panels that hold others (ContainerWidget).
inline bool is_container(ControlKind k) { return k == ControlKind::frame || k == ControlKind::picture_box; }

class WindowView : public QMainWindow {
public:
    WindowView(Window& model, InputRunner& input, TwipScale scale);
    ~WindowView() override;

    Window& model() const { return model_; }
    const TwipScale& scale() const { return scale_; }

    // Applies every change noted since the last flush.
    void flush();
    // Where the window goes when it is first shown (another window's place, so that switching
    // windows does not move the workbench about the screen).
    void set_first_position(QPoint position);
    bool shown_once() const { return shown_once_; }

    // The client area, which holds the window's top-level controls.
    ContainerWidget* surface() const { return surface_; }
    // The widget showing a control; nullptr for painted controls (labels, lines), timers and
    // controls not shown yet.
    QWidget* widget_of(ControlId id) const;
    // The container painting a label or line, or holding a control's widget.
    ContainerWidget* container_of(ControlId id) const;
    QTimer* timer_of(ControlId id) const;
    // The action of a menu entry (for an entry heading a menu, the action of that menu).
    QAction* action_of(MenuId id) const;
    // The control shown by a widget (or one of its parts); no_control for any other widget.
    ControlId control_at(const QObject* widget) const;

    // User input, from the widgets and containers of this view, handed to the model.
    void mouse_input(ControlId id, EventKind kind, int button, int shift, QPointF twips);
    void click_input(ControlId id);
    void double_click_input(ControlId id);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot {
        bool present = false;
        ControlKind kind = ControlKind::label;
        QWidget* widget = nullptr;
        QTimer* timer = nullptr;
        ContainerWidget* container = nullptr;  // where it is painted or placed
        std::uint64_t scroll_requests = 0;
    };

    void note(const Change& change);
    // Notes a control made visible, and the panels it lies in, to be brought to the front.
    void note_shown(ControlId id);
    void flush_changes();
    TextRouting routing_for(ControlId id);
    void schedule_flush();
    Slot& slot(ControlId id);

    // Controls (control_view.cpp).
    void sync_control(ControlId id, std::uint32_t changed);
    void create(ControlId id, const Control& c);
    void destroy(ControlId id);
    ContainerWidget* container_for(ControlId parent);
    void place(ControlId id, const Control& c);
    void apply(ControlId id, const Control& c, std::uint32_t changed);
    void apply_widget(Slot& s, const Control& c, std::uint32_t changed);
    void apply_timer(Slot& s, const Control& c);
    void show_text_pane(Slot& s, TextPaneView* pane, const Control& c, std::uint32_t changed);
    void watch(QWidget* widget, ControlId id);
    QWidget* make_widget(ControlId id, const Control& c, QWidget* parent);

    // The window and its menu bar (window_view.cpp).
    void apply_window();
    // Sizes the window to outer_size_, its title bar and borders included.
    void fit_outer_size();
    // Puts a window shown again back where it stood when it was hidden.
    void keep_place();
    void rebuild_menus();
    void add_menu_entries(QWidget* menu, MenuId parent_id);
    QAction* make_menu_action(MenuId id, QWidget* owner);
    void apply_menu(MenuId id);

    Window& model_;
    InputRunner& input_;
    TwipScale scale_;
    ContainerWidget* surface_;
    int observer_ = -1;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> dirty_;   // changed properties per control, bit (1 << Property)
    std::vector<ControlId> dirty_ids_;
    std::vector<std::uint32_t> dirty_menus_;
    std::vector<MenuId> dirty_menu_ids_;
    bool menus_rebuild_ = true;
    bool window_dirty_ = true;
    bool focus_dirty_ = false;
    bool flush_scheduled_ = false;
    bool flushing_ = false;
    bool shown_once_ = false;
    bool sized_on_screen_ = false;  // the first showing has fitted the outer size to the decorations
    std::optional<QPoint> first_position_;
    QPoint left_position_;      // where it stood when it was last hidden
    QSize model_outer_seen_;    // the model's outer size, in pixels, when last looked at
    QSize outer_size_;          // the outer size the window is given
    std::vector<ControlId> creating_;
    std::vector<ControlId> raised_panels_;  // panels to bring forward, in the order shown
    ControlId double_clicked_ = no_control;  // the text control whose double click is being released  // containers being created, against a cycle of containers

    std::vector<QAction*> actions_;  // by MenuId
    QHash<const QObject*, ControlId> controls_by_widget_;
};

// Text sizes from the real fonts, in twips, for the model's drawing position and label sizes.
TextMetrics qt_text_metrics(TwipScale scale);

}  // namespace vd
