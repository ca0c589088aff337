/*
 * Runs handlers that return, throw or ask for the application's end through a dispatcher whose
 * dialogs are scripted, so that the boxes shown can be read back as records. Outcome and messages
 * are checked together: an ordinary exception becomes one message and a failed outcome, an end
 * request first goes through the save questions, and exceptions meant for the test harness pass
 * out to the caller. A run started inside another belongs to the outer one. The last two tests
 * turn to the scripted dialogs, whose answers must be queued before the dialog that takes them
 * opens.
 */
#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/scripted_dialogs.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vd;

namespace {

TEST(Dispatcher, FailuresBecomeAMessageAndTheApplicationGoesOn) {
    ScriptedDialogs dialogs;
    Dispatcher dispatcher(dialogs);
    struct Row {
        const char* name;
        std::function<void()> handler;
        Outcome outcome;
        std::string_view message;  // empty: none
    };
    // Besides the choice between "fichier" and "dossier", the rows fix the spelling of paths:
    // d:\C\SORVEN_TT is shown with forward slashes. A thrown value that is no standard exception
    // has no text of its own, so it gets a fixed one.
    const Row rows[] = {
        {"returns", [] {}, Outcome::completed, {}},
        {"failure with file and line",
         [] { throw Failure(std::string("ligne mal formée"_w), "d:/C/LISTE.txt", 3); }, Outcome::failed,
         "Erreur : ligne mal formée (fichier d:/C/LISTE.txt, ligne 3)"_w},
        {"missing folder", [] { throw Failure("dossier absent", "d:\\C\\SORVEN_TT"); }, Outcome::failed,
         "Erreur : dossier absent (dossier d:/C/SORVEN_TT)"},
        // A text that speaks of a folder about a file, or at a line of a file, still names a file.
        {"line of a list about a folder",
         [] { throw Failure("chemin hors du dossier de la sauvegarde : EVIL/x.txt", "d:/C/LISTE.txt", 2); },
         Outcome::failed, "Erreur : chemin hors du dossier de la sauvegarde : EVIL/x.txt (fichier d:/C/LISTE.txt, ligne 2)"},
        {"file outside a folder", [] { throw Failure("fichier hors du dossier de la sauvegarde", "d:/C/x.txt"); },
         Outcome::failed, "Erreur : fichier hors du dossier de la sauvegarde (fichier d:/C/x.txt)"},
        {"standard exception", [] { throw std::out_of_range("indice"); }, Outcome::failed, "Erreur : indice"},
        {"anything else", [] { throw 42; }, Outcome::failed, "Erreur : exception inattendue"},
        // The command's own message alone: nothing is added to it.
        {"stopped by a wrong answer", [&] { stop_command(dialogs, "Recommencez"); }, Outcome::stopped, "Recommencez"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // One dispatcher serves all rows, which shows that a failure leaves it usable. Messages
        // pile up across rows, so each row counts from what was there before it.
        const std::size_t before = dialogs.messages().size();
        EXPECT_EQ(dispatcher.run(r.handler), r.outcome);
        const auto messages = dialogs.messages();
        if (!r.message.empty()) {
            ASSERT_EQ(messages.size(), before + 1);
            EXPECT_EQ(messages.back(), r.message);
            EXPECT_EQ(dialogs.records().back().title, "VIRDALON");
        } else {
            EXPECT_EQ(messages.size(), before);
        }
        EXPECT_FALSE(dispatcher.ended());
    }
}

// The application names a failure's file as its boxes name files; the failure keeps the file as spelled,
// and a naming that fails itself does not hide the failure.
TEST(Dispatcher, AFailureNamesItsFileAsTheApplicationShowsIt) {
    ScriptedDialogs dialogs;
    Dispatcher dispatcher(dialogs);
    std::string seen;
    // The callback gets the file exactly as the failure spells it, mixed separators included, and
    // its result stands in the message. When it throws, for "q:", the message falls back to the
    // file's own name.
    dispatcher.set_file_shown([&](std::string_view file) {
        seen = file;
        if (file.starts_with("q:")) throw std::runtime_error("lecteur inconnu");
        return std::string("~/d/C/LISTE.txt");
    });
    EXPECT_EQ(dispatcher.run([] { throw Failure(std::string("ligne mal formée"_w), "d:/C\\LISTE.txt", 3); }), Outcome::failed);
    EXPECT_EQ(seen, "d:/C\\LISTE.txt");
    EXPECT_EQ(dialogs.messages().back(), "Erreur : ligne mal formée (fichier ~/d/C/LISTE.txt, ligne 3)"_w);
    EXPECT_EQ(dispatcher.run([] { throw Failure("fichier absent", "q:/x.txt"); }), Outcome::failed);
    EXPECT_EQ(dialogs.messages().back(), "Erreur : fichier absent (fichier q:/x.txt)");
    // Emptied so that the last check can prove the callback is not called for a failure that names
    // no file.
    seen.clear();
    EXPECT_EQ(dispatcher.run([] { throw Failure("indice"); }), Outcome::failed);
    EXPECT_EQ(dialogs.messages().back(), "Erreur : indice");
    EXPECT_TRUE(seen.empty());
}

// What to do about a failure, when the application knows, follows it on a line of its own; a cure that
// fails itself hides nothing.
TEST(Dispatcher, AFailureIsFollowedByItsCure) {
    ScriptedDialogs dialogs;
    Dispatcher dispatcher(dialogs);
    // An empty string means that no cure is known, and the message then ends without an extra line
    // break. For "q:/x.txt" the callback throws and the plain failure message is still shown.
    dispatcher.set_failure_cure([](const Failure& failure) {
        if (failure.file() == "q:/x.txt") throw std::runtime_error("lecteur inconnu");
        return failure.what_failed() == "fichier absent" ? std::string("Lancez « Segmentation »."_w) : std::string();
    });
    EXPECT_EQ(dispatcher.run([] { throw Failure("fichier absent", "d:/C/SORVEN_TT/A.txt"); }), Outcome::failed);
    EXPECT_EQ(dialogs.messages().back(), "Erreur : fichier absent (fichier d:/C/SORVEN_TT/A.txt)\r\nLancez « Segmentation »."_w);
    EXPECT_EQ(dispatcher.run([] { throw Failure("fichier absent", "q:/x.txt"); }), Outcome::failed);
    EXPECT_EQ(dialogs.messages().back(), "Erreur : fichier absent (fichier q:/x.txt)");
    EXPECT_EQ(dispatcher.run([] { throw Failure("indice"); }), Outcome::failed);
    EXPECT_EQ(dialogs.messages().back(), "Erreur : indice");
}

TEST(Dispatcher, TheEndAsksEverySaveQuestionInTurnAndAnyMayCancelIt) {
    struct Row {
        const char* name;
        std::vector<EndVote> votes;
        Outcome outcome;
        std::size_t asked;
    };
    // The last column counts the questions really asked: a cancel stops the round, so the second
    // question is not put when the first one cancels.
    const Row rows[] = {
        {"no window holds work", {}, Outcome::application_ended, 0},
        {"all proceed", {EndVote::proceed, EndVote::proceed}, Outcome::application_ended, 2},
        {"first cancels", {EndVote::cancel, EndVote::proceed}, Outcome::end_cancelled, 1},
        {"second cancels", {EndVote::proceed, EndVote::cancel}, Outcome::end_cancelled, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row needs a fresh dispatcher, because one that has ended runs nothing more.
        ScriptedDialogs dialogs;
        Dispatcher dispatcher(dialogs);
        std::size_t asked = 0;
        int ends = 0;
        dispatcher.set_end_listener([&] { ++ends; });
        // The vote is captured by value, since the loop variable is gone by the time the question
        // is put; the counter is captured by reference because it is read after the run.
        for (EndVote vote : r.votes)
            dispatcher.add_pending_save([&asked, vote] {
                ++asked;
                return vote;
            });
        EXPECT_EQ(dispatcher.run([] { throw ApplicationEnd{}; }), r.outcome);
        EXPECT_EQ(asked, r.asked);
        // The listener hears of an end that takes place, once, and not of a cancelled one.
        const bool ended = r.outcome == Outcome::application_ended;
        EXPECT_EQ(dispatcher.ended(), ended);
        EXPECT_EQ(ends, ended ? 1 : 0);
    }
}

TEST(Dispatcher, AFailedSaveKeepsTheApplicationOpen) {
    ScriptedDialogs dialogs;
    Dispatcher dispatcher(dialogs);
    // The return type is spelled out because a body that only throws would be deduced as void. A
    // save that throws counts as a cancel: the outcome is end_cancelled and not failed, and the
    // reason is still shown.
    dispatcher.add_pending_save([]() -> EndVote { throw Failure("dossier absent", "d:/C/SORVEN_TT"); });
    EXPECT_EQ(dispatcher.run([] { throw ApplicationEnd{}; }), Outcome::end_cancelled);
    EXPECT_FALSE(dispatcher.ended());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0], "Erreur : dossier absent (dossier d:/C/SORVEN_TT)");
}

TEST(Dispatcher, NothingRunsAfterTheEndAndHarnessAbortsGoThrough) {
    ScriptedDialogs dialogs;
    Dispatcher dispatcher(dialogs);
    EXPECT_THROW(dispatcher.run([] { throw HarnessAbort("stop"); }), HarnessAbort);
    EXPECT_FALSE(dispatcher.ended());

    // A nested run does not catch: the outer command stops as a whole.
    bool after_inner = false;
    // The inner failure leaves through the outer handler, so the line after the inner run is not
    // reached and only one message appears, not one per level.
    EXPECT_EQ(dispatcher.run([&] {
        dispatcher.run([] { throw Failure("interne"); });
        after_inner = true;
    }),
              Outcome::failed);
    EXPECT_FALSE(after_inner);
    EXPECT_EQ(dialogs.messages().size(), 1u);

    EXPECT_EQ(dispatcher.run([] { throw ApplicationEnd{}; }), Outcome::application_ended);
    bool ran = false;
    // Once ended, the dispatcher answers with the same outcome again without calling the handler.
    EXPECT_EQ(dispatcher.run([&] { ran = true; }), Outcome::application_ended);
    EXPECT_FALSE(ran);
}

// The bounds of a command enclose its boxes, a failure's too, and come before the end it asks for; a
// handler started from inside another is part of that one.
TEST(Dispatcher, TheBoundsOfACommandEncloseAllItsBoxes) {
    ScriptedDialogs dialogs;
    Dispatcher dispatcher(dialogs);
    std::vector<std::string> seen;
    // The end bound opens a box of its own, which places it among the messages: "Erreur : interne"
    // comes before the first "fin", so the failure is reported before the command closes.
    dispatcher.set_command_bounds([&] { seen.push_back("begin"); }, [&] {
        seen.push_back("end");
        dialogs.message("fin");
    });
    dispatcher.add_pending_save([&] {
        seen.push_back("save question");
        return EndVote::proceed;
    });
    // Two nested runs give a single begin and end. In the run after it, the save question comes
    // only once "end" has been logged.
    EXPECT_EQ(dispatcher.run([&] { dispatcher.run([] { throw Failure("interne"); }); }), Outcome::failed);
    EXPECT_EQ(dispatcher.run([] { throw ApplicationEnd{}; }), Outcome::application_ended);
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{"Erreur : interne", "fin", "fin"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end", "begin", "end", "save question"}));
}

TEST(ScriptedDialogs, AnswersComeFromTheQueuesInOrder) {
    ScriptedDialogs dialogs;
    dialogs.answer("O");
    dialogs.answer("");
    dialogs.answer_cancel();
    dialogs.choose_file("d:/CORPUS/REPERTOIRE.txt");
    dialogs.choose_file_cancel();
    dialogs.choose_file("d:/CORPUS/AFC_MACRO\\240102_0304\\MACRO_BRUT.txt");
    dialogs.choose_file("d:/CORPUS/LEXIQUES/L.txt");
    dialogs.choose_file("e:/AUTRE/M.txt");

    EXPECT_EQ(dialogs.input("Seuil ?", {}, "1"), "O");
    EXPECT_EQ(dialogs.input("Seuil ?"), "");  // an empty answer is not a cancel
    EXPECT_EQ(dialogs.input("Seuil ?"), std::nullopt);
    EXPECT_EQ(dialogs.open_file("Localiser le répertoire"_w, "Text files (*.TXT)|*.TXT"), "d:/CORPUS/REPERTOIRE.txt");
    EXPECT_EQ(dialogs.open_file("Localiser le répertoire"_w, "Text files (*.TXT)|*.TXT"), std::nullopt);
    // A message takes no queued answer but is recorded, so it holds index 5 between the file
    // dialogs: three inputs, two file dialogs, this message and three more file dialogs make 9
    // records.
    dialogs.message("Fin", "FIN");
    dialogs.open_file("matrice", "*.txt");
    dialogs.open_file("lexique", "*.txt");
    dialogs.open_file("autre", "*.txt", "e:/AUTRE");

    const auto& r = dialogs.records();
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0].kind, DialogRecord::Kind::input);
    EXPECT_EQ(r[0].default_answer, "1");
    EXPECT_EQ(r[3].kind, DialogRecord::Kind::open_file);
    EXPECT_EQ(r[3].filter, "Text files (*.TXT)|*.TXT");
    EXPECT_EQ(r[5].title, "FIN");
    // Each open-file dialog starts where the last file chosen lies; a cancel changes nothing, and
    // a folder asked for wins.
    EXPECT_EQ(r[3].start_folder, "");
    EXPECT_EQ(r[4].start_folder, "d:/CORPUS");
    EXPECT_EQ(r[6].start_folder, "d:/CORPUS");
    // The folder is cut at the last separator of either kind and otherwise kept as spelled, mixed
    // slashes included.
    EXPECT_EQ(r[7].start_folder, "d:/CORPUS/AFC_MACRO\\240102_0304");
    // Without the folder passed in, this dialog would have started in d:/CORPUS/LEXIQUES, where
    // the file chosen just before lies.
    EXPECT_EQ(r[8].start_folder, "e:/AUTRE");
    // Only the three input questions count as prompts, not the file dialogs or the message.
    EXPECT_EQ(dialogs.prompts().size(), 3u);
}

TEST(ScriptedDialogs, AnUnansweredDialogStopsTheRunNamingItsPrompt) {
    ScriptedDialogs dialogs;
    std::vector<std::string> seen;
    // The sink is there to show that a dialog without an answer does not reach it: the list is
    // still empty at the end.
    dialogs.set_sink([&](const DialogRecord& r) { seen.push_back(r.text); });
    try {
        dialogs.input("Catégorie ?"_w);
        // Reached only when the call returns, which would otherwise let the test pass without
        // checking the exception.
        FAIL() << "no exception";
    } catch (const UnansweredDialog& e) {
        EXPECT_EQ(e.prompt(), "Catégorie ?"_w);
        // The developer reading a failed run sees it in UTF-8.
        EXPECT_NE(std::string(e.what()).find(to_utf8("Catégorie ?"_w)), std::string::npos);
    }
    EXPECT_THROW(dialogs.open_file("Localiser le fichier liste", "*.txt"), UnansweredDialog);

    // Through the dispatcher too: it is not an "Erreur" message.
    Dispatcher dispatcher(dialogs);
    // The exception passes through the dispatcher unchanged, so a missing answer stops the run
    // instead of being taken for a failure of the command.
    EXPECT_THROW(dispatcher.run([&] { dialogs.input("Seuil ?"); }), UnansweredDialog);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(seen.empty());
}

}  // namespace
