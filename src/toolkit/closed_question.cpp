/*
 * Puts a question in an input box and accepts only answers from a fixed list. ask_closed loops
 * over asking, trimming, applying the default and matching through answer_spelt; a wrong answer
 * either stops the command with the question's own refusal or shows the message built by
 * unexpected_answer_message and asks again.
 */
#include "toolkit/closed_question.h"

#include "platform/dispatcher.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vd {

namespace {

// The answer of `answers` that `typed` (trimmed) spells, in either case.
std::optional<std::string_view> answer_spelt(std::span<const std::string_view> answers, std::string_view typed) {
    // Returns the list's own spelling, not the typed one, so the view stays good after the typed
    // string is gone.
    for (const std::string_view answer : answers)
        if (same_name(answer, typed)) return answer;
    return std::nullopt;
}

}  // namespace

std::string unexpected_answer_message(std::span<const std::string_view> answers) {
    std::string named;
    bool empty_allowed = false;
    std::size_t listed = 0;
    for (const std::string_view answer : answers)
        if (!answer.empty()) ++listed;
    std::size_t written = 0;
    for (const std::string_view answer : answers) {
        if (answer.empty()) {
            empty_allowed = true;
            continue;
        }
        // "ou" goes before the last named answer only, hence the count taken beforehand: three
        // answers read "A, B ou C".
        if (written > 0) named += written + 1 == listed ? " ou " : ", ";
        named += answer;
        ++written;
    }
    std::string message("Réponse non prévue : répondez par "_w);
    message += named;
    if (empty_allowed) message += std::string(", ou laissez la réponse vide"_w);
    message += ".";
    return message;
}

std::optional<std::string_view> ask_closed(Dialogs& dialogs, const ClosedQuestion& question) {
    for (;;) {
        const std::optional<std::string> typed =
            question.place ? dialogs.input_at(question.place->left, question.place->top, question.prompt,
                                              question.title, question.default_answer)
                           : dialogs.input(question.prompt, question.title, question.default_answer);
        if (!typed) return std::nullopt;
        std::string_view answer = trim_typed_blanks(*typed);
        // The default goes through the same match as a typed answer, so one that is not in the
        // list is refused too.
        if (answer.empty() && !question.default_answer.empty()) answer = question.default_answer;
        if (const auto taken = answer_spelt(question.answers, answer)) return taken;
        if (!question.refusal.empty()) stop_command(dialogs, question.refusal);
        dialogs.message(unexpected_answer_message(question.answers));
    }
}

}  // namespace vd
