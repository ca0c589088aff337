#include "exploration/index/index_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/bytes.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::read_bytes;
using vd::testing::write_bytes;

namespace {

fs::path scratch_root() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

// Each row: the folders a stopped run left beside the index I (each holding a file that names it), the
// folder that then holds the index's name, and how many folders are aside to be removed.
TEST(IndexReplacement, SettlesWhatAStoppedRunLeft) {
    struct Row {
        const char* name;
        std::vector<std::string> folders;
        const char* in_place;  // nullptr: no index
        std::size_t aside;
    };
    const Row rows[] = {
        {"nothing left", {"I"}, "I", 0},
        {"no index at all", {}, nullptr, 0},
        {"a build stopped midway, or the old index just swapped out", {"I", ".I.partiel"}, "I", 1},
        {"a complete index waiting for the name, the old one aside", {".I.complet", ".I.ancien-1"}, ".I.complet", 1},
        {"a complete index waiting for the name, the old one still there", {"I", ".I.complet"}, ".I.complet", 1},
        {"folders aside from earlier runs", {"I", ".I.ancien-1", ".I.ancien-3", ".Ibis.ancien-1"}, "I", 2},
    };
    const fs::path root = scratch_root();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& folder : row.folders) write_bytes(root / folder / "qui.txt", folder);
        const FileSystem files{DriveTable()};
        const std::string index = (root / "I").string();

        const std::vector<std::string> aside = settle_index_leftovers(files, index);
        if (row.in_place) EXPECT_EQ(read_bytes(root / "I/qui.txt"), row.in_place);
        else EXPECT_FALSE(fs::exists(root / "I"));
        EXPECT_EQ(aside.size(), row.aside);
        for (const std::string& folder : aside) {
            EXPECT_TRUE(fs::is_directory(folder)) << folder;
            EXPECT_EQ(fs::path(folder).filename().string().rfind(".I.ancien-", 0), 0u) << folder;
        }
        EXPECT_FALSE(fs::exists(root / ".I.partiel"));
        EXPECT_FALSE(fs::exists(root / ".I.complet"));

        FolderRemoval removal(files);
        removal.remove(aside);
        removal.wait();
        std::set<std::string> left = names_in(root);
        left.erase(".Ibis.ancien-1");  // another index's: not this one's to remove
        EXPECT_EQ(left, row.in_place ? std::set<std::string>{"I"} : std::set<std::string>{});
    }
}

// The new index takes the name; the old one goes aside under a number that no folder aside has yet
// (one may still be being removed by a process that has ended its windows).
TEST(IndexReplacement, TheNewIndexTakesTheNameAndTheOldGoesAside) {
    const fs::path root = scratch_root();
    fs::remove_all(root);
    write_bytes(root / ".I.partiel/qui.txt", "nouveau 1");
    const FileSystem files{DriveTable()};
    const std::string index = (root / "I").string();
    EXPECT_EQ(put_index_in_place(files, (root / ".I.partiel").string(), index), std::nullopt);
    EXPECT_EQ(read_bytes(root / "I/qui.txt"), "nouveau 1");

    write_bytes(root / ".I.ancien-1/qui.txt", "en cours de suppression");
    write_bytes(root / ".I.partiel/qui.txt", "nouveau 2");
    const std::optional<std::string> old = put_index_in_place(files, (root / ".I.partiel").string(), index);
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(fs::path(*old).filename(), ".I.ancien-2");
    EXPECT_EQ(read_bytes(root / ".I.ancien-2/qui.txt"), "nouveau 1");
    EXPECT_EQ(read_bytes(root / "I/qui.txt"), "nouveau 2");
    EXPECT_EQ(names_in(root), (std::set<std::string>{"I", ".I.ancien-1", ".I.ancien-2"}));

    // A folder gone before its turn is no failure.
    FolderRemoval removal(files);
    removal.remove({*old, (root / ".I.ancien-9").string(), (root / ".I.ancien-1").string()});
    removal.wait();
    EXPECT_EQ(names_in(root), std::set<std::string>{"I"});
}

// The remover that the workbench starts apart takes folder names from its command line: it removes a
// folder only when its name is one of a folder set aside beside an index, inside the folder it is given,
// and never goes out through a symbolic link, whatever it is handed.
TEST(IndexReplacement, TheRemoverRemovesOnlyFoldersSetAsideAndNeverGoesOutThroughALink) {
    const fs::path root = scratch_root();
    fs::remove_all(root);
    const fs::path corpus = root / "corpus";
    const fs::path outside = root / "ailleurs";
    write_bytes(outside / "garde.txt", "garde");
    write_bytes(corpus / "L_VRDN_INDEX/LONPARTS_M.txt", "3\r\n");
    struct Row {
        const char* name;
        std::string entry;  // what is handed to the remover
        std::function<void(const fs::path&)> make;
        int status;
        bool gone;
    };
    const auto folder_with_a_link_out = [&](const fs::path& p) {
        write_bytes(p / "LEXINDEX/1a.txt", "x");
        fs::create_directory_symlink(outside, p / "LEXINDEX/lien");
        fs::create_symlink(outside / "garde.txt", p / "lien.txt");
    };
    const auto folder = [](const fs::path& p) { write_bytes(p / "qui.txt", "x"); };
    const Row rows[] = {
        {"a folder set aside, holding links out", ".L_VRDN_INDEX.ancien-1", folder_with_a_link_out, 0, true},
        {"a folder set aside, the index spelt in small letters", ".l_vrdn_index.ancien-12", folder, 0, true},
        {"a folder set aside that is gone already", ".L_VRDN_INDEX.ancien-4", [](const fs::path&) {}, 0, true},
        {"a link named as a folder set aside", ".L_VRDN_INDEX.ancien-2",
         [&](const fs::path& p) { fs::create_directory_symlink(outside, p); }, 1, false},
        {"a file named as a folder set aside", ".L_VRDN_INDEX.ancien-3",
         [](const fs::path& p) { write_bytes(p, "x"); }, 1, false},
        {"the index itself", "L_VRDN_INDEX", [](const fs::path&) {}, 1, false},
        {"an index being built", ".L_VRDN_INDEX.partiel", folder, 1, false},
        {"no number", ".L_VRDN_INDEX.ancien-", folder, 1, false},
        {"more than a number", ".L_VRDN_INDEX.ancien-1x", folder, 1, false},
        {"not beside an index", ".photos.ancien-1", folder, 1, false},
        {"a path out of the folder", "../ailleurs", [](const fs::path&) {}, 1, false},
        {"a path into a folder", "L_VRDN_INDEX/.L_VRDN_INDEX.ancien-1", folder, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path entry = corpus / row.entry;
        row.make(entry);
        EXPECT_EQ(remove_set_aside_folders(corpus.string(), {row.entry}), row.status);
        EXPECT_EQ(!fs::exists(fs::symlink_status(entry)), row.gone);
    }
    EXPECT_EQ(read_bytes(outside / "garde.txt"), "garde");
    EXPECT_EQ(read_bytes(corpus / "L_VRDN_INDEX/LONPARTS_M.txt"), "3\r\n");
}
