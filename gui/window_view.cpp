#include "gui/window_view.h"

#include "gui/container_widget.h"
#include "gui/qt_text.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace vd {

WindowView::WindowView(Window& model, InputRunner& input, TwipScale scale)
    : model_(model), input_(input), scale_(scale) {
    surface_ = new ContainerWidget(*this, no_control, this);
    setCentralWidget(surface_);
    observer_ = model_.add_observer([this](const Change& change) { note(change); });
    // What the model holds already is shown by the first flush.
    for (std::size_t i = 0; i < model_.control_slots(); ++i)
        if (model_.is_loaded(static_cast<ControlId>(i)))
            note(Change{Change::Target::control, static_cast<int>(i), Property::loaded});
    schedule_flush();
}

WindowView::~WindowView() { model_.remove_observer(observer_); }

WindowView::Slot& WindowView::slot(ControlId id) {
    const auto at = static_cast<std::size_t>(id);
    if (at >= slots_.size()) slots_.resize(at + 1);
    return slots_[at];
}

void WindowView::note(const Change& change) {
    switch (change.target) {
        case Change::Target::window:
            if (change.property == Property::focus) focus_dirty_ = true;
            else window_dirty_ = true;
            break;
        case Change::Target::control: {
            const auto at = static_cast<std::size_t>(change.id);
            if (at >= dirty_.size()) dirty_.resize(std::max(at + 1, dirty_.size() * 2), 0);
            if (dirty_[at] == 0) dirty_ids_.push_back(change.id);
            dirty_[at] |= 1u << static_cast<unsigned>(change.property);
            if (change.property == Property::visible) note_shown(change.id);
            break;
        }
        case Change::Target::menu: {
            const auto at = static_cast<std::size_t>(change.id);
            if (at >= actions_.size() || !actions_[at]) {
                menus_rebuild_ = true;
                break;
            }
            if (at >= dirty_menus_.size()) dirty_menus_.resize(actions_.size(), 0);
            if (dirty_menus_[at] == 0) dirty_menu_ids_.push_back(change.id);
            dirty_menus_[at] = 1;
            break;
        }
    }
    schedule_flush();
}

void WindowView::note_shown(ControlId id) {
    if (!model_.is_loaded(id) || !model_.get(id).visible) return;
    // The control, if it is a panel, and every panel it lies in, in the order the command showed
    // them: the last panel shown ends on top of its neighbours. Only panels: a map shows thousands of
    // labels, each of which would otherwise lengthen the list it is looked for in.
    for (ControlId at = id; at != no_control && model_.is_loaded(at); at = model_.get(at).parent) {
        if (!is_container(model_.get(at).kind)) continue;
        std::erase(raised_panels_, at);
        raised_panels_.push_back(at);
    }
}

void WindowView::schedule_flush() {
    if (flush_scheduled_) return;
    flush_scheduled_ = true;
    QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

void WindowView::flush() {
    flush_scheduled_ = false;
    input_.run_display([this] { flush_changes(); });
}

void WindowView::flush_changes() {
    if (flushing_) return;
    flushing_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{flushing_};

    if (menus_rebuild_) {
        rebuild_menus();
    } else {
        for (MenuId id : dirty_menu_ids_) apply_menu(id);
    }
    std::fill(dirty_menus_.begin(), dirty_menus_.end(), 0);
    dirty_menu_ids_.clear();

    // Creating a container again recreates its children, which notes them anew: loop until quiet.
    std::vector<ControlId> ids;
    // Containers whose children were placed; one removed meanwhile is deleted later, not yet.
    std::vector<ContainerWidget*> placed_in;
    while (!dirty_ids_.empty()) {
        ids.swap(dirty_ids_);
        dirty_ids_.clear();
        std::sort(ids.begin(), ids.end());  // creation order, which is stacking order
        for (ControlId id : ids) {
            const std::uint32_t changed = std::exchange(dirty_[static_cast<std::size_t>(id)], 0);
            if (changed == 0) continue;
            sync_control(id, changed);
            if (ContainerWidget* c = widget_of(id) ? container_of(id) : nullptr;
                c && (placed_in.empty() || placed_in.back() != c))
                placed_in.push_back(c);
        }
        ids.clear();
    }
    std::sort(placed_in.begin(), placed_in.end());
    placed_in.erase(std::unique(placed_in.begin(), placed_in.end()), placed_in.end());
    for (ContainerWidget* c : placed_in) c->update_scrolling();

    // The panels of a window lie one over the other; the one a command has just shown, or shown
    // something in, comes to the front, so that the panel the user asks for is not left under
    // another shown earlier (a relevé panel under the result panel of an analysis).
    for (ControlId panel : std::exchange(raised_panels_, {}))
        if (auto* container = dynamic_cast<ContainerWidget*>(widget_of(panel))) container->raise();

    if (window_dirty_) {
        window_dirty_ = false;
        apply_window();
    }
    if (focus_dirty_) {
        focus_dirty_ = false;
        if (QWidget* w = model_.focused() != no_control ? widget_of(model_.focused()) : nullptr)
            if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
    }
}

// --- The window -----------------------------------------------------------------------------------

void WindowView::set_first_position(QPoint position) { first_position_ = position; }

void WindowView::apply_window() {
    setWindowTitle(to_qstring(model_.caption()));
    // The model's size is followed while the window is on screen, and before it first shows; a size
    // given while it is away (the home window shortened by "AFC" behind the statistics window) is
    // not: a window comes back as the user left it.
    const QSize model_outer(scale_.px(model_.width()), scale_.px(model_.height()));
    if (model_outer != model_outer_seen_) {
        model_outer_seen_ = model_outer;
        if (!shown_once_ || (isVisible() && model_.visible())) {
            outer_size_ = model_outer;
            fit_outer_size();
        }
    }
    if (model_.visible() == isVisible()) return;
    if (!model_.visible()) {
        left_position_ = pos();
        hide();
        return;
    }
    const bool first = !shown_once_;
    shown_once_ = true;
    if (first && first_position_) move(*first_position_);
    show();
    if (first) fit_outer_size();  // now that the decorations may be known
    else keep_place();
    raise();
    activateWindow();
}

void WindowView::keep_place() {
    // A window manager may place a window shown again anew (openbox moves it by its own offset):
    // once the manager has said where it went, the window goes back where it stood.
    for (const int delay_ms : {100, 300})
        QTimer::singleShot(delay_ms, this, [this, at = left_position_] {
            if (isVisible() && pos() != at) move(at);
        });
}

void WindowView::fit_outer_size() {
    if (outer_size_.width() <= 0 || outer_size_.height() <= 0) return;
    // The model's size includes the title bar and the borders, which the window manager adds.
    const QSize decoration = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    resize((outer_size_ - decoration).expandedTo(QSize(1, 1)));
}

void WindowView::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (sized_on_screen_) return;
    sized_on_screen_ = true;
    // The window manager tells the size of its decorations only once the window is on screen.
    QTimer::singleShot(0, this, [this] { fit_outer_size(); });
    QTimer::singleShot(250, this, [this] { fit_outer_size(); });
}

void WindowView::closeEvent(QCloseEvent* event) {
    // The model decides: its close handler may end the application, ask a question, or refuse.
    event->ignore();
    input_.run_input([this] { model_.user_close(); });
}

// --- The menu bar ---------------------------------------------------------------------------------

void WindowView::rebuild_menus() {
    menus_rebuild_ = false;
    for (QAction* a : menuBar()->actions()) {
        if (QMenu* m = a->menu()) m->deleteLater();
        else a->deleteLater();
    }
    menuBar()->clear();
    actions_.assign(model_.menu_count(), nullptr);
    dirty_menus_.assign(model_.menu_count(), 0);
    add_menu_entries(menuBar(), no_menu);
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]) apply_menu(static_cast<MenuId>(i));
}

void WindowView::add_menu_entries(QWidget* owner, MenuId parent_id) {
    const std::vector<MenuId>& ids = parent_id == no_menu ? model_.menu_bar() : model_.menu_entry(parent_id).children;
    for (MenuId id : ids) {
        const MenuEntry& entry = model_.menu_entry(id);
        if (entry.children.empty()) {
            owner->addAction(make_menu_action(id, owner));
            continue;
        }
        auto* menu = new QMenu(owner);
        actions_[static_cast<std::size_t>(id)] = menu->menuAction();
        owner->addAction(menu->menuAction());
        add_menu_entries(menu, id);
    }
}

QAction* WindowView::make_menu_action(MenuId id, QWidget* owner) {
    auto* action = new QAction(owner);
    actions_[static_cast<std::size_t>(id)] = action;
    connect(action, &QAction::triggered, this, [this, id] { input_.run_input([this, id] { model_.user_choose(id); }); });
    return action;
}

void WindowView::apply_menu(MenuId id) {
    QAction* action = actions_[static_cast<std::size_t>(id)];
    const MenuEntry& entry = model_.menu_entry(id);
    action->setSeparator(entry.separator());
    action->setVisible(entry.visible);
    if (entry.separator()) return;
    // Qt draws what follows a tab as the shortcut column. The keys themselves reach the model,
    // which knows whether the entry and the menus above it can be chosen.
    QString text = to_qstring(entry.caption);
    if (!entry.shortcut.empty()) text += u'\t' + to_qstring(shortcut_text(entry.shortcut));
    action->setText(text);
    action->setEnabled(entry.enabled);
    action->setCheckable(entry.checked);
    action->setChecked(entry.checked);
}

QAction* WindowView::action_of(MenuId id) const {
    const auto at = static_cast<std::size_t>(id);
    return id >= 0 && at < actions_.size() ? actions_[at] : nullptr;
}

// --- Input ----------------------------------------------------------------------------------------

void WindowView::mouse_input(ControlId id, EventKind kind, int button, int shift, QPointF twips) {
    input_.run_input([=, this] { model_.user_mouse(id, kind, button, shift, twips.x(), twips.y()); });
}

void WindowView::click_input(ControlId id) {
    input_.run_input([this, id] { model_.user_click(id); });
}

void WindowView::double_click_input(ControlId id) {
    // The first click of the pair has raised its click already.
    input_.run_input([this, id] {
        if (model_.accepts_input(id)) model_.raise(EventKind::double_click, id);
    });
}

// --- Text metrics ---------------------------------------------------------------------------------

TextMetrics qt_text_metrics(TwipScale scale) {
    // Pictures print line after line in one font: keep the metrics of the last font asked for.
    struct Cache {
        std::optional<Font> font;
        std::optional<QFontMetricsF> metrics;
        const QFontMetricsF& of(const Font& f) {
            if (!font || !(*font == f)) {
                font = f;
                metrics.emplace(to_qfont(f));
            }
            return *metrics;
        }
    };
    auto cache = std::make_shared<Cache>();
    TextMetrics m;
    m.width = [cache, scale](std::string_view text, const Font& font) {
        return scale.twips(cache->of(font).horizontalAdvance(to_qstring(text)));
    };
    m.height = [cache, scale](const Font& font) { return scale.twips(cache->of(font).height()); };
    return m;
}

}  // namespace vd
