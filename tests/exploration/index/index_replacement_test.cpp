#include "exploration/index/index_replacement.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/folder_removal.h"
#include "support/bytes.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::contents_under;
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

// A build stopped midway: the saves of the partial folder go back to the index in place when they are
// the ones carried out of it, never when they are the empty folders the build made for an index that
// had none; and what the carry noted is gone once settled.
TEST(IndexReplacement, AStoppedBuildHandsBackOnlyTheSavesItCarried) {
    const fs::path root = scratch_root();
    const FileSystem files{DriveTable()};
    const std::string index = (root / "I").string();
    const std::string partial = (root / ".I.partiel").string();
    for (const bool old_had_saves : {false, true}) {
        SCOPED_TRACE(old_had_saves);
        fs::remove_all(root);
        write_bytes(root / "I/qui.txt", "ancien");
        if (old_had_saves) write_bytes(root / "I/SAUVEGARDES/CONCORDANCES/c.txt", "concordance");
        write_bytes(root / ".I.partiel/qui.txt", "nouveau");
        fs::create_directories(root / ".I.partiel/SAUVEGARDES/CONCORDANCES");
        fs::create_directories(root / ".I.partiel/SAUVEGARDES/DISTRIBUTIONS");
        carry_saves(files, index, partial);  // the last step before the new index takes the name

        FolderRemoval removal(files);
        removal.remove(settle_index_leftovers(files, index));
        removal.wait();
        EXPECT_EQ(read_bytes(root / "I/qui.txt"), "ancien");
        if (old_had_saves)
            EXPECT_EQ(contents_under(root / "I/SAUVEGARDES"),
                      (std::map<std::string, std::string>{{"CONCORDANCES", "/"}, {"CONCORDANCES/c.txt", "concordance"}}));
        else
            EXPECT_FALSE(fs::exists(root / "I/SAUVEGARDES"));
        EXPECT_EQ(names_in(root), std::set<std::string>{"I"});
    }
}

// The saves a stopped run left in a hidden folder, with no note (an earlier build left none), are never
// removed with it: they go to the index that keeps the name, whole when it has no saves folder, else each
// beside the saves it holds, none replacing another (issue 115).
TEST(IndexReplacement, SavesLeftInAHiddenFolderAreHandedBackNeverRemoved) {
    using Contents = std::map<std::string, std::string>;
    struct Row {
        const char* name;
        const char* hidden;  // the folder the run left
        Contents index;      // what I holds ("": no index folder)
        Contents left;       // what the hidden folder holds
        Contents after;      // what I holds once settled
    };
    const Row rows[] = {
        {"the saves carried out of the index in place", ".I.partiel", {{"qui.txt", "ancien"}},
         {{"qui.txt", "nouveau"}, {"SAUVEGARDES/CONCORDANCES/chat.txt", "c"}, {"SAUVEGARDES/marque_afc_datata.txt", "m"}},
         {{"qui.txt", "ancien"}, {"SAUVEGARDES", "/"}, {"SAUVEGARDES/CONCORDANCES", "/"},
          {"SAUVEGARDES/CONCORDANCES/chat.txt", "c"}, {"SAUVEGARDES/marque_afc_datata.txt", "m"}}},
        {"beside the saves of the index in place", ".I.partiel",
         {{"qui.txt", "ancien"}, {"SAUVEGARDES/CONCORDANCES/chat.txt", "mien"}},
         {{"SAUVEGARDES/CONCORDANCES/chat.txt", "c"}, {"SAUVEGARDES/DISTRIBUTIONS/d.txt", "d"}},
         {{"qui.txt", "ancien"}, {"SAUVEGARDES", "/"}, {"SAUVEGARDES/CONCORDANCES", "/"},
          {"SAUVEGARDES/CONCORDANCES/chat.txt", "mien"}, {"SAUVEGARDES/CONCORDANCES/chat_2.txt", "c"},
          {"SAUVEGARDES/DISTRIBUTIONS", "/"}, {"SAUVEGARDES/DISTRIBUTIONS/d.txt", "d"}}},
        {"the index folder gone since", ".I.partiel", {}, {{"SAUVEGARDES/marque_afc_datata.txt", "m"}},
         {{"SAUVEGARDES", "/"}, {"SAUVEGARDES/marque_afc_datata.txt", "m"}}},
        {"a complete index waiting, both holding saves", ".I.complet",
         {{"qui.txt", "ancien"}, {"SAUVEGARDES/CONCORDANCES/chat.txt", "mien"}},
         {{"qui.txt", "nouveau"}, {"SAUVEGARDES/CONCORDANCES/chat.txt", "c"}},
         {{"qui.txt", "nouveau"}, {"SAUVEGARDES", "/"}, {"SAUVEGARDES/CONCORDANCES", "/"},
          {"SAUVEGARDES/CONCORDANCES/chat.txt", "c"}, {"SAUVEGARDES/CONCORDANCES/chat_2.txt", "mien"}}},
    };
    const fs::path root = scratch_root();
    const FileSystem files{DriveTable()};
    const std::string index = (root / "I").string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        fs::create_directories(root);
        for (const auto& [name, bytes] : row.index) write_bytes(root / "I" / name, bytes);
        for (const auto& [name, bytes] : row.left) write_bytes(root / row.hidden / name, bytes);
        FolderRemoval removal(files);
        removal.remove(settle_index_leftovers(files, index));
        removal.wait();
        EXPECT_EQ(contents_under(root / "I"), row.after);
        EXPECT_EQ(names_in(root), std::set<std::string>{"I"});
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
    // The folder is named by an absolute path, or nothing goes.
    write_bytes(corpus / ".L_VRDN_INDEX.ancien-5/qui.txt", "x");
    EXPECT_EQ(remove_set_aside_folders(fs::relative(corpus).string(), {".L_VRDN_INDEX.ancien-5"}), 1);
    EXPECT_TRUE(fs::exists(corpus / ".L_VRDN_INDEX.ancien-5/qui.txt"));
    EXPECT_EQ(read_bytes(outside / "garde.txt"), "garde");
    EXPECT_EQ(read_bytes(corpus / "L_VRDN_INDEX/LONPARTS_M.txt"), "3\r\n");
}

// A corpus folder can arrive (from an archive) holding links under the names of the folders that
// "Indexer" keeps beside an index. Opening the corpus refuses such a link, naming it, before anything
// moves: the index and its saves stay where they are, and so does whatever the link points to, another
// corpus's index above all.
TEST(IndexReplacement, ALinkUnderAHiddenNameIsRefusedAndNothingGoesThroughIt) {
    const fs::path root = scratch_root();
    const fs::path corpus = root / "corpus";
    const fs::path other = root / "autre";
    struct Target {
        const char* name;
        fs::path path;
    };
    const Target targets[] = {{"a file", root / "fichier.txt"},
                              {"a folder", root / "dossier"},
                              {"another corpus's index", other / "L_VRDN_INDEX"}};
    const char* const hidden[] = {".L_VRDN_INDEX.complet", ".L_VRDN_INDEX.partiel", ".L_VRDN_INDEX.ancien-1"};
    for (const Target& target : targets) {
        for (const char* name : hidden) {
            SCOPED_TRACE(std::string(name) + " to " + target.name);
            fs::remove_all(root);
            write_bytes(root / "fichier.txt", "fichier");
            write_bytes(root / "dossier/qui.txt", "dossier");
            write_bytes(other / "L_VRDN_INDEX/LONPARTS_M.txt", "autre");
            write_bytes(other / "L_VRDN_INDEX/SAUVEGARDES/c.txt", "concordance de l'autre");
            write_bytes(corpus / "L_VRDN_INDEX/LONPARTS_M.txt", "ici");
            write_bytes(corpus / "L_VRDN_INDEX/SAUVEGARDES/c.txt", "concordance d'ici");
            fs::create_symlink(target.path, corpus / name);
            const auto before = contents_under(root);

            const FileSystem files{DriveTable()};
            FolderRemoval removal(files);
            const std::string index = (corpus / "L_VRDN_INDEX").string();
            try {
                settle_before_opening(files, index, removal);
                ADD_FAILURE() << "the link was taken";
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.message(), "Erreur : lien symbolique refus\xE9 \xE0 la place d'un dossier (lien " +
                                                 (corpus / name).string() + ")");
            }
            removal.wait();
            EXPECT_EQ(contents_under(root), before);
        }
    }
}

// A folder aside is handed to one remover: opening the corpus again while its remover works starts no
// second one, nor does a remover of another process at work on it; the remover is told the folder by an
// absolute path, whatever the drive table holds.
TEST(IndexReplacement, AFolderAsideIsHandedToOneRemoverByAnAbsolutePath) {
    fs::remove_all(scratch_root());
    fs::create_directories(scratch_root());
    const fs::path root = fs::canonical(scratch_root());
    const fs::path corpus = root / "corpus";
    const fs::path log = root / "remover.log";
    const fs::path remover = root / "remover.sh";
    // A remover that removes nothing and notes its arguments.
    write_bytes(remover, "#!/bin/sh\necho \"$@\" >> '" + log.string() + "'\n");
    fs::permissions(remover, fs::perms::owner_all);
    write_bytes(corpus / ".L_VRDN_INDEX.ancien-1/qui.txt", "1");
    write_bytes(corpus / ".L_VRDN_INDEX.ancien-2/qui.txt", "2");
    const auto lines_noted = [&](std::size_t expected) {
        std::string noted;
        for (int i = 0; i < 500; ++i) {
            noted = fs::exists(log) ? read_bytes(log) : "";
            if (static_cast<std::size_t>(std::count(noted.begin(), noted.end(), '\n')) >= expected) break;
            ::usleep(10'000);
        }
        return noted;
    };

    DriveTable drives;
    drives.map('c', fs::relative(corpus, fs::current_path()));
    const FileSystem files(drives);
    FolderRemoval removal(files, remover.string());
    const std::string aside_1 = "c:/.L_VRDN_INDEX.ancien-1";
    const std::string aside_2 = "c:/.L_VRDN_INDEX.ancien-2";
    removal.remove({aside_1});
    const std::string first = "--remove-set-aside " + corpus.string() + " .L_VRDN_INDEX.ancien-1\n";
    EXPECT_EQ(lines_noted(1), first);

    {
        // Another process's remover at work on the second folder holds its lock.
        const int held = ::open((corpus / ".L_VRDN_INDEX.ancien-2").c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        EXPECT_TRUE(folder_being_removed(corpus / ".L_VRDN_INDEX.ancien-2"));
        EXPECT_EQ(remove_set_aside_folders(corpus.string(), {".L_VRDN_INDEX.ancien-2"}), 1);
        EXPECT_TRUE(fs::exists(corpus / ".L_VRDN_INDEX.ancien-2/qui.txt"));
        removal.remove({aside_1, aside_2});
        ::close(held);
    }
    removal.remove({aside_1, aside_2});
    const std::string second = "--remove-set-aside " + corpus.string() + " .L_VRDN_INDEX.ancien-2\n";
    EXPECT_EQ(lines_noted(2), first + second);
    ::usleep(200'000);  // a remover started in excess would note itself meanwhile
    EXPECT_EQ(read_bytes(log), first + second);

    // Once its folder is gone, a name is another folder's: handed again.
    fs::remove_all(corpus / ".L_VRDN_INDEX.ancien-1");
    removal.remove({});
    write_bytes(corpus / ".L_VRDN_INDEX.ancien-1/qui.txt", "1 bis");
    removal.remove({aside_1});
    EXPECT_EQ(lines_noted(3), first + second + first);
}
