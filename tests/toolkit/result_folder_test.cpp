/*
 * Checks that a result written through ResultFolder appears in its target folder at commit and not
 * before, whether that folder is new or already holds files. Drive d is mapped to a scratch
 * folder, results are written through the drive path, and the disk is then read natively and
 * compared with a full listing. The same three-file result serves the plain, abandoned, killed and
 * full-disk runs, so one expected map tells a whole result from a partial one. Refusals are
 * checked by their message as well as by an unchanged listing.
 */
#include "toolkit/result_folder.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "support/bytes.h"
#include "support/failure.h"
#include "support/killed_save.h"
#include "support/scratch.h"
#include "support/small_disk.h"

using namespace vd;
using vd::testing::contents_under;
namespace fs = std::filesystem;

namespace {

// A corpus folder on drive d, a fresh scratch folder per test.
class ResultFolderTest : public ::testing::Test {
protected:
    // REPERTOIRE.txt is in the corpus before any result, so whole_result lists it too, and the
    // full-disk test recognises an untouched corpus by this single entry.
    void SetUp() override {
        root_ = vd::testing::test_scratch_folder();
        vd::testing::write_bytes(root_ / "corpus" / "REPERTOIRE.txt", "A\r\n");
        DriveTable drives;
        drives.map('d', root_);
        files_ = std::make_unique<FileSystem>(drives);
    }

    // Writes the three files of a result of the same shape as a distribution's.
    static void write_result(ResultFolder& folder, std::size_t size = 3) {
        // Each file is filled with its own letter, so swapped or mixed contents would show; the
        // default size gives "bbb", "eee" and "lll". The third name needs a subfolder that no test
        // creates beforehand.
        folder.write("BRUT.txt", std::string(size, 'b'));
        folder.write("ECARTS.txt", std::string(size, 'e'));
        folder.write("SOUS/LISTE.txt", std::string(size, 'l'));
    }
    // What the corpus folder holds once that result stands in AFC_MACRO/2401_1200.
    static std::map<std::string, std::string> whole_result(std::size_t size = 3) {
        // Folders are entries of their own, with "/" as their value, so a folder missing or left
        // over breaks the comparison just as a file does.
        return {{"REPERTOIRE.txt", "A\r\n"},
                {"AFC_MACRO", "/"},
                {"AFC_MACRO/2401_1200", "/"},
                {"AFC_MACRO/2401_1200/BRUT.txt", std::string(size, 'b')},
                {"AFC_MACRO/2401_1200/ECARTS.txt", std::string(size, 'e')},
                {"AFC_MACRO/2401_1200/SOUS", "/"},
                {"AFC_MACRO/2401_1200/SOUS/LISTE.txt", std::string(size, 'l')}};
    }

    fs::path root_;
    std::unique_ptr<FileSystem> files_;
};

TEST_F(ResultFolderTest, ANewFolderAppearsWholeWithItsMissingParentsAtItsCommitAndNotBefore) {
    // The path is given with a final slash, and path() is expected without it.
    ResultFolder folder(*files_, "d:/corpus/AFC_MACRO/2401_1200/");
    EXPECT_FALSE(folder.existed());
    EXPECT_EQ(folder.path(), "d:/corpus/AFC_MACRO/2401_1200");
    write_result(folder);
    folder.make_folder("VIDE");
    // Written aside: neither the folder nor its parent is there, only a hidden folder of the process.
    EXPECT_FALSE(fs::exists(root_ / "corpus" / "AFC_MACRO"));
    folder.commit();
    std::map<std::string, std::string> expected = whole_result();
    expected["AFC_MACRO/2401_1200/VIDE"] = "/";
    EXPECT_EQ(contents_under(root_ / "corpus"), expected);
}

TEST_F(ResultFolderTest, AResultDroppedOrRefusedLeavesNothingAtAll) {
    // The listing covers the whole scratch root rather than the corpus alone, so a file that
    // landed beside the corpus would show as well.
    const auto before = contents_under(root_);
    {
        // The block ends the object's life without a commit; the listing after it therefore also
        // checks what its destruction leaves.
        ResultFolder folder(*files_, "d:/corpus/AFC_MACRO/2401_1200");
        write_result(folder);
        // A name that would leave the folder is refused, whatever the folder holds.
        for (const char* name : {"../AILLEURS.txt", "SOUS/../../x.txt", "/x.txt", "SOUS//x.txt", ""}) {
            // The refused names are, in order: one climbing out directly, one climbing out through
            // a subfolder, a rooted one, one with an empty component, and the empty name.
            SCOPED_TRACE(name);
            EXPECT_THROW(folder.write(name, "x"), Failure);
        }
    }
    EXPECT_EQ(contents_under(root_), before);
    // Nothing written: a commit makes nothing, not even an empty folder.
    ResultFolder empty(*files_, "d:/corpus/AFC_MACRO/2401_1200");
    empty.commit();
    EXPECT_EQ(contents_under(root_), before);
    // No drive q is mapped, so construction itself fails, before any write.
    EXPECT_THROW(ResultFolder(*files_, "q:/nulle/part"), Failure);
}

// Below a folder the user chose, a link on the way is refused and named as the link it is, not as a
// file of the result it stood in front of; nothing is written.
TEST_F(ResultFolderTest, ALinkOnTheWayIsNamedAsALink) {
    fs::create_directories(root_ / "ailleurs" / "SOUS");
    fs::create_directory_symlink(root_ / "ailleurs", root_ / "corpus" / "AFC_MACRO");
    fs::create_directories(root_ / "corpus" / "LEXIQUES");
    fs::create_directory_symlink(root_ / "ailleurs" / "SOUS", root_ / "corpus" / "LEXIQUES" / "SOUS");
    files_->guard_folder("d:/corpus");
    // Taken once the links are in place, so they belong to the expected state; it also covers
    // "ailleurs", where a write that followed a link would land.
    const auto before = contents_under(root_);
    struct Row {
        const char* folder;
        const char* name;
        const char* link;
    };
    const Row rows[] = {
        {"d:/corpus/AFC_MACRO/2401_1200", "BRUT.txt", "d:/corpus/AFC_MACRO"},  // a new folder, built aside
        {"d:/corpus/LEXIQUES", "SOUS/LISTE.txt", "d:/corpus/LEXIQUES/SOUS"},    // an existing one, as a set
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.folder);
        // Construction, write and commit share one lambda because the test fixes the message, not
        // the step that raises it. In the expected text, the literal is split after \xE9 because
        // the "c" of "crit" is a hexadecimal digit and would otherwise be read as part of the
        // escape.
        EXPECT_EQ(vd::testing::failure_message([&] {
                      ResultFolder folder(*files_, r.folder);
                      folder.write(r.name, "x");
                      folder.commit();
                  }),
                  std::string("Erreur : lien symbolique refus\xE9 \xE0 la place d'un dossier ; rien n'a \xE9t\xE9 \xE9" "crit (lien ") +
                      r.link + ")");
        EXPECT_EQ(contents_under(root_), before);
    }
}

TEST_F(ResultFolderTest, AnExistingFolderTakesItsNewFilesAsOneSetAndKeepsTheOthers) {
    vd::testing::write_bytes(root_ / "corpus" / "LEXIQUES" / "BRUT.txt", "ancien");
    vd::testing::write_bytes(root_ / "corpus" / "LEXIQUES" / "AUTRE.txt", "autre");
    {
        ResultFolder folder(*files_, "d:/corpus/LEXIQUES");
        EXPECT_TRUE(folder.existed());
        write_result(folder);
        folder.make_folder("VIDE");
        // While the set is pending, the old contents must still be what a reader finds.
        EXPECT_EQ(vd::testing::read_bytes(root_ / "corpus" / "LEXIQUES" / "BRUT.txt"), "ancien");
    }
    // Folders are checked apart because files_under lists files only: neither VIDE nor SOUS has an
    // entry of its own in the maps compared here.
    EXPECT_FALSE(fs::exists(root_ / "corpus" / "LEXIQUES" / "VIDE"));
    EXPECT_EQ(vd::testing::files_under(root_ / "corpus" / "LEXIQUES"),
              (std::map<std::string, std::string>{{"AUTRE.txt", "autre"}, {"BRUT.txt", "ancien"}}));
    // The same result again, this time committed: BRUT.txt goes from "ancien" to "bbb", while
    // AUTRE.txt, which the result does not name, stays.
    ResultFolder folder(*files_, "d:/corpus/LEXIQUES");
    write_result(folder);
    folder.make_folder("VIDE");
    folder.commit();
    EXPECT_TRUE(fs::is_directory(root_ / "corpus" / "LEXIQUES" / "VIDE"));
    EXPECT_EQ(vd::testing::files_under(root_ / "corpus" / "LEXIQUES"),
              (std::map<std::string, std::string>{{"AUTRE.txt", "autre"},
                                                  {"BRUT.txt", "bbb"},
                                                  {"ECARTS.txt", "eee"},
                                                  {"SOUS/LISTE.txt", "lll"}}));
}

TEST_F(ResultFolderTest, AKilledRunLeavesNoResultAndItsFolderAsideGoesWithTheNextRun) {
    const auto before = contents_under(root_ / "corpus");
    const auto run = [&] {
        ResultFolder folder(*files_, "d:/corpus/AFC_MACRO/2401_1200");
        write_result(folder);
        folder.commit();
    };
    // Its one rename is the moment the result appears.
    EXPECT_EQ(vd::testing::save_killed_at_rename(*files_, 1, run), -1);
    // Whatever is new after the kill must lie under a name starting with ".virdalon-"; paths are
    // relative to the corpus, so the prefix test covers the files inside such a folder too.
    for (const auto& [path, bytes] : contents_under(root_ / "corpus")) {
        if (before.contains(path)) continue;
        EXPECT_TRUE(path.starts_with(".virdalon-")) << path << " left by the killed run";
    }
    EXPECT_FALSE(fs::exists(root_ / "corpus" / "AFC_MACRO"));
    // A later process sweeps what the dead one left aside in the folder where it writes.
    const FileSystem later(files_->drives());
    ResultFolder folder(later, "d:/corpus/AFC_MACRO/2401_1200");
    write_result(folder);
    folder.commit();
    // The comparison is exact, so a folder left aside by the killed run would fail it as an extra
    // entry.
    EXPECT_EQ(contents_under(root_ / "corpus"), whole_result());
}

TEST_F(ResultFolderTest, AFullDiskLeavesTheWholeResultOrNothingAndSaysSo) {
    const fs::path disk = root_ / "disk";
    fs::create_directories(disk);
    constexpr std::size_t size = 10000;  // three pages a file
    int whole = 0, none = 0;
    // 10000 bytes take three pages of 4096, so the three files need nine for their data alone: 8
    // is just too few, 9 leaves nothing for anything else, and 12 leaves three over.
    for (const std::size_t pages : {0, 1, 3, 5, 8, 9, 12}) {
        SCOPED_TRACE(std::to_string(pages) + " pages free");
        const auto report = vd::testing::run_on_small_disk(
            disk, pages * 4096, [&] { vd::testing::write_bytes(disk / "corpus" / "REPERTOIRE.txt", "A\r\n"); },
            [&] {
                // The fixture's drive d points at the scratch root, so the run maps its own d to
                // the small disk.
                DriveTable drives;
                drives.map('d', disk);
                const FileSystem files(drives);
                const std::string said = vd::testing::failure_message([&] {
                    ResultFolder folder(files, "d:/corpus/AFC_MACRO/2401_1200");
                    write_result(folder, size);
                    folder.commit();
                });
                const auto left = contents_under(disk / "corpus");
                // A size of 1 means REPERTOIRE.txt alone. A file aside that was not cleared away
                // would make it "mixed", which neither accepted report allows.
                const char* state = left == whole_result(size) ? "whole" : left.size() == 1 ? "none" : "mixed";
                return std::string(state) + "\n" + said;
            });
        if (!report) GTEST_SKIP() << "no memory file system can be mounted here";
        // State and message are judged together: a whole result that reports a failure, or an
        // absent one that reports none, falls to the other branch and fails there.
        if (*report == "whole\nno failure") {
            ++whole;
        } else {
            ++none;
            EXPECT_TRUE(report->starts_with(
                "none\nErreur : écriture impossible (disque plein) ; rien n'a été écrit (fichier d:/corpus/AFC_MACRO/2401_1200/"_w))
                << *report;
        }
    }
    // Both outcomes must occur, or the loop could pass without having tested one of them. The
    // bounds are loose, so the exact page count at which the result fits is not fixed here.
    EXPECT_GE(whole, 1);
    EXPECT_GE(none, 3);
}

}  // namespace
