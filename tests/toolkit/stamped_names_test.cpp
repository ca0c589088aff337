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
