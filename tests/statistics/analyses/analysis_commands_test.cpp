// The handlers of the "&Analyses" menu driven through the statistics window: the hidden entries
// through their handlers, the answers that choose a memo, cancels, refusals that write nothing, and
// the answers outside what a command takes.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/form3.h"
#include "support/bytes.h"
#include "support/headless_app.h"
#include "toolkit/shown_path.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Runs the menu commands of a headless application from start to end: a test puts input files on a
// scratch drive, queues the file choices and answers the command will ask for, fires the handler
// and then reads back the files and message boxes. The queues must be filled before the handler
// runs, since it consumes them as it goes. Disk, message list and queues last for the whole test,
// so later runs see the files of earlier ones, which is how the numbered output names are
// exercised.
class AnalysisCommandsTest : public vd::testing::HeadlessApp {
protected:
    // The base set-up comes first and both drives are declared before start, so that the
    // application finds them when it opens.
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        d_ = drive('d', false);
        start();
    }
    Form3& form3() { return app_->form3(); }
    // Runs a handler through the dispatcher, as a menu choice would.
    void run(void (AnalysisCommands::*handler)()) {
        app_->run([&] { (form3().analyses.*handler)(); });
    }
    // Takes a path relative to the drive, so "m/M.txt" here is the file that a command knows as
    // d:/m/M.txt. The bytes are written as given, which is why the tests spell out CR LF.
    void put(const std::string& relative, std::string_view bytes) { write(fs::path("drive_d") / relative, bytes); }
    std::string on_d(const std::string& relative) const { return disk(fs::path("drive_d") / relative); }

    // "Terminé" and the file written, as the end boxes say it.
    std::string done(const std::string& written) { return "Termin\xE9\r\n" + written_file(form3().services.files, written); }

    // The real folder behind d:, for checks that list a directory instead of reading one file.
    fs::path d_;
};

// Hidden entries are absent from the visible menu but keep a handler, so the commands must go on
// working when called directly.
TEST_F(AnalysisCommandsTest, HiddenEntriesWorkThroughTheirHandlers) {
    for (std::string_view name : {"smn_compmat", "smn_zipf"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(form3().window.menu_entry(*form3().window.find_menu(name)).visible);
        EXPECT_TRUE(form3().window.menu_entry(*form3().window.find_menu(name)).handler);
    }
    // With threshold 3 the spectrum goes down from 3 to 1: no form of frequency 3, two of
    // frequency 2 and one of frequency 1. The form seen 5 times is above the threshold and gets no
    // line.
    put("lex/FORMES.txt", "a\t5\r\nb\t2\r\nc\t2\r\nd\t1\r\n");
    dialogs_.answer("3");
    dialogs_.choose_file("d:/lex/FORMES.txt");
    run(&AnalysisCommands::smn_zipf_Click);
    EXPECT_EQ(on_d("lex/FORMES_ZIPF.txt"), "3\t0\r\n2\t2\r\n1\t1\r\n");
    // A second spectrum of the same lexicon, with another threshold, goes beside the first.
    dialogs_.answer("2 ");
    dialogs_.choose_file("d:/lex/FORMES.txt");
    run(&AnalysisCommands::smn_zipf_Click);
    EXPECT_EQ(on_d("lex/FORMES_ZIPF.txt"), "3\t0\r\n2\t2\r\n1\t1\r\n");
    EXPECT_EQ(on_d("lex/FORMES_ZIPF_2.txt"), "2\t0\r\n1\t1\r\n");  // the threshold itself is not counted

    put("m/M1.txt", "\tc\td\r\na\t1\t3\r\n");
    // The label differs in case from the one in the first matrix, and the two rows must still be
    // compared with each other. The result carries it in capitals.
    put("m/M2.txt", "\tc\td\r\nA\t3\t1\r\n");
    dialogs_.choose_file("d:/m/M1.txt");
    dialogs_.choose_file("d:/m/M2.txt");
    run(&AnalysisCommands::smn_compmat_Click);
    // The name is built from the first matrix and a time stamp that stops at the minute, so two
    // runs can ask for the same name.
    EXPECT_EQ(on_d("m/M1_COMP_240102_0304.txt"), "A\t1\r\n");
    // Again within the minute: a file of its own.
    put("m/M2.txt", "\tc\td\r\nA\t1\t3\r\n");
    dialogs_.choose_file("d:/m/M1.txt");
    dialogs_.choose_file("d:/m/M2.txt");
    run(&AnalysisCommands::smn_compmat_Click);
    EXPECT_EQ(on_d("m/M1_COMP_240102_0304.txt"), "A\t1\r\n");
    EXPECT_EQ(on_d("m/M1_COMP_240102_0304_2.txt"), "A\t0\r\n");
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<std::string>{done("d:/lex/FORMES_ZIPF.txt"), done("d:/lex/FORMES_ZIPF_2.txt"),
                                        done("d:/m/M1_COMP_240102_0304.txt"), done("d:/m/M1_COMP_240102_0304_2.txt")}));
}

// "chi_deux" writes its three files in the folder named after the matrix; a second run, or a folder of
// that name made by the launch of "AFC", keeps what it holds, and the run takes "_2".
TEST_F(AnalysisCommandsTest, ChiSquareNeverWritesOverAnEarlierFolder) {
    // M and N have the same content, so the tables of all three runs must be identical and can be
    // compared with those of the first one.
    put("m/M.txt", "\tc\td\r\na\t1\t3\r\nb\t2\t2\r\n");
    put("m/N.txt", "\tc\td\r\na\t1\t3\r\nb\t2\t2\r\n");
    // Stands for a folder left by another command: it holds none of the three names that chi_deux
    // writes, yet its presence alone must send the run to N_2.
    put("m/N/STATS.txt", "launch");
    for (const char* matrix : {"d:/m/M.txt", "d:/m/M.txt", "d:/m/N.txt"}) {
        dialogs_.choose_file(matrix);
        run(&AnalysisCommands::Smn_x2_Click);
    }
    const std::string first = on_d("m/M/CHI-DEUX.txt");
    // Guards the comparisons below: without it, two missing or empty files might compare as equal.
    EXPECT_NE(first.find("--------------------------"), std::string::npos);
    for (const char* name : {"CHI-DEUX.txt", "CHI-DEUX-PAIRES.txt", "CHI-DEUX-PAIRES_TAB.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(on_d(std::string("m/M_2/") + name), on_d(std::string("m/M/") + name));
        EXPECT_EQ(on_d(std::string("m/N_2/") + name), on_d(std::string("m/M/") + name));
    }
    // The whole folder is compared, so a stray file added beside STATS.txt would fail as well as a
    // changed one.
    EXPECT_EQ(vd::testing::files_under(d_ / "m" / "N"), (std::map<std::string, std::string>{{"STATS.txt", "launch"}}));
    // Each run ends with a box naming the folder it wrote and its files.
    const std::vector<std::string> names = {"CHI-DEUX.txt", "CHI-DEUX-PAIRES.txt", "CHI-DEUX-PAIRES_TAB.txt"};
    std::vector<std::string> boxes;
    for (const char* folder : {"d:/m/M", "d:/m/M_2", "d:/m/N_2"})
        boxes.push_back("Termin\xE9\r\n" + written_in_folder(form3().services.files, folder, names));
    EXPECT_EQ(dialogs_.messages(), boxes);
}

// A memo replaces the size of the reference corpus, which otherwise is the sum of the lexicon's
// frequencies. The answer is read without regard to case or surrounding spaces, and one that is
// not foreseen brings a message and the same question again.
TEST_F(AnalysisCommandsTest, OnlyTheAnswerPReadsAMemo) {
    put("l/REF.txt", "de\t400\r\nle\t600\r\n");
    put("l/MEMO.txt", "N = 2000\r\nV = 2\r\n");
    put("l/SPEC.txt", "de\t60\r\nle\t40\r\n");
    struct Row {
        std::vector<std::string> answers;  // a typo, then the answer it is asked again for
        bool memo;
    };
    // With the memo N_ref = 2000, else the sum 1000; n = 100. Each run beside the same lexicon keeps
    // the tables of the runs before it.
    const std::string with_memo = "de\t60\t20\t8,94427190999916\r\nle\t40\t30\t1,82574185835055\r\n";
    // Without the memo: 400 / 1000 × 100 = 40 expected for "de", and (60 - 40) / √40 = 3,162.
    const std::string without = "de\t60\t40\t3,16227766016838\r\nle\t40\t60\t-2,58198889747161\r\n";
    const Row rows[] = {{{"P"}, true}, {{" p"}, true}, {{""}, true}, {{"T"}, false}, {{"x", "t"}, false}};
    const std::string written[] = {"l/SPECIFICITES.txt", "l/SPECIFICITES_2.txt", "l/SPECIFICITES_3.txt",
                                   "l/SPECIFICITES_4.txt", "l/SPECIFICITES_5.txt"};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.answers.front());
        dialogs_.choose_file("d:/l/REF.txt");
        for (const std::string& answer : r.answers) dialogs_.answer(answer);
        // File choices are consumed in order, so the memo has to be queued between the two
        // lexicons, and only when it will be asked for. A surplus choice would be taken for the
        // specific lexicon.
        if (r.memo) dialogs_.choose_file("d:/l/MEMO.txt");
        dialogs_.choose_file("d:/l/SPEC.txt");
        // Answers the same question for the specific lexicon, whose size is thus its own sum, 60 +
        // 40 = 100.
        dialogs_.answer("T");
        // The messages pile up over the rows, so this count marks where those of the coming run
        // begin.
        const std::size_t said = dialogs_.messages().size();
        run(&AnalysisCommands::smn_sepc_Click);
        // Empty queues show that the command asked for all that was prepared. Leftovers would also
        // be served to the next row and spoil it.
        EXPECT_EQ(dialogs_.pending_files(), 0u);
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
        EXPECT_EQ(on_d(written[i]), r.memo ? with_memo : without);
        EXPECT_TRUE(dialogs_.messages().back().ends_with(fs::path(written[i]).filename().string()))
            << dialogs_.messages().back();
        if (r.answers.size() > 1) {
            EXPECT_EQ(dialogs_.messages()[said], "Réponse non prévue : répondez par T ou P."_w);
        }
    }
    // Read again after all the runs: the first table must have survived the four that followed.
    EXPECT_EQ(on_d(written[0]), with_memo);
}

// The end message counts the work, not the time the user takes to choose the lexicons and to answer.
TEST_F(AnalysisCommandsTest, SpecificitiesAreTimedFromTheLastAnswer) {
    put("l/REF.txt", "de\t400\r\nle\t600\r\n");
    put("l/MEMO.txt", "N = 2000\r\nV = 2\r\n");
    put("l/SPEC.txt", "de\t60\r\nle\t40\r\n");
    // Moves the clock by 100 seconds at each file choice or question, as a slow user would. The
    // run has five of these, so a timer started too early would report hundreds of seconds.
    dialogs_.set_sink([&](const DialogRecord& r) {
        if (r.kind != DialogRecord::Kind::message) clock_.advance(std::chrono::seconds(100));
    });
    dialogs_.choose_file("d:/l/REF.txt");
    dialogs_.answer("P");
    dialogs_.choose_file("d:/l/MEMO.txt");
    dialogs_.choose_file("d:/l/SPEC.txt");
    dialogs_.answer("T");
    run(&AnalysisCommands::smn_sepc_Click);
    ASSERT_FALSE(dialogs_.messages().empty());
    EXPECT_TRUE(dialogs_.messages().back().starts_with("Termin\xE9 en 1 secondes\r\n")) << dialogs_.messages().back();
}

// A cancel ends the command silently, at whichever question it comes, while a refusal of the data
// shows exactly one message. Both must leave the disk as it was.
TEST_F(AnalysisCommandsTest, CancelsAndRefusalsWriteNothing) {
    put("l/REF.txt", "de\t400\r\n");
    put("l/SPEC.txt", "de\t60\r\n");
    // Row b totals zero, which the chi-square cannot take.
    put("m/NULLE.txt", "\tc\td\r\na\t1\t2\r\nb\t0\t0\r\n");
    put("m/M1.txt", "\tc\r\na\t0\r\n");
    put("m/M2.txt", "\tc\r\na\t4\r\n");
    put("s/SEULE.txt", "a\t1\t2\r\n");
    put("v/REPERTOIRE.txt", "T\r\n");
    put("v/SORVEN_TT/T.txt", "<M f=le l=le_D > <M f=chat l=chat_N >\r\n");
    // One snapshot serves all the steps, because none of them may change anything.
    const auto before = tree();
    struct Step {
        std::string_view name;
        void (AnalysisCommands::*handler)();
        std::vector<std::string> files, answers;  // "cancel" cancels
        std::size_t messages;
    };
    // The queues also record the order of the questions: zipf asks for its threshold before its
    // lexicon, so cancelling the threshold needs no file, and sepc puts its memo question after
    // each lexicon has been chosen.
    const Step steps[] = {
        {"reference cancelled", &AnalysisCommands::smn_sepc_Click, {"cancel"}, {}, 0},
        {"question cancelled", &AnalysisCommands::smn_sepc_Click, {"d:/l/REF.txt"}, {"cancel"}, 0},
        {"memo cancelled", &AnalysisCommands::smn_sepc_Click, {"d:/l/REF.txt", "cancel"}, {"P"}, 0},
        {"specific cancelled", &AnalysisCommands::smn_sepc_Click, {"d:/l/REF.txt", "cancel"}, {"T"}, 0},
        {"specific memo cancelled", &AnalysisCommands::smn_sepc_Click, {"d:/l/REF.txt", "d:/l/SPEC.txt", "cancel"},
         {"T", "P"}, 0},
        {"matrix cancelled", &AnalysisCommands::Smn_x2_Click, {"cancel"}, {}, 0},
        {"zero row", &AnalysisCommands::Smn_x2_Click, {"d:/m/NULLE.txt"}, {}, 1},
        {"second matrix cancelled", &AnalysisCommands::smn_compmat_Click, {"d:/m/M1.txt", "cancel"}, {}, 0},
        {"zero share", &AnalysisCommands::smn_compmat_Click, {"d:/m/M1.txt", "d:/m/M2.txt"}, {}, 1},
        {"one item", &AnalysisCommands::smn_spear_Click, {"d:/s/SEULE.txt"}, {}, 1},
        {"threshold cancelled", &AnalysisCommands::smn_zipf_Click, {}, {"cancel"}, 0},
        {"lexicon cancelled", &AnalysisCommands::smn_zipf_Click, {"cancel"}, {"3"}, 0},
        {"span cancelled", &AnalysisCommands::smn_binom_Click, {}, {"cancel"}, 0},
        {"two tokens", &AnalysisCommands::smn_v1000_Click, {"d:/v/REPERTOIRE.txt"}, {}, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::size_t shown = dialogs_.messages().size();
        // Files and answers wait in separate queues, so filling one before the other does not
        // matter. The order within each does.
        for (const std::string& f : s.files) f == "cancel" ? dialogs_.choose_file_cancel() : dialogs_.choose_file(f);
        for (const std::string& a : s.answers) a == "cancel" ? dialogs_.answer_cancel() : dialogs_.answer(a);
        run(s.handler);
        EXPECT_EQ(dialogs_.pending_files(), 0u);
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
        // Counts only the messages of this step, since the list keeps those of the earlier ones.
        EXPECT_EQ(dialogs_.messages().size() - shown, s.messages);
        EXPECT_EQ(tree(), before);
    }
}

// The binomial results stay in memory and no file is written, so they are read through
// last_binomial. Answers that are refused afterwards must leave them untouched.
TEST_F(AnalysisCommandsTest, BinomialKeepsItsResultsAndRefusesOtherAnswers) {
    dialogs_.answer("10");
    // The probability is typed with a decimal comma.
    dialogs_.answer("0,5");
    run(&AnalysisCommands::smn_bnmxl_Click);
    const BinomialMembers& b = form3().analyses.last_binomial();
    EXPECT_EQ(b.empan, 10);
    // The chance of 5 successes in 10 is C(10, 5) / 2^10 = 252 / 1024. That fraction has an exact
    // binary form, which allows a strict comparison.
    EXPECT_EQ(b.probabilites.at(5), 252.0 / 1024);
    // Nothing is presented: the box says that no file comes of it.
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{std::string("Terminé : la loi binomiale est calculée ; cette commande n'écrit aucun fichier."_w)});

    struct Row {
        void (AnalysisCommands::*handler)();
        std::vector<std::string> answers;
        std::string message;
    };
    // The message repeats the rejected answer and gives the accepted range. The zipf rows try the
    // values just outside 1 and 10000 and queue no file, so the threshold must be refused before a
    // lexicon is asked for.
    const Row rows[] = {
        {&AnalysisCommands::smn_binom_Click, {"-1"}, "Erreur : empan hors de 0 \xE0 999 : -1"},
        {&AnalysisCommands::smn_binom_Click, {"dix"}, "Erreur : empan hors de 0 \xE0 999 : dix"},
        {&AnalysisCommands::smn_binom_Click, {"5", "x"}, "Erreur : probabilit\xE9 non num\xE9rique : x"},
        {&AnalysisCommands::smn_zipf_Click, {"0"}, "Erreur : seuil hors de 1 \xE0 10000 : 0"},
        {&AnalysisCommands::smn_zipf_Click, {"10001"}, "Erreur : seuil hors de 1 \xE0 10000 : 10001"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        for (const std::string& a : r.answers) dialogs_.answer(a);
        run(r.handler);
        EXPECT_EQ(dialogs_.messages().back(), r.message);
    }
    // One row gave a valid span of 5 before its bad probability. Finding 10 here shows that a span
    // is not kept until the probability has been accepted too.
    EXPECT_EQ(form3().analyses.last_binomial().empan, 10);
}

}  // namespace
