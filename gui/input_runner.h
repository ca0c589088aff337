#pragma once
// Where the widgets hand a user's input: it runs as one command through the dispatcher, and nothing
// runs while a command is running (a long command repaints, but takes no input).

#include <functional>

namespace vd {

class InputRunner {
public:
    virtual ~InputRunner() = default;
    // A user's input: a command of its own, ignored while another runs or after the end.
    virtual void run_input(const std::function<void()>& input) = 0;
    // Bringing the widgets in step with the model. Inside a command (a long command asking for a
    // repaint) it runs there; otherwise a failure in it shows as a command's failure would.
    virtual void run_display(const std::function<void()>& update) = 0;
    virtual bool busy() const = 0;
};

}  // namespace vd
