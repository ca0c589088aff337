// The whole import of press exports on one thread and with its writing threads: the same files, and a
// write that fails stops the run with its failure and leaves no article folder, whole or partial.

#include "corpus_tools/europresse_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "support/bytes.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Every file under `folder`, by relative path, with its bytes.
std::vector<std::pair<std::string, std::string>> files_under(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) found.emplace_back(fs::relative(e.path(), folder).string(), vd::testing::read_bytes(e.path()));
    std::sort(found.begin(), found.end());
    return found;
}

class EuropresseImport : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = fs::path(VIRDALON_SCRATCH) / "europresse" / name;
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_import/europresse", root_ / "PRESSE", fs::copy_options::recursive);
        DriveTable drives;
        drives.map('d', root_);
        files_ = std::make_unique<FileSystem>(drives);
    }

    // Imports the corpus and compares what it wrote with the expected files of the fixture.
    void import_gives_the_expected_files() {
        const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
        EXPECT_EQ(counts.articles, 5);
        const fs::path expected = fs::path(VIRDALON_FIXTURES) / "corpus_import/europresse_expected";
        for (const char* folder : {"ARTICLES", "ARCHIVE_BRUT"}) {
            SCOPED_TRACE(folder);
            EXPECT_EQ(files_under(root_ / "PRESSE" / folder), files_under(expected / folder));
        }
        EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/CONTROLE_PREMIERE_LIGNE.txt"),
                  vd::testing::read_bytes(expected / "CONTROLE_PREMIERE_LIGNE.txt"));
    }

    const std::vector<std::string> months_ = {"janvier", "f\xE9vrier", "mars",      "avril",   "mai",      "juin",
                                              "juillet", "ao\xFBt",    "septembre", "octobre", "novembre", "d\xE9""cembre"};
    fs::path root_;
    std::unique_ptr<FileSystem> files_;
};

TEST_P(EuropresseImport, WritesTheExpectedFiles) { import_gives_the_expected_files(); }

// The same exports saved with LF line ends, as most systems save text, give the same files. (An export
// that holds a lone LF inside a line already, as 1/1.txt does, is an export with CR LF line ends.)
TEST_P(EuropresseImport, ExportsWithLfLineEndsAreReadAsTheCrLfOnes) {
    int relined = 0;
    for (const auto& e : fs::recursive_directory_iterator(root_ / "PRESSE/ARCHIVE")) {
        if (!e.is_regular_file()) continue;
        std::string text = vd::testing::read_bytes(e.path());
        if (std::count(text.begin(), text.end(), '\n') != std::count(text.begin(), text.end(), '\r')) continue;
        ++relined;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
        std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << text;
    }
    ASSERT_EQ(relined, 3);
    import_gives_the_expected_files();
}

TEST_P(EuropresseImport, AFailedWriteStopsTheRunAndLeavesNoArticleFolder) {
    // A folder where a journal-day file is to go: appending to it fails.
    fs::create_directories(root_ / "PRESSE/ARCHIVE_BRUT/Le_Soir_2013_12_05.txt");
    try {
        import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.file().find("Le_Soir_2013_12_05.txt"), std::string::npos) << f.file();
    }
    EXPECT_FALSE(fs::exists(root_ / "PRESSE/ARTICLES"));
    EXPECT_FALSE(fs::exists(root_ / "PRESSE/.ARTICLES.partiel"));
}

// A journal title too long for a file name: the batch goes through, the article lands in a file of a
// shortened name, and its header keeps the whole title.
TEST_P(EuropresseImport, AJournalTitleTooLongForAFileNameShortensTheName) {
    const std::string title(300, 'T');
    fs::create_directories(root_ / "PRESSE/ARCHIVE/4");
    std::ofstream(root_ / "PRESSE/ARCHIVE/4/1.txt", std::ios::binary)
        << "Export\r\n" << title << ", no. 3\r\nMonde, jeudi 5 d\xC3\xA9" "cembre 2013\r\nCorps.\r\n*/ fin\r\n";
    const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
    EXPECT_EQ(counts.articles, 6);
    const std::string name = journal_day_file_name(title, "2013_12_05");
    ASSERT_TRUE(fs::exists(root_ / "PRESSE/ARCHIVE_BRUT" / name)) << name;
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT" / name),
              "<VRDN_ATTR JOURNAL=" + title + " DATE=2013_12_05 >\r\nCorps.\r\n");
    // The other journals' files are those of the batch without it.
    EXPECT_TRUE(fs::exists(root_ / "PRESSE/ARCHIVE_BRUT/Le_Soir_2013_12_05.txt"));
}

// Each export is read in one set, decided on the whole file: an editor's "ANSI" save keeps every letter
// (its date with an accented month too), a UTF-8 export gets base letters for what Windows-1252 lacks;
// the log names the first and counts what the second lost, and so do the counts the end message says.
TEST_P(EuropresseImport, EachExportIsReadInTheSetItIsIn) {
    fs::remove_all(root_ / "PRESSE/ARCHIVE");
    fs::create_directories(root_ / "PRESSE/ARCHIVE/1");
    const std::string separator = "*/ Ce document est prot\xE9g\xE9.\r\n";
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/1.txt", std::ios::binary)
        << "Titre\r\n\r\nLe Figaro\r\nPolitique, jeudi 13 d\xE9" "cembre 2012, p. 3\r\n"
           "\xC9lections europ\xE9" "ennes : la majorit\xE9 inqui\xE8te \xAB\xA0Oui\xA0\xBB\x92\r\n"
        << separator;
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/2.txt", std::ios::binary)
        << "Titre\n\nLe Monde\nMonde, samedi 15 d\xC3\xA9" "cembre 2012, p. 4\n"
           "M.\xE2\x80\xAF" "Erdo\xC4\x9F" "an et Wa\xC5\x82\xC4\x99sa \xC3\xA0 Saint\xE2\x80\x91\xC3\x89tienne\n"
           "*/ Ce document est prot\xC3\xA9g\xC3\xA9.\n";
    const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
    EXPECT_EQ(counts.articles, 2);
    EXPECT_EQ(counts.read_windows_1252, 1);
    EXPECT_EQ(counts.losses.replaced, 4);  // g, l, e, the non-breaking hyphen
    EXPECT_EQ(counts.losses.dropped, 1);   // the narrow no-break space
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Figaro_2012_12_13.txt"),
              "<VRDN_ATTR JOURNAL=Le_Figaro DATE=2012_12_13 >\r\n"
              "\xC9lections europ\xE9" "ennes : la majorit\xE9 inqui\xE8te \xAB\xA0Oui\xA0\xBB\x92\r\n");
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Monde_2012_12_15.txt"),
              "<VRDN_ATTR JOURNAL=Le_Monde DATE=2012_12_15 >\r\nM.Erdogan et Walesa \xE0 Saint-\xC9tienne\r\n");
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/CONTROLE_PREMIERE_LIGNE.txt"),
              "ARCHIVE/1/1.txt\tlu en Windows-1252\r\n"
              "ARCHIVE/1/2.txt\tcaract\xE8res absents de Windows-1252 : 4 remplac\xE9s, 1 supprim\xE9\r\n");
}

INSTANTIATE_TEST_SUITE_P(Threads, EuropresseImport, ::testing::Values(1u, 4u));

}  // namespace
