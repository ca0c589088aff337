/*
 * Runs the unknown-word identification session through the application itself: menu command,
 * window clicks and scripted dialogs. Each test gets its own copy of the MANQUANTS folder, starts
 * the application, opens a list, then judges the result by the outcome, the messages shown, the
 * position line and the files on disk. Answers must be queued before the action that asks for
 * them, because the dialogs are met while that action runs.
 */
#include "platform/text.h"
#include "unknowns_fixture.h"

namespace vd::testing {
namespace {

// Relative to root_, where the folder "d" stands for drive d: of the paths given to the dialogs.
const std::string manquants = "d/corpus/MANQUANTS";

class IdentificationTest : public UnknownsFixture {
protected:
    void SetUp() override {
        UnknownsFixture::SetUp();
        // The base SetUp comes first, since root_ is used here. The resources may replace files
        // already in place; the MANQUANTS copy has no such option and throws if one of its files
        // exists.
        fs::copy(fs::path(VIRDALON_FIXTURES) / "kelmo_res_unknowns", root_ / "d" / "KELMORAN" / "kelmo_res",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_unknowns" / "session" / "MANQUANTS", root_ / manquants,
                 fs::copy_options::recursive);
    }

    Outcome open(std::string list = "FC") {
        dialogs_.answer(list);
        dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
        return choose("smn_iic");
    }
    // The assertion leaves only the lambda: a refused click marks the test failed, yet the outcome
    // of the run is still returned.
    Outcome click(std::string_view name, int index = -1) {
        return app_->run([&] { ASSERT_TRUE(window().user_click(*window().find(name, index))); });
    }
    // The last text drawn is the current one; an empty string means nothing has been drawn.
    std::string position() const {
        const auto& drawing = app_->form2().window.control("Picture5").display_list();
        return drawing.empty() ? std::string() : drawing.back().text;
    }
};

TEST_F(IdentificationTest, AListOfFiveThousandLinesOrMoreHoldsItsFirstFiveThousandCases) {
    std::string list;
    // Exactly 5000 lines: the message is expected even though no case is dropped.
    for (int i = 1; i <= 5000; ++i) list += "forme" + std::to_string(i) + "\t4\r\n";
    write(manquants + "/LISTE_FC.txt", list);
    start();
    ASSERT_EQ(open(), Outcome::completed);
    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{"5000 items atteints"});
    EXPECT_EQ(position(), "1ème cas sur 5000 à examiner"_w);
    EXPECT_TRUE(form2().session_open);
}

TEST_F(IdentificationTest, MissingInflectionLabelsNameTheirFileAndOpenNothing) {
    fs::remove(root_ / "d/KELMORAN/kelmo_res/utilitaires/codes_flexionnels/trad_vrb.txt");
    start();
    EXPECT_EQ(open(), Outcome::failed);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_NE(dialogs_.messages()[0].find("trad_vrb.txt"), std::string::npos);
    EXPECT_FALSE(form2().session_open);
    // The failed opening must leave no trace file behind either.
    EXPECT_FALSE(exists(manquants + "/MNQVUS0.txt"));
}

TEST_F(IdentificationTest, ASecondOpeningAndTheOtherListCommandsAreRefused) {
    start();
    ASSERT_EQ(open(), Outcome::completed);
    EXPECT_TRUE(exists(manquants + "/MNQVUS5.txt"));
    // Calls choose, not open: open would queue an answer that the refused command never asks for,
    // and the pending count below would be 1.
    EXPECT_EQ(choose("smn_iic"), Outcome::completed);
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{std::string("Une session est en cours : terminez-la avant de lancer une autre commande."_w)});
    EXPECT_EQ(dialogs_.pending_answers(), 0u);
}

TEST_F(IdentificationTest, ClosingTheWindowAsksTheSessionQuestion) {
    start();
    ASSERT_EQ(open(), Outcome::completed);
    // Two cases decided, too few for the automatic save, which first comes when case 9 is decided.
    // The state file therefore stays at 0 until the closing question is answered "O", then reads
    // 2.
    ASSERT_EQ(click("CFR1_LOP", 4), Outcome::completed);
    ASSERT_EQ(click("CFR1_LOP", 4), Outcome::completed);
    dialogs_.answer("N");
    EXPECT_EQ(app_->run([&] { window().user_close(); }), Outcome::end_cancelled);
    EXPECT_FALSE(exists(manquants + "/DICO_GEN.txt"));
    EXPECT_EQ(disk(manquants + "/ETAT_FC.txt"), "0");
    dialogs_.answer_cancel();
    EXPECT_EQ(app_->run([&] { window().user_close(); }), Outcome::end_cancelled);
    dialogs_.answer("O");
    EXPECT_EQ(app_->run([&] { window().user_close(); }), Outcome::application_ended);
    EXPECT_EQ(dialogs_.prompts().back(), "Voulez-vous vraiment quitter (0/N) ?");
    EXPECT_EQ(disk(manquants + "/ETAT_FC.txt"), "2");
    EXPECT_EQ(disk("d/corpus/MANQUANTS_TRX.txt"), "3\taujourd'hui\r\n3\tparis\r\n");
}

// The question shows its yes as the digit zero: "O" and "0" both save and end, nothing else does.
TEST_F(IdentificationTest, TheEndLabelTakesTheLetterOAndTheDigitZero) {
    // An answer that is not understood brings one message and the same question again, so such a
    // row needs a second answer to finish.
    struct Row {
        const char* answer;  // nullptr: the box is cancelled
        bool ends;
        bool asked_again = false;  // then answered "N"
    };
    // Case and a leading blank do not matter, and an empty answer ends the session too. "00" and
    // "OUI" are not taken as yes in spite of their first character.
    for (const Row row : {Row{"o", true}, Row{" O", true}, Row{"", true}, Row{"0", true}, Row{"O", true},
                          Row{"n", false}, Row{nullptr, false}, Row{"00", false, true}, Row{"OUI", false, true}}) {
        SCOPED_TRACE(row.answer ? row.answer : "(cancelled)");
        // A row that ends the session has saved a state of 1, so each row starts again from the
        // fixture's files; the old ones must go first or the copy would throw.
        fs::remove_all(root_ / manquants);
        fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_unknowns" / "session" / "MANQUANTS", root_ / manquants,
                 fs::copy_options::recursive);
        start();
        ASSERT_EQ(open(), Outcome::completed);
        ASSERT_EQ(click("CFR1_LOP", 4), Outcome::completed);
        // Counted after the opening, so that the check below sees just the messages of the closing
        // question.
        const std::size_t said = dialogs_.messages().size();
        if (row.answer) dialogs_.answer(row.answer);
        else dialogs_.answer_cancel();
        if (row.asked_again) dialogs_.answer("N");
        EXPECT_EQ(click("C_LAB3"), row.ends ? Outcome::application_ended : Outcome::completed);
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
        EXPECT_EQ(dialogs_.prompts().back(), "Voulez-vous vraiment quitter (0/N) ?");
        EXPECT_EQ(dialogs_.messages().size(), said + (row.asked_again ? 1 : 0));
        EXPECT_EQ(disk(manquants + "/ETAT_FC.txt"), row.ends ? "1" : "0");
    }
}

TEST_F(IdentificationTest, ALineTakenAfterAnEnterValidationRecordsNothing) {
    start();
    ASSERT_EQ(open(), Outcome::completed);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(click("CFR1_LOP", 4), Outcome::completed);
    // Case 6: Enter at the end of the proposed correction validates it.
    ASSERT_EQ(click("CFR1_LOP", 1), Outcome::completed);
    ControlRef box = window().control("C_FR2C_Text", 0);
    box.select(box.text().size(), 0);
    ASSERT_EQ(app_->run([&] { window().user_type(box.id(), "\r"); }), Outcome::completed);
    EXPECT_EQ(position(), "7ème cas sur 25 à examiner"_w);
    // Case 7: taking a line changes the complex box, and box 0 still holds the line break.
    ASSERT_EQ(app_->run([&] { window().user_double_click(*window().find("C_RTB1")); }), Outcome::completed);
    EXPECT_EQ(position(), "7ème cas sur 25 à examiner"_w);
    // Decisions are indexed by case number from 1, so entry 7 belongs to the case on screen. A
    // line break left in box 0 must not be taken for a second validation, which would fill this
    // entry and move to case 8.
    EXPECT_EQ(form2().identification.session()->decisions_session()[7], "");
}

TEST_F(IdentificationTest, TheReviewListOnTheFirstCaseOffersNothing) {
    start();
    ASSERT_EQ(open(), Outcome::completed);
    ASSERT_EQ(click("C_LAB4"), Outcome::completed);
    // The ten options stand for up to ten earlier cases; on case 1 there are none, so all stay
    // hidden and validating just closes the panel without moving.
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(window().control("C_FR7_Opt", k).visible()) << k;
    ASSERT_EQ(click("C_FR7_VAL"), Outcome::completed);
    EXPECT_EQ(position(), "1ème cas sur 25 à examiner"_w);
    EXPECT_FALSE(window().control("C_FR7").visible());
}

}  // namespace
}  // namespace vd::testing
