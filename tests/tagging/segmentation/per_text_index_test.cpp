/*
 * Runs INDEXER_TEXTES over a scratch copy of a small corpus and judges it by what it leaves on
 * disk, by the progress calls it makes and by the Failure it throws. The fixture builds a fresh
 * folder for each test, run() starts the indexer on a list of names, and corpus_files() or tree()
 * then reads the folder back. Successful runs are compared byte for byte with stored files;
 * refused runs must leave the set of paths as it was.
 */
#include "tagging/segmentation/per_text_index.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "tagging/segmentation/text_indexer.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::read_bytes;

namespace {

// Keeps the calls of all three kinds in one list, so that a test also checks their order relative
// to each other.
class RecordingProgress final : public ProgressBoxes {
public:
    void show_cleared() override { calls.push_back("show"); }
    void fill_bar(std::int32_t width) override { calls.push_back("bar " + std::to_string(width)); }
    void print_status(std::string_view text) override { calls.push_back("status " + std::string(text)); }
    std::vector<std::string> calls;
};

// The fixture corpus of tagged texts in a scratch folder, its resource folder on drive c.
class IndexerTexts : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the suite and the test, so tests run side by side do not share a folder.
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        // Clears what an earlier run left; old index files would otherwise count as results.
        fs::remove_all(root_);
        fs::create_directories(root_ / "corpus");
        // Without the recursive option only the files directly in the folder are copied, not its
        // subfolders.
        fs::copy(fixture_ / "SORVEN_TT", root_ / "corpus" / "SORVEN_TT");
        fs::copy(fixture_ / "drive", root_ / "c", fs::copy_options::recursive);
        DriveTable drives;
        drives.map('c', root_ / "c");
        files_ = std::make_unique<FileSystem>(drives);
    }

    void run(const std::vector<std::string>& names) {
        INDEXER_TEXTES({*files_, progress_}, "c", (root_ / "corpus").string(), names);
    }

    // Every file under the corpus folder with its bytes.
    std::map<std::string, std::string> corpus_files() const {
        // Keyed by relative path and sorted by the map, because directory iteration has no fixed
        // order.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root_ / "corpus"))
            if (e.is_regular_file()) out[fs::relative(e.path(), root_ / "corpus").string()] = read_bytes(e.path());
        return out;
    }

    // Holds folders as well as files, so even an empty folder created by a refused run shows up.
    // Contents are not compared.
    std::set<std::string> tree() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root_)) out.insert(e.path().string());
        return out;
    }

    const fs::path fixture_ = fs::path(VIRDALON_FIXTURES) / "corpus_index";
    fs::path root_;
    std::unique_ptr<FileSystem> files_;
    RecordingProgress progress_;
};

TEST_F(IndexerTexts, WritesTheExpectedFilesAndTheSameOnASecondRun) {
    run({"RECUEIL", "SANS_ENTETE"});
    std::map<std::string, std::string> expected;
    for (const auto& e : fs::recursive_directory_iterator(fixture_ / "expected"))
        if (e.is_regular_file()) expected[fs::relative(e.path(), fixture_ / "expected").string()] = read_bytes(e.path());
    // The tagged texts belong to the expected result too: a run that changed or removed one of
    // them would fail.
    for (const auto& e : fs::directory_iterator(fixture_ / "SORVEN_TT"))
        expected["SORVEN_TT/" + e.path().filename().string()] = read_bytes(e.path());
    // Guards the comparison itself against a fixture folder that has lost or gained files.
    ASSERT_EQ(expected.size(), 16u);
    const auto first = corpus_files();
    EXPECT_EQ(first, expected);

    // The index files now exist already, so a run that appended to them instead of replacing them
    // would fail here.
    run({"RECUEIL", "SANS_ENTETE"});
    EXPECT_EQ(corpus_files(), first);
}

TEST_F(IndexerTexts, DrawsItsProgressFileByFile) {
    // A name given twice counts as two files. The bar grows by equal thirds of 6732: 2244, 4488,
    // 6732.
    run({"RECUEIL", "SANS_ENTETE", "RECUEIL"});
    const std::vector<std::string> expected = {
        "show",          "status Indexation.",
        "bar 2244", "status Segmentation. Fichier1 de 3",
        "bar 4488", "status Segmentation. Fichier2 de 3",
        "bar 6732", "status Segmentation. Fichier3 de 3",
    };
    EXPECT_EQ(progress_.calls, expected);
}

TEST_F(IndexerTexts, AnEmptyListCreatesTheSevenFoldersAndWritesNoFile) {
    run({});
    for (const std::string_view folder : index_folders) {
        const fs::path path = root_ / "corpus" / "SORVEN_TT" / folder;
        EXPECT_TRUE(fs::is_directory(path)) << folder;
        EXPECT_TRUE(fs::is_empty(path)) << folder;
    }
}

// The bad name stands second in the first row, after a good one, which shows that the list is
// checked as a whole before work starts on its first text.
TEST_F(IndexerTexts, RefusalsBeforeAnythingIsWritten) {
    struct Row {
        const char* name;
        std::vector<std::string> list;
        bool remove_short_forms;
        std::string message;
    };
    const Row rows[] = {
        {"a name that is not one file name", {"RECUEIL", "../RECUEIL"}, false, std::string("Liste invalide : ligne 2 (« ../RECUEIL ») : nom avec « / », à corriger"_w)},
        {"an empty name", {""}, false, std::string("Liste invalide : ligne 1 (« ») : ligne vide, à ôter"_w)},
        {"no short frequent forms", {"RECUEIL"}, true, "fichier absent"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.remove_short_forms) fs::remove(root_ / "c" / "KELMORAN" / "kelmo_res" / "utilitaires" / "courts_frequents.txt");
        // Taken after the removal above, so that only changes made by the run itself count.
        const auto before = tree();
        try {
            run(r.list);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), r.message);
        }
        EXPECT_EQ(tree(), before);
    }
}

TEST_F(IndexerTexts, AMissingTaggedTextStopsTheRunBeforeAnyIndexIsWritten) {
    try {
        // The missing text stands between two that exist, so work written early for the first one
        // would be noticed.
        run({"SANS_ENTETE", "ABSENT", "RECUEIL"});
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.what_failed(), "fichier absent");
        EXPECT_NE(f.file().find("ABSENT.txt"), std::string::npos) << f.file();
    }
    const fs::path sorven = root_ / "corpus" / "SORVEN_TT";
    // Not even the folders may exist, although an empty list does create them.
    for (const std::string_view folder : index_folders) EXPECT_FALSE(fs::exists(sorven / folder)) << folder;
}

}  // namespace
