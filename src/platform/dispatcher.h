#pragma once
// The command dispatcher: every handler that a user's input starts runs through `run`, the one
// place where what escapes a command is decided.
// - vd::ApplicationEnd: the application ends through `end_application`, the one end path: each
//   window that holds unsaved work asks its save question first, and any of them may cancel the end.
// - vd::CommandStop: the command stopped after its own message (a wrong answer, a missing input
//   folder); nothing more is shown and the application goes on.
// - vd::Failure: its message ("Erreur : ...") goes to a message box; the command stops and the
//   application goes on. Any other exception does the same with "Erreur : " and its text.
// - HarnessAbort (a test or script harness stopping the run) goes through untouched.

#include "platform/dialogs.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class Failure;

// Thrown by test harnesses (for instance a dialog that a script did not answer): never shown as a
// message, it stops the whole run.
class HarnessAbort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A window's answer when the application is about to end.
enum class EndVote { proceed, cancel };
// Asks the window's save question when it holds unsaved work (and saves on the positive answer);
// returns proceed when it holds none.
using PendingSave = std::function<EndVote()>;

enum class Outcome {
    completed,          // the handler returned
    failed,             // a failure was shown; the application goes on
    stopped,            // the command stopped after its own message; the application goes on
    end_cancelled,      // the handler ended the application, but a window kept it open
    application_ended,  // the application has ended (now or before)
};

// Shows `message` and stops the command in hand (throws CommandStop): for a wrong answer to a prompt
// or a missing input, which the user mends before running the command again. Whatever the command
// had not yet changed stays as it was; the application goes on.
[[noreturn]] void stop_command(Dialogs& dialogs, std::string_view message);

class Dispatcher {
public:
    explicit Dispatcher(Dialogs& dialogs) : dialogs_(dialogs) {}

    // Runs one handler. Nothing but HarnessAbort escapes. A handler started from inside another
    // (nested dispatch) runs directly: what it throws unwinds the outer command too. Once the
    // application has ended, runs nothing.
    Outcome run(const std::function<void()>& handler);

    // The one end path: asks every registered question in registration order; the first cancel
    // stops the end. A question that fails shows its message and cancels the end, so unsaved work
    // is never dropped by a failed save.
    Outcome end_application();

    bool ended() const { return ended_; }
    void add_pending_save(PendingSave question) { pending_saves_.push_back(std::move(question)); }
    // Called once, when the application ends (the front end leaves its event loop, a script stops).
    void set_end_listener(std::function<void()> listener) { end_listener_ = std::move(listener); }
    // How a failure's box names its file (the application shows "~/..." as its other boxes do); unset,
    // or when it fails itself, the file is named as the failure spells it.
    void set_file_shown(std::function<std::string(std::string_view file)> shown) { file_shown_ = std::move(shown); }
    // What a failure's box says after it, on a line of its own, when there is something to do about it
    // (the command that writes a missing file); unset, empty, or when it fails itself, nothing.
    void set_failure_cure(std::function<std::string(const Failure&)> cure) { failure_cure_ = std::move(cure); }
    // Called as each command begins, and once it is over (its boxes shown, a failure's box too) before
    // the end it may have asked for: what the boxes of a whole command share (the application's
    // CompletionBoxes, which name the sets of killed runs the command completed). Not for a handler
    // started from inside another, which is part of that one.
    void set_command_bounds(std::function<void()> begin, std::function<void()> end) {
        command_begins_ = std::move(begin);
        command_ends_ = std::move(end);
    }

private:
    Outcome guarded(const std::function<void()>& body, bool& ended_by_body);
    void show_failure(const std::string& text);
    std::string failure_text(const Failure& failure) const;

    Dialogs& dialogs_;
    std::vector<PendingSave> pending_saves_;
    std::function<void()> end_listener_;
    std::function<std::string(std::string_view)> file_shown_;
    std::function<std::string(const Failure&)> failure_cure_;
    std::function<void()> command_begins_;
    std::function<void()> command_ends_;
    bool ended_ = false;
    int depth_ = 0;
};

}  // namespace vd
