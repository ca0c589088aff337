#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "support/failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vd;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test under the build tree's scratch space, with a drive table over it:
// c = the folder itself, d = its "Corpus" sub-folder.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / "files" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Corpus");
        DriveTable drives;
        drives.map('c', root_);
        drives.map('D', root_ / "Corpus");
        files_ = std::make_unique<FileSystem>(drives);
    }

    // Creates a file under the root from a UTF-8 relative path, as another program would.
    void make_file(const fs::path& relative, std::string_view bytes = "x") {
        ASSERT_TRUE(vd::testing::write_bytes(root_ / relative, bytes));
    }

    std::string disk_content(const fs::path& relative) { return vd::testing::read_bytes(root_ / relative); }

    std::vector<std::string> names_on_disk(const fs::path& relative) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root_ / relative)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
    std::unique_ptr<FileSystem> files_;
};

TEST_F(FilesTest, ResolverMatchesExistingEntriesWithoutRegardToCase) {
    make_file("Corpus/Textes/Un.TXT");
    make_file("Corpus/\xC3\x89T\xC3\x89/x.txt");   // ÉTÉ in UTF-8 on disk
    make_file("\xC5\x93uvres/a.txt");             // œuvres
    make_file("Dup/x");
    make_file("DUP/x");
    make_file("\xE4\xB8\xAD.txt");                 // a Chinese character, which lists as "?"

    const std::string native_absolute = root_.string() + "/CORPUS/textes";
    struct Row { std::string_view name; std::string_view path; std::optional<fs::path> want; };
    const Row rows[] = {
        {"mixed separators, lower case", "c:/corpus\\textes/un.txt", root_ / "Corpus/Textes/Un.TXT"},
        {"upper drive letter, upper case", "C:\\CORPUS\\TEXTES\\UN.TXT", root_ / "Corpus/Textes/Un.TXT"},
        {"second drive", "d:TEXTES\\un.txt", root_ / "Corpus/Textes/Un.TXT"},
        {"new file keeps the writer's spelling", "d:/textes/Nouveau.Txt", root_ / "Corpus/Textes/Nouveau.Txt"},
        {"new folders keep the writer's spelling", "c:/Neuf/SOUS/f.txt", root_ / "Neuf/SOUS/f.txt"},
        {"accented capitals fold", "c:/corpus/été/X.TXT"_w, root_ / "Corpus/\xC3\x89T\xC3\x89/x.txt"},
        {"oe ligature folds", "c:/ŒUVRES/A.txt"_w, root_ / "\xC5\x93uvres/a.txt"},
        {"exact spelling preferred", "c:/Dup", root_ / "Dup"},
        {"exact spelling preferred (2)", "c:/DUP", root_ / "DUP"},
        {"several matches: first by codes", "c:/dup", root_ / "DUP"},
        {"dot and dot-dot", "c:/corpus/./x/../textes//un.txt", root_ / "Corpus/Textes/Un.TXT"},
        {"dot-dot stops at the drive's folder", "d:/../../textes/un.txt", root_ / "Corpus/Textes/Un.TXT"},
        {"drive alone", "c:", root_},
        {"a name the character set lacks is not taken for \"?\"", "c:/?.TXT", root_ / "?.TXT"},
        {"native absolute path", native_absolute, root_ / "Corpus/Textes"},
        {"unmapped drive", "q:/corpus", std::nullopt},
        {"drive letter missing", ":/KELMORAN/kelmo_res", std::nullopt},
        {"empty path", "", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(files_->resolve(r.path), r.want);
    }
    EXPECT_TRUE(files_->file_exists("C:/Corpus/TEXTES/un.txt"));
    EXPECT_FALSE(files_->folder_exists("C:/Corpus/TEXTES/un.txt"));
    EXPECT_TRUE(files_->folder_exists("d:\\Textes"));
    EXPECT_FALSE(files_->file_exists("q:/Corpus/Textes/Un.TXT"));
}

// A short name missing in its exact spelling is looked for under its other spellings (the pages of an
// index, "47001.txt"), which must answer as the resolver does.
TEST_F(FilesTest, FileExistsAnswersForEverySpellingAsTheResolver) {
    make_file("P/7.TXT");
    fs::create_directories(root_ / "P/8.txt");
    fs::create_directories(root_ / "P/9.TXT");  // first by character codes: the resolver takes the folder
    make_file("P/9.txt");
    make_file("P/Notes.Text");
    fs::create_symlink(root_ / "P/absent", root_ / "P/10.txt");
    struct Row { std::string_view path; bool file; };
    const Row rows[] = {
        {"c:/p/7.txt", true},         {"c:/p/7.TxT", true},  {"c:/p/8.TXT", false}, {"c:/p/9.Txt", false},
        {"c:/p/9.txt", true},         {"c:/p/12.txt", false}, {"c:/p/10.TXT", false}, {"c:/p/notes.text", true},
        {"c:/p/absent/1.txt", false}, {"C:/P/7.txt", true},    {"c:/p/..", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(files_->file_exists(row.path), row.file);
        const auto resolved = files_->resolve(row.path);
        EXPECT_EQ(row.file, resolved && fs::is_regular_file(*resolved));
    }
}

TEST_F(FilesTest, NewFileInFolderOfOtherCaseTakesWritersSpellingAndListsBack) {
    make_file("Corpus/Textes/Un.TXT");
    files_->write_file("D:/TEXTES/Été.txt"_w, "contenu");
    EXPECT_EQ(names_on_disk("Corpus/Textes"), (std::vector<std::string>{"Un.TXT", "\xC3\x89t\xC3\xA9.txt"}));
    const auto entries = files_->list("c:/corpus/textes");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "Été.txt"_w);
    EXPECT_EQ(files_->read_file("d:/textes/ÉTÉ.TXT"_w), "contenu");
}

TEST_F(FilesTest, InterruptedWholeWriteKeepsOldFileAndLeavesNoTemporary) {
    files_->write_file("d:/index.txt", "ancien");
    bool hook_ran = false;
    files_->set_before_rename([&](const fs::path& temporary) {
        hook_ran = true;
        EXPECT_EQ(temporary.parent_path(), root_ / "Corpus");  // beside the target
        EXPECT_EQ(vd::testing::read_bytes(temporary), "nouveau\r\n");  // complete before the rename
        throw Failure("disque plein", "d:/index.txt");
    });
    EXPECT_THROW(files_->write_lines("d:/index.txt", {"nouveau"}), Failure);
    EXPECT_TRUE(hook_ran);
    EXPECT_EQ(disk_content("Corpus/index.txt"), "ancien");
    EXPECT_EQ(names_on_disk("Corpus"), std::vector<std::string>{"index.txt"});

    files_->set_before_rename({});
    files_->write_lines("d:/INDEX.TXT", {"un", "", "deux"});
    EXPECT_EQ(disk_content("Corpus/index.txt"), "un\r\n\r\ndeux\r\n");
    EXPECT_EQ(names_on_disk("Corpus"), std::vector<std::string>{"index.txt"});
}

TEST_F(FilesTest, FolderFilesMatchNamesWithoutRegardToCaseAndWriteWholeOrAppend) {
    make_file("Corpus/Sortie/Un.TXT", "ancien");
    make_file("Corpus/Sortie/Dup.txt", "a");
    make_file("Corpus/Sortie/DUP.txt", "b");
    FolderFiles out = files_->folder_files("d:/SORTIE");
    EXPECT_TRUE(out.exists("un.txt"));
    EXPECT_FALSE(out.exists("deux.txt"));
    out.write("UN.txt", "nouveau");
    out.append("Deux.txt", "a");
    out.append("DEUX.TXT", "b");
    out.append("dup.txt", "+");  // several matches: the first by codes, as the resolver takes
    EXPECT_TRUE(out.exists("deux.txt"));
    EXPECT_EQ(names_on_disk("Corpus/Sortie"), (std::vector<std::string>{"DUP.txt", "Deux.txt", "Dup.txt", "Un.TXT"}));
    EXPECT_EQ(disk_content("Corpus/Sortie/Un.TXT"), "nouveau");
    EXPECT_EQ(disk_content("Corpus/Sortie/Deux.txt"), "ab");
    EXPECT_EQ(disk_content("Corpus/Sortie/DUP.txt"), "b+");
    EXPECT_EQ(files_->read_file("d:/sortie/deux.TXT"), "ab");  // the resolver sees what the writer made

    // A whole write stopped before its rename leaves the file as it was and no temporary file.
    files_->set_before_rename([](const fs::path&) { throw Failure("disque plein"); });
    EXPECT_THROW(out.write("un.txt", "perdu"), Failure);
    EXPECT_EQ(disk_content("Corpus/Sortie/Un.TXT"), "nouveau");
    EXPECT_EQ(names_on_disk("Corpus/Sortie").size(), 4u);
    EXPECT_THROW(files_->folder_files("d:/absent"), Failure);
}

TEST_F(FilesTest, FailuresNameWhatFailedAndTheFile) {
    const std::string too_long = "d:/" + std::string(300, 'a');
    const std::string too_long_file = too_long + ".txt";
    struct Row { std::string_view name; std::function<void()> action; std::string_view what; std::string_view file; };
    const Row rows[] = {
        {"read missing file", [&] { files_->read_file("d:/absent.txt"); }, "fichier absent", "d:/absent.txt"},
        {"read a folder", [&] { files_->read_lines("c:/corpus"); }, "fichier absent", "c:/corpus"},
        {"read unmapped drive", [&] { files_->read_file("q:/a.txt"); }, "fichier absent", "q:/a.txt"},
        // A missing folder is named, not the file that was to go in it.
        {"write into missing folder", [&] { files_->write_file("d:/nulle/part.txt", "x"); }, "dossier absent",
         "d:/nulle"},
        {"append into missing folder", [&] { files_->append_file("d:/nulle/part.txt", "x"); }, "dossier absent",
         "d:/nulle"},
        {"list missing folder", [&] { files_->list("d:/nulle"); }, "dossier absent", "d:/nulle"},
        // A name longer than a folder entry takes is said as such.
        {"folder name too long", [&] { files_->create_folder(too_long); }, "création de dossier impossible (nom trop long)"_w,
         too_long},
        {"file name too long", [&] { files_->write_file(too_long_file, "x"); }, "écriture impossible (nom trop long)"_w,
         too_long_file},
        // A folder's failure says so, and the box names its path a folder (issue 115: "(fichier ~/c/SAUVEGARDES)").
        {"rename a folder onto a taken name", [&] { files_->rename_folder("d:/A", "d:/B"); }, "renommage de dossier impossible",
         "d:/B"},
    };
    make_file("Corpus/A/a.txt");
    make_file("Corpus/B/b.txt");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            r.action();
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), r.what);
            EXPECT_EQ(f.file(), r.file);
            if (r.what.find("dossier") != std::string_view::npos) {
                EXPECT_NE(f.message().find("(dossier " + std::string(r.file) + ")"), std::string::npos) << f.message();
            }
        }
    }
    EXPECT_FALSE(fs::exists(root_ / "Corpus/nulle"));  // writers create no folder
}

TEST_F(FilesTest, ResolverSeesChangesMadeByThisProcessAndByOthers) {
    make_file("L/Dup");
    make_file("L/DUP");
    struct Step { std::string_view name; std::function<void()> change; std::string_view path; std::optional<fs::path> want; };
    const Step steps[] = {
        {"missing name", [] {}, "c:/l/abc.txt", root_ / "L/abc.txt"},
        {"created by another program", [&] { make_file("L/ABC.TXT"); }, "c:/l/abc.txt", root_ / "L/ABC.TXT"},
        {"written here", [&] { files_->write_file("c:/L/Neu.txt", "x"); }, "c:/l/NEU.TXT", root_ / "L/Neu.txt"},
        {"removed here", [&] { files_->remove_file("c:/l/abc.txt"); }, "c:/l/Abc.txt", root_ / "L/Abc.txt"},
        {"appended here", [&] { files_->append_file("c:/L/journal", "x"); }, "c:/l/JOURNAL", root_ / "L/journal"},
        {"first of two alike", [] {}, "c:/l/dup", root_ / "L/DUP"},
        {"first of two alike removed here", [&] { files_->remove_file("c:/L/DUP"); }, "c:/l/dup", root_ / "L/Dup"},
        {"removed by another program", [&] { fs::remove(root_ / "L/Neu.txt"); }, "c:/l/NEU.TXT", root_ / "L/NEU.TXT"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(files_->resolve(step.path), step.want);
    }
}

TEST(SplitLines, CutsAtCrLfLoneCrAndLoneLf) {
    struct Row { std::string_view name; std::string_view text; std::vector<std::string_view> want; };
    const Row rows[] = {
        {"empty file", "", {}},
        {"CR LF", "un\r\ndeux\r\n", {"un", "deux"}},
        {"lone CR", "un\rdeux\r", {"un", "deux"}},
        {"lone LF", "un\ndeux\n", {"un", "deux"}},
        {"no final end", "un\r\ndeux", {"un", "deux"}},
        {"empty line between", "un\r\n\r\ndeux", {"un", "", "deux"}},
        {"empty last line", "un\r\n\r\n", {"un", ""}},
        {"LF then CR is two ends", "un\n\rdeux", {"un", "", "deux"}},
        {"line end alone", "\r\n", {""}},
        {"no line end at all", "un", {"un"}},
    };
    std::vector<std::string_view> out{"stale"};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        split_lines(r.text, out);
        EXPECT_EQ(out, r.want);
    }
}

TEST_F(FilesTest, ReadLinesGivesTheLinesOfTheFileWhole) {
    make_file("Corpus/REPERTOIRE.txt", "texte1\r\ntexte2\rtexte3\n\r\ndernier");
    EXPECT_EQ(files_->read_lines("D:\\repertoire.TXT"),
              (std::vector<std::string>{"texte1", "texte2", "texte3", "", "dernier"}));
}

TEST_F(FilesTest, ListingIsSortedByCharacterCodesAndDoesNotFollowLinks) {
    make_file("L/z", "1234");
    make_file("L/A");
    make_file("L/\xC3\xA9t\xC3\xA9");      // été
    make_file("L/\xC3\xBF");               // ÿ
    make_file("L/\xC5\x93uf");             // œuf: after ÿ by code point, before it by byte
    make_file("L/dossier/dedans");
    fs::create_directory_symlink(root_ / "L/dossier", root_ / "L/lien");

    const auto entries = files_->list("c:/l");
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "dossier", "lien", "z", std::string("été"_w), std::string("ÿ"_w),
                                                std::string("œuf"_w)}));
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_TRUE(entries[1].is_folder);
    EXPECT_FALSE(entries[2].is_folder);  // the link itself, not the folder it points to
    EXPECT_EQ(entries[3].size, 4u);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(entries[3].modified.year, local.tm_year + 1900);
    EXPECT_GE(entries[3].modified.month, 1);
}

TEST_F(FilesTest, FolderAndFileOperations) {
    files_->create_folder("c:/Nouveau/Sous\\Dernier");
    EXPECT_TRUE(fs::is_directory(root_ / "Nouveau/Sous/Dernier"));
    files_->create_folder("C:/NOUVEAU/sous");  // present: no error, no second folder
    EXPECT_EQ(names_on_disk("Nouveau"), std::vector<std::string>{"Sous"});

    files_->append_file("c:/nouveau/journal.txt", "un\r\n");
    files_->append_file("c:/NOUVEAU/JOURNAL.TXT", "deux\r\n");
    EXPECT_EQ(disk_content("Nouveau/journal.txt"), "un\r\ndeux\r\n");

    make_file("Nouveau/copie.txt", "ancienne copie plus longue");
    files_->copy_file("c:/nouveau/journal.txt", "c:/nouveau/Copie.TXT");
    EXPECT_EQ(disk_content("Nouveau/copie.txt"), "un\r\ndeux\r\n");

    files_->remove_file("c:/nouveau/COPIE.txt");
    EXPECT_FALSE(fs::exists(root_ / "Nouveau/copie.txt"));
    EXPECT_NO_THROW(files_->remove_file("c:/nouveau/copie.txt"));

    // Removing a folder removes links inside it, never what they point to.
    make_file("Garder/precieux.txt");
    fs::create_directory_symlink(root_ / "Garder", root_ / "Nouveau/Sous/lien");
    files_->remove_folder("c:/NOUVEAU");
    EXPECT_FALSE(fs::exists(root_ / "Nouveau"));
    EXPECT_TRUE(fs::exists(root_ / "Garder/precieux.txt"));
    EXPECT_NO_THROW(files_->remove_folder("c:/nouveau"));
}

TEST(PathParts, FolderAndNameSplitAtLastSeparatorOfEitherKind) {
    struct Row { std::string_view path, folder, name; };
    const Row rows[] = {
        {"D:\\CORPUS\\REPERTOIRE.txt", "D:\\CORPUS", "REPERTOIRE.txt"},
        {"d:/KELMORAN/kelmo_res\\dico/x.txt", "d:/KELMORAN/kelmo_res\\dico", "x.txt"},
        {"c:\\a/b", "c:\\a", "b"},
        {"nom", "", "nom"},
        {"dossier/", "dossier", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(folder_of(r.path), r.folder);
        EXPECT_EQ(name_of(r.path), r.name);
    }
}

TEST(SameName, FoldsAsciiAndWindows1252Letters) {
    EXPECT_TRUE(same_name("REPERTOIRE.txt", "repertoire.TXT"));
    EXPECT_TRUE(same_name("ÉTÉ ŒUVRE ŠŽŸ"_w, "été œuvre šžÿ"_w));
    EXPECT_FALSE(same_name("×"_w, "÷"_w));  // signs, not letters, at the places of capitals and small letters
    EXPECT_FALSE(same_name("ab", "abc"));
    EXPECT_FALSE(same_name("e", "é"_w));
}

}  // namespace

namespace {

TEST_F(FilesTest, AWriterRemovesTheTemporaryFilesThatKilledRunsLeftBehind) {
    // Process 4194303 is beyond any pid this machine hands out: its run is gone.
    make_file("Corpus/.virdalon-4194303-17.tmp", "half");
    const std::string own = ".virdalon-" + std::to_string(::getpid()) + "-5.tmp";
    make_file(fs::path("Corpus") / own, "mine");
    make_file("Corpus/.virdalon-x-1.tmp", "not of our naming");
    // Links under the names of a dead run's temporaries are none of ours: they stay, and so does what
    // they point to; a link inside a staging folder goes as a link.
    make_file("ailleurs/garde.txt", "garde");
    fs::create_directory_symlink(root_ / "ailleurs", root_ / "Corpus/.virdalon-4194303-18.tmp");
    fs::create_symlink(root_ / "ailleurs/garde.txt", root_ / "Corpus/.virdalon-4194303-19.tmp");
    make_file("Corpus/.virdalon-4194303-20.tmp/.virdalon-4194303-21.tmp", "half");
    fs::create_directory_symlink(root_ / "ailleurs", root_ / "Corpus/.virdalon-4194303-20.tmp/lien");
    files_->write_file("d:/texte.txt", "contenu");
    const std::vector<std::string> left = names_on_disk("Corpus");
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
              (std::set<std::string>{".virdalon-4194303-18.tmp", ".virdalon-4194303-19.tmp", own, ".virdalon-x-1.tmp",
                                     "texte.txt"}));
    EXPECT_EQ(names_on_disk("ailleurs"), std::vector<std::string>{"garde.txt"});
    EXPECT_EQ(disk_content("ailleurs/garde.txt"), "garde");
}

TEST_F(FilesTest, AFailedWriteSaysWhyAndLeavesTheTargetAsItWas) {
    make_file("Corpus/gros.txt", "avant");
    // In a child, so that the file-size limit stays there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            files_->write_file("d:/gros.txt", std::string(1000, 'x'));
        } catch (const Failure& f) {
            ::_exit(f.what_failed() == "écriture impossible (fichier trop grand)"_w ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(disk_content("Corpus/gros.txt"), "avant");
    EXPECT_EQ(names_on_disk("Corpus"), std::vector<std::string>{"gros.txt"});
}

// A move replaces its target by a rename, keeping the target's permissions; when it cannot be done the
// file stays where it was, so that it can be moved later.
TEST_F(FilesTest, MoveReplacesTheTargetOrLeavesTheFileWhereItWas) {
    make_file("Corpus/a.txt", "ancien");
    fs::permissions(root_ / "Corpus/a.txt", fs::perms::owner_read | fs::perms::owner_write);
    make_file("Corpus/.aside/1", "nouveau");
    files_->move_file("d:/.aside/1", "d:/A.TXT");
    EXPECT_EQ(disk_content("Corpus/a.txt"), "nouveau");
    EXPECT_EQ(fs::status(root_ / "Corpus/a.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(root_ / "Corpus/.aside/1"));

    make_file("Corpus/.aside/2", "autre");
    EXPECT_THROW(files_->move_file("d:/.aside/2", "d:/absent/a.txt"), Failure);
    EXPECT_THROW(files_->move_file("d:/.aside/3", "d:/a.txt"), Failure);
    EXPECT_EQ(disk_content("Corpus/.aside/2"), "autre");
    EXPECT_EQ(disk_content("Corpus/a.txt"), "nouveau");
}

TEST(FailureMessage, NamesAFolderAsAFolderWithSlashes) {
    EXPECT_EQ(Failure("dossier absent", "d:\\C\\SORVEN_TT").message(), "Erreur : dossier absent (dossier d:/C/SORVEN_TT)");
    EXPECT_EQ(Failure("fichier absent", "d:/C\\a.txt", 3).message(), "Erreur : fichier absent (fichier d:/C/a.txt, ligne 3)");
}

}  // namespace

// A link stands for a copy only where no later write can reach it: the rewritten original leaves the
// linked name with the old bytes, and a file with a second name, an existing target or a missing one
// are refused with nothing changed.
TEST_F(FilesTest, LinkKeepsTheBytesOfTheFileAsItWas) {
    make_file("Textes/a.txt", "avant");
    fs::create_directories(root_ / "Textes/Copies");
    ASSERT_TRUE(files_->link_file("c:/textes/A.TXT", "c:/textes/copies/a.txt"));
    EXPECT_EQ(names_on_disk("Textes/Copies"), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(files_->file_exists("c:/textes/copies/A.txt"));  // the resolver sees the new name
    files_->write_file("c:/textes/a.txt", "après"_w);
    EXPECT_EQ(disk_content("Textes/Copies/a.txt"), "avant");
    EXPECT_EQ(files_->read_file("c:/textes/a.txt"), "après"_w);

    // "Copies/a.txt" and "Autre/a.txt" would share a file that an append through one would change.
    fs::create_directories(root_ / "Autre");
    fs::create_hard_link(root_ / "Textes/Copies/a.txt", root_ / "Autre/a.txt");
    EXPECT_FALSE(files_->link_file("c:/textes/copies/a.txt", "c:/textes/b.txt"));
    make_file("Textes/c.txt", "c");
    EXPECT_FALSE(files_->link_file("c:/textes/c.txt", "c:/textes/a.txt"));  // target exists
    EXPECT_EQ(disk_content("Textes/a.txt"), "après"_w);
    EXPECT_FALSE(files_->link_file("c:/textes/absent.txt", "c:/textes/d.txt"));
    EXPECT_FALSE(files_->link_file("c:/textes/c.txt", "c:/absent/c.txt"));
    EXPECT_EQ(names_on_disk("Textes"), (std::vector<std::string>{"Copies", "a.txt", "c.txt"}));
}

// A file is read whole whatever its size, into a buffer that held a longer file before.
TEST_F(FilesTest, ReadFileIntoGivesTheWholeFileWhateverItsSize) {
    std::string large(200000, 'a');
    for (std::size_t i = 0; i < large.size(); i += 7) large[i] = static_cast<char>('0' + i % 10);
    make_file("grand.txt", large);
    make_file("vide.txt", "");
    make_file("petit.txt", "ab\r\n");
    std::string bytes = "ce qui restait";
    files_->read_file_into("c:/grand.txt", bytes);
    EXPECT_EQ(bytes, large);
    files_->read_file_into("c:/vide.txt", bytes);
    EXPECT_EQ(bytes, "");
    files_->read_file_into("c:/petit.txt", bytes);
    EXPECT_EQ(bytes, "ab\r\n");
    // Not a plain file: its size is not known beforehand.
    if (fs::exists("/proc/self/status")) {
        DriveTable drives;
        drives.map('p', "/proc/self");
        FileSystem proc(drives);
        proc.read_file_into("p:/status", bytes);
        EXPECT_NE(bytes.find("Name:"), std::string::npos);
    }
}

// A file read in blocks comes whole, in blocks of the size asked but the last, and stops when asked;
// a file staged piece by piece is the pieces put end to end, and nothing when its producer fails.
TEST_F(FilesTest, BlocksReadAndPiecesStagedMakeTheWholeFile) {
    std::string large(10000, 'a');
    for (std::size_t i = 0; i < large.size(); i += 7) large[i] = static_cast<char>('0' + i % 10);
    make_file("grand.txt", large);
    make_file("vide.txt", "");
    for (const std::size_t block : {1, 999, 10000, 65536}) {
        SCOPED_TRACE(block);
        std::string read;
        std::vector<std::size_t> sizes;
        files_->read_blocks("c:/GRAND.txt", block, [&](std::string_view b) {
            read.append(b);
            sizes.push_back(b.size());
            return true;
        });
        EXPECT_EQ(read, large);
        for (std::size_t k = 0; k + 1 < sizes.size(); ++k) EXPECT_EQ(sizes[k], block);
    }
    int calls = 0;
    files_->read_blocks("c:/grand.txt", 100, [&](std::string_view) { return ++calls < 3; });
    EXPECT_EQ(calls, 3);
    files_->read_blocks("c:/vide.txt", 100, [&](std::string_view) { return ++calls > 0; });
    EXPECT_EQ(calls, 3);
    EXPECT_THROW(files_->read_blocks("c:/absent.txt", 100, [](std::string_view) { return true; }), Failure);

    FileStaging staging(*files_, "d:/");
    StagedFile file = staging.stage_pieces("d:/pieces.txt", [](const FileStaging::PieceSink& put) {
        put("un ");
        put("");
        put("deux");
    });
    EXPECT_THROW(staging.stage_pieces("d:/echec.txt",
                                      [](const FileStaging::PieceSink& put) {
                                          put("moitié"_w);
                                          throw Failure("lecture impossible", "d:/source.txt");
                                      }),
                 Failure);
    staging.commit(file);
    EXPECT_EQ(disk_content("Corpus/pieces.txt"), "un deux");
    const auto names = names_on_disk("Corpus");
    ASSERT_EQ(names.size(), 2u);  // the file and the staging folder, empty
    EXPECT_TRUE(fs::is_empty(root_ / "Corpus" / (names[0] == "pieces.txt" ? names[1] : names[0])));
}

// Files written on several threads appear only when committed, under the name the resolver finds then,
// with the permissions of the file they replace; what is never committed leaves nothing behind.
TEST_F(FilesTest, StagedFilesTakeTheirNamesAtCommitAndLeaveNothingElse) {
    make_file("Corpus/Textes/Un.TXT", "ancien");
    fs::permissions(root_ / "Corpus/Textes/Un.TXT", fs::perms::owner_read | fs::perms::owner_write);
    {
        FileStaging staging(*files_, "d:/");
        const auto hidden = names_on_disk("Corpus");
        ASSERT_EQ(hidden.size(), 2u);  // the staging folder beside "Textes"
        std::vector<StagedFile> staged(8);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < staged.size(); ++t)
            threads.emplace_back([&, t] {
                staged[t] = staging.stage("d:/textes/" + std::to_string(t) + ".txt", std::string(1000 + t, 'a'));
            });
        for (std::thread& t : threads) t.join();
        StagedFile rewritten = staging.stage("d:/TEXTES/un.txt", "nouveau");
        StagedFile dropped = staging.stage("d:/textes/jamais.txt", "x");
        EXPECT_EQ(names_on_disk("Corpus/Textes"), std::vector<std::string>{"Un.TXT"});
        EXPECT_EQ(disk_content("Corpus/Textes/Un.TXT"), "ancien");

        staging.commit(rewritten);
        EXPECT_FALSE(rewritten.pending());
        EXPECT_EQ(disk_content("Corpus/Textes/Un.TXT"), "nouveau");
        EXPECT_EQ(fs::status(root_ / "Corpus/Textes/Un.TXT").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        for (std::size_t t = 0; t < 3; ++t) staging.commit(staged[t]);
        EXPECT_TRUE(files_->file_exists("d:/textes/2.TXT"));
        EXPECT_FALSE(files_->file_exists("d:/textes/3.txt"));
        EXPECT_EQ(disk_content("Corpus/Textes/2.txt"), std::string(1002, 'a'));
        dropped = StagedFile();
    }
    EXPECT_EQ(names_on_disk("Corpus"), std::vector<std::string>{"Textes"});
    EXPECT_EQ(names_on_disk("Corpus/Textes"), (std::vector<std::string>{"0.txt", "1.txt", "2.txt", "Un.TXT"}));
}

// A commit fails as write_file would, leaving the target as it was and no temporary file; a file whose
// folder is on another disk than the staging folder is copied there.
TEST_F(FilesTest, AFailedCommitLeavesTheTargetAndACommitAcrossDisksCopies) {
    make_file("Corpus/index.txt", "ancien");
    FileStaging staging(*files_, "c:/");
    StagedFile file = staging.stage("d:/index.txt", "nouveau");
    files_->set_before_rename([](const fs::path&) { throw Failure("disque plein", "d:/index.txt"); });
    EXPECT_THROW(staging.commit(file), Failure);
    files_->set_before_rename({});
    EXPECT_FALSE(file.pending());
    EXPECT_EQ(disk_content("Corpus/index.txt"), "ancien");
    EXPECT_EQ(names_on_disk("Corpus"), std::vector<std::string>{"index.txt"});

    StagedFile lost = staging.stage("d:/nulle/part.txt", "x");
    try {
        staging.commit(lost);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.what_failed(), "dossier absent");
    }
    EXPECT_EQ(names_on_disk(".").size(), 2u);  // "Corpus" and the staging folder, empty
    EXPECT_TRUE(fs::is_empty(root_ / names_on_disk(".")[0]));

    // Another disk: memory-backed /dev/shm where the machine has it.
    const fs::path other = fs::path("/dev/shm") / ("virdalon-staging-test-" + std::to_string(::getpid()));
    struct stat a, b;
    if (fs::create_directories(other) && ::stat(other.c_str(), &a) == 0 && ::stat(root_.c_str(), &b) == 0 &&
        a.st_dev != b.st_dev) {
        DriveTable drives;
        drives.map('c', root_);
        drives.map('e', other);
        FileSystem both(drives);
        FileStaging here(both, "c:/");
        StagedFile away = here.stage("e:/loin.txt", "ailleurs");
        here.commit(away);
        EXPECT_EQ(vd::testing::read_bytes(other / "loin.txt"), "ailleurs");
    }
    fs::remove_all(other);
}

// The files that commits replace are held open only until the staging ends, whether the commit went
// through, failed, or never came; the replaced file's bytes are gone with it.
TEST_F(FilesTest, AStagingLetsGoOfTheFilesItReplaces) {
    const auto open_files = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()); };
    for (int t = 0; t < 3; ++t) make_file("Corpus/" + std::to_string(t) + ".txt", "ancien");
    const auto before = open_files();
    {
        FileStaging staging(*files_, "d:/");
        StagedFile committed = staging.stage("d:/0.txt", "nouveau");
        StagedFile failed = staging.stage("d:/1.txt", "nouveau");
        StagedFile dropped = staging.stage("d:/2.txt", "nouveau");
        EXPECT_EQ(open_files(), before + 3);
        staging.commit(committed);
        files_->set_before_rename([](const fs::path&) { throw Failure("disque plein", "d:/1.txt"); });
        EXPECT_THROW(staging.commit(failed), Failure);
        files_->set_before_rename({});
    }
    EXPECT_EQ(open_files(), before);
    EXPECT_EQ(disk_content("Corpus/0.txt"), "nouveau");
    EXPECT_EQ(disk_content("Corpus/1.txt"), "ancien");
    EXPECT_EQ(disk_content("Corpus/2.txt"), "ancien");
}

// Commits on several threads at once, each replacing files: every file takes its new bytes and every
// handle on a replaced file is closed once the staging ends.
TEST_F(FilesTest, CommitsOnSeveralThreadsReleaseEveryReplacedFile) {
    const auto open_files = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()); };
    constexpr int threads = 4, per_thread = 40;
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < per_thread; ++i) make_file("Corpus/" + std::to_string(t) + "/" + std::to_string(i), "ancien");
    const auto before = open_files();
    {
        const FileStaging staging(*files_, "d:/");
        std::vector<std::thread> committers;
        std::atomic<int> ready{0};
        for (int t = 0; t < threads; ++t)
            committers.emplace_back([&, t] {
                std::vector<StagedFile> staged;
                for (int i = 0; i < per_thread; ++i) {
                    const std::string path = "d:/" + std::to_string(t) + "/" + std::to_string(i);
                    staged.push_back(staging.stage(path, "nouveau " + path));
                }
                // The first commits of every thread come together.
                ++ready;
                while (ready < threads) std::this_thread::yield();
                for (StagedFile& file : staged) staging.commit(file);
            });
        for (std::thread& c : committers) c.join();
    }
    EXPECT_EQ(open_files(), before);
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < per_thread; ++i) {
            const std::string name = std::to_string(t) + "/" + std::to_string(i);
            ASSERT_EQ(disk_content("Corpus/" + name), "nouveau d:/" + name);
        }
}

// A staging folder that a killed run left behind goes with its files at the next run's staging.
TEST_F(FilesTest, AStagingRemovesTheStagingFoldersThatKilledRunsLeftBehind) {
    make_file("Corpus/.virdalon-4194303-3.tmp/.virdalon-4194303-4.tmp", "half");
    { FileStaging staging(*files_, "d:/"); }
    EXPECT_TRUE(fs::is_empty(root_ / "Corpus"));
}

// Below a folder the user designated (d:, a corpus folder), every write, move and removal refuses a
// symbolic link on its way, naming it as the caller spelled it, before anything changes: neither the
// folder the link points to nor the corpus changes. "Lien" points out of the corpus, "lien.txt" to a
// file out of it.
TEST_F(FilesTest, BelowAGuardedFolderNothingIsWrittenMovedOrRemovedThroughALink) {
    using Operation = std::function<void(const FileSystem&)>;
    struct Row {
        const char* name;
        Operation operation;
        const char* link;  // as the message names it
        const char* kind;
    };
    const Row rows[] = {
        {"a file written whole", [](const FileSystem& f) { f.write_file("d:/Lien/x.txt", "x"); }, "d:/Lien", "dossier"},
        {"two folders down", [](const FileSystem& f) { f.write_file("d:/Lien/SUB/x.txt", "x"); }, "d:/Lien", "dossier"},
        {"spelt in capitals", [](const FileSystem& f) { f.write_file("D:\\LIEN\\x.txt", "x"); }, "D:/LIEN", "dossier"},
        {"a copy", [](const FileSystem& f) { f.copy_file("d:/m.txt", "d:/Lien/m.txt"); }, "d:/Lien", "dossier"},
        {"an append", [](const FileSystem& f) { f.append_file("d:/Lien/garde.txt", "x"); }, "d:/Lien", "dossier"},
        {"an append to a linked file", [](const FileSystem& f) { f.append_file("d:/lien.txt", "x"); }, "d:/lien.txt",
         "fichier"},
        {"an append of the files of a folder",
         [](const FileSystem& f) { f.folder_files("d:").append("lien.txt", "x"); }, "d:/lien.txt", "fichier"},
        {"a folder made below", [](const FileSystem& f) { f.create_folder("d:/Lien/N/M"); }, "d:/Lien", "dossier"},
        {"a folder made at the link", [](const FileSystem& f) { f.create_folder("d:/Lien"); }, "d:/Lien", "dossier"},
        {"a file removed", [](const FileSystem& f) { f.remove_file("d:/Lien/garde.txt"); }, "d:/Lien", "dossier"},
        {"a folder removed", [](const FileSystem& f) { f.remove_folder("d:/Lien/SUB"); }, "d:/Lien", "dossier"},
        {"a file moved in", [](const FileSystem& f) { f.move_file("d:/m.txt", "d:/Lien/m.txt"); }, "d:/Lien", "dossier"},
        {"a file moved out", [](const FileSystem& f) { f.move_file("d:/Lien/garde.txt", "d:/m2.txt"); }, "d:/Lien",
         "dossier"},
        {"a second name", [](const FileSystem& f) { f.link_file("d:/m.txt", "d:/Lien/m.txt"); }, "d:/Lien", "dossier"},
        {"a folder renamed out", [](const FileSystem& f) { f.rename_folder("d:/Lien/SUB", "d:/SUB2"); }, "d:/Lien",
         "dossier"},
        {"a folder renamed in", [](const FileSystem& f) { f.rename_folder("d:/A", "d:/Lien/A"); }, "d:/Lien", "dossier"},
        {"the link renamed", [](const FileSystem& f) { f.rename_folder("d:/Lien", "d:/.Lien.ancien-1"); }, "d:/Lien",
         "dossier"},
        {"the link swapped", [](const FileSystem& f) { f.exchange_folders("d:/A", "d:/Lien"); }, "d:/Lien", "dossier"},
        {"a temporary folder in it", [](const FileSystem& f) { f.create_temporary_folder("d:/Lien"); }, "d:/Lien",
         "dossier"},
        {"a writer of its files", [](const FileSystem& f) { f.folder_writer("d:/Lien"); }, "d:/Lien", "dossier"},
        {"the files of it", [](const FileSystem& f) { f.folder_files("d:/Lien"); }, "d:/Lien", "dossier"},
        {"a staging in it", [](const FileSystem& f) { FileStaging staging(f, "d:/Lien"); }, "d:/Lien", "dossier"},
        {"a staged file committed",
         [](const FileSystem& f) {
             FileStaging staging(f, "d:/");
             StagedFile file = staging.stage("d:/Lien/x.txt", "x");
             staging.commit(file);
         },
         "d:/Lien", "dossier"},
    };
    const auto plant = [&] {
        fs::remove_all(root_);
        make_file("Ailleurs/garde.txt", "garde");
        make_file("Ailleurs/SUB/f.txt", "f");
        make_file("Corpus/m.txt", "m");
        make_file("Corpus/A/a.txt", "a");
        fs::create_directory_symlink(root_ / "Ailleurs", root_ / "Corpus/Lien");
        fs::create_symlink(root_ / "Ailleurs/garde.txt", root_ / "Corpus/lien.txt");
    };
    files_->guard_folder("d:/");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        plant();
        const auto before = vd::testing::contents_under(root_);
        EXPECT_EQ(vd::testing::failure_message([&] { row.operation(*files_); }),
                  std::string("Erreur : lien symbolique refus\xE9 \xE0 la place d'un ") + row.kind + " (lien " + row.link + ")");
        EXPECT_EQ(vd::testing::contents_under(root_), before);
    }

    // Reading through a link is as it was.
    plant();
    EXPECT_EQ(files_->read_file("d:/Lien/garde.txt"), "garde");
    EXPECT_TRUE(files_->folder_exists("d:/Lien/SUB"));
    // The designated folder itself may be a link (a corpus folder kept on another disk), and so may
    // what lies above it; what lies below it may not.
    fs::create_directory_symlink(root_ / "Corpus", root_ / "Choisi");
    files_->guard_folder("c:/Choisi");
    files_->write_file("c:/Choisi/ici.txt", "ici");
    EXPECT_EQ(disk_content("Corpus/ici.txt"), "ici");
    EXPECT_THROW(files_->write_file("c:/Choisi/Lien/x.txt", "x"), Failure);
    // A folder chosen through a link is taken as chosen: the deepest designated folder counts.
    files_->guard_folder("d:/Lien/SUB");
    files_->write_file("d:/Lien/SUB/choisi.txt", "choisi");
    EXPECT_EQ(disk_content("Ailleurs/SUB/choisi.txt"), "choisi");
    // Outside every designated folder, nothing changes.
    fs::create_directory_symlink(root_ / "Ailleurs", root_ / "Autre");
    files_->write_file("c:/Autre/dehors.txt", "dehors");
    EXPECT_EQ(disk_content("Ailleurs/dehors.txt"), "dehors");
}

// The driver's full-disk seam: every operation that takes room is counted once, in the order made; from
// the chosen count on, writes, appends and folder creations fail as a full disk makes them fail, leaving
// what was there, while renames go through. Copies of the file system share it.
TEST_F(FilesTest, AFullDiskAtTheNthWriteRefusesItAndEveryLaterWriteButNotRenames) {
    make_file("Corpus/a.txt", "avant");
    std::vector<std::string> log;
    files_->set_write_observer([&](std::uint64_t n, std::string_view what, std::string_view path) {
        log.push_back(std::to_string(n) + " " + std::string(what) + " " + std::string(path));
    });
    FileSystem copy = *files_;
    copy.fill_disk_at(3);
    files_->write_file("d:/b.txt", "b");                 // 1
    files_->append_file("d:/b.txt", "+");                // 2
    const auto full = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const Failure& f) {
            return f.what_failed();
        }
        return std::string("written");
    };
    EXPECT_FALSE(files_->disk_filled());
    EXPECT_EQ(full([&] { files_->write_file("d:/a.txt", "après"); }), "écriture impossible (disque plein)"_w);  // 3
    EXPECT_TRUE(copy.disk_filled());
    EXPECT_EQ(full([&] { files_->append_file("d:/a.txt", "+"); }), "écriture impossible (disque plein)"_w);  // 4
    EXPECT_EQ(full([&] { files_->create_folder("d:/NOUVEAU"); }), "création de dossier impossible (disque plein)"_w);  // 5
    files_->create_folder("d:/");  // a folder that is there takes no room and is not counted
    EXPECT_EQ(full([&] { files_->move_file("d:/b.txt", "d:/c.txt"); }), "written");  // 6
    EXPECT_EQ(disk_content("Corpus/a.txt"), "avant");
    EXPECT_EQ(disk_content("Corpus/c.txt"), "b+");
    EXPECT_EQ(names_on_disk("Corpus"), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(files_->writes_counted(), 6u);
    EXPECT_EQ(log, (std::vector<std::string>{"1 write d:/b.txt", "2 append d:/b.txt", "3 write d:/a.txt",
                                             "4 append d:/a.txt", "5 folder d:/NOUVEAU", "6 rename d:/c.txt"}));
}

// Where the program expects an entry of its own and finds a link (a file moved, a folder renamed onto a
// taken name or swapped), the refusal says it is a link and names it, even outside the guarded folders:
// before, these said "fichier absent", "renommage impossible" or "dossier absent" of an entry that exists.
TEST_F(FilesTest, ALinkWhereTheProgramExpectsItsOwnEntryIsNamedAsALink) {
    make_file("Ailleurs/garde.txt", "garde");
    make_file("Corpus/m.txt", "m");
    make_file("Corpus/A/a.txt", "a");
    fs::create_symlink(root_ / "Ailleurs/garde.txt", root_ / "Corpus/lien.txt");
    const std::pair<std::function<void()>, std::string> rows[] = {
        {[&] { files_->move_file("d:/lien.txt", "d:/z.txt"); }, "fichier (lien d:/lien.txt)"},
        {[&] { files_->rename_folder("d:/A", "d:/lien.txt"); }, "dossier (lien d:/lien.txt)"},
        {[&] { files_->exchange_folders("d:/A", "d:/lien.txt"); }, "dossier (lien d:/lien.txt)"},
    };
    const auto before = vd::testing::contents_under(root_);
    for (const auto& [operation, named] : rows) {
        SCOPED_TRACE(named);
        EXPECT_EQ(vd::testing::failure_message(operation),
                  std::string("Erreur : lien symbolique refus\xE9 \xE0 la place d'un ") + named);
        EXPECT_EQ(vd::testing::contents_under(root_), before);
    }
}
