#pragma once
// The application: the three windows, the dispatcher through which every user input runs, and the
// one end of the application. A front end (the Qt program, the headless driver, a test) builds one
// over its Services, calls `start`, then hands each user input to `run`.

#include "platform/dispatcher.h"
#include "platform/services.h"
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "toolkit/completion_boxes.h"

#include <array>
#include <functional>
#include <string_view>

namespace vd {

class Application {
public:
    explicit Application(Services& services);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the home window's load. The outcome is application_ended when the resource folder is
    // missing.
    Outcome start();
    // Runs one user input (a menu choice, a click, a key ...) through the dispatcher.
    Outcome run(const std::function<void()>& input) { return dispatcher_.run(input); }
    bool ended() const { return dispatcher_.ended(); }

    Dispatcher& dispatcher() { return dispatcher_; }
    Services& services() { return services_; }
    Form1& form1() { return form1_; }
    Form2& form2() { return form2_; }
    Form3& form3() { return form3_; }
    // The window named "Form1", "Form2" or "Form3"; nullptr for any other name.
    Window* window(std::string_view name);
    std::array<Window*, 3> windows() { return {&form1_.window, &form2_.window, &form3_.window}; }

private:
    // The dialogs given, guarding the folder of every file the user chooses (see GuardingDialogs).
    GuardingDialogs dialogs_;
    // Those dialogs, whose boxes name the sets of killed runs that a command completed.
    CompletionBoxes boxes_;
    // The services given, with those dialogs: what the windows use.
    Services services_;
    Dispatcher dispatcher_;
    Form1 form1_;
    Form2 form2_;
    Form3 form3_;
};

}  // namespace vd
