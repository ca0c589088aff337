#pragma once
// A closed question: an input box whose answers are a few words fixed in advance ("O" or "N", "OUI" or
// "NON", a position's, a mode's or a half's letters). A typo never passes for one of them: an answer is
// taken without the blanks at its ends and in either case, an empty one takes the default the box
// shows, and anything else is refused by a message naming the answers.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace vd {

// The answers of the yes-or-no questions.
inline constexpr std::string_view answers_o_n[] = {"O", "N"};
inline constexpr std::string_view answers_oui_non[] = {"OUI", "NON"};

// Where an input box is shown, in twips from the top-left corner of the screen.
struct BoxPlace {
    int left = 0;
    int top = 0;
};

struct ClosedQuestion {
    std::string_view prompt;
    std::string_view title;
    // What the box shows, and what an empty answer stands for. With none, an empty answer is refused
    // unless "" is one of the answers.
    std::string_view default_answer;
    // The answers as the question spells them; "" is an answer when leaving the box empty means one.
    std::span<const std::string_view> answers;
    // The question's own message for any other answer, after which the command stops. Without one,
    // the message names the answers and the question is asked again.
    std::string_view refusal = {};
    std::optional<BoxPlace> place = {};
};

// Asks `question` until it gets one of its answers; returns that answer as the question spells it
// (so " o " gives "O"), or nothing when the user cancels. A wrong answer to a question with its own
// refusal stops the command (stop_command).
std::optional<std::string_view> ask_closed(Dialogs& dialogs, const ClosedQuestion& question);

// What a closed question shows after an answer it does not take: "Réponse non prévue : répondez par O ou
// N." (Windows-1252).
std::string unexpected_answer_message(std::span<const std::string_view> answers);

}  // namespace vd
