// The backup that every dictionary command keeps of a dictionary folder it rewrites, made with the new
// files as one set: whole under its name, or not there at all.

#include "dictionaries/dictionary_backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "support/small_disk.h"
#include "toolkit/dictionary_set.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::paths_under;
using vd::testing::read_bytes;
using vd::testing::run_on_small_disk;
using vd::testing::write_bytes;

namespace {

fs::path scratch_root() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::path(VIRDALON_SCRATCH) / "dictionary_backup" / info->name();
}

// 300 bucket files of about 3,000 bytes each (one page of the memory disk), each naming itself.
BucketTexts buckets() {
    BucketTexts texts;
    for (const BucketKey key : file_buckets()) texts.push_back(bucket_path("", key) + std::string(3000, 'x') + "\r\n");
    return texts;
}

// Stages the backup of `texts` into a set of its own under `root` and commits it; returns its folder.
std::string backup(const FileSystem& files, const fs::path& root, const std::string& base, std::string_view stamp,
                   const BucketTexts& texts) {
    std::string folder;
    DictionarySet set(files, root.string());
    set.commit([&](FileSetCommit& s) { folder = stage_dictionary_backup(s, files, base, stamp, texts); });
    return folder;
}

TEST(DictionaryBackup, AWholeBackupTakesItsNameAndASecondOfTheSameSecondGoesBeside) {
    const fs::path root = scratch_root();
    fs::remove_all(root);
    fs::create_directories(root / "dico/sorven");
    const FileSystem files{DriveTable()};
    const std::string base = (root / "dico/sorven").string();
    const BucketTexts texts = buckets();
    EXPECT_EQ(backup(files, root, base, "20240102_030405", texts), base + "_20240102_030405");
    // A name taken in another letter case is taken all the same.
    fs::rename(root / "dico/sorven_20240102_030405", root / "dico/SORVEN_20240102_030405");
    EXPECT_EQ(backup(files, root, base, "20240102_030405", texts), base + "_20240102_030405_2");
    EXPECT_EQ(read_bucket_folder(files, base + "_20240102_030405_2"), texts);
    EXPECT_EQ(paths_under(root).find(".virdalon"), std::string::npos);
}

// A disk that fills while the backup is written: no backup of part of the files under a backup's name,
// nothing aside, the room given back, and the failure says that nothing was changed, naming the file as
// the backup was to hold it.
TEST(DictionaryBackup, AFullDiskLeavesNoPartialBackupAndSaysNothingWasChanged) {
    const fs::path root = scratch_root();
    fs::remove_all(root);
    const fs::path disk = root / "disk";
    fs::create_directories(disk);
    const BucketTexts texts = buckets();
    const std::string base = (disk / "dico/sorven").string();
    const std::optional<std::string> outcome = run_on_small_disk(
        disk, 150 * 4096,
        [&] {
            fs::create_directories(disk / "dico/sorven");
            write_bytes(disk / "dico/REMARQUES.txt", "remarques");
        },
        [&] {
            const std::string before = paths_under(disk);
            const FileSystem files{DriveTable()};
            std::string said;
            try {
                backup(files, disk, base, "20240102_030405", texts);
                said = "no failure";
            } catch (const Failure& failure) {
                said = failure.message();
            }
            const std::string left = paths_under(disk) == before ? "same" : paths_under(disk);
            // Room for the backup once more, all of it: what the failed one took is free again.
            std::string again;
            try {
                const FileSystem files_again{DriveTable()};
                BucketTexts smaller = texts;
                for (std::size_t i = 140; i < smaller.size(); ++i) smaller[i].clear();
                backup(files_again, disk, base, "20240102_030406", smaller);
            } catch (const Failure& failure) {
                again = failure.message();
            }
            return said + "\n" + left + "\n" + again;
        });
    if (!outcome) GTEST_SKIP() << "no memory file system can be mounted here";
    const std::string expected_start = "Erreur : \xE9" "criture impossible (disque plein) ; rien n'a \xE9t\xE9 modifi\xE9 (fichier " +
                                       base + "_20240102_030405/";
    EXPECT_TRUE(outcome->starts_with(expected_start)) << *outcome;
    const std::size_t line = outcome->find('\n');
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(outcome->substr(line + 1, 5), "same\n") << *outcome;
    EXPECT_EQ(outcome->substr(line + 6), "") << *outcome;
}

}  // namespace
