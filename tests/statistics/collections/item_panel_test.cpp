// The item-selection panel and the smaller tools of "&Relevés" driven through the statistics
// window: the option group, Enter against "VALIDATION", the answers that end the application and
// the refusals that write nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "support/headless_app.h"
#include "toolkit/shown_path.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Fixture for the statistics window over two scratch drives: c: holds a list of two words among
// the resources, d: the files a test chooses. A test queues its answers in dialogs_ first, then
// opens a tool with choose, and at the end reads the messages and the files written.
class ItemPanelTest : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        const fs::path c = drive('c', true);
        // The same two words head X.txt below, so a selection made from it shows whether listed
        // words are passed over.
        write("drive_c/KELMORAN/kelmo_res/utilitaires/outils_1.txt", "de\r\nle\r\n");
        drive('d', false);
        open_statistics();
        // The lines run from the most frequent down, since a selection takes the first eligible
        // ones. 2001 starts with a digit and -il with a sign, and b, a, z are out of alphabetical
        // order so that the final sort shows.
        write("drive_d/lex/X.txt",
              "de\t9\r\nle\t8\r\nchat\t7\r\n2001\t6\r\nchien\t5\r\n-il\t5\r\nmaison\t4\r\nb\t3\r\na\t2\r\nz\t2\r\ny\t1\r\n");
    }
    // Starts the application and shows the statistics window, as F1 on the home window does.
    void open_statistics() {
        start();
        press(app_->form1().window, "F1");
        // A fatal failure leaves this helper alone, not its caller; when it comes from SetUp,
        // GoogleTest then skips the test body.
        ASSERT_TRUE(window().visible());
    }
    Window& window() { return app_->form3().window; }
    std::string on_d(const std::string& relative) const { return disk(fs::path("drive_d") / relative); }
    bool on_d_exists(const std::string& relative) const { return fs::exists(root_ / "drive_d" / relative); }
    void type(std::string_view text) {
        // Typing goes through user_type, where a "\r" in the text stands for Enter; set_text, used
        // by other tests, only fills the field.
        app_->run([&] { ASSERT_TRUE(window().user_type(*window().find("PARAL_DIM"), text)); });
    }
    std::vector<std::string> box_texts() {
        std::vector<std::string> texts;
        for (const DrawItem& item : window().control("BO1_P4").display_list()) texts.push_back(item.text);
        return texts;
    }
};

TEST_F(ItemPanelTest, TheFiveOptionsFormOneGroupAcrossTheirTwoFrames) {
    ASSERT_TRUE(choose(window(), "smn_sl"));
    EXPECT_TRUE(window().control("BO1_O2").visible());
    EXPECT_EQ(window().focused(), window().control("PARAL_DIM").id());
    // Each click is checked against all five options, one on and four off, so a value left on by
    // the previous click shows.
    for (int chosen : {4, 1, 3, 0}) {
        SCOPED_TRACE(chosen);
        ASSERT_TRUE(click(window(), "PARAX_OPT", chosen));
        for (int i = 0; i <= 4; ++i) EXPECT_EQ(window().control("PARAX_OPT", i).value(), i == chosen ? 1 : 0) << i;
    }
}

// Enter and "VALIDATION" both end with a box saying what was kept and where; "VALIDATION" alone prints
// "TERMINÉ" in the result box.
TEST_F(ItemPanelTest, TheSelectionEndsWithABoxAndValidationPrintsTermine) {
    const FileSystem& files = app_->form3().services.files;
    const auto said = [&](std::string_view counts, const char* file) {
        return "Termin\xE9 : " + std::string(counts) + ".\r\n" + written_file(files, std::string("d:/lex/") + file);
    };
    ASSERT_TRUE(choose(window(), "smn_sl"));
    // The file is queued before the keys because the selection asks for it while it handles Enter.
    dialogs_.choose_file("d:/lex/X.txt");
    type("3\r");
    EXPECT_EQ(window().control("PARAL_DIM").text(), "3");
    // de and le are listed, 2001 and -il fail on their first character, so the three kept are chat
    // 7, chien 5 and maison 4.
    EXPECT_EQ(on_d("lex/X_SL_3.txt"), "chat\t7\r\nchien\t5\r\nmaison\t4\r\n");
    // A finished selection hides its panel, which is why the next one opens it again from the
    // menu.
    EXPECT_FALSE(window().control("BO1_O2").visible());
    EXPECT_TRUE(box_texts().empty());
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages().back(), said("3 items retenus", "X_SL_3.txt"));

    ASSERT_TRUE(choose(window(), "smn_sl"));
    // The value is 7, but the file name takes the digits as typed. Option 0 of PARANB_OPT keeps
    // numbers in: the seven are chat, 2001, chien, maison, b, a and z, and y is one too many.
    window().control("PARAL_DIM").set_text("007");
    ASSERT_TRUE(click(window(), "PARANB_OPT", 0));
    dialogs_.choose_file("d:/lex/X.txt");
    ASSERT_TRUE(click(window(), "PARLISTE_VAL"));
    EXPECT_EQ(on_d("lex/X_SL_007.txt"), "2001\t6\r\na\t2\r\nb\t3\r\nchat\t7\r\nchien\t5\r\nmaison\t4\r\nz\t2\r\n");
    EXPECT_EQ(box_texts(), (std::vector<std::string>{std::string("TERMINÉ"_w)}));
    EXPECT_EQ(dialogs_.messages().back(), said("7 items retenus", "X_SL_007.txt"));

    // Fewer eligible items than asked are said; a second selection of 3 keeps the first one's file.
    for (const char* typed : {"050", "3"}) {
        // With option 1 numbers are out again: y replaces 2001, and seven items are all there is
        // for 050. The message says 50 while the file name keeps 050. The count 3 then finds
        // X_SL_3.txt already there and writes X_SL_3_2.txt.
        ASSERT_TRUE(choose(window(), "smn_sl"));
        ASSERT_TRUE(click(window(), "PARANB_OPT", 1));
        window().control("PARAL_DIM").set_text(typed);
        dialogs_.choose_file("d:/lex/X.txt");
        ASSERT_TRUE(click(window(), "PARLISTE_VAL"));
    }
    // One box per selection: two from the runs above and two from the loop, so index 2 belongs to
    // 050.
    ASSERT_EQ(dialogs_.messages().size(), 4u);
    EXPECT_EQ(dialogs_.messages()[2], said("7 items retenus sur 50 demand\xE9s", "X_SL_050.txt"));
    EXPECT_EQ(dialogs_.messages().back(), said("3 items retenus", "X_SL_3_2.txt"));
    EXPECT_EQ(on_d("lex/X_SL_3.txt"), on_d("lex/X_SL_3_2.txt"));
}

TEST_F(ItemPanelTest, AnEmptyOrNonNumericCountStopsWithThePanelUpForAnotherTry) {
    struct Row {
        const char* typed;
        std::string_view message;
    };
    // The no-break space \xA0 is a blank like space and TAB, so the second row counts as an empty
    // field. In "1 2" the blank stands between digits, is not stripped, and makes the count no
    // number.
    const Row rows[] = {{"", "Vous devez renseigner le champ 'nombre d'items à retenir'"_w},
                        {" \t\xA0", "Vous devez renseigner le champ 'nombre d'items à retenir'"_w},
                        {"12a", "Le champ 'nombre d'items à retenir' ne doit contenir qu'un nombre"_w},
                        {"1 2", "Le champ 'nombre d'items à retenir' ne doit contenir qu'un nombre"_w}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        // The application starts anew for each row, so what one refusal leaves on the panel does
        // not reach the next.
        open_statistics();
        ASSERT_TRUE(choose(window(), "smn_sl"));
        window().control("PARAL_DIM").set_text(r.typed);
        click(window(), "PARLISTE_VAL");
        EXPECT_EQ(dialogs_.messages().back(), r.message);
        EXPECT_FALSE(app_->ended());
        EXPECT_TRUE(window().control("BO1_O2").visible());
    }
}

// The count is read as a prompt reads a number: blanks typed around it are no part of it, nor of the
// name of the file it gives.
TEST_F(ItemPanelTest, ACountTypedWithBlanksAroundItSelectsAndNamesAsTheCountAlone) {
    const FileSystem& files = app_->form3().services.files;
    // Both counts come down to 3, so the second run meets the file of the first and gets the
    // suffix _2.
    const char* expected_files[] = {"X_SL_3.txt", "X_SL_3_2.txt"};
    int run = 0;
    for (const char* typed : {"3 ", "\t3\xA0"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(choose(window(), "smn_sl"));
        window().control("PARAL_DIM").set_text(typed);
        dialogs_.choose_file("d:/lex/X.txt");
        ASSERT_TRUE(click(window(), "PARLISTE_VAL"));
        EXPECT_EQ(dialogs_.messages().back(), "Termin\xE9 : 3 items retenus.\r\n" +
                                                  written_file(files, std::string("d:/lex/") + expected_files[run]));
        EXPECT_EQ(on_d(std::string("lex/") + expected_files[run]), "chat\t7\r\nchien\t5\r\nmaison\t4\r\n");
        ++run;
    }
}

TEST_F(ItemPanelTest, CategoriesAreAskedAtTheCornerOfTheScreen) {
    // With SM/J as the answer le_D is dropped; two items are left of the five asked for, and the
    // sort puts bon_J before chat_SM.
    write("drive_d/lex/L.txt", "chat_SM\t3\r\nle_D\t2\r\nbon_J\t1\r\n");
    ASSERT_TRUE(choose(window(), "smn_sl"));
    ASSERT_TRUE(click(window(), "PARAX_OPT", 4));
    window().control("PARAL_DIM").set_text("5");
    dialogs_.answer("SM/J");
    dialogs_.choose_file("d:/lex/L.txt");
    ASSERT_TRUE(click(window(), "PARLISTE_VAL"));
    const DialogRecord& asked = dialogs_.records().front();
    EXPECT_EQ(asked.title, "CATEGORIES");
    EXPECT_EQ(asked.default_answer, "SF/SM/V/J/R");
    EXPECT_EQ(on_d("lex/L_SL_5.txt"), "bon_J\t1\r\nchat_SM\t3\r\n");
}

TEST_F(ItemPanelTest, MissingDcpStopsBeforeAnyFileIsWritten) {
    // The list has one entry, but no DCP folder stands beside it.
    write("drive_d/corpus/REPERTOIRE.txt", "a\r\n");
    dialogs_.answer("DATE");
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    choose(window(), "smn_lds");
    // The folder shown as the user finds it, and what to put there since no command writes it.
    EXPECT_EQ(dialogs_.messages().back(),
              "Le sous-dossier " + shown_path(app_->form3().services.files, "d:/corpus/DCP") +
                  std::string(" n'existe pas. Recommencez.\r\nAucune commande n'écrit ce dossier : placez-y vous-même, "
                              "pour chaque entrée de la liste, <entrée>.txt, un texte dont la ligne d'en-tête "
                              "« <VRDN_ATTR ... > » porte le descripteur (voir docs/files.md)."_w));
    EXPECT_FALSE(app_->ended());
    EXPECT_FALSE(on_d_exists("corpus/LISTES_DESCRIPTEURS"));
}

TEST_F(ItemPanelTest, WrongAnswersStopTheToolsWithoutWriting) {
    write("drive_d/m/M.txt", "\ta\r\nb\t1\r\n");
    // The count has to be a number above zero: 0 and a word are both refused.
    for (const char* count : {"0", "deux"}) {
        SCOPED_TRACE(count);
        dialogs_.answer(count);
        choose(window(), "smn_admat");
        // rfind from position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(dialogs_.messages().back().rfind("Erreur : ", 0), 0u);
        EXPECT_FALSE(on_d_exists("m/MATRICE_TOTALE.txt"));
    }
    dialogs_.answer("x");
    choose(window(), "smn_extra");
    EXPECT_EQ(dialogs_.messages().back().rfind("Erreur : ", 0), 0u);
    EXPECT_FALSE(app_->ended());

    // The answers are used in order, the string and then the position. "i d" names two places at
    // once and is refused.
    dialogs_.answer("chat");
    dialogs_.answer("i d");
    choose(window(), "smn_fillex");
    EXPECT_EQ(dialogs_.pending_files(), 0u);
    EXPECT_EQ(dialogs_.messages().back(), "Votre choix de position n'est pas correct : répondez par I, D ou F. Recommencez"_w);
    EXPECT_FALSE(app_->ended());
}

// A filter that keeps no line of the lexicon writes no empty table, and says what it looked for and where.
TEST_F(ItemPanelTest, AFilterThatKeepsNoLineWritesNothingAndSaysSo) {
    struct Row {
        const char* chaine;
        const char* code;
        std::string message;
    };
    // Each string is in X.txt at another place or not at all: chat ends with "at" without
    // beginning with it, chat and chien begin with "ch" without ending with it, and no item holds
    // "xx".
    const Row rows[] = {
        {"at", "D", std::string("Aucun item du lexique ne commence par « at » : rien n'a été écrit."_w)},
        {"ch", "F", std::string("Aucun item du lexique ne finit par « ch » : rien n'a été écrit."_w)},
        {"xx", "I", std::string("Aucun item du lexique ne contient « xx » : rien n'a été écrit."_w)},
    };
    // Taken once before the loop, so a file left by one row shows in that row.
    const auto before = tree();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        dialogs_.answer(r.chaine);
        dialogs_.answer(r.code);
        dialogs_.choose_file("d:/lex/X.txt");
        choose(window(), "smn_fillex");
        EXPECT_EQ(dialogs_.messages().back(), r.message);
        EXPECT_EQ(tree(), before);
    }
    dialogs_.answer("ch");
    dialogs_.answer("D");
    dialogs_.choose_file("d:/lex/X.txt");
    choose(window(), "smn_fillex");
    // The box names the file written.
    const std::string end = dialogs_.messages().back();
    // The literal is cut after \xE9 because the c that follows would be read as one more
    // hexadecimal digit.
    EXPECT_EQ(end.rfind("Termin\xE9\r\nFichier \xE9" "crit : ", 0), 0u) << end;
    EXPECT_TRUE(end.ends_with("/lex/X_FILTRE_ch_D.txt")) << end;
    EXPECT_EQ(on_d("lex/X_FILTRE_ch_D.txt"), "chat\t7\r\nchien\t5\r\n");
}

// "longueur de partitions" over a list whose names do not all give a year: said with the name the
// command needs, as a refusal and not as an error, before anything is read or written.
TEST_F(ItemPanelTest, PartitionLengthsNameTheTextWhoseNameGivesNoYear) {
    // The year is the part before the last two: 2001 in the first name. LIBE_06 has two parts in
    // all, so none is left for a year.
    write("drive_d/p/REPERTOIRE.txt", "LIBE_2001_06_02\r\nLIBE_06\r\n");
    // LIBE_06 has no index, yet the message is about its name and not about a file it lacks: the
    // names are checked first.
    write("drive_d/p/SORVEN_TT/LEXINDEX/LIBE_2001_06_02.txt", "<---------->\r\n<M f=chat >\t4\t!\r\n");
    const auto before = tree();
    dialogs_.choose_file("d:/p/REPERTOIRE.txt");
    choose(window(), "smn_tpd");
    EXPECT_EQ(dialogs_.messages().back(),
              "Le nom du texte « LIBE_06 » ne donne pas son année. Il faut un nom de la forme source_année_mois_jour, "
              "par exemple JOURNAL_2001_03_15 (l'année en chiffres, avant les deux dernières parties). Rien n'a été "
              "écrit."_w);
    EXPECT_EQ(tree(), before);
}

}  // namespace
