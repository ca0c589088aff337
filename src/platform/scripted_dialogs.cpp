/*
 * Answers dialogs from two queues, one for input boxes and one for open-file dialogs, and keeps a
 * record of each dialog. A question takes the front of its queue, puts it in a DialogRecord and
 * hands that to record(), which stores it before calling the sink. Answers must therefore be
 * queued before the code that asks for them runs. A question that throws UnansweredDialog is
 * neither stored nor shown to the sink.
 */
#include "platform/scripted_dialogs.h"

#include "platform/text.h"

namespace vd {

namespace {
std::string unanswered_text(const DialogRecord& r) {
    const char* what = r.kind == DialogRecord::Kind::open_file ? "open-file dialog" : "input box";
    return std::string("no scripted answer for the ") + what + " \"" + to_utf8(r.text) + "\"";
}
}  // namespace

UnansweredDialog::UnansweredDialog(const DialogRecord& record)
    : HarnessAbort(unanswered_text(record)), prompt_(record.text) {}

void ScriptedDialogs::record(DialogRecord r) {
    records_.push_back(std::move(r));
    // The sink gets the stored element itself: a reference it keeps can dangle once a later dialog
    // makes the vector grow.
    if (sink_) sink_(records_.back());
}

void ScriptedDialogs::message(std::string_view text, std::string_view title) {
    DialogRecord r;
    r.kind = DialogRecord::Kind::message;
    r.text = text;
    r.title = title.empty() ? default_message_title : title;
    record(std::move(r));
}

std::optional<std::string> ScriptedDialogs::input(std::string_view prompt, std::string_view title,
                                                  std::string_view default_answer) {
    DialogRecord r;
    r.kind = DialogRecord::Kind::input;
    r.text = prompt;
    r.title = title;
    r.default_answer = default_answer;
    if (inputs_.empty() && !cancel_unscripted_) throw UnansweredDialog(r);
    if (inputs_.empty()) {
        r.unscripted = true;
    } else {
        // A queued cancel is an empty optional, so `answer` stays empty while `unscripted` stays
        // false, which tells it from a cancel for want of an answer.
        r.answer = std::move(inputs_.front());
        inputs_.pop_front();
    }
    record(r);
    return r.answer;
}

std::optional<std::string> ScriptedDialogs::open_file(std::string_view title, std::string_view filter,
                                                      std::string_view start_folder) {
    DialogRecord r;
    r.kind = DialogRecord::Kind::open_file;
    r.text = title;
    r.filter = filter;
    r.start_folder = start_folder_.for_dialog(start_folder);
    if (files_.empty() && !cancel_unscripted_) throw UnansweredDialog(r);
    if (files_.empty()) {
        r.unscripted = true;
    } else {
        r.answer = std::move(files_.front());
        files_.pop_front();
    }
    // Told of a cancel too, as an empty optional; the record's start folder was worked out before
    // this.
    start_folder_.chosen(r.answer);
    record(r);
    return r.answer;
}

std::vector<std::string> ScriptedDialogs::messages() const {
    std::vector<std::string> out;
    for (const DialogRecord& r : records_)
        if (r.kind == DialogRecord::Kind::message) out.push_back(r.text);
    return out;
}

std::vector<std::string> ScriptedDialogs::prompts() const {
    std::vector<std::string> out;
    for (const DialogRecord& r : records_)
        if (r.kind == DialogRecord::Kind::input) out.push_back(r.text);
    return out;
}

}  // namespace vd
