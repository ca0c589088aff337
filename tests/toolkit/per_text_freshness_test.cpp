#include "toolkit/per_text_freshness.h"
#include "toolkit/formats/per_text_folders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/bytes.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::write_bytes;

namespace {

fs::path scratch_root() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
}

}  // namespace

// Each row gives the times of a text's files, in milliseconds after a second mark: the tagged text,
// then TEXTE_ETIQ and LEXINDEX (-1: no such file); then whether "Indexer" (both folders) and a lemma
// relevé (LEXINDEX alone) find it stale.
TEST(PerTextFreshness, TextsWhoseIndexFilesAreOlderThanTheirTaggedText) {
    struct Row {
        const char* name;
        int tagged, etiq, lexindex;
        bool stale, stale_lexicon;
    };
    const Row rows[] = {
        {"reindexed after the tagging", 0, 5, 5, false, false},
        {"written together, in one tick", 7, 7, 7, false, false},
        {"tagged after its indexing, in the same second", 8, 2, 2, true, true},
        {"only its lexicon older", 8, 9, 2, true, true},
        {"only its tagged tokens older", 8, 2, 9, true, false},
        {"no tagged text: nothing to compare", -1, 2, 2, false, false},
        {"no index files: the build says what is missing", 8, -1, -1, false, false},
    };
    const fs::path root = scratch_root();
    fs::remove_all(root);
    const auto mark = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        const Row& row = rows[i];
        const std::string name = "T" + std::to_string(i);
        names.push_back(name);
        const std::pair<const char*, int> files[] = {{"", row.tagged}, {"TEXTE_ETIQ/", row.etiq}, {"LEXINDEX/", row.lexindex}};
        for (const auto& [folder, ms] : files) {
            if (ms < 0) continue;
            const fs::path path = root / "SORVEN_TT" / (std::string(folder) + name + ".txt");
            write_bytes(path, "x");
            fs::last_write_time(path, mark + std::chrono::milliseconds(ms));
        }
    }
    const FileSystem files{DriveTable()};
    const std::vector<std::string_view> both = {per_text::tagged, per_text::lexicon};
    std::vector<std::string> expected, expected_lexicon;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].stale) expected.push_back(names[i]);
        if (rows[i].stale_lexicon) expected_lexicon.push_back(names[i]);
    }
    EXPECT_EQ(texts_indexed_before_tagging(files, root.string(), names, both), expected);
    EXPECT_EQ(texts_indexed_before_tagging(files, root.string(), names, {per_text::lexicon}), expected_lexicon);

    // A list that names a text twice, in another letter case, names it once.
    EXPECT_EQ(texts_indexed_before_tagging(files, root.string(), {"T2", "t2"}, both), std::vector<std::string>{"T2"});
    // A corpus never segmented has nothing to compare.
    EXPECT_TRUE(texts_indexed_before_tagging(files, (root / "ailleurs").string(), names, both).empty());
}

// The tagging backs a text up as a second name of the file (a hard link, which keeps its time) and
// writes the tagged text anew: the index files of the last reindexing are then older than the text.
TEST(PerTextFreshness, ATextRewrittenAfterItsBackupIsSeen) {
    const fs::path root = scratch_root();
    fs::remove_all(root);
    const FileSystem files{DriveTable()};
    const std::vector<std::string_view> both = {per_text::tagged, per_text::lexicon};
    const std::string tt = (root / "SORVEN_TT").string();
    write_bytes(root / "SORVEN_TT/T.txt", "<M f=chat >chat\r\n");
    write_bytes(root / "SORVEN_TT/TEXTE_ETIQ/T.txt", "etiq");
    write_bytes(root / "SORVEN_TT/LEXINDEX/T.txt", "lex");
    // The reindexing a while ago, the tagging now.
    const auto before = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    for (const char* file : {"SORVEN_TT/T.txt", "SORVEN_TT/TEXTE_ETIQ/T.txt", "SORVEN_TT/LEXINDEX/T.txt"})
        fs::last_write_time(root / file, before);
    EXPECT_TRUE(texts_indexed_before_tagging(files, root.string(), {"T"}, both).empty());

    fs::create_directories(root / "SORVEN_TT/AVANT");
    ASSERT_TRUE(files.link_file(tt + "/T.txt", tt + "/AVANT/T.txt"));
    files.write_file(tt + "/T.txt", "<M f=chat l=chat_SM x=s >chat\r\n");
    EXPECT_EQ(texts_indexed_before_tagging(files, root.string(), {"T"}, both), std::vector<std::string>{"T"});
}

TEST(PerTextFreshness, TheQuestionNamesTheFirstFewTexts) {
    const std::string_view consequence = "l'index ne correspondrait pas à l'étiquetage"_w;
    EXPECT_EQ(stale_index_question({"a"}, consequence),
              "Les fichiers d'index du texte a sont plus anciens que son texte étiqueté : l'index ne "_w
              "correspondrait pas à l'étiquetage. Lancez « Réindexer » d'abord. Continuer quand même (O/N) ?"_w);
    EXPECT_EQ(stale_index_question({"a", "b", "c", "d", "e", "f", "g"}, consequence),
              "Les fichiers d'index de 7 textes sont plus anciens que leur texte étiqueté (a, b, c, d, e, ...) : "_w
              "l'index ne correspondrait pas à l'étiquetage. Lancez « Réindexer » d'abord. Continuer quand "_w
              "même (O/N) ?"_w);
}
