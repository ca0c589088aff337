// The procedures that no command calls: the fusion of verb codes, the walk over the counting table and
// the append to the "_FLECHI.txt" file.

#include "dictionaries/verb_code_fusion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/bucket_keys.h"

namespace vd {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each row gives a whole dictionary line and the line expected back. Codes beginning with "y" are
// the participle ones: they move onto a finite analysis only where the text before the colon is
// identical, so 1er.V never absorbs 2ir.V.
TEST(VerbCodeFusion, MergesParticipleCodesIntoFiniteAnalyses) {
    struct Row {
        std::string_view name, line, expected;
    };
    // In the second row, 1er.V:1a takes both yms and ymp, giving 1a|yms|ymp. The ymp analysis
    // after it disappears while the yms analysis before it stays, so the result depends on the
    // order of the analyses.
    const Row rows[] = {
        {"finite and participle of one lemma", "aimes,2er.V:2a/2er.V:yms", "aimes,2er.V:2a|yms"},
        {"two participles: the later one removed", "x,1er.V:yms/1er.V:1a/1er.V:ymp", "x,1er.V:yms/1er.V:1a|yms|ymp"},
        {"different lemma codes: unchanged", "x,1er.V:1a/2ir.V:yms", "x,1er.V:1a/2ir.V:yms"},
        {"an analysis without code gets its colon", "x,1er.V/1er.V:yfs/.SM:s", "x,1er.V:|yfs/.SM:s"},
        {"shared lemma codes, no pair: rebuilt", "x,1er.V:yfs/1er.J:fs/.A", "x,1er.V:yfs/1er.J:fs/.A:"},
        {"no participle analysis", "x,1er.V:1a/1er.V:2a", "x,1er.V:1a/1er.V:2a"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(merge_verb_codes(r.line), r.expected);
    }
    // A long run of participle analyses ahead of one finite analysis of the same lemma code must
    // raise Failure, not return a shortened line.
    EXPECT_THROW(merge_verb_codes("x,1.V:y/1.V:y/1.V:y/1.V:y/1.V:y/1.V:y/1.V:y/1.V:y/1.V:y/1.V:y/1.V:1"), Failure);
}

class ResourceScratch : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(VIRDALON_SCRATCH) / ("fusion_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run stopped before TearDown leaves its folder behind. A leftover sorven_fus would make
        // the missing-folder check in the fusion test fail.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    FileSystem files_{DriveTable{}};
};

// All three lines go under the key of "aimes", so a single bucket file has content and the others
// must exist with zero bytes.
TEST_F(ResourceScratch, FusionWritesEveryBucketFileButTheLinesTheLoaderRefuses) {
    CountingTable lexique;
    const BucketKey key = CLE_ALPHA_LONGUEUR("aimes");
    lexique.append(key, "aimes,2er.V:2a/2er.V:yms", LexiconCount{3, "i"});
    lexique.append(key, "aimer,.V:f");
    lexique.append(key, "aimez,9er.V:2a/9er.V:yms");  // cuts more than the form has
    EXPECT_THROW(FUSIONNER_CODES_VERBAUX(lexique, files_, root_.string()), Failure);  // no sorven_fus folder

    // The fusion does not create this folder itself. The second call reuses the table that the
    // failed call was given, and must still write the full result.
    fs::create_directories(root_ / "dico" / "sorven_fus");
    FUSIONNER_CODES_VERBAUX(lexique, files_, root_.string());
    int count = 0;
    for (const auto& entry : fs::directory_iterator(root_ / "dico" / "sorven_fus")) {
        ++count;
        if (entry.path().filename() != FICHIER_SEAU(key)) {
            EXPECT_EQ(fs::file_size(entry.path()), 0u);
        }
    }
    EXPECT_EQ(count, 300);
    EXPECT_EQ(files_.read_file((root_ / "dico" / "sorven_fus" / FICHIER_SEAU(key)).string()),
              "aimes,2er.V:2a|yms\r\naimer,.V:f\r\n");
    // The codes of the refused line are merged before it is refused: 9 exceeds the five letters of
    // "aimez", so the line goes here with its reason and stays out of the bucket file.
    EXPECT_EQ(files_.read_file((root_ / "dico" / "LIGNES_REFUSEES.txt").string()),
              "aimez,9er.V:2a|yms\tcoupe plus longue que la forme\r\n");
    // The table holds the merged keys afterwards, with their counts.
    EXPECT_EQ(lexique.key(key, 0), "aimes,2er.V:2a|yms");
    EXPECT_EQ(lexique.value(key, 0).lexique_freq, 3);
    // The refused line is still in the table after the fusion, and this walk returns it.
    EXPECT_EQ(EXAMINER_CODES_VERBAUX(lexique), "aimez,9er.V:2a|yms");
}

TEST_F(ResourceScratch, AppendToTheInflectedFile) {
    const std::string list = (root_ / "LISTE.txt").string();
    const std::string flechi = (root_ / "LISTE_FLECHI.txt").string();
    std::string balise = "a,b,V";
    // LISTE_FLECHI.txt must already exist: the append refuses to create it, and leaves balise
    // intact for the next call.
    EXPECT_THROW(AJOUTER_AU_FLECHI(files_, list, balise), Failure);

    files_.write_file(flechi, "");
    AJOUTER_AU_FLECHI(files_, list, balise);
    // The line break goes before an entry, and only when the file already has content, so the
    // first entry has none and the file never ends with one.
    EXPECT_EQ(files_.read_file(flechi), "a,b,V");
    EXPECT_EQ(balise, "");
    balise = "c,d,SM";
    AJOUTER_AU_FLECHI(files_, list, balise);
    EXPECT_EQ(files_.read_file(flechi), "a,b,V\r\nc,d,SM");
}

}  // namespace
}  // namespace vd
