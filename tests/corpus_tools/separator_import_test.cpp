// "Type : fichier unique à séparateurs" over a folder that already holds a corpus: the list and the raw
// text are given their new bytes as one set, so that a kill or a full disk part way never leaves the
// new list "1" beside the earlier corpus's texts; the earlier list and raw text are kept, and a failure
// says where.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/text.h"
#include "support/headless_app.h"
#include "support/killed_save.h"
#include "toolkit/list_choice.h"

using namespace vd;
using vd::testing::HeadlessApp;
using vd::testing::save_killed_at_rename;
namespace fs = std::filesystem;

namespace {

class SeparatorImportOverACorpus : public HeadlessApp {
protected:
    static constexpr std::string_view earlier_list = "A\r\nB\r\n";
    static constexpr std::string_view backup = "drive_d/C/AVANT_SEPARATEURS/20240102_030405";

    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        std::string source = "%%%\r\n";
        for (int i = 0; i < 200; ++i) source += "Une ligne du premier texte, assez longue pour peser.\r\n";
        source += "%%%\r\nSecond texte.\r\n";
        source_ = source;
    }

    // The earlier corpus: a list of two texts, and the source file beside them.
    void earlier_corpus() {
        fs::remove_all(root_ / "drive_d/C");
        write("drive_d/C/REPERTOIRE.txt", earlier_list);
        write("drive_d/C/ARCHIVE_BRUT/A.txt", "<VRDN_ATTR N=A >\r\nTexte A.\r\n");
        write("drive_d/C/ARCHIVE_BRUT/B.txt", "<VRDN_ATTR N=B >\r\nTexte B.\r\n");
        write("drive_d/C/source.txt", source_);
    }

    void import_in(Application& app) {
        dialogs_.answer("%%%");
        dialogs_.choose_file("d:/C/source.txt");
        app.run([&] { app.form2().imports.smn_acr_Click(); });
    }

    // Runs the import in a child process; with `kill_at` above 0, the child is killed just before its
    // rename number `kill_at`. Returns -1 when it was killed, else the number of its renames.
    int import_killed_at(int kill_at) {
        Application& app = start();
        return save_killed_at_rename(app.form2().services.files, kill_at, [&] { import_in(app); });
    }

    // What the next command that chooses the corpus's list finds: the names it reads, then the files.
    struct Found {
        std::vector<std::string> names;
        std::string list;
        bool raw_text = false;
        std::string raw;
        bool aside = false;
        bool operator==(const Found&) const = default;
        friend void PrintTo(const Found& f, std::ostream* os) {
            *os << "names " << ::testing::PrintToString(f.names) << ", list " << ::testing::PrintToString(f.list)
                << (f.raw_text ? ", raw text of " + std::to_string(f.raw.size()) + " bytes" : ", no raw text")
                << (f.aside ? ", files aside" : "");
        }
    };
    Found next_list_choice() {
        Application& app = start();
        dialogs_.choose_file("d:/C/REPERTOIRE.txt");
        const std::optional<ChosenList> chosen = CHARGER_LISTE(dialogs_, app.form2().services.files);
        Found found;
        if (chosen) found.names = chosen->tab_liste;
        found.list = disk("drive_d/C/REPERTOIRE.txt");
        found.raw_text = fs::exists(root_ / "drive_d/C/ARCHIVE_BRUT/1.txt");
        if (found.raw_text) found.raw = disk("drive_d/C/ARCHIVE_BRUT/1.txt");
        found.aside = fs::exists(root_ / "drive_d/C/.virdalon-ensemble");
        return found;
    }

    // Runs the import in a child process where no file may pass 2,000 bytes (the raw text is about
    // 11,000); returns the message it ended with, in UTF-8, and leaves no file of its own.
    std::string import_on_a_full_disk() {
        Application& app = start();
        const pid_t child = ::fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t hard = limit.rlim_max;
            limit.rlim_cur = 2000;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            import_in(app);
            limit.rlim_cur = hard;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::ofstream(root_ / "messages.txt", std::ios::binary) << to_utf8(dialogs_.messages().back());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::string message = disk("messages.txt");
        fs::remove(root_ / "messages.txt");
        return message;
    }

    // The backup folders the imports made.
    int backups_made() const {
        const fs::path folder = root_ / "drive_d/C/AVANT_SEPARATEURS";
        if (!fs::exists(folder)) return 0;
        return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    std::string source_;
};

TEST_F(SeparatorImportOverACorpus, AKillLeavesTheEarlierCorpusOrTheNewOneWhole) {
    earlier_corpus();
    const Found earlier = next_list_choice();
    EXPECT_EQ(earlier.names, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(earlier.raw_text);

    // The names of the folders the set makes (its backup's), the set's list, then the backup of the
    // earlier list, the raw text and the list, are renamed into place: five points to stop at.
    ASSERT_EQ(import_killed_at(0), 5);
    EXPECT_EQ(backups_made(), 1);
    const Found imported = next_list_choice();
    EXPECT_EQ(imported.names, std::vector<std::string>{"1"});
    EXPECT_EQ(imported.list, "1");
    EXPECT_TRUE(imported.raw.starts_with("<VRDN_ATTR N\xB0=1 >\r\nUne ligne")) << imported.raw.substr(0, 40);
    EXPECT_EQ(disk(fs::path(backup) / "REPERTOIRE.txt"), earlier_list);

    for (int kill_at = 1; kill_at <= 5; ++kill_at) {
        SCOPED_TRACE(kill_at);
        earlier_corpus();
        ASSERT_EQ(import_killed_at(kill_at), -1);
        EXPECT_TRUE(fs::exists(root_ / "drive_d/C/.virdalon-ensemble"));
        // Before the set's list stands the earlier corpus stays, with no backup of an import that did
        // not happen (not even the empty folder made for it); after, the set is completed, its backup
        // with it.
        const bool decided = kill_at > 2;
        EXPECT_EQ(next_list_choice(), decided ? imported : earlier);
        EXPECT_EQ(backups_made(), decided ? 1 : 0);
        if (!decided) {
            EXPECT_FALSE(fs::exists(root_ / "drive_d/C/AVANT_SEPARATEURS"));
            // The rerun makes the one backup.
            ASSERT_EQ(import_killed_at(0), 5);
            EXPECT_EQ(backups_made(), 1);
        }
        EXPECT_EQ(disk("drive_d/C/ARCHIVE_BRUT/A.txt"), "<VRDN_ATTR N=A >\r\nTexte A.\r\n");
        // The backup is a file of its own: writing the list in place leaves it as it was.
        if (decided) {
            EXPECT_EQ(fs::hard_link_count(root_ / backup / "REPERTOIRE.txt"), 1u);
            std::ofstream(root_ / "drive_d/C/REPERTOIRE.txt", std::ios::binary | std::ios::app) << "C\r\n";
            EXPECT_EQ(disk(fs::path(backup) / "REPERTOIRE.txt"), earlier_list);
        }
    }
}

// The new raw text too large to write: the import stops before its set is decided, leaving the
// earlier corpus as it was and no backup, and names the file the user asked for, not its place aside.
TEST_F(SeparatorImportOverACorpus, AFullDiskLeavesTheEarlierCorpusAndNoBackup) {
    earlier_corpus();
    const auto before = tree();
    const std::string message = import_on_a_full_disk();
    EXPECT_EQ(message, "Erreur : écriture impossible (fichier trop grand) (fichier d:/C/ARCHIVE_BRUT/1.txt)");
    EXPECT_EQ(tree(), before);
}

// An earlier raw text too large to copy: the import stops before the corpus is touched, with no backup
// folder and no word of one.
TEST_F(SeparatorImportOverACorpus, AFullDiskThatRefusesTheBackupLeavesNothingAside) {
    earlier_corpus();
    write("drive_d/C/ARCHIVE_BRUT/1.txt", source_);
    const auto before = tree();
    const std::string message = import_on_a_full_disk();
    EXPECT_TRUE(message.starts_with("Erreur : écriture impossible")) << message;
    EXPECT_EQ(message.find("gardés"), std::string::npos) << message;
    EXPECT_EQ(tree(), before);
}

// A link in place of the backups' folder is refused before anything is written: no backup goes where it
// points, and the corpus stays as it was.
TEST_F(SeparatorImportOverACorpus, ALinkInPlaceOfTheBackupFolderIsRefused) {
    earlier_corpus();
    fs::create_directories(root_ / "ailleurs");
    fs::create_directory_symlink(root_ / "ailleurs", root_ / "drive_d/C/AVANT_SEPARATEURS");
    const auto before = tree();
    Application& app = start();
    import_in(app);
    EXPECT_EQ(to_utf8(dialogs_.messages().back()),
              "Erreur : lien symbolique refusé à la place d'un dossier (lien d:/C/AVANT_SEPARATEURS)");
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(fs::is_empty(root_ / "ailleurs"));
}

// Blanks typed around the separator are no part of it, and the same source imported again over the
// corpus it made rewrites nothing, not even with the same bytes, and says so; a separator of blanks is
// an empty one, which stops the import before the file is asked.
TEST_F(SeparatorImportOverACorpus, TheSameSourceAgainWithBlanksTypedAroundTheSeparatorRewritesNothing) {
    earlier_corpus();
    Application& app = start();
    import_in(app);
    ASSERT_NE(to_utf8(dialogs_.messages().back()).find("Fichiers écrits dans"), std::string::npos)
        << to_utf8(dialogs_.messages().back());
    const auto imported = tree();
    const FileSystem& files = app.form2().services.files;
    const std::uint64_t writes = files.writes_counted();

    dialogs_.answer(" %%%\xA0");
    dialogs_.choose_file("d:/C/source.txt");
    app.run([&] { app.form2().imports.smn_acr_Click(); });
    const std::string again = to_utf8(dialogs_.messages().back());
    EXPECT_TRUE(again.starts_with("Terminé en ")) << again;
    EXPECT_TRUE(again.ends_with("\r\nRien n'est écrit : " + (root_ / "drive_d/C").generic_string() +
                                "/ARCHIVE_BRUT/1.txt et REPERTOIRE.txt tiennent déjà ce découpage."))
        << again;
    EXPECT_EQ(files.writes_counted(), writes);
    EXPECT_EQ(tree(), imported);
    EXPECT_EQ(backups_made(), 1);

    const std::size_t shown = dialogs_.messages().size();
    dialogs_.answer(" \xA0");
    app.run([&] { app.form2().imports.smn_acr_Click(); });
    EXPECT_EQ(dialogs_.messages().size(), shown);
    EXPECT_EQ(dialogs_.pending_answers(), 0u);
    EXPECT_EQ(tree(), imported);
}

}  // namespace
