// The relevé panel of the statistics window driven as a user drives it: menu entries, options,
// the span field and "VALIDATION".

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "platform/text.h"
#include "shell/application.h"
#include "shell/form3.h"
#include "support/scratch.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Runs the whole application on a scratch folder, with scripted dialogs and a recording process
// starter in place of the real ones. User actions go through app_->run, and the tests then read
// the controls, the dialog records and the choices kept in ReleveCommands. An ASSERT inside one of
// these lambdas leaves the lambda only, so the test body goes on after a failed click or menu
// choice.
class RelevePanel : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = vd::testing::test_scratch_folder();
        fs::create_directories(root_ / "KELMORAN" / "kelmo_res");
        drives_.map('c', root_);
        drives_.set_home(root_);
        // The order matters from here: the drives are mapped before the file system is made from
        // them, the services are built on *files_, and the application on the services.
        files_ = std::make_unique<FileSystem>(drives_);
        services_ = std::make_unique<Services>(Services{*files_, dialogs_, clock_, clipboard_, processes_, settings_});
        app_ = std::make_unique<Application>(*services_);
        app_->start();
        // F1 in the first window is what opens the statistics window; if it doesn't, the fatal
        // check below keeps the test body from running.
        app_->run([&] { app_->form1().window.user_key(*parse_shortcut("F1")); });
        ASSERT_TRUE(window().visible());
    }

    Window& window() { return app_->form3().window; }
    ReleveCommands& releves() { return app_->form3().releves; }
    void choose(std::string_view entry) {
        app_->run([&] { ASSERT_TRUE(window().user_choose(*window().find_menu(entry))); });
    }
    // `index` picks one control among those sharing a name, such as the options of a group; the
    // default -1 is for a control that stands alone.
    void click(std::string_view name, int index = -1) {
        app_->run([&] { ASSERT_TRUE(window().user_click(*window().find(name, index))); });
    }
    void type(std::string_view text) {
        app_->run([&] { ASSERT_TRUE(window().user_type(*window().find("DO1_O1_O4_T1"), text)); });
    }
    ControlRef field() { return window().control("DO1_O1_O4_T1"); }
    ControlRef panel() { return window().control("BO1_O1"); }
    // "VALIDATION" for a relevé whose first question is cancelled: the choices are recorded, and
    // nothing is read or written.
    void validate_cancelled() {
        // The answer is queued before the click because the question is asked while the click is
        // handled. No answer left pending afterwards proves that the question was really asked.
        dialogs_.answer_cancel();
        click("CO1_O1_L1");
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
    }
    void clear_field() {
        field().set_text("");
    }

    fs::path root_;
    DriveTable drives_;
    std::unique_ptr<FileSystem> files_;
    ScriptedDialogs dialogs_;
    FixedClock clock_;
    MemoryClipboard clipboard_;
    RecordingProcessStarter processes_;
    Settings settings_;
    std::unique_ptr<Services> services_;
    // Declared last, so destroyed first, while the services and the objects they were built from
    // still exist.
    std::unique_ptr<Application> app_;
};

TEST_F(RelevePanel, EachMenuEntryShowsThePanelAtTheHeightOfItsOptions) {
    struct Row {
        std::string_view entry, mode;
        double height;
        double levels_height;  // of the level frame, whose bottom stays inside the panel
        bool proper_nouns;     // the fourth level is offered
    };
    // The macro-distribution comes between the others, so that the level frame is seen shortened
    // for it and whole again after it.
    constexpr Row rows[] = {{"smn_lx", "lex", 1760, 1335, true},
                            {"smn_mac", "mac", 1500, 1080, false},
                            {"smn_tgl", "tg_lex", 2720, 1335, true},
                            {"smn_mic", "mic", 4800, 1335, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        // Hidden first, so that its being visible below is the work of this entry and not left
        // from the previous one.
        panel().hide();
        choose(r.entry);
        EXPECT_TRUE(panel().visible());
        EXPECT_EQ(panel().height(), r.height);
        EXPECT_EQ(releves().mode_releve(), r.mode);
        const ControlRef levels = window().control("CO1_O1_O1");
        EXPECT_EQ(levels.height(), r.levels_height);
        EXPECT_LE(levels.top() + levels.height(), r.height);
        EXPECT_EQ(window().control("DO1_O1_O1_X1", 3).visible(), r.proper_nouns);
    }
    // "Lexiques_multiples" is not offered; its handler behaves as the others.
    EXPECT_FALSE(window().menu_choosable(*window().find_menu("smn_lexm")));
    // The handler is called directly because a user can't choose this entry; it gives the same
    // height as "smn_lx".
    app_->run([&] { releves().smn_lexm_Click(); });
    EXPECT_EQ(panel().height(), 1760);
    EXPECT_EQ(releves().mode_releve(), "lexmu");
}

TEST_F(RelevePanel, DesignDefaultsGiveLevelZeroSentenceAndASpanOf15) {
    EXPECT_EQ(window().control("DO1_O1_O1_X1", 0).caption(), "formes, sans respect typogr.");
    EXPECT_EQ(window().control("DO1_O1_O1_X1", 1).caption(), "formes, avecrespect typogr.");
    choose("smn_lx");
    validate_cancelled();
    EXPECT_EQ(releves().niveau_releve(), NiveauReleve::lower_forms);
    EXPECT_EQ(releves().limite_phrase(), 1);
    EXPECT_EQ(releves().limite_empan(), 1);
    EXPECT_EQ(releves().empan(), 15);
    // One prompt only: cancelling the first question ends the relevé without asking another.
    EXPECT_EQ(dialogs_.prompts().size(), 1u);
}

TEST_F(RelevePanel, SpanChoicesAndTheSpanField) {
    choose("smn_lx");
    // "non" for the span: the whole panel, and 10000 whatever the field holds.
    click("DO1_O1_O1_X3", 1);
    EXPECT_EQ(panel().height(), 4800);
    click("DO1_O1_O1_X2", 1);
    click("DO1_O1_O1_X1", 3);
    validate_cancelled();
    EXPECT_EQ(releves().niveau_releve(), NiveauReleve::proper_nouns);
    EXPECT_EQ(releves().limite_phrase(), 0);
    EXPECT_EQ(releves().limite_empan(), 0);
    EXPECT_EQ(releves().empan(), 10000);

    // Macro-distribution and the multiple lexicons read the level only.
    choose("smn_mac");
    // "Yes" for the span moves the focus to its field. This option stays chosen for the rest of
    // the test, which is why the values typed further down count.
    click("DO1_O1_O1_X3", 0);
    EXPECT_EQ(window().focused(), field().id());
    click("DO1_O1_O1_X2", 0);
    click("DO1_O1_O1_X1", 1);
    validate_cancelled();
    EXPECT_FALSE(panel().visible());
    EXPECT_EQ(releves().niveau_releve(), NiveauReleve::written_forms);
    // Still 0 and 10000 from the validation above, although both options now say "yes": in this
    // mode only the level was read again.
    EXPECT_EQ(releves().limite_phrase(), 0);
    EXPECT_EQ(releves().empan(), 10000);

    // A digit then a letter: the message, and the field emptied.
    choose("smn_mic");
    clear_field();
    type("4x");
    EXPECT_EQ(field().text(), "");
    EXPECT_EQ(dialogs_.messages().back(), "Vous ne pouvez entrer que des valeurs numériques"_w);
    struct Row {
        std::string_view typed;
        std::int32_t empan;
    };
    // Leading zeros are dropped, and 0 is a span like another, unlike an empty field. The panel is
    // chosen again on each turn because a validation hides it.
    for (const Row& r : {Row{"007", 7}, Row{"0", 0}}) {
        SCOPED_TRACE(r.typed);
        choose("smn_lx");
        clear_field();
        for (char c : r.typed) type(std::string_view(&c, 1));
        validate_cancelled();
        EXPECT_EQ(releves().empan(), r.empan);
    }
}

TEST_F(RelevePanel, AnEmptySpanFieldStartsNoRelevéAndKeepsThePanelForTheLength) {
    // Emptied before the menu choice: showing the panel doesn't put the default 15 back.
    clear_field();
    choose("smn_tgl");
    // Clicked without queueing an answer, since the relevé must stop at the message before any
    // question.
    click("CO1_O1_L1");
    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{"Vous devez renseigner le champ de longueur de l'empan"});
    EXPECT_TRUE(panel().visible());
    EXPECT_EQ(window().focused(), field().id());
    EXPECT_TRUE(dialogs_.records().size() == 1);  // no list chosen, no question asked
    type("12");
    // Going to another entry keeps the 12 typed under the previous one.
    choose("smn_lx");
    validate_cancelled();
    EXPECT_EQ(releves().empan(), 12);
}

TEST_F(RelevePanel, TheMultipleLexiconsRunFromTheirHandlerOverPartitionFolders) {
    const fs::path corpus = root_ / "corpus";
    fs::create_directories(corpus / "SORVEN_TT" / "LEXINDEX" / "A");
    // Binary mode keeps the CR LF bytes as given; text mode on Windows would write an extra CR.
    auto write = [](const fs::path& p, std::string_view bytes) { std::ofstream(p, std::ios::binary) << bytes; };
    write(corpus / "REPERTOIRE.txt", "A\r\n");
    write(corpus / "SORVEN_TT" / "LEXINDEX" / "A" / "NOMBRE_PARTITIONS.txt", "1\r\n");
    write(corpus / "SORVEN_TT" / "LEXINDEX" / "A" / "1.txt", "<M f=Chat >\t2\t!\r\n<M f=chat >\t1\t!\r\n");
    app_->run([&] { releves().smn_lexm_Click(); });
    // Drive c is mapped to the scratch root, so this is the REPERTOIRE.txt written above. The root
    // is also the home folder, hence the "~" in the message.
    dialogs_.choose_file("c:/corpus/REPERTOIRE.txt");
    click("CO1_O1_L1");
    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{std::string(
                                       "Lexique établi en\r\n1 secondes\r\nFichiers écrits dans ~/corpus/LEXIQUES_MULTIPLES"_w)});
    // No level was clicked, so the default lower-cased forms apply: "Chat" 2 and "chat" 1 merge
    // into 3.
    EXPECT_EQ(files_->read_file("c:/corpus/LEXIQUES_MULTIPLES/A_FORMIN.txt"), "chat\t3\r\n");
    EXPECT_FALSE(panel().visible());
}

}  // namespace
