/*
 * Feeds Qt's key presses and focus changes to the model windows and flushes the views to match the
 * models afterwards. Keys run as commands through the dispatcher, one at a time: while busy_ is
 * set, new input is dropped and display updates run inside the current command. A display failure
 * inside a command waits in display_failure_ until the command's own stack can rethrow it, and
 * what escapes the dispatcher ends as text in harness_failure_. Once ended_ is set, no further
 * input is taken.
 */
#include "gui/front_end.h"

#include "gui/key_map.h"
#include "gui/qt_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>

namespace vd {

class FrontEnd::Filter : public QObject {
public:
    explicit Filter(FrontEnd& front_end) : front_end_(front_end) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the application, the filter also sees events for objects that are not
        // widgets; the test skips those and makes the cast below valid.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        return front_end_.take_key(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
    }

private:
    FrontEnd& front_end_;
};

FrontEnd::FrontEnd(Dispatcher& dispatcher, std::vector<Window*> windows, TwipScale scale)
    : dispatcher_(dispatcher), scale_(scale), windows_(std::move(windows)), filter_(std::make_unique<Filter>(*this)) {
    for (Window* w : windows_) {
        w->set_text_metrics(qt_text_metrics(scale_));
        w->set_refresh_hook([this] { repaint_now(); });
        views_.push_back(std::make_unique<WindowView>(*w, *this, scale_));
    }
    dispatcher_.set_end_listener([this] { end(); });
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->installEventFilter(filter_.get());
        // With the filter as context object, the connection ends when the filter is destroyed, so
        // the captured `this` is not used after that.
        QObject::connect(app, &QApplication::focusChanged, filter_.get(),
                         [this](QWidget*, QWidget* now) { focus_moved(now); });
    }
}

FrontEnd::~FrontEnd() {
    // The dispatcher and the windows outlive this object, so the callbacks that captured `this`
    // must be cleared.
    dispatcher_.set_end_listener({});
    for (Window* w : windows_) {
        w->set_refresh_hook({});
        w->set_text_metrics(headless_text_metrics());
    }
}

void FrontEnd::run_input(const std::function<void()>& input) {
    if (busy_ || ended_) return;
    busy_ = true;
    try {
        dispatcher_.run([&] {
            input();
            // Rethrown inside the dispatcher's run, so a nested display failure counts as the
            // command's own. The exchange empties the slot first, so it cannot surface again in a
            // later command.
            if (display_failure_) std::rethrow_exception(std::exchange(display_failure_, nullptr));
        });
    } catch (const std::exception& e) {
        harness_failure_ = e.what();
    } catch (...) {
        harness_failure_ = "exception inattendue";
    }
    // Cleared before the sync, so a display update made during it takes the dispatcher path of
    // run_display rather than the nested one.
    busy_ = false;
    if (!ended_) sync();
}

void FrontEnd::run_display(const std::function<void()>& update) {
    if (busy_) {
        try {
            update();
        } catch (...) {
            // Only the first failure is kept; later ones in the same command are dropped.
            if (!display_failure_) display_failure_ = std::current_exception();
        }
        return;
    }
    busy_ = true;
    try {
        dispatcher_.run(update);
    } catch (const std::exception& e) {
        harness_failure_ = e.what();
    } catch (...) {
        harness_failure_ = "exception inattendue";
    }
    busy_ = false;
}

Outcome FrontEnd::start(const std::function<Outcome()>& start_up) {
    busy_ = true;
    Outcome outcome = Outcome::failed;
    try {
        outcome = start_up();
        // start_up runs outside dispatcher_.run here, so a kept display failure gets a run of its
        // own to be reported through.
        if (display_failure_)
            dispatcher_.run([this] { std::rethrow_exception(std::exchange(display_failure_, nullptr)); });
    } catch (const std::exception& e) {
        harness_failure_ = e.what();
    } catch (...) {
        harness_failure_ = "exception inattendue";
    }
    busy_ = false;
    if (!ended_) sync();
    return outcome;
}

void FrontEnd::sync() {
    const WindowView* shown = nullptr;
    // Looked up before any flush, so a view not yet shown can take the place of one already on
    // screen; with several visible, the last in order counts.
    for (const auto& v : views_)
        if (v->isVisible()) shown = v.get();
    for (const auto& v : views_) {
        if (shown && !v->shown_once()) v->set_first_position(shown->pos());
        v->flush();
    }
}

void FrontEnd::repaint_now() {
    sync();
    // Qt holds user input back during this call and delivers it in later event processing; it is
    // not discarded.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Back on the command's own stack: a failed repaint stops the command like its own failure.
    if (display_failure_) std::rethrow_exception(std::exchange(display_failure_, nullptr));
}

WindowView* FrontEnd::view(std::string_view window_name) const {
    for (const auto& v : views_)
        if (v->model().name() == window_name) return v.get();
    return nullptr;
}

QWidget* FrontEnd::dialog_parent() const {
    QWidget* active = QApplication::activeWindow();
    QWidget* visible = nullptr;
    for (const auto& v : views_) {
        // The active window wins if it is one of the views; otherwise the first visible view is
        // taken, or null when there is none.
        if (v.get() == active) return active;
        if (!visible && v->isVisible()) visible = v.get();
    }
    return visible;
}

void FrontEnd::end() {
    // Set before hiding, so focus changes caused by the hiding are ignored and run_input and start
    // skip their closing sync.
    ended_ = true;
    for (const auto& v : views_) v->hide();
    // exit, not quit: a quit asks every window to close, and our windows leave that to the model.
    // Only a running loop is told: an exit asked outside one would make every later dialog's loop
    // return at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

bool FrontEnd::take_key(QWidget* target, const QKeyEvent& event) {
    if (busy_ || ended_) return false;
    WindowView* view = nullptr;
    // A widget in another top-level window, such as a dialog, matches no view and its keys stay
    // with Qt.
    for (const auto& v : views_)
        if (v.get() == target->window()) view = v.get();
    if (!view) return false;
    Window& w = view->model();
    if (const auto key = shortcut_of(event.key(), event.modifiers())) {
        bool bound = false;
        for (std::size_t i = 0; i < w.menu_count() && !bound; ++i)
            bound = w.menu_entry(static_cast<MenuId>(i)).shortcut == *key;
        if (bound) {
            // A bound key is consumed whatever the model does with it, so the focused widget does
            // not see it as well.
            run_input([&w, k = *key] { w.user_key(k); });
            return true;
        }
    }
    const ControlId id = view->control_at(target);
    if (id == no_control || !w.is_loaded(id)) return false;
    const ControlKind kind = w.get(id).kind;
    if (kind == ControlKind::text_box || kind == ControlKind::rich_text || kind == ControlKind::combo_box) return false;
    const QString text = event.text();
    if (text.size() != 1 || event.modifiers().testFlag(Qt::ControlModifier)) return false;
    const char16_t ch = text.front().unicode();
    // Of the control characters only Enter, Backspace and Escape go on; Tab (0x09), for one, stops
    // here.
    if (ch < 0x20 && ch != '\r' && ch != '\b' && ch != 0x1B) return false;
    run_input([&w, id, typed = from_qstring(text)] { w.user_type(id, typed); });
    return false;
}

void FrontEnd::focus_moved(QWidget* now) {
    if (!now || busy_ || ended_) return;
    for (const auto& v : views_) {
        if (v.get() != now->window()) continue;
        const ControlId id = v->control_at(now);
        Window& w = v->model();
        // The comparison stops an echo when Qt's focus merely follows a move the model has already
        // made.
        if (id != no_control && w.is_loaded(id) && w.focused() != id) w.set_focus(id);
        return;
    }
}

}  // namespace vd
