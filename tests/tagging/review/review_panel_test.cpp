/*
 * Runs the review window from the choice of the corpus to the saved files, with scripted dialogs
 * and a temporary disk. A press on B_CX applies the ticks of the case on screen and presents the
 * next one, so a choice shows up in the tables one press after it was ticked. The texts, the
 * summary and the statuses reach the disk at the periodic save, at the end or on a confirmed
 * interruption. The tests compare these files with copies of the fixture edited by the helpers
 * below. Boxes are numbered by row on screen, and the session stores their ticks by occurrence.
 */
#include "platform/text.h"
#include "support/headless_app.h"
#include "toolkit/shown_path.h"
#include "tagging/review/review_table.h"

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

// A review session over the case fixture: one text of 35 lines, line k holding two occurrences of
// case k ("Le motK et motK."), 45 lemma lines (mot7, mot3, mot12, the hyphenated peut-être, muet over
// cases 3 and 20, then 40 more).
class ReviewPanel : public HeadlessApp {
protected:
    // Some tests call this again in a loop to lay a fresh corpus. They first remove the SORVEN_TT
    // folder, so that statuses and texts saved by one round do not reach the next.
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('d', true);
        copy_fixture("corpus_review_cases/REPERTOIRE.txt", "drive_d/C/REPERTOIRE.txt");
        copy_fixture("corpus_review_cases/textes", "drive_d/C/SORVEN_TT");
        copy_fixture("corpus_review_cases/rapports", "drive_d/C/SORVEN_TT");
        copy_fixture("corpus_review_cases/AVANT_AUTOMATE_SIMPLES", "drive_d/C/SORVEN_TT/AVANT_AUTOMATE_SIMPLES");
    }

    // Starts the review and chooses the order: option 0 the priority lemmas, 1 every type.
    void open_session(int option, std::string_view statuses = {}) {
        if (!statuses.empty()) write("drive_d/C/SORVEN_TT/#F_ETAT.txt", statuses);
        Application& app = start();
        form_ = &app.form2();
        w().show();
        dialogs_.choose_file("d:/C/REPERTOIRE.txt");
        ASSERT_TRUE(choose(w(), "smn_lev"));
        ASSERT_TRUE(form_->session_open);
        ASSERT_TRUE(click(w(), "AF3O1", option));
        ASSERT_TRUE(click(w(), "AF3VAL"));
    }
    // Valid only after open_session, which sets form_; before that the pointer is null.
    Window& w() { return form_->window; }
    // A negative index asks for a control that stands alone, any other index for a member of a
    // control array.
    ControlRef c(std::string_view name, int index = -1) { return index < 0 ? w().control(name) : w().control(name, index); }
    // Returns how the press ended, which lets the tests tell a newly presented case from the end
    // of the application.
    Outcome next() { return app_->run([&] { w().user_click(*w().find("B_CX")); }); }
    long shown() const { return form_->review.session.cas_affiche; }
    std::string sorven(const std::string& name) const { return disk("drive_d/C/SORVEN_TT/" + name); }
    // The undecided tag of case k lists three readings. They correspond in order to the box
    // columns 1 to 3, and to the columns 0 to 2 of reading().
    static std::string key(int k) { return "<M f=mot" + std::to_string(k) + " l=0.SM:s/0.V:3s/0.J:ms >"; }
    // The tag expected once a box is ticked. The reading of column 0 is written with two spaces
    // after the M, and the comparison with the saved text is exact, so both must stay.
    static std::string reading(int k, int column) {
        const char* heads[] = {"l=mot%_SM x=s", "l=mot%_V x=3s", "l=mot%_J x=ms"};
        std::string head = heads[column];
        head.replace(head.find('%'), 1, std::to_string(k));
        return std::string(column == 0 ? "<M  f=mot" : "<M f=mot") + std::to_string(k) + " " + head + " >";
    }
    // The text with the first occurrence of case k given reading `column` for each entry.
    static std::string text_with(const std::vector<std::pair<int, int>>& choices) {
        std::string text = fixture("corpus_review_cases/textes/cas.txt");
        for (const auto& [k, column] : choices) text.replace(text.find(key(k)), key(k).size(), reading(k, column));
        return text;
    }
    // One line per case in case order, the first ones reviewed: statuses(2, 3) gives 1, 1, 0.
    static std::string statuses(int reviewed, int total = 35) {
        std::string s;
        for (int k = 1; k <= total; ++k) s += k <= reviewed ? "1\r\n" : "0\r\n";
        return s;
    }

    // Not owned: it points into the running application and is set again at each open_session.
    Form2* form_ = nullptr;
};

TEST_F(ReviewPanel, ASessionByTypesSavesEveryTenCasesAndEndsAfterTheLast) {
    open_session(1, statuses(10));
    EXPECT_EQ(form_->mode_revision, "levcon_s2");
    EXPECT_TRUE(c("ONGLET_B").visible());
    std::vector<std::pair<int, int>> choices;
    std::string bilan = fixture("corpus_review_cases/rapports/#BILAN.txt");
    // Cases 1 to 10 are marked as reviewed, so the first press presents case 11.
    for (int k = 11; k <= 35; ++k) {
        ASSERT_EQ(next(), Outcome::completed);
        ASSERT_EQ(shown(), k);
        EXPECT_EQ(c("Picture2").display_list().size(), 2u);
        // The press that presents case k has just applied case k - 1. Case 10 was settled before
        // the session and adds nothing, hence the test on 11.
        if (k > 11) {
            choices.emplace_back(k - 1, (k - 1) % 3);
            // Case 11 has 11 % 3 = 2: its third box is ticked and its summary line ends in 530.
            bilan += key(k - 1) + "\t5" + std::to_string((k - 1) % 3 + 1) + "0\r\n";
        }
        // Case 20 is the tenth presented and case 30 the twentieth. The save comes when they
        // appear, before they are decided, so the files stop at cases 19 and 29.
        if (k == 20 || k == 30) {
            SCOPED_TRACE(k);
            EXPECT_EQ(sorven("#F_ETAT.txt"), statuses(k - 1));
            EXPECT_EQ(sorven("cas.txt"), text_with(choices));
            EXPECT_EQ(sorven("#BILAN.txt"), bilan);
        }
        // Row 1 shows the first occurrence (the left contexts "Le" and "et" sort in that order).
        ASSERT_TRUE(click(w(), std::string(std::array{"BCheck1", "BCheck2", "BCheck3"}[k % 3]), 1));
    }
    // This press applies case 35 and finds no case after it, so it saves and closes the
    // application.
    EXPECT_EQ(next(), Outcome::application_ended);
    // The end names the folder of the texts it rewrote.
    EXPECT_EQ(dialogs_.records().back().text, std::string("Opération terminée\r\n"_w) +
                                                  written_in_folder(app_->form2().services.files, "d:/C/SORVEN_TT"));
    choices.emplace_back(35, 35 % 3);
    bilan += key(35) + "\t5" + std::to_string(35 % 3 + 1) + "0\r\n";
    EXPECT_EQ(sorven("cas.txt"), text_with(choices));
    EXPECT_EQ(sorven("#BILAN.txt"), bilan);
    EXPECT_EQ(sorven("#F_ETAT.txt"), statuses(35));
}

TEST_F(ReviewPanel, AResumedSessionStartsAfterTheReviewedCases) {
    open_session(1, statuses(30));
    ASSERT_EQ(next(), Outcome::completed);
    EXPECT_EQ(shown(), 31);
    EXPECT_EQ(c("Picture2").display_list().size(), 2u);
}

TEST_F(ReviewPanel, ThePriorityChoiceQueuesTheCasesOfTheTickedLemmas) {
    struct Row {
        const char* name;
        std::vector<int> lemma_rows;
        std::vector<long> cases;
    };
    const Row rows[] = {
        {"three lemmas in their order", {1, 2, 3}, {7, 3, 12}},
        {"a key with a hyphen", {4}, {5}},
        {"a case under two lemmas comes twice", {2, 5}, {3, 3, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous round ended with a save, which would leave its cases marked as reviewed and
        // out of the queue.
        fs::remove_all(root_ / "drive_d/C/SORVEN_TT");
        SetUp();
        open_session(0);
        // While lemmas are being ticked the mode has a final x; the next press drops it and builds
        // the queue.
        EXPECT_EQ(form_->mode_revision, "levcon_s1x");
        EXPECT_EQ(c("B_RTB").width(), 2860);
        EXPECT_EQ(c("B_CX").caption(), "VALIDER VOTRE CHOIX");
        EXPECT_EQ(c("BCheck6", 1).left(), 3500);
        EXPECT_TRUE(c("B_VSC3").visible());
        // 45 lemmas over 40 rows leave 5 steps of scrolling.
        EXPECT_EQ(c("B_VSC3").max(), 5);
        // A row is 25 characters and its line end, hence 27: here 18 spaces and the 7 letters of
        // mot7_SM.
        EXPECT_EQ(c("B_RTB").text().substr(0, 27), "                  mot7_SM\r\n");
        for (int r : row.lemma_rows) ASSERT_TRUE(click(w(), "BCheck6", r));
        // This press leaves the list of lemmas and presents no case yet; the cases come with the
        // presses of the loop below.
        ASSERT_EQ(next(), Outcome::completed);
        EXPECT_EQ(form_->mode_revision, "levcon_s1");
        EXPECT_FALSE(c("BCheck6", 1).visible());
        EXPECT_EQ(c("B_RTB").width(), 14885);
        std::vector<long> presented;
        while (next() == Outcome::completed) presented.push_back(shown());
        EXPECT_EQ(presented, row.cases);
        EXPECT_TRUE(dialogs_.records().back().text.starts_with("Opération terminée\r\n"_w));
    }
}

TEST_F(ReviewPanel, ScrolledLemmaRowsTickTheLemmasShown) {
    open_session(0);
    // With the scroll at 5, row r shows lemma r + 5, so row 40 is the last lemma, number 45.
    ASSERT_EQ(app_->run([&] { c("B_VSC3").set_value(5); }), Outcome::completed);
    EXPECT_EQ(c("B_RTB").text().substr(0, 27), "               lemme06_SM\r\n");  // lemma row 6
    ASSERT_TRUE(click(w(), "BCheck6", 40));  // lemma row 45
    ASSERT_EQ(next(), Outcome::completed);
    // The lemma is the 45th, and 45 % 35 + 1 makes 11 its case. A tick kept by screen row would
    // have queued the case of lemma 40.
    EXPECT_EQ(form_->review.session.file_prioritaire, (std::vector<long>{45 % 35 + 1}));
}

TEST_F(ReviewPanel, RevisingTheLastCasePresentsItAgainWithItsTagsBack) {
    // Each round presents fewer than ten cases, so the periodic save does not come and the second
    // round still finds unreviewed cases.
    for (const int option : {1, 0}) {
        SCOPED_TRACE(option);
        open_session(option);
        if (option == 0) {
            for (int r : {1, 2, 3}) ASSERT_TRUE(click(w(), "BCheck6", r));  // cases 7, 3, 12
            ASSERT_EQ(next(), Outcome::completed);
        }
        // A reference to the live table: what it shows changes with each press, unlike the copy
        // taken below.
        const ReviewTable& t = form_->review.table;
        // Before any case: nothing to put back, and the first case comes.
        dialogs_.answer("");
        ASSERT_EQ(app_->run([&] { form_->review.B_CORR_Click(); }), Outcome::completed);
        ASSERT_EQ(next(), Outcome::completed);
        const long first = shown();
        ASSERT_TRUE(click(w(), "BCheck2", 1));
        ASSERT_EQ(next(), Outcome::completed);
        const long second = shown();
        // Guards the comparison made at the end, which two empty tables would also pass.
        EXPECT_NE(t.balises_table, std::vector<std::string>{});
        // Taken by value, because the revision rewrites the table. The same choice made again must
        // give exactly these tags.
        const std::vector<std::string> applied = t.balises_table;
        dialogs_.answer(std::string(70, '*'));
        ASSERT_TRUE(click(w(), "B_CORR"));
        EXPECT_EQ(c("B_CX").caption(), "CAS PRECEDENT");
        EXPECT_EQ(t.statuts_cas[static_cast<std::size_t>(first - 1)], "0");
        // Both occurrences are undecided again, although only the first had been ticked.
        EXPECT_EQ(std::count(t.balises_table.begin(), t.balises_table.end(), key(static_cast<int>(first))), 2);
        ASSERT_EQ(next(), Outcome::completed);
        EXPECT_EQ(shown(), first);
        ASSERT_TRUE(click(w(), "BCheck2", 1));
        ASSERT_EQ(next(), Outcome::completed);
        EXPECT_EQ(shown(), second);  // s1 included: the case on screen at the revision comes next
        EXPECT_EQ(t.balises_table, applied);
        EXPECT_EQ(t.statuts_cas[static_cast<std::size_t>(first - 1)], "1");
    }
}

TEST_F(ReviewPanel, InterruptingSavesOnlyOnO) {
    open_session(1);
    ASSERT_EQ(next(), Outcome::completed);
    ASSERT_TRUE(click(w(), "BCheck3", 1));
    ASSERT_EQ(next(), Outcome::completed);
    ASSERT_TRUE(click(w(), "BCheck1", 1));  // case 2 on screen: not applied by the interruption
    // A typo is asked again; "n" goes on with the session.
    dialogs_.answer("x");
    dialogs_.answer("n");
    // Both answers are queued before the click because one click asks twice: x is refused, then n
    // is accepted in lower case.
    ASSERT_EQ(app_->run([&] { w().user_click(*w().find("B_CONC")); }), Outcome::completed);
    EXPECT_EQ(dialogs_.messages().back(), "Réponse non prévue : répondez par O ou N."_w);
    // Case 1 is applied in memory at this point, yet the text on disk is still that of the
    // fixture.
    EXPECT_EQ(sorven("cas.txt"), fixture("corpus_review_cases/textes/cas.txt"));
    dialogs_.answer("O");
    EXPECT_EQ(app_->run([&] { w().user_click(*w().find("B_CONC")); }), Outcome::application_ended);
    // Only case 1 is written, with its third reading. Case 2 was ticked but not confirmed by a
    // press, so it stays undecided and its status stays 0.
    EXPECT_EQ(sorven("cas.txt"), text_with({{1, 2}}));
    EXPECT_EQ(sorven("#F_ETAT.txt"), statuses(1));
    // Nothing more was asked.
    EXPECT_EQ(dialogs_.records().back().answer, "O");
}

TEST_F(ReviewPanel, ClosingTheWindowWithUnsavedCasesAsksToSave) {
    for (const char* answer : {"O", "N", "cancel"}) {
        SCOPED_TRACE(answer);
        // The round answered with O saves case 1 as reviewed, so the next round needs a new folder
        // to start from the same point.
        fs::remove_all(root_ / "drive_d/C/SORVEN_TT");
        SetUp();
        open_session(1);
        ASSERT_EQ(next(), Outcome::completed);
        ASSERT_TRUE(click(w(), "BCheck3", 1));
        ASSERT_EQ(next(), Outcome::completed);
        if (std::string(answer) == "cancel")
            dialogs_.answer_cancel();
        else
            dialogs_.answer(answer);
        app_->run([&] { w().user_close(); });
        EXPECT_EQ(dialogs_.records().back().text, std::string(interrupt_question));
        // A cancelled question keeps the window open, while O and N both let it close. The text
        // changes on O alone.
        EXPECT_EQ(app_->ended(), std::string(answer) != "cancel");
        EXPECT_EQ(sorven("cas.txt"), std::string(answer) == "O" ? text_with({{1, 2}}) : fixture("corpus_review_cases/textes/cas.txt"));
    }
}

TEST_F(ReviewPanel, RowsOfBoxesFollowThePlacesShown) {
    open_session(1);
    ReviewTable& t = form_->review.table;
    // Case 1 with 45 occurrences: its two positions, then the first token of the text 43 times.
    std::string positions = t.positions_cas[0];
    // The remainder keeps the positions within the 35 lines of five tokens: the highest is 5 * 34
    // + 4 = 174. Repeated positions count as separate occurrences.
    for (int i = 0; i < 43; ++i) positions += "-" + std::to_string(5 * (i % 35) + 4);
    // Set before the case is presented, since the rows and the boxes are built from the positions
    // at that moment.
    t.positions_cas[0] = positions;
    ASSERT_EQ(next(), Outcome::completed);
    ReviewSession& s = form_->review.session;
    ASSERT_EQ(s.nb_occurrences_cas(), 45u);
    EXPECT_EQ(c("B_VSC3").max(), 5);
    // A left click on row 3 ticks the occurrence at place 3, clearing its other boxes.
    s.coches[s.ordre_tri[2]][0] = 1;
    ASSERT_TRUE(click(w(), "BCheck2", 3));
    EXPECT_EQ((s.coches[s.ordre_tri[2]]), (std::array<std::uint8_t, 5>{0, 1, 0, 0, 0}));
    EXPECT_EQ(c("BCheck1", 3).value(), 0);
    // A right-button range from row 3 to row 7 in column 3.
    for (int row : {3, 7}) ASSERT_EQ(app_->run([&] { w().user_mouse(*w().find("BCheck3", row), EventKind::mouse_up, 2, 0, 0, 0); }), Outcome::completed);
    for (int row = 1; row <= 8; ++row) EXPECT_EQ(c("BCheck3", row).value(), row >= 3 && row <= 7 ? 1 : 0) << row;
    // Scrolled to the end: places 6 to 45, the ticks with their occurrences, 40 highlighted rows.
    ASSERT_EQ(app_->run([&] { c("B_VSC3").set_value(5); }), Outcome::completed);
    // An occurrence takes 140 characters and a line end, 142 in all, so row 40 begins at 39 * 142.
    EXPECT_EQ(c("B_RTB").text().size(), 40u * 142u);
    EXPECT_EQ(c("B_RTB").text().substr(0, 140), s.lignes_occurrences[s.ordre_tri[5]]);
    EXPECT_EQ(c("BCheck3", 2).value(), 1);  // place 7
    EXPECT_EQ(c("BCheck3", 3).value(), 0);
    EXPECT_TRUE(c("B_RTB").format_at(39 * 142 + 65).bold);
    ASSERT_TRUE(click(w(), "BCheck1", 40));  // place 45
    // Row 40 at scroll 5 is place 45, index 44 in the sort order.
    EXPECT_EQ(s.coches[s.ordre_tri[44]][0], 1);
    // The sort toggle: the right order from place 1, the scroll back at 0.
    ASSERT_TRUE(click(w(), "B_TRB"));
    // The caption names the order the next click will bring, not the one shown.
    EXPECT_EQ(c("B_TRB").caption(), "TRI GAUCHE");
    EXPECT_EQ(c("B_TRB").left(), 500);
    EXPECT_EQ(c("B_VSC3").value(), 0);
    EXPECT_EQ(c("B_RTB").text().substr(0, 140), s.lignes_occurrences[s.ordre_tri_droit[0]]);
    ASSERT_TRUE(click(w(), "B_TRB"));
    EXPECT_EQ(c("B_TRB").caption(), "TRI DROIT");
    EXPECT_EQ(c("B_TRB").left(), 12000);
    // The head of column 1, twice.
    ASSERT_TRUE(click(w(), "B_Label1", 0));
    // The whole column takes one value, so the first and the last row must agree with occurrence
    // 1. A second click turns that value round.
    for (int row : {1, 40}) EXPECT_EQ(c("BCheck1", row).value(), s.coches[0][0] ? 1 : 0);
    const std::uint8_t first = s.coches[0][0];
    ASSERT_TRUE(click(w(), "B_Label1", 0));
    EXPECT_NE(s.coches[0][0], first);
}

TEST_F(ReviewPanel, FortyOccurrencesNeedNoScrollBarAndTheCompoundModeHidesBoxOneOnly) {
    open_session(1);
    ReviewTable& t = form_->review.table;
    // The same position 40 times is enough, as the number of rows depends on the number of
    // positions.
    std::string positions = "2";
    for (int i = 1; i < 40; ++i) positions += "-2";
    t.positions_cas[0] = positions;
    ASSERT_EQ(next(), Outcome::completed);
    EXPECT_FALSE(c("B_VSC3").visible());
    EXPECT_TRUE(c("BCheck3", 40).visible());
    // The key offers three readings, so the boxes of the fourth column stay hidden.
    EXPECT_FALSE(c("BCheck4", 40).visible());
    // In the compound review a scroll leaves boxes 2 to 5 as they were.
    form_->mode_revision = "levcon_comp";
    // The 41st occurrence brings the scroll bar back, with one step. The case is presented again
    // by hand because the session had built its rows from 40 positions.
    t.positions_cas[0] += "-2";
    form_->review.session.present_case(t, "levcon_comp", 1);
    ASSERT_EQ(app_->run([&] {
        form_->review.show_case();
        // Shown by hand just before the scroll, so that a scroll which hid this box would be
        // noticed.
        c("BCheck2", 40).show();
        c("B_VSC3").set_value(1);
    }), Outcome::completed);
    EXPECT_TRUE(c("BCheck1", 40).visible());
    EXPECT_TRUE(c("BCheck2", 40).visible());
}

}  // namespace

namespace {

TEST_F(ReviewPanel, TheSortToggleOnTwelveOccurrencesShowsThemAllWithoutScrollBar) {
    open_session(1);
    ReviewTable& t = form_->review.table;
    // Two occurrences from the fixture and ten added ones, well under the 40 rows of the screen.
    for (int i = 0; i < 10; ++i) t.positions_cas[0] += "-" + std::to_string(5 * i + 12);
    ASSERT_EQ(next(), Outcome::completed);
    ASSERT_EQ(form_->review.session.nb_occurrences_cas(), 12u);
    ASSERT_TRUE(click(w(), "B_TRB"));
    // Exactly twelve rows, with no filling up to 40; the boxes stop at row 12 as well.
    EXPECT_EQ(c("B_RTB").text().size(), 12u * 142u);
    EXPECT_FALSE(c("B_VSC3").visible());
    EXPECT_TRUE(c("BCheck3", 12).visible());
    EXPECT_FALSE(c("BCheck1", 13).visible());
    const ReviewSession& s = form_->review.session;
    // Offset 142 is the start of row 2, which must follow the right order after the toggle.
    EXPECT_EQ(c("B_RTB").text().substr(142, 140), s.lignes_occurrences[s.ordre_tri_droit[1]]);
}

}  // namespace
