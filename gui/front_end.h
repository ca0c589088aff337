#pragma once
// The Qt front end of a set of model windows: one WindowView each, the dispatcher through which
// every user input runs, a repaint on the model's refresh request, and the end of the application,
// which leaves the event loop. Menu shortcut keys are taken before the focused widget sees them and
// handed to the model, which knows which entries can be chosen; a key that types a character on a
// control that holds no text (a button, a list) raises the model's key press, then Qt handles it as
// usual (edit fields route their own keys). No exception reaches Qt.

#include "gui/input_runner.h"
#include "gui/twips.h"
#include "gui/window_view.h"
#include "platform/dispatcher.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QKeyEvent;
class QWidget;

namespace vd {

class FrontEnd final : public InputRunner {
public:
    // The windows must outlive the front end. Installs the text metrics of the real fonts and the
    // repaint hook on each window, and the end listener on the dispatcher.
    FrontEnd(Dispatcher& dispatcher, std::vector<Window*> windows, TwipScale scale = TwipScale::of_screen());
    ~FrontEnd() override;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    void run_input(const std::function<void()>& input) override;
    void run_display(const std::function<void()>& update) override;
    bool busy() const override { return busy_; }

    // Runs the application's start-up as the first command, then shows what it left.
    Outcome start(const std::function<Outcome()>& start_up);
    // Brings every view in step with its model now.
    void sync();
    // The model's refresh request during a long command: the views are brought in step and painted,
    // while no input of the user is taken.
    void repaint_now();

    WindowView* view(std::string_view window_name) const;
    const std::vector<std::unique_ptr<WindowView>>& views() const { return views_; }
    // The view the dialogs stand over: the visible one.
    QWidget* dialog_parent() const;
    const TwipScale& scale() const { return scale_; }

    bool ended() const { return ended_; }
    // What stopped an input that no command may stop (a test harness's abort); empty otherwise.
    const std::string& harness_failure() const { return harness_failure_; }

private:
    class Filter;
    void end();
    bool take_key(QWidget* target, const QKeyEvent& key);
    void focus_moved(QWidget* now);

    Dispatcher& dispatcher_;
    TwipScale scale_;
    std::vector<Window*> windows_;
    std::vector<std::unique_ptr<WindowView>> views_;
    std::unique_ptr<Filter> filter_;
    bool busy_ = false;
    bool ended_ = false;
    // A failure of a repaint inside a command, kept until the command's stack is reached again:
    // it must not unwind through Qt's event processing.
    std::exception_ptr display_failure_;
    std::string harness_failure_;
};

}  // namespace vd
