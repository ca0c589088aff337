#include "toolkit/file_set_commit.h"

#include "platform/failure.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace vd;
namespace fs = std::filesystem;

namespace {

// A set of files under d:/SORVEN_TT, a fresh folder per test.
class FileSetCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / "file_set" / info->name();
        fs::remove_all(root_);
        fs::create_directories(root_ / "SORVEN_TT" / "CONTROLE_COMPOSES");
        DriveTable drives;
        drives.map('d', root_);
        files_ = std::make_unique<FileSystem>(drives);
        write("SORVEN_TT/a.txt", "a ancien");
        write("SORVEN_TT/b.txt", "b ancien");
    }

    void write(const fs::path& relative, std::string_view bytes) const {
        ASSERT_TRUE(vd::testing::write_bytes(root_ / relative, bytes));
    }
    std::string read(const fs::path& relative) const { return vd::testing::read_bytes(root_ / relative); }
    bool aside_left() const { return fs::exists(root_ / "SORVEN_TT/.virdalon-ensemble"); }
    // A fresh root holding SORVEN_TT/a.txt and, out of SORVEN_TT, folders that a link may point to: one
    // laid out as a set aside, another corpus's index. Returns what those hold, which nothing may change.
    std::map<std::string, std::string> start_over() const {
        fs::remove_all(root_);
        write("SORVEN_TT/a.txt", "a ancien");
        write("AILLEURS/ensemble/1", "a d'ailleurs");
        write("AILLEURS/ensemble/LISTE.txt", "a.txt\r\n");
        write("AUTRE/L_VRDN_INDEX/SAUVEGARDES/c.txt", "concordance");
        return outside();
    }
    std::map<std::string, std::string> outside() const {
        std::map<std::string, std::string> found = vd::testing::contents_under(root_ / "AILLEURS");
        found.merge(vd::testing::contents_under(root_ / "AUTRE"));
        return found;
    }

    fs::path root_;
    std::unique_ptr<FileSystem> files_;
};

TEST_F(FileSetCommitTest, ACommittedSetReplacesEveryFileAndLeavesNothingAside) {
    {
        FileSetCommit set(*files_, "d:/SORVEN_TT");
        set.stage("d:/SORVEN_TT/A.txt", "a nouveau");  // an existing name matched without regard to case
        set.stage("d:/SORVEN_TT/CONTROLE_COMPOSES/#ETAT.txt", "12");
        EXPECT_EQ(read("SORVEN_TT/a.txt"), "a ancien");
        set.commit();
    }
    EXPECT_EQ(read("SORVEN_TT/a.txt"), "a nouveau");
    EXPECT_EQ(read("SORVEN_TT/b.txt"), "b ancien");
    EXPECT_EQ(read("SORVEN_TT/CONTROLE_COMPOSES/#ETAT.txt"), "12");
    EXPECT_FALSE(aside_left());
}

TEST_F(FileSetCommitTest, ASetDroppedBeforeItsCommitChangesNothing) {
    fs::create_directories(root_ / "AILLEURS");
    fs::create_directory_symlink(root_ / "AILLEURS", root_ / "SORVEN_TT/LIEN");
    {
        FileSetCommit set(*files_, "d:/SORVEN_TT");
        set.stage("d:/SORVEN_TT/a.txt", "a nouveau");
        EXPECT_THROW(set.stage("d:/SORVEN_TT/../b.txt", "hors"), Failure);
        EXPECT_THROW(set.stage("d:/AILLEURS/b.txt", "hors"), Failure);
        // Refused before the set is decided: a list naming it could never be completed.
        EXPECT_THROW(set.stage("d:/SORVEN_TT/LIEN/b.txt", "hors"), Failure);
    }
    EXPECT_EQ(read("SORVEN_TT/a.txt"), "a ancien");
    EXPECT_FALSE(aside_left());
    EXPECT_TRUE(fs::is_empty(root_ / "AILLEURS"));
}

// What a killed commit leaves: files aside ("1", "2" ...) and, once the set is decided, their list.
TEST_F(FileSetCommitTest, AnInterruptedSetIsCompletedOrDroppedByTheNextStart) {
    struct Row {
        const char* name;
        bool list;        // the list was written
        bool first_done;  // the first file was renamed already
        const char* a;
        const char* b;
    };
    const Row rows[] = {{"killed before its list", false, false, "a ancien", "b ancien"},
                        {"killed after its list", true, false, "a nouveau", "b nouveau"},
                        {"killed between two renames", true, true, "a nouveau", "b nouveau"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        write("SORVEN_TT/a.txt", row.first_done ? "a nouveau" : "a ancien");
        write("SORVEN_TT/b.txt", "b ancien");
        if (!row.first_done) write("SORVEN_TT/.virdalon-ensemble/1", "a nouveau");
        write("SORVEN_TT/.virdalon-ensemble/2", "b nouveau");
        if (row.list) write("SORVEN_TT/.virdalon-ensemble/LISTE.txt", "a.txt\r\nb.txt\r\n");
        finish_file_set(*files_, "d:/SORVEN_TT");
        EXPECT_EQ(read("SORVEN_TT/a.txt"), row.a);
        EXPECT_EQ(read("SORVEN_TT/b.txt"), row.b);
        EXPECT_FALSE(aside_left());
    }
}

// A set may bring a folder of its own (a backup kept with the files it replaces): a set completed after
// a kill makes it.
TEST_F(FileSetCommitTest, ASetCompletedAfterAKillMakesTheFoldersItBrings) {
    write("SORVEN_TT/.virdalon-ensemble/1", "a ancien");
    write("SORVEN_TT/.virdalon-ensemble/2", "a nouveau");
    write("SORVEN_TT/.virdalon-ensemble/LISTE.txt", "AVANT/2024/a.txt\r\na.txt\r\n");
    finish_file_set(*files_, "d:/SORVEN_TT");
    EXPECT_EQ(read("SORVEN_TT/AVANT/2024/a.txt"), "a ancien");
    EXPECT_EQ(read("SORVEN_TT/a.txt"), "a nouveau");
    EXPECT_FALSE(aside_left());
}

// A corpus folder can arrive holding links under the names of a set aside: each is refused, naming it,
// before anything moves, and what it points to stays as it was (a folder laid out as a set aside,
// another corpus's index, a file).
TEST_F(FileSetCommitTest, ALinkUnderTheNamesOfASetAsideIsRefusedAndNothingGoesThroughIt) {
    struct Row {
        const char* link;    // from SORVEN_TT
        const char* target;  // from the root
        const char* kind;
    };
    const Row rows[] = {
        {".virdalon-ensemble", "AILLEURS/ensemble", "dossier"},
        {".virdalon-ensemble", "AUTRE/L_VRDN_INDEX", "dossier"},
        {".virdalon-ensemble", "AILLEURS/ensemble/1", "dossier"},
        {".virdalon-ensemble/LISTE.txt", "AILLEURS/ensemble/LISTE.txt", "fichier"},
        {".virdalon-ensemble/1", "AILLEURS/ensemble/1", "fichier"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        const auto before = start_over();
        if (std::string_view(row.link) != ".virdalon-ensemble") {
            write("SORVEN_TT/.virdalon-ensemble/1", "a nouveau");
            write("SORVEN_TT/.virdalon-ensemble/LISTE.txt", "a.txt\r\n");
            fs::remove(root_ / "SORVEN_TT" / row.link);
        }
        fs::create_symlink(root_ / row.target, root_ / "SORVEN_TT" / row.link);
        try {
            FileSetCommit set(*files_, "d:/SORVEN_TT");
            ADD_FAILURE() << "the link was taken";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), std::string("Erreur : lien symbolique refus\xE9 \xE0 la place d'un ") + row.kind +
                                       " (lien d:/SORVEN_TT/" + row.link + ")");
        }
        EXPECT_EQ(read("SORVEN_TT/a.txt"), "a ancien");
        EXPECT_EQ(outside(), before);
        EXPECT_TRUE(fs::is_symlink(root_ / "SORVEN_TT" / row.link));
    }
}

// A list that names a file out of the root, by its name or through a folder that is a link (a corpus
// folder unpacked from an archive can hold both), or a file of the folder aside itself, moves no file
// of the set, and nothing changes where the link points.
TEST_F(FileSetCommitTest, AListNamingAFileOutsideTheRootMovesNothing) {
    struct Row {
        const char* second;  // the second line of the list
        const char* link;    // a folder link under SORVEN_TT, or nullptr
        const char* target;  // from the root
        const char* what;    // what failed
        const char* file;    // the file it names
        long line;           // and its line
    };
    const char* const list = "d:/SORVEN_TT/.virdalon-ensemble/LISTE.txt";
    const char* const link_refused = "lien symbolique refus\xE9 \xE0 la place d'un dossier";
    const Row rows[] = {
        {"../hors.txt", nullptr, nullptr, "chemin hors du dossier de la sauvegarde : ../hors.txt", list, 2},
        {"EVIL/x.txt", "EVIL", "AILLEURS", link_refused, "d:/SORVEN_TT/EVIL", 0},
        {"LEXIQUES/x.txt", "LEXIQUES", "AUTRE/L_VRDN_INDEX", link_refused, "d:/SORVEN_TT/LEXIQUES", 0},
        {"LEXIQUES/SOUS/x.txt", "LEXIQUES", "AILLEURS/ensemble", link_refused, "d:/SORVEN_TT/LEXIQUES", 0},
        {".virdalon-ensemble/1", nullptr, nullptr, "chemin hors du dossier de la sauvegarde : .virdalon-ensemble/1", list, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.second);
        const auto before = start_over();
        if (row.link) fs::create_directory_symlink(root_ / row.target, root_ / "SORVEN_TT" / row.link);
        write("SORVEN_TT/.virdalon-ensemble/1", "a nouveau");
        write("SORVEN_TT/.virdalon-ensemble/2", "dehors");
        write("SORVEN_TT/.virdalon-ensemble/LISTE.txt", std::string("a.txt\r\n") + row.second + "\r\n");
        try {
            finish_file_set(*files_, "d:/SORVEN_TT");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), row.what);
            EXPECT_EQ(f.file(), row.file);
            EXPECT_EQ(f.line(), row.line);
        }
        EXPECT_EQ(read("SORVEN_TT/a.txt"), "a ancien");
        EXPECT_FALSE(fs::exists(root_ / "hors.txt"));
        EXPECT_EQ(outside(), before);
    }
}

}  // namespace

// A folder the set brings is made before the set is decided: a full disk at any write leaves the old
// set, no folder of the new one and nothing aside; with room, the whole new set. A file staged twice
// takes its last bytes, which the set reads back from aside until the commit.
TEST_F(FileSetCommitTest, AFullDiskAtAnyWriteLeavesTheOldSetAndNoFolderOfTheNewOne) {
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        write("SORVEN_TT/a.txt", "a ancien");
        FileSystem files(files_->drives());
        files.fill_disk_at(n);
        std::string failure;
        try {
            FileSetCommit set(files, "d:/SORVEN_TT");
            EXPECT_EQ(set.pending_file("d:/SORVEN_TT/a.txt"), "d:/SORVEN_TT/a.txt");
            set.stage("d:/SORVEN_TT/a.txt", "a premier");
            set.stage("d:/SORVEN_TT/LEXINDEX/SOUS/a.txt", "index");
            set.stage("d:/SORVEN_TT/A.txt", "a nouveau");
            // A folder the set brings with no file of its own in it.
            set.bring_folder("d:/SORVEN_TT/VIDE/FUS");
            EXPECT_EQ(files.read_file(set.pending_file("d:/SORVEN_TT/a.txt")), "a nouveau");
            set.commit();
        } catch (const Failure& f) {
            failure = f.what_failed();
        }
        if (failure.empty()) {
            EXPECT_EQ(read("SORVEN_TT/a.txt"), "a nouveau");
            EXPECT_EQ(read("SORVEN_TT/LEXINDEX/SOUS/a.txt"), "index");
            EXPECT_TRUE(fs::is_directory(root_ / "SORVEN_TT/VIDE/FUS"));
            EXPECT_GT(n, 3u);
            break;
        }
        EXPECT_NE(failure.find("disque plein"), std::string::npos) << failure;
        EXPECT_EQ(read("SORVEN_TT/a.txt"), "a ancien");
        EXPECT_FALSE(fs::exists(root_ / "SORVEN_TT/LEXINDEX"));
        EXPECT_FALSE(fs::exists(root_ / "SORVEN_TT/VIDE"));
        EXPECT_FALSE(aside_left());
        fs::remove_all(root_ / "SORVEN_TT/LEXINDEX");
        fs::remove_all(root_ / "SORVEN_TT/VIDE");
    }
}

// A file taken back before the commit keeps its old bytes, and the files staged after it still take
// theirs (the list and the files aside stay in step).
TEST_F(FileSetCommitTest, AFileTakenBackHasNoPartInTheSet) {
    write("SORVEN_TT/c.txt", "c ancien");
    {
        FileSetCommit set(*files_, "d:/SORVEN_TT");
        set.stage("d:/SORVEN_TT/a.txt", "a nouveau");
        set.stage("d:/SORVEN_TT/b.txt", "b nouveau");
        set.stage("d:/SORVEN_TT/NOUVEAU/d.txt", "d nouveau");
        set.stage("d:/SORVEN_TT/c.txt", "c nouveau");
        set.discard("d:/SORVEN_TT/B.txt");
        set.discard("d:/SORVEN_TT/NOUVEAU/d.txt");
        set.discard("d:/SORVEN_TT/absent.txt");  // nothing staged: nothing to take back
        set.commit();
    }
    EXPECT_EQ(read("SORVEN_TT/a.txt"), "a nouveau");
    EXPECT_EQ(read("SORVEN_TT/b.txt"), "b ancien");
    EXPECT_EQ(read("SORVEN_TT/c.txt"), "c nouveau");
    EXPECT_FALSE(fs::exists(root_ / "SORVEN_TT/NOUVEAU"));
    EXPECT_FALSE(aside_left());
}

namespace {

// A full disk refuses new folders, never renames: the folders a set brings are made before the set is
// decided, and a refusal leaves the root as it was (no file aside, no folder of the set, even empty),
// so that once the list stands nothing stops the set half way. A folder refused is named as the folder
// it is, a file as a file.
TEST_F(FileSetCommitTest, AFullDiskLeavesTheRootAsItWasOrTheSetWhole) {
    const auto before = vd::testing::contents_under(root_);
    bool whole = false;
    int folders_refused = 0;
    for (std::uint64_t n = 1; !whole; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 20u);
        DriveTable drives;
        drives.map('d', root_);
        FileSystem files(drives);
        files.fill_disk_at(n);
        try {
            FileSetCommit set(files, "d:/SORVEN_TT");
            set.stage("d:/SORVEN_TT/AVANT/20240102_030405/ARCHIVE_BRUT/a.txt", "a ancien");
            set.stage("d:/SORVEN_TT/a.txt", "a nouveau");
            set.stage("d:/SORVEN_TT/NOUVEAU/c.txt", "c");
            set.commit();
            whole = true;
        } catch (const Failure& failure) {
            EXPECT_NE(failure.what_failed().find("disque plein"), std::string::npos) << failure.what_failed();
            if (failure.what_failed().starts_with("cr\xE9" "ation de dossier")) {
                ++folders_refused;
                // The folder of the set that could not be made, or the root for the set's own hidden one.
                EXPECT_TRUE(failure.file().starts_with("d:/SORVEN_TT")) << failure.message();
                EXPECT_FALSE(failure.file().ends_with(".txt")) << failure.message();
                EXPECT_EQ(failure.file().find(".virdalon"), std::string::npos) << failure.message();
                EXPECT_NE(failure.message().find("(dossier d:/SORVEN_TT"), std::string::npos) << failure.message();
            } else {
                EXPECT_TRUE(failure.file().ends_with(".txt")) << failure.message();
                EXPECT_NE(failure.message().find("(fichier d:/SORVEN_TT/"), std::string::npos) << failure.message();
            }
        }
        if (!whole) {
            EXPECT_EQ(vd::testing::contents_under(root_), before);
            continue;
        }
        EXPECT_EQ(read("SORVEN_TT/a.txt"), "a nouveau");
        EXPECT_EQ(read("SORVEN_TT/AVANT/20240102_030405/ARCHIVE_BRUT/a.txt"), "a ancien");
        EXPECT_EQ(read("SORVEN_TT/NOUVEAU/c.txt"), "c");
        EXPECT_FALSE(aside_left());
        // The refusals went through the files aside and the set's folders before the set stood.
        EXPECT_GT(n, 5u);
    }
    EXPECT_GT(folders_refused, 0);
}

// A folder under a file's name would refuse its rename once the set is decided, leaving a list no start
// could complete: it is refused at staging, and nothing changes.
TEST_F(FileSetCommitTest, AFolderUnderATargetsNameIsRefusedBeforeTheSetIsDecided) {
    fs::create_directories(root_ / "SORVEN_TT/c.txt");
    {
        FileSetCommit set(*files_, "d:/SORVEN_TT");
        set.stage("d:/SORVEN_TT/a.txt", "a nouveau");
        EXPECT_THROW(set.stage("d:/SORVEN_TT/c.txt", "c"), Failure);
    }
    EXPECT_EQ(read("SORVEN_TT/a.txt"), "a ancien");
    EXPECT_FALSE(aside_left());
}

}  // namespace
