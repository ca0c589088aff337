#pragma once
// Dialogs answered from queues, for tests and the headless driver. Every message box, input box and
// open-file dialog is recorded in order. An input box or open-file dialog with no queued answer
// throws UnansweredDialog, which the dispatcher lets through, so the test or run fails naming the
// prompt instead of going on with a made-up answer.

#include "platform/dialogs.h"
#include "platform/dispatcher.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct DialogRecord {
    enum class Kind { message, input, open_file };
    Kind kind = Kind::message;
    std::string text;            // message text, input prompt, or open-file dialog title
    std::string title;           // message: the title shown ("VIRDALON" when none); input: as given
    std::string default_answer;  // input
    std::string filter;          // open-file
    std::string start_folder;    // open-file: where it started (empty: the dialog's default)
    std::optional<std::string> answer;  // input and open-file; nothing when cancelled
    bool unscripted = false;     // cancelled for want of a scripted answer (see cancel_unscripted)
};

class UnansweredDialog : public HarnessAbort {
public:
    explicit UnansweredDialog(const DialogRecord& record);
    // The prompt or dialog title that found no answer (Windows-1252).
    const std::string& prompt() const { return prompt_; }

private:
    std::string prompt_;
};

class ScriptedDialogs final : public Dialogs {
public:
    // Queues the answer of the next input box: a text, or a cancel.
    void answer(std::string text) { inputs_.emplace_back(std::move(text)); }
    void answer_cancel() { inputs_.emplace_back(std::nullopt); }
    // Queues the answer of the next open-file dialog: a path, or a cancel.
    void choose_file(std::string path) { files_.emplace_back(std::move(path)); }
    void choose_file_cancel() { files_.emplace_back(std::nullopt); }

    // With `on`, an input box or open-file dialog with no queued answer is cancelled, and its record
    // says so, instead of throwing UnansweredDialog: a run that goes on where the script did not
    // foresee a question (a second run over its own results).
    void cancel_unscripted(bool on) { cancel_unscripted_ = on; }

    std::size_t pending_answers() const { return inputs_.size(); }
    std::size_t pending_files() const { return files_.size(); }

    const std::vector<DialogRecord>& records() const { return records_; }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> messages() const;
    // The prompts of the input boxes shown, in order.
    std::vector<std::string> prompts() const;

    // Called with each record as the dialog closes (the driver prints them).
    void set_sink(std::function<void(const DialogRecord&)> sink) { sink_ = std::move(sink); }

    void message(std::string_view text, std::string_view title = {}) override;
    std::optional<std::string> input(std::string_view prompt, std::string_view title = {},
                                     std::string_view default_answer = {}) override;
    std::optional<std::string> open_file(std::string_view title, std::string_view filter,
                                         std::string_view start_folder = {}) override;

private:
    void record(DialogRecord r);

    std::deque<std::optional<std::string>> inputs_;
    std::deque<std::optional<std::string>> files_;
    std::vector<DialogRecord> records_;
    StartFolder start_folder_;
    std::function<void(const DialogRecord&)> sink_;
    bool cancel_unscripted_ = false;
};

}  // namespace vd
