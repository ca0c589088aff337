// What a dictionary command's set of files says when it fails: nothing changed while its files were
// being written aside, or, once the set is decided, that the next start completes it.

#include "toolkit/dictionary_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "support/bytes.h"
#include "support/failure.h"
#include "support/scratch.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::failure_message;
using vd::testing::read_bytes;
using vd::testing::write_bytes;

namespace {

// Drive d is the scratch folder, which holds two buckets.
DriveTable scratch_drive(const fs::path& root) {
    DriveTable drives;
    drives.map('d', root);
    write_bytes(root / "dico/sorven/1a.txt", "a ancien");
    write_bytes(root / "dico/sorven/1b.txt", "b ancien");
    return drives;
}

class DictionarySetTest : public ::testing::Test {
protected:
    DictionarySetTest() : root_(vd::testing::test_scratch_folder()), files_(std::make_unique<FileSystem>(scratch_drive(root_))) {}
    static void stage_both(FileSetCommit& s) {
        s.stage("d:/dico/sorven/1a.txt", "a nouveau");
        s.stage("d:/dico/sorven/1b.txt", "b nouveau");
    }

    fs::path root_;
    std::unique_ptr<FileSystem> files_;
};

TEST_F(DictionarySetTest, AFailureBeforeTheSetIsDecidedSaysNothingChanged) {
    const std::string said = failure_message([&] {
        DictionarySet set(*files_, "d:");
        set.commit([&](FileSetCommit& s) {
            s.stage("d:/dico/sorven/1a.txt", "a nouveau");
            // As the disk says when it is full while the second file is written aside.
            throw Failure(std::string("écriture impossible (disque plein)"_w), "d:/dico/sorven/1b.txt");
        });
    });
    EXPECT_EQ(said, std::string("Erreur : écriture impossible (disque plein) ; rien n'a été modifié "
                                "(fichier d:/dico/sorven/1b.txt)"_w));
    EXPECT_EQ(read_bytes(root_ / "dico/sorven/1a.txt"), "a ancien");
    EXPECT_FALSE(fs::exists(root_ / ".virdalon-ensemble"));
}

TEST_F(DictionarySetTest, ARenameRefusedOnceTheSetIsDecidedSaysItIsCompletedLater) {
    int renames = 0;
    // The list is the first rename; the second file's is the third.
    files_->set_before_rename([&](const fs::path&) {
        if (++renames == 3) throw Failure(std::string("renommage refusé"_w), "d:/dico/sorven/1b.txt");
    });
    const std::string said = failure_message([&] { DictionarySet(*files_, "d:").commit([&](FileSetCommit& s) { stage_both(s); }); });
    EXPECT_EQ(said, std::string("Erreur : renommage refusé ; la nouvelle version sera achevée au prochain démarrage "
                                "(fichier d:/dico/sorven/1b.txt)"_w));
    EXPECT_EQ(read_bytes(root_ / "dico/sorven/1a.txt"), "a nouveau");
    EXPECT_EQ(read_bytes(root_ / "dico/sorven/1b.txt"), "b ancien");

    // What the next start does, and what the next command's set does first.
    files_->set_before_rename({});
    DictionarySet next(*files_, "d:");
    EXPECT_EQ(read_bytes(root_ / "dico/sorven/1b.txt"), "b nouveau");
    EXPECT_FALSE(fs::exists(root_ / ".virdalon-ensemble"));
}

}  // namespace
