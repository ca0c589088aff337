#include "toolkit/stamped_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/scratch.h"
#include "toolkit/backup_folder.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

class StampedNames : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = vd::testing::test_scratch_folder();
        DriveTable drives;
        drives.map('d', root_);
        files_ = std::make_unique<FileSystem>(drives);
    }
    void file(const std::string& path) const { files_->write_file(path, "x"); }

    fs::path root_;
    std::unique_ptr<FileSystem> files_;
};

}  // namespace

// A run's results share one stamp: it moves on as soon as any one of their names is taken, by a file
// or by a folder, and in whatever letter case the disk spells it.
TEST_F(StampedNames, TheFirstStampUnderWhichNoResultNameIsTaken) {
    const std::vector<StampedName> lexicon = {{"d:/LEXIQUES/FORMES_TYP_", ".txt"}, {"d:/LEXIQUES/MEMO_", ".txt"}};
    files_->create_folder("d:/LEXIQUES");
    EXPECT_EQ(unused_stamp(*files_, "240102_0304", lexicon), "240102_0304");

    // Another level's run of the same minute wrote the memo alone under this stamp.
    file("d:/LEXIQUES/MEMO_240102_0304.txt");
    EXPECT_EQ(unused_stamp(*files_, "240102_0304", lexicon), "240102_0304_2");
    file("d:/lexiques/formes_typ_240102_0304_2.TXT");
    EXPECT_EQ(unused_stamp(*files_, "240102_0304", lexicon), "240102_0304_3");

    // A result folder, and a plain file standing where the folder would go.
    files_->create_folder("d:/AFC_MACRO/240102_0304");
    file("d:/AFC_MACRO/240102_0304_2");
    EXPECT_EQ(unused_stamp(*files_, "240102_0304", {{"d:/AFC_MACRO/", ""}}), "240102_0304_3");
    EXPECT_EQ(unused_folder(*files_, "d:/AFC_MACRO/240102_0304"), "d:/AFC_MACRO/240102_0304_3");
    EXPECT_FALSE(files_->folder_exists("d:/AFC_MACRO/240102_0304_3"));
}

// A result named after a typed key takes its number before its extension, as file names are compared:
// "ch" and "CH" name one file.
TEST_F(StampedNames, AKeyNamedResultTakesItsNumberBeforeItsExtension) {
    files_->create_folder("d:/L");
    EXPECT_EQ(unused_path(*files_, "d:/L/LEX_FILTRE_ch_I.txt"), "d:/L/LEX_FILTRE_ch_I.txt");
    file("d:/L/LEX_FILTRE_ch_I.txt");
    EXPECT_EQ(unused_path(*files_, "d:/L/LEX_FILTRE_CH_I.txt"), "d:/L/LEX_FILTRE_CH_I_2.txt");
    // A name without extension, under a folder whose name has one.
    files_->create_folder("d:/L.old/EXTRAIT");
    EXPECT_EQ(unused_path(*files_, "d:/L.old/EXTRAIT"), "d:/L.old/EXTRAIT_2");
}
