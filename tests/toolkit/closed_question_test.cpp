/*
 * Drives ask_closed with scripted answers and checks both what it returns and what the user saw on
 * the way. The first test runs a table of questions that ask again after a wrong answer, comparing
 * prompts, titles, defaults and messages with what the row implies. The second covers a question
 * with its own refusal text, where a wrong answer throws CommandStop instead of asking again. Both
 * check that no scripted answer is left over, so a question that stops too early is noticed.
 */
#include "toolkit/closed_question.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/scripted_dialogs.h"
#include "platform/text.h"

using namespace vd;

namespace {

constexpr std::string_view modes[] = {"0", "1", "2"};
// The empty string is an answer here, so an empty reply is accepted without a default, and the
// wrong-answer message words it as leaving the reply blank.
constexpr std::string_view filters[] = {"JOURNAL", "DATE", ""};
constexpr std::string_view positions[] = {"I", "D", "F"};

// One dialogue: the replies typed in order, and the answer finally returned, where nothing means
// the question was cancelled. The last reply in typed must be the one that ends the question.
struct Row {
    std::string_view name;
    ClosedQuestion question;
    std::vector<std::optional<std::string>> typed;  // nothing: a cancel
    std::optional<std::string_view> taken;
};

// Each answer is taken trimmed and in either case, an empty one as the default shown; anything else
// is answered by a message naming the answers, and the question comes again.
TEST(ClosedQuestion, TakesOnlyItsAnswersAndAsksAgainForAnyOther) {
    const ClosedQuestion o_n{"Continuer (O/N) ?", "TITRE", "N", answers_o_n};
    const std::string o_n_again("Réponse non prévue : répondez par O ou N."_w);
    const Row rows[] = {
        {"O", o_n, {"O"}, "O"},
        {"o between blanks", o_n, {" o\t"}, "O"},
        {"n between no-break spaces", o_n, {"\xA0n\xA0"}, "N"},
        {"empty: the default", o_n, {""}, "N"},
        {"blanks: the default", o_n, {" \xA0 "}, "N"},
        {"cancel", o_n, {std::nullopt}, std::nullopt},
        {"x, then O", o_n, {"x", "O"}, "O"},
        {"chat, then n", o_n, {"chat", "n"}, "N"},
        {"10,000 O, then o", o_n, {std::string(10000, 'O'), "o"}, "O"},
        {"OUI, then a cancel", o_n, {"OUI", std::nullopt}, std::nullopt},
        {"OUI/NON: non", {"Respect de la casse (OUI/NON) ?", {}, "NON", answers_oui_non}, {"non"}, "NON"},
        {"OUI/NON: O is no answer", {"Respect de la casse (OUI/NON) ?", {}, "NON", answers_oui_non}, {"O", ""}, "NON"},
        {"no default: empty asked again", {"Mode de subdivision ?", {}, {}, modes}, {"", " 2 "}, "2"},
        {"an empty answer of its own", {"Filtre ?", {}, {}, filters}, {""}, ""},
        {"date", {"Filtre ?", {}, {}, filters}, {"date"}, "DATE"},
        {"jornal, then nothing", {"Filtre ?", {}, {}, filters}, {"jornal", ""}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScriptedDialogs dialogs;
        for (const auto& typed : r.typed) {
            if (typed) dialogs.answer(*typed);
            else dialogs.answer_cancel();
        }
        EXPECT_EQ(ask_closed(dialogs, r.question), r.taken);
        EXPECT_EQ(dialogs.pending_answers(), 0u);
        // Each reply uses up one showing of the question, so the same prompt is expected once per
        // reply.
        std::vector<std::string> prompts(r.typed.size(), std::string(r.question.prompt));
        EXPECT_EQ(dialogs.prompts(), prompts);
        for (const DialogRecord& asked : dialogs.records()) {
            // The records also hold the message boxes, which have no default answer to compare.
            if (asked.kind != DialogRecord::Kind::input) continue;
            EXPECT_EQ(asked.title, r.question.title);
            EXPECT_EQ(asked.default_answer, r.question.default_answer);
        }
        // Every reply but the last is refused with one message: "x" then "O" gives two prompts and
        // one message. A row with no reply would make this size wrap around.
        std::vector<std::string> messages(r.typed.size() - 1, unexpected_answer_message(r.question.answers));
        EXPECT_EQ(dialogs.messages(), messages);
    }
    EXPECT_EQ(unexpected_answer_message(answers_o_n), o_n_again);
    EXPECT_EQ(unexpected_answer_message(modes), "Réponse non prévue : répondez par 0, 1 ou 2."_w);
    EXPECT_EQ(unexpected_answer_message(filters),
              "Réponse non prévue : répondez par JOURNAL ou DATE, ou laissez la réponse vide."_w);
}

// A question with its own message for a wrong answer shows it and stops the command.
TEST(ClosedQuestion, ItsOwnRefusalStopsTheCommand) {
    const ClosedQuestion position{"Position ?", {}, "I", positions, "Votre choix de position n'est pas correct. Recommencez"};
    ScriptedDialogs dialogs;
    dialogs.answer(" d ");
    EXPECT_EQ(ask_closed(dialogs, position), "D");
    // Two answers run together, or one repeated 10,000 times, must not pass for a match on the
    // first letter.
    for (const std::string& typed : {std::string("x"), std::string("ID"), std::string(10000, 'I')}) {
        SCOPED_TRACE(typed.substr(0, 10));
        dialogs.answer(typed);
        EXPECT_THROW(ask_closed(dialogs, position), CommandStop);
        EXPECT_EQ(dialogs.messages().back(), position.refusal);
        EXPECT_EQ(dialogs.pending_answers(), 0u);
    }
    // One accepted reply and three refused ones make four prompts, so no refusal led to a second
    // asking.
    EXPECT_EQ(dialogs.prompts().size(), 4u);
}

}  // namespace
