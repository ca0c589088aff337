/*
 * Runs commands and ends the application, turning exceptions into outcomes and message boxes. The
 * outermost run calls the begin callback, then passes the handler and the end callback through
 * guarded; end_application puts its save questions through the same filter. While either is active
 * depth_ is above 0, so a nested run calls its handler directly and lets exceptions reach the
 * outer guard. Once ended_ is set, both return at once.
 */
#include "platform/dispatcher.h"

#include "platform/failure.h"

namespace vd {

void stop_command(Dialogs& dialogs, std::string_view message) {
    dialogs.message(message);
    throw CommandStop{};
}

void Dispatcher::show_failure(const std::string& text) { dialogs_.message(text); }

// ApplicationEnd also yields failed, so callers must check ended_by_body before relying on the
// outcome.
Outcome Dispatcher::guarded(const std::function<void()>& body, bool& ended_by_body) {
    ended_by_body = false;
    try {
        body();
        return Outcome::completed;
    } catch (const HarnessAbort&) {
        // Must come before the std::exception clause, a base of HarnessAbort, which would show it
        // in a box and swallow it.
        throw;
    } catch (const ApplicationEnd&) {
        ended_by_body = true;
    } catch (const CommandStop&) {
        return Outcome::stopped;
    } catch (const Failure& failure) {
        show_failure(failure_text(failure));
    } catch (const std::exception& e) {
        show_failure("Erreur : " + std::string(e.what()));
    } catch (...) {
        show_failure("Erreur : exception inattendue");
    }
    return Outcome::failed;
}

std::string Dispatcher::failure_text(const Failure& failure) const {
    std::string text = failure.message();
    if (file_shown_ && !failure.file().empty()) {
        try {
            text = failure.message(file_shown_(failure.file()));
        } catch (...) {
            // Naming the file must not hide the failure itself.
        }
    }
    if (failure_cure_) {
        try {
            if (const std::string cure = failure_cure_(failure); !cure.empty()) text += "\r\n" + cure;
        } catch (...) {
            // Nor must the cure.
        }
    }
    return text;
}

Outcome Dispatcher::run(const std::function<void()>& handler) {
    if (ended_) return Outcome::application_ended;
    if (depth_ > 0) {
        handler();
        return Outcome::completed;
    }
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    bool end_requested = false;
    if (command_begins_) command_begins_();
    Outcome outcome = guarded(handler, end_requested);
    if (command_ends_) {
        // What the end shows is part of the command: a failure there is shown as the command's own.
        bool ended_by_end = false;
        const Outcome end_outcome = guarded(command_ends_, ended_by_end);
        // The handler's own result wins: stopped stays stopped even if the end callback fails,
        // while completed then becomes failed.
        if (outcome == Outcome::completed) outcome = end_outcome;
    }
    if (!end_requested) return outcome;
    return end_application();
}

Outcome Dispatcher::end_application() {
    if (ended_) return Outcome::application_ended;
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    for (std::size_t i = 0; i < pending_saves_.size(); ++i) {
        EndVote vote = EndVote::cancel;
        bool ended_by_question = false;
        // A copy, since a question may register another and the growing vector would destroy the
        // callable while it runs; the index loop then reaches the new one too.
        const PendingSave question = pending_saves_[i];
        const Outcome outcome = guarded([&] { vote = question(); }, ended_by_question);
        // A question that itself ends the application has said yes to ending.
        if (ended_by_question) vote = EndVote::proceed;
        else if (outcome != Outcome::completed) vote = EndVote::cancel;
        if (vote == EndVote::cancel) return Outcome::end_cancelled;
    }
    // Set before the listener runs, so a run or end_application call made from it does nothing.
    ended_ = true;
    if (end_listener_) end_listener_();
    return Outcome::application_ended;
}

}  // namespace vd
