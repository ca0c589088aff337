// The hidden technical panel of the tagging window: its eight buttons, and its file tools run through
// their handlers ("LEFFF", "MORPHALOU", "CORPUS_POETES", "listes", "CORRIGER UN CARACTERE").

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text.h"
#include "support/headless_app.h"
#include "toolkit/shown_path.h"

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

// Presses the buttons of the technical panel by calling their handlers and checks what the user
// would see and what lands on disk. Each test writes its input under a scratch root, queues the
// answer to the file dialog when the command asks for a list or a text, runs one handler through
// the application, then compares the last message box and the files written. Drives c: and d: are
// folders of that root, so a file written as "d/x" is the one a command opens as "d:/x". The
// dialog answer has to be queued before the handler runs, because the dialog is answered during
// the run.
class SystemPanelCommandsTest : public HeadlessApp {
protected:
    // The base set-up comes first, then the drives, and only then start(). Drive c: holds a copy
    // of the fixture index and d: begins empty, for the texts of each test. F2 on the first window
    // must choose a menu, otherwise the set-up stops there.
    void SetUp() override {
        HeadlessApp::SetUp();
        copy_fixture("corpus_index/drive", "c");
        fs::create_directories(root_ / "d");
        drives_.map('c', root_ / "c");
        drives_.map('d', root_ / "d");
        start();
        ASSERT_EQ(press(app_->form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    }

    SystemPanelCommands& panel() { return app_->form2().system_panel; }
    // Takes the handler as a member pointer and calls it inside app_->run, whose Outcome lets a
    // test tell a command that ended with a message (completed) from one that failed.
    Outcome run(void (SystemPanelCommands::*handler)()) {
        return app_->run([&] { (panel().*handler)(); });
    }
    std::string last_message() const { return dialogs_.messages().empty() ? "" : to_utf8(dialogs_.messages().back()); }
    // The last line of a box naming what a command wrote: the file, or the folder it wrote in.
    std::string names(std::string_view path, bool folder) const {
        const FileSystem& files = app_->form2().services.files;
        return "\r\n" + to_utf8(folder ? written_in_folder(files, path) : written_file(files, path));
    }

};

TEST_F(SystemPanelCommandsTest, EightButtonsReadInDesignOrderInsideTheHiddenPanel) {
    Window& w = app_->form2().window;
    ControlRef frame = w.control("ONGLET_SYSTEME");
    EXPECT_FALSE(frame.visible());
    std::vector<std::tuple<double, double, std::string>> buttons;
    // Buttons are found by their parent, not by name, so one added to or taken from the frame
    // changes the list and fails the test. Slots that hold no loaded control are skipped before
    // they are read.
    for (ControlId id = 0; id < static_cast<ControlId>(w.control_slots()); ++id) {
        if (!w.is_loaded(id) || w.get(id).parent != frame.id()) continue;
        ControlRef b = w.ref(id);
        EXPECT_EQ(b.kind(), ControlKind::command_button);
        // The buttons' own flags stay on although the frame's is off: the frame alone hides them.
        EXPECT_TRUE(b.visible() && b.enabled()) << b.name();
        buttons.emplace_back(b.top(), b.left(), b.caption());
    }
    std::sort(buttons.begin(), buttons.end());  // row by row, left to right
    std::vector<std::string> captions;
    for (const auto& b : buttons) captions.push_back(std::get<2>(b));
    EXPECT_EQ(captions, (std::vector<std::string>{"FILTRAGE LEMMES", "CORRIGER UN CARACTERE", "TECH2", "listes", "STECH",
                                                  "LEFFF", "MORPHALOU", "CORPUS_POETES"}));
}

// The box shows bytes, then line lengths plus two for each line end. "ab\r\nc\r\n" gives 7 bytes
// and (2+2)+(1+2)=7. With LF alone there is no CR to end a line, so "ab\nc\n" is one line of 5
// characters: 5 bytes against 5+2=7.
TEST_F(SystemPanelCommandsTest, LengthCheckShowsBytesAgainstLinesWithCrLf) {
    write("d/crlf.txt", "ab\r\nc\r\n");
    write("d/lf.txt", "ab\nc\n");
    dialogs_.choose_file("d:/crlf.txt");
    ASSERT_EQ(run(&SystemPanelCommands::Command2_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "7/7");
    // The last record is the result box, so the one before it is the file dialog with its title.
    EXPECT_EQ(dialogs_.records().end()[-2].text, "Charger la liste");
    dialogs_.choose_file("d:/lf.txt");
    ASSERT_EQ(run(&SystemPanelCommands::Command2_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "5/7");
}

TEST_F(SystemPanelCommandsTest, LexiconFormsMissingFromTheDictionaryEachTimeTheyAreMet) {
    const fs::path sorven = "c/KELMORAN/kelmo_res/dico/sorven";
    // Creates 15 x 20 = 300 empty dictionary files, named by word length and first letter; the two
    // written next replace theirs. "chat" goes in 4c, and "thé" in 3t because it counts three
    // characters once converted from UTF-8.
    for (int length = 1; length <= 15; ++length)
        for (char letter = 'a'; letter <= 't'; ++letter) write(sorven / (std::to_string(length) + letter + ".txt"), "");
    write(sorven / "4c.txt", "chat,.SM:s\r\n");
    write(sorven / "3t.txt", from_utf8("thé,.SM:s\r\n"));
    // The lexicon is UTF-8, as its publisher writes it; saved in Windows-1252 (a byte-order mark left at
    // its start by an editor) it is read in its set, whole, gives the same report, and the end message
    // names the file not read as UTF-8.
    const struct {
        const char* name;
        std::string_view lexicon, message;
    } saves[] = {
        {"UTF-8", "<lemma>chat</lemma>\n<orthography>chat</orthography>\n  <orthography>th\xC3\xA9</orthography>\n"
                  "<orthography>chien</orthography>\n<orthography>\xC3\xA9t\xC3\xA9</orthography>\n<orthography>chien</orthography>\n",
         "Terminé"},
        {"Windows-1252", "\xEF\xBB\xBF<orthography>chat</orthography>\n<orthography>th\xE9</orthography>\n"
                         "<orthography>chien</orthography>\n<orthography>\xE9t\xE9</orthography>\n<orthography>chien</orthography>\n",
         "Terminé\r\n1 fichier lu en Windows-1252"},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        write("d/lexique.txt", std::string(save.lexicon));
        dialogs_.choose_file("d:/lexique.txt");
        ASSERT_EQ(run(&SystemPanelCommands::Command3_Click), Outcome::completed);
        EXPECT_EQ(last_message(), std::string(save.message) + names("d:/lexique_RESUME.txt", false));
        EXPECT_EQ(dialogs_.records().end()[-2].text, "Fichier =");
        // "chat" and "thé" are in the dictionary and drop out; "chien" stays twice, in the order
        // met. The second pass writes to the same report name, so these exact three lines also
        // show that the report is replaced, not added to.
        EXPECT_EQ(disk("d/lexique_RESUME.txt"), from_utf8("chien\r\nété\r\nchien\r\n"));
    }
}

TEST_F(SystemPanelCommandsTest, AuthorCorporaMergeUnderTheirAuthorsNames) {
    // Without settings the command still completes: its message names the missing key. The
    // settings written next take effect without a restart.
    ASSERT_EQ(run(&SystemPanelCommands::Command4_Click), Outcome::completed);
    EXPECT_NE(last_message().find("racine_corpus_auteurs"), std::string::npos) << last_message();
    write("config/virdalon/settings.txt", "racine_corpus_auteurs=d:/POETES\nauteurs_corpus=HUGO; VERLAINE\n");
    write("d/POETES/HUGO/REPERTOIRE.txt", "odes\r\nlune\r\n");
    write("d/POETES/HUGO/ARCHIVE_BRUT/odes.txt", "h-odes");
    write("d/POETES/HUGO/ARCHIVE_BRUT/lune.txt", "h-lune");
    // Both authors have a text called "lune"; the author's name put before it keeps the two apart
    // in the common folder.
    write("d/POETES/VERLAINE/REPERTOIRE.txt", "lune\r\n");
    write("d/POETES/VERLAINE/ARCHIVE_BRUT/lune.txt", "v-lune");
    ASSERT_EQ(run(&SystemPanelCommands::Command4_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé" + names("d:/POETES/ARCHIVE_BRUT", true));
    EXPECT_EQ(disk("d/POETES/ARCHIVE_BRUT/HUGO_odes.txt"), "h-odes");
    EXPECT_EQ(disk("d/POETES/ARCHIVE_BRUT/HUGO_lune.txt"), "h-lune");
    EXPECT_EQ(disk("d/POETES/ARCHIVE_BRUT/VERLAINE_lune.txt"), "v-lune");
    EXPECT_FALSE(fs::exists(root_ / "d/POETES/ARCHIVE_BRUT/REPERTOIRE.txt"));

    // An author name is one folder, never a path.
    write("config/virdalon/settings.txt", "racine_corpus_auteurs=d:/POETES\nauteurs_corpus=HUGO;../x\n");
    EXPECT_EQ(run(&SystemPanelCommands::Command4_Click), Outcome::failed);
}

TEST_F(SystemPanelCommandsTest, HtmlPagesOfAListBecomeRawTexts) {
    write("d/web/REPERTOIRE.txt", "p1\r\n");
    write("d/web/p1.txt", "<html><title>Long titre</title><body><p>Bonjour</p><p>abc</p><p>ab</p></body></html>");
    dialogs_.choose_file("d:/web/REPERTOIRE.txt");
    ASSERT_EQ(run(&SystemPanelCommands::OS_C11_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé" + names("d:/web/ARCHIVE_BRUT", true));
    // The title is dropped because it stands before the body, and "ab" because it has fewer than
    // three characters.
    EXPECT_EQ(disk("d/web/ARCHIVE_BRUT/p1.txt"), "Bonjour\r\nabc\r\n");
}

TEST_F(SystemPanelCommandsTest, MisreadApostropheCutsTokensAfterBackingUpTheTexts) {
    // TREMAS.txt lists words whose \xEF is a real letter, which is why "na\xEFf" comes through
    // uncut. The literal is split before "f" because a hex escape would otherwise take that letter
    // in as a digit.
    write("c/KELMORAN/kelmo_res/dico/sorven/TREMAS.txt", "na\xEF" "f\r\n");
    write("d/corpus/REPERTOIRE.txt", "t1\r\nt2\r\n");
    const std::string t1 =
        "<VRDN_ATTR TITRE=l\xEFhomme >\r\n"
        "<M f=l\xEFhomme l=l\xEFhomme_SM x=ms k=1 > <M f=na\xEF" "f l=na\xEF" "f_J k=9 > <PC f=. l=PT >\r\n"
        "<M f=\xEF" "a\xEF" "b >, <MC f=d\xEF" "un_coup l=x_A >\n"
        "sans balise \xEF\r\n";
    const std::string t2 = "<VRDN_ATTR TITRE=t >\r\n<M f=chat l=chat_SM > <br>\r\n\r\n";
    write("d/corpus/SORVEN_TT/t1.txt", t1);
    write("d/corpus/SORVEN_TT/t2.txt", t2);

    // Refused while a session is open: no list is asked.
    app_->form2().session_open = true;
    ASSERT_EQ(run(&SystemPanelCommands::Command1_Click), Outcome::completed);
    EXPECT_NE(last_message().find("Une session est en cours"), std::string::npos);
    EXPECT_EQ(dialogs_.pending_files(), 0u);
    app_->form2().session_open = false;

    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    ASSERT_EQ(run(&SystemPanelCommands::Command1_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé" + names("d:/corpus/SORVEN_TT", true));
    // A token is cut after its first \xEF, which becomes an apostrophe, and both halves lose their
    // other attributes: "l\xEFhomme" gives "l'" and "homme". In "\xEFa\xEFb" only the first is
    // cut. The compound MC becomes two plain M tokens. The header and the line without tags keep
    // their \xEF, and the line that ended in LF alone comes back with CR LF.
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/t1.txt"),
              "<VRDN_ATTR TITRE=l\xEFhomme >\r\n"
              "<M f=l' ><M f=homme > <M f=na\xEF" "f l=na\xEF" "f_J k=9 > <PC f=. l=PT >\r\n"
              "<M f=' ><M f=a\xEF" "b >, <M f=d' ><M f=un_coup >\r\n"
              "sans balise \xEF\r\n");
    // Nothing to cut here, so the text is unchanged byte for byte, yet it is backed up like the
    // other.
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/t2.txt"), t2);
    // The folder is named from the test clock, which stands still until advanced; the second run
    // below therefore meets the same name and takes "_2".
    const fs::path backup = "d/corpus/SORVEN_TT/AVANT_CORRECTION_CARACTERE/20240102_030405";
    EXPECT_EQ(disk(backup / "t1.txt"), t1);
    EXPECT_EQ(disk(backup / "t2.txt"), t2);

    // Run again within the same second, it keeps the texts as they now are beside the first backup.
    const std::string repaired_t1 = disk("d/corpus/SORVEN_TT/t1.txt");
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    ASSERT_EQ(run(&SystemPanelCommands::Command1_Click), Outcome::completed);
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/AVANT_CORRECTION_CARACTERE/20240102_030405_2/t1.txt"), repaired_t1);
    EXPECT_FALSE(fs::exists(root_ / backup / "20240102_030405"));
    EXPECT_EQ(disk(backup / "t1.txt"), t1);

    // A missing text stops the run before any copy or rewrite.
    write("d/corpus/REPERTOIRE.txt", "t1\r\nabsent\r\n");
    // Moves the clock from 030405 to 030505, so that a backup made by this run would have a name
    // of its own, the one checked below. "t1" exists and is listed before the absent text, so
    // finding it unchanged shows that the whole list is checked first.
    clock_.advance(std::chrono::seconds(60));
    dialogs_.choose_file("d:/corpus/REPERTOIRE.txt");
    const std::string repaired = disk("d/corpus/SORVEN_TT/t1.txt");
    ASSERT_EQ(run(&SystemPanelCommands::Command1_Click), Outcome::failed);
    EXPECT_EQ(disk("d/corpus/SORVEN_TT/t1.txt"), repaired);
    EXPECT_FALSE(fs::exists(root_ / "d/corpus/SORVEN_TT/AVANT_CORRECTION_CARACTERE/20240102_030505"));
}

}  // namespace
