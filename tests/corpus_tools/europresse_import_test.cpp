// The whole import of press exports on one thread and with its writing threads: the same files, and a
// write that fails stops the run with its failure and leaves no article folder, whole or partial.

#include "corpus_tools/europresse_heading.h"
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
#include "support/killed_save.h"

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
        EXPECT_EQ(counts.articles, 4);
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
    const fs::path expected_ = fs::path(VIRDALON_FIXTURES) / "corpus_import/europresse_expected";
    fs::path root_;
    std::unique_ptr<FileSystem> files_;
};

TEST_P(EuropresseImport, WritesTheExpectedFiles) { import_gives_the_expected_files(); }

// The same exports saved with LF line ends, as most systems save text, give the same files. (An export
// with CR LF line ends that holds a lone LF inside a line, as 1/1.txt does, has that line feed read as
// a line end too.)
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
    EXPECT_EQ(counts.articles, 5);
    const std::string name = journal_day_file_name(title, "2013_12_05");
    ASSERT_TRUE(fs::exists(root_ / "PRESSE/ARCHIVE_BRUT" / name)) << name;
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT" / name),
              "<VRDN_ATTR JOURNAL=" + title + " DATE=2013_12_05 >\r\nCorps.\r\n");
    // The other journals' files are those of the batch without it.
    EXPECT_TRUE(fs::exists(root_ / "PRESSE/ARCHIVE_BRUT/Le_Soir_2013_12_05.txt"));
}

// Each export is read in one set, decided on the whole file: an editor's "ANSI" save keeps every letter
// (its date with an accented month too), a UTF-8 export gets base letters for what Windows-1252 lacks
// and a blank for a narrow no-break space, and a UTF-8 export holding one letter typed in Windows-1252
// stays UTF-8, that letter kept; the log names the first and counts what the others lost or held, and
// so do the counts the end message says.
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
    // Exports that give no article, one in each set, are skipped only: neither counted as read nor
    // logged with their set.
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/3.txt", std::ios::binary) << "Vide\r\n" << separator;
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/4.txt", std::ios::binary)
        << "Vide\xE2\x80\xAF\r\n*/ Ce document est prot\xC3\xA9g\xC3\xA9.\r\n";
    // A UTF-8 export with one "\xE0" typed in Windows-1252, its journal's words joined by narrow no-break
    // spaces, its date in "août": read whole as UTF-8, once taken as Windows-1252 it lost the month and
    // garbled the journal.
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/5.txt", std::ios::binary)
        << "Titre\r\n\r\nLe\xE2\x80\xAFMonde\xE2\x80\xAF" "diplomatique\r\n"
           "Id\xC3\xA9" "es, mardi 7 ao\xC3\xBBt 2012, p. 2\r\n"
           "Erdo\xC4\x9F" "an \xE0 Ankara, \xE2\x88\x92" "0,4\xE2\x80\xAF%\r\n"
           "*/ Ce document est prot\xC3\xA9g\xC3\xA9.\r\n";
    const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
    EXPECT_EQ(counts.articles, 3);
    EXPECT_EQ(counts.skipped, 2);
    EXPECT_EQ(counts.charsets.windows_1252, 1);
    EXPECT_EQ(counts.charsets.utf8, 2);
    // g, l, e, the non-breaking hyphen and the narrow no-break space of 1/2.txt; the two narrow no-break
    // spaces of the journal, the g, the minus sign and the narrow no-break space of 1/5.txt.
    EXPECT_EQ(counts.charsets.losses.replaced, 10);
    EXPECT_EQ(counts.charsets.losses.dropped, 0);
    EXPECT_EQ(counts.charsets.losses.stray, 1);
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Figaro_2012_12_13.txt"),
              "<VRDN_ATTR JOURNAL=Le_Figaro DATE=2012_12_13 >\r\n"
              "\xC9lections europ\xE9" "ennes : la majorit\xE9 inqui\xE8te \xAB\xA0Oui\xA0\xBB\x92\r\n");
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Monde_2012_12_15.txt"),
              "<VRDN_ATTR JOURNAL=Le_Monde DATE=2012_12_15 >\r\nM. Erdogan et Walesa \xE0 Saint-\xC9tienne\r\n");
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Monde_diplomatique_2012_08_07.txt"),
              "<VRDN_ATTR JOURNAL=Le_Monde_diplomatique DATE=2012_08_07 >\r\nErdogan \xE0 Ankara, -0,4 %\r\n");
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/CONTROLE_PREMIERE_LIGNE.txt"),
              "ARCHIVE/1/1.txt\tlu en Windows-1252\r\n"
              "ARCHIVE/1/2.txt\tcaract\xE8res absents de Windows-1252 : 5 remplac\xE9s, 0 supprim\xE9\r\n"
              "ARCHIVE/1/3.txt\tpb_vide\r\n"
              "ARCHIVE/1/4.txt\tpb_vide\r\n"
              "ARCHIVE/1/5.txt\tcaract\xE8res absents de Windows-1252 : 5 remplac\xE9s, 0 supprim\xE9"
              " ; 1 octet hors UTF-8 lu en Windows-1252\r\n");
}

// Two searches' exports joined with `cat`, a UTF-8 one and a longer Windows-1252 one, are read each in
// its own set: the UTF-8 articles keep their journals and dates (a date line with French typography's
// no-break space, a word with a web page's soft hyphen, a line separator between two words), the
// Windows-1252 ones their letters; the log names the articles read in Windows-1252. An export read
// whole in Windows-1252 that holds a well-formed UTF-8 sequence says so; an article whose date cannot be
// read is counted.
TEST_P(EuropresseImport, JoinedExportsAreReadEachInItsSet) {
    fs::remove_all(root_ / "PRESSE/ARCHIVE");
    fs::create_directories(root_ / "PRESSE/ARCHIVE/1");
    const std::string utf8_notice = "*/ Ce document est prot\xC3\xA9g\xC3\xA9 par les lois et conventions "
                                    "internationales et r\xC3\xA9gi par ces lois et conventions.\r\n";
    const std::string ansi_notice = "*/ Ce document est prot\xE9g\xE9 par les lois et conventions "
                                    "internationales et r\xE9gi par ces lois et conventions.\r\n";
    const std::string utf8_export =
        "\xEF\xBB\xBF" "Europresse.com - R\xC3\xA9sultats de recherche - 2 documents\r\n\r\n"
        "Lib\xC3\xA9ration\r\nSoci\xC3\xA9t\xC3\xA9, lundi 1er\xC2\xA0octobre 2012, p. 6\r\n"
        "La coop\xC3\xA9ration inter\xC2\xAD" "nationale progresse.\r\n" + utf8_notice +
        "\r\nnews-1\r\n\xC5\xA0ibenski list\r\nSvijet, mardi 2 octobre 2012\r\n"
        "Dans la\xE2\x80\xA8r\xC3\xA9gion de \xC5\xA0ibenik.\r\n" + utf8_notice;
    const std::string ansi_export =
        "Europresse.com - R\xE9sultats de recherche - 3 documents\r\n\r\n"
        "Le Figaro\r\nPolitique, mercredi 3 octobre 2012\r\nL'\xE9t\xE9 s'ach\xE8ve \xE0 peine.\r\n" + ansi_notice +
        "\r\nnews-2\r\nLe Figaro\r\nPolitique, jeudi 4 octobre 2012\r\nD\xE9j\xE0 l'automne, \xAB\xA0" "enfin\xA0\xBB.\r\n" +
        ansi_notice + "\r\nnews-3\r\nLe Monde\r\nCulture, vendredi 5 octobre 2012\r\n"
        "La f\xEAte \xE9tait r\xE9ussie et b\xE9n\xE9vole.\r\n" + ansi_notice;
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/1.txt", std::ios::binary) << utf8_export << ansi_export;
    // "É" then a no-break space is a well-formed UTF-8 sequence; the export's other letters are not.
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/2.txt", std::ios::binary)
        << "Titre\r\n\r\nLe Soir\r\nMonde, jeudi 5 d\xE9" "cembre 2013\r\nASSEZ CAUS\xC9\xA0! d\xE9j\xE0 vu.\r\n*/ fin\r\n";
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/3.txt", std::ios::binary)
        << "Titre\r\n\r\nLe Soir\r\nMonde, 16 mai 2012\r\nSans jour de semaine.\r\n*/ fin\r\n";
    // Two UTF-8 exports an editor saved with a byte-order mark, joined: the second mark is no character.
    const std::string marked = "\xEF\xBB\xBFTitre\r\n\r\nLe Soir\r\nMonde, jeudi 5 d\xC3\xA9" "cembre 2013\r\nD\xC3\xA9j\xC3\xA0.\r\n" +
                               utf8_notice;
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/4.txt", std::ios::binary) << marked << marked;

    const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
    EXPECT_EQ(counts.articles, 9);
    EXPECT_EQ(counts.date_problems, 1);
    // 1.txt, read in part in each set, is counted apart from 2.txt, read whole in Windows-1252.
    EXPECT_EQ(counts.charsets.windows_1252, 1);
    EXPECT_EQ(counts.charsets.mixed, 1);
    EXPECT_EQ(counts.charsets.note(SourceCharset::utf8),
              "\r\n1 fichier lu en Windows-1252\r\n1 fichier lu en partie en Windows-1252"
              "\r\ncaract\xE8res absents de Windows-1252 : 1 remplac\xE9, 0 supprim\xE9");
    EXPECT_EQ(counts.charsets.utf8, 1);
    EXPECT_EQ(counts.charsets.losses.replaced, 1);  // the line separator
    EXPECT_EQ(counts.charsets.losses.dropped, 0);
    const fs::path raw = root_ / "PRESSE/ARCHIVE_BRUT";
    EXPECT_EQ(vd::testing::read_bytes(raw / "Lib\xC3\xA9ration_2012_10_01.txt"),
              "<VRDN_ATTR JOURNAL=Lib\xE9ration DATE=2012_10_01 >\r\nLa coop\xE9ration internationale progresse.\r\n");
    EXPECT_EQ(vd::testing::read_bytes(raw / "\xC5\xA0ibenski_list_2012_10_02.txt"),
              "<VRDN_ATTR JOURNAL=\x8Aibenski_list DATE=2012_10_02 >\r\nDans la r\xE9gion de \x8Aibenik.\r\n");
    EXPECT_EQ(vd::testing::read_bytes(raw / "Le_Figaro_2012_10_04.txt"),
              "<VRDN_ATTR JOURNAL=Le_Figaro DATE=2012_10_04 >\r\nD\xE9j\xE0 l'automne, \xAB\xA0" "enfin\xA0\xBB.\r\n");
    EXPECT_EQ(vd::testing::read_bytes(raw / "Le_Monde_2012_10_05.txt"),
              "<VRDN_ATTR JOURNAL=Le_Monde DATE=2012_10_05 >\r\nLa f\xEAte \xE9tait r\xE9ussie et b\xE9n\xE9vole.\r\n");
    EXPECT_EQ(vd::testing::read_bytes(raw / "Le_Soir_2013_12_05.txt"),
              "<VRDN_ATTR JOURNAL=Le_Soir DATE=2013_12_05 >\r\nASSEZ CAUS\xC9\xA0! d\xE9j\xE0 vu.\r\n"
              "\r\n<VRDN_ATTR JOURNAL=Le_Soir DATE=2013_12_05 >\r\nD\xE9j\xE0.\r\n"
              "\r\n<VRDN_ATTR JOURNAL=Le_Soir DATE=2013_12_05 >\r\nD\xE9j\xE0.\r\n");
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/CONTROLE_PREMIERE_LIGNE.txt"),
              "ARCHIVE/1/1.txt\tarticles 3 \xE0 5 lus en Windows-1252\r\n"
              "ARCHIVE/1/1.txt\tcaract\xE8res absents de Windows-1252 : 1 remplac\xE9, 0 supprim\xE9\r\n"
              "ARCHIVE/1/2.txt\tlu en Windows-1252 ; 1 s\xE9quence UTF-8 valide lue en Windows-1252\r\n"
              "7\tpb_date\r\n");
}

// Two exports joined with `cat`, a UTF-8 one before a Windows-1252 one, are read each in its own set
// whether a line end parts them or not: an export that ends without one leaves its last separator line
// running on into the first line of the next, which opens that export all the same. A one-article UTF-8
// export is read so too.
TEST_P(EuropresseImport, ExportsJoinedWithOrWithoutALineEndAreReadEachInItsSet) {
    const std::string notice = "*/ Ce document est prot\xE9g\xE9 par les lois et conventions.\r\n";
    const auto article = [&](std::string_view id, std::string_view journal, std::string_view date, std::string_view body) {
        return std::string(id) + std::string(journal) + "\r\n" + std::string(date) + "\r\n" + std::string(body) + "\r\n" + notice;
    };
    const std::string title = "Europresse.com - R\xE9sultats de recherche\r\n\r\n";
    const std::string two_utf8 = to_utf8(title + article("", "Les \xC9" "chos", "\xC9" "conomie, lundi 1 octobre 2012", "Une \xE9" "conomie.") +
                                              article("\r\nnews-1\r\n", "\x8Atajerski tednik", "Svijet, mardi 2 octobre 2012", "D\xE9j\xE0 vu."));
    const std::string one_utf8 = to_utf8(title + article("", "Lib\xE9ration", "Soci\xE9t\xE9, lundi 8 octobre 2012", "La coop\xE9ration."));
    const std::string windows_1252 =
        title + article("", "Le Figaro", "Politique, mercredi 3 octobre 2012", "L'\xE9t\xE9 s'ach\xE8ve \xE0 peine.") +
        article("\r\nnews-1\r\n", "Le Figaro", "Politique, jeudi 4 octobre 2012", "D\xE9j\xE0 l'automne, d\xE9j\xE0.") +
        article("\r\nnews-2\r\n", "Le Monde", "Culture, vendredi 5 octobre 2012", "La f\xEAte \xE9tait r\xE9ussie et b\xE9n\xE9vole.");
    struct Row {
        std::string_view name;
        const std::string& utf8;
        bool glued;
        std::vector<std::string> utf8_files;  // as the disk names them
        std::string_view log;
    };
    const Row rows[] = {
        {"two UTF-8 articles, a line end between", two_utf8, false,
         {"Les_\xC3\x89" "chos_2012_10_01.txt", "\xC5\xA0tajerski_tednik_2012_10_02.txt"}, "articles 3 \xE0 5 lus en Windows-1252"},
        {"two UTF-8 articles, glued", two_utf8, true,
         {"Les_\xC3\x89" "chos_2012_10_01.txt", "\xC5\xA0tajerski_tednik_2012_10_02.txt"}, "articles 3 \xE0 5 lus en Windows-1252"},
        {"one UTF-8 article, a line end between", one_utf8, false, {"Lib\xC3\xA9ration_2012_10_08.txt"},
         "articles 2 \xE0 4 lus en Windows-1252"},
        {"one UTF-8 article, glued", one_utf8, true, {"Lib\xC3\xA9ration_2012_10_08.txt"}, "articles 2 \xE0 4 lus en Windows-1252"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root_ / "PRESSE");
        fs::create_directories(root_ / "PRESSE/ARCHIVE/1");
        const std::string first = row.glued ? row.utf8.substr(0, row.utf8.size() - 2) : row.utf8;
        vd::testing::write_bytes(root_ / "PRESSE/ARCHIVE/1/1.txt", first + windows_1252);
        const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
        EXPECT_EQ(counts.articles, static_cast<std::int64_t>(row.utf8_files.size()) + 3);
        EXPECT_EQ(counts.charsets.mixed, 1);
        std::vector<std::string> names = row.utf8_files;
        for (const char* name : {"Le_Figaro_2012_10_03.txt", "Le_Figaro_2012_10_04.txt", "Le_Monde_2012_10_05.txt"})
            names.emplace_back(name);
        std::sort(names.begin(), names.end());
        std::vector<std::string> found;
        for (const auto& [name, bytes] : files_under(root_ / "PRESSE/ARCHIVE_BRUT")) found.push_back(name);
        EXPECT_EQ(found, names);
        EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Monde_2012_10_05.txt"),
                  "<VRDN_ATTR JOURNAL=Le_Monde DATE=2012_10_05 >\r\nLa f\xEAte \xE9tait r\xE9ussie et b\xE9n\xE9vole.\r\n");
        EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/CONTROLE_PREMIERE_LIGNE.txt"),
                  "ARCHIVE/1/1.txt\t" + std::string(row.log) + "\r\n");
    }
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Lib\xC3\xA9ration_2012_10_08.txt"),
              "<VRDN_ATTR JOURNAL=Lib\xE9ration DATE=2012_10_08 >\r\nLa coop\xE9ration.\r\n");
}

// Exports joined in one file in every order of their sets, with a blank line between them or not, one of
// them saved in UTF-16: each export in a byte set is read in its own set (a UTF-8 export before a longer
// Windows-1252 one keeps its journal and its month, "ao\xFBt"), and the one in UTF-16, which no reader
// takes, is named in the log with its articles counted, wherever it stands; the exports beside it are
// read as files of their own.
TEST_P(EuropresseImport, JoinedExportsInEveryOrderAreEachReadOrNamed) {
    const std::string notice = "*/ Ce document est prot\xE9g\xE9 par les lois et conventions.\r\n";
    const auto article = [&](std::string_view journal, std::string_view date, std::string_view body) {
        return std::string(journal) + "\r\n" + std::string(date) + "\r\n" + std::string(body) + "\r\n" + notice;
    };
    const auto title = [](int documents) {
        return "Europresse.com - R\xE9sultats de recherche - " + std::to_string(documents) + " documents\r\n\r\n";
    };
    // Windows-1252 text in UTF-16, little-endian, after its mark.
    const auto as_utf16 = [](std::string_view text) {
        std::string out = "\xFF\xFE";
        for (const char c : text) {
            const char32_t code = to_unicode(c);
            out += static_cast<char>(code & 0xFF);
            out += static_cast<char>(code >> 8);
        }
        return out;
    };
    const std::string utf8 = to_utf8(title(2) + article("\x8Av\xE1" "bsk\xE9 listy", "Sv\xE9t, mardi 7 ao\xFBt 2012", "Prvn\xED.") +
                                     "\r\nnews-1\r\n" + article("Le Monde", "Culture, mercredi 8 ao\xFBt 2012", "D\xE9j\xE0."));
    const std::string ansi = title(3) + article("Le Figaro", "Politique, jeudi 9 ao\xFBt 2012", "L'\xE9t\xE9 s'ach\xE8ve \xE0 peine.") +
                             "\r\nnews-2\r\n" + article("Le Figaro", "Politique, vendredi 10 ao\xFBt 2012", "D\xE9j\xE0 l'\xE9t\xE9.") +
                             "\r\nnews-3\r\n" + article("Le Soir", "Culture, samedi 11 ao\xFBt 2012", "La f\xEAte \xE9tait r\xE9ussie.");
    const std::string utf16 = as_utf16(title(2) + article("Le Temps", "Monde, dimanche 12 ao\xFBt 2012", "Un.") +
                                       "\r\nnews-4\r\n" + article("Le Temps", "Monde, lundi 13 ao\xFBt 2012", "Deux."));
    const std::vector<std::string> utf8_files = {"Le_Monde_2012_08_08.txt", "\xC5\xA0v\xC3\xA1" "bsk\xC3\xA9_listy_2012_08_07.txt"};
    const std::vector<std::string> ansi_files = {"Le_Figaro_2012_08_09.txt", "Le_Figaro_2012_08_10.txt", "Le_Soir_2012_08_11.txt"};
    const std::string unread = "ARCHIVE/1/1.txt\tpb_utf16 : 2 articles non lus\r\n";
    struct Row {
        std::string_view name;
        std::string bytes;
        bool utf8, ansi;
        std::string log;
    };
    const Row rows[] = {
        {"UTF-8, a blank line, Windows-1252", utf8 + "\r\n" + ansi, true, true,
         "ARCHIVE/1/1.txt\tarticles 3 \xE0 5 lus en Windows-1252\r\n"},
        {"Windows-1252, blank lines, UTF-8", ansi + "\r\n \r\n" + utf8, true, true,
         "ARCHIVE/1/1.txt\tarticles 1 \xE0 3 lus en Windows-1252\r\n"},
        {"UTF-8, then UTF-16", utf8 + utf16, true, false, unread},
        {"UTF-16, then UTF-8", utf16 + utf8, true, false, unread},
        {"UTF-8, a blank line, UTF-16, a blank line, Windows-1252", utf8 + "\r\n" + utf16 + "\r\n" + ansi, true, true,
         "ARCHIVE/1/1.txt\tarticles 3 \xE0 5 lus en Windows-1252\r\n" + unread},
        {"Windows-1252, then UTF-16 at the end", ansi + utf16, false, true, "ARCHIVE/1/1.txt\tlu en Windows-1252\r\n" + unread},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root_ / "PRESSE");
        fs::create_directories(root_ / "PRESSE/ARCHIVE/1");
        vd::testing::write_bytes(root_ / "PRESSE/ARCHIVE/1/1.txt", row.bytes);
        const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
        std::vector<std::string> expected;
        if (row.utf8) expected.insert(expected.end(), utf8_files.begin(), utf8_files.end());
        if (row.ansi) expected.insert(expected.end(), ansi_files.begin(), ansi_files.end());
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> found;
        for (const auto& [name, bytes] : files_under(root_ / "PRESSE/ARCHIVE_BRUT")) found.push_back(name);
        EXPECT_EQ(found, expected);
        EXPECT_EQ(counts.articles, static_cast<std::int64_t>(expected.size()));
        EXPECT_EQ(counts.date_problems, 0);
        const bool has_utf16 = row.bytes.find(utf16) != std::string::npos;
        EXPECT_EQ(counts.utf16_exports, has_utf16 ? 1 : 0);
        EXPECT_EQ(counts.utf16_articles, has_utf16 ? 2 : 0);
        EXPECT_EQ(counts.skipped, 0);
        EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/CONTROLE_PREMIERE_LIGNE.txt"), row.log);
        if (row.utf8) {
            EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT" / utf8_files[1]),
                      "<VRDN_ATTR JOURNAL=\x8Av\xE1" "bsk\xE9_listy DATE=2012_08_07 >\r\nPrvn\xED.\r\n");
        }
        if (row.ansi) {
            EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Soir_2012_08_11.txt"),
                      "<VRDN_ATTR JOURNAL=Le_Soir DATE=2012_08_11 >\r\nLa f\xEAte \xE9tait r\xE9ussie.\r\n");
        }
    }
}

// A soft hyphen written "&#173;" or "&shy;", as web pages keep it, is the one a UTF-8 export holds, in
// either set: inside a word it leaves nothing, elsewhere it stays. In a journal line it is no character
// of the journal, nor is a Windows-1252 soft hyphen inside a word: one journal, one file.
TEST_P(EuropresseImport, SoftHyphenReferencesAndJournalSoftHyphens) {
    fs::remove_all(root_ / "PRESSE/ARCHIVE");
    fs::create_directories(root_ / "PRESSE/ARCHIVE/1");
    vd::testing::write_bytes(root_ / "PRESSE/ARCHIVE/1/1.txt",
                             "Titre\r\n\r\nLe T\xC3\xA9l\xC3\xA9gramme\r\nR\xC3\xA9gion, lundi 1 octobre 2012\r\n"
                             "La d\xC3\xA9" "centra&#173;lisation, la co&shy;op\xC3\xA9ration, fin&#xad; &#173;\r\n*/ fin\r\n");
    vd::testing::write_bytes(root_ / "PRESSE/ARCHIVE/1/2.txt",
                             "Titre\r\n\r\nLe T\xE9l\xE9\xADgramme\r\nR\xE9gion, lundi 1 octobre 2012\r\n"
                             "La d\xE9" "centra&#0173;lisation \xE0 l'\xE9t\xE9.\r\n*/ fin\r\n");
    const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
    EXPECT_EQ(counts.articles, 2);
    std::vector<std::string> found;
    for (const auto& [name, bytes] : files_under(root_ / "PRESSE/ARCHIVE_BRUT")) found.push_back(name);
    EXPECT_EQ(found, std::vector<std::string>{"Le_T\xC3\xA9l\xC3\xA9gramme_2012_10_01.txt"});
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_T\xC3\xA9l\xC3\xA9gramme_2012_10_01.txt"),
              "<VRDN_ATTR JOURNAL=Le_T\xE9l\xE9gramme DATE=2012_10_01 >\r\n"
              "La d\xE9" "centralisation, la coop\xE9ration, fin\xAD \xAD\r\n"
              "\r\n<VRDN_ATTR JOURNAL=Le_T\xE9l\xE9gramme DATE=2012_10_01 >\r\n"
              "La d\xE9" "centralisation \xE0 l'\xE9t\xE9.\r\n");
}

// An article follows the set of its export piece: a short article of a UTF-8 export holding one byte
// retyped in Windows-1252 beside one UTF-8 letter, decided alone, was read as Windows-1252 ("RentrÃ©e");
// the byte is taken as its Windows-1252 character and counted. A Windows-1252 export joined after it
// keeps its own set.
TEST_P(EuropresseImport, AnArticleFollowsItsExportPiece) {
    fs::remove_all(root_ / "PRESSE/ARCHIVE");
    fs::create_directories(root_ / "PRESSE/ARCHIVE/1");
    const std::string utf8_notice = "*/ Ce document est prot\xC3\xA9g\xC3\xA9 par les conventions.\r\n";
    const std::string ansi_notice = "*/ Ce document est prot\xE9g\xE9 par les conventions.\r\n";
    std::ofstream(root_ / "PRESSE/ARCHIVE/1/1.txt", std::ios::binary)
        << "Europresse.com - R\xC3\xA9sultats\r\n\r\nLe Soir\r\nMonde, jeudi 5 d\xC3\xA9" "cembre 2013\r\n"
           "L'\xC3\xA9t\xC3\xA9 s'ach\xC3\xA8ve, d\xC3\xA9j\xC3\xA0 l'automne.\r\n" << utf8_notice
        << "\r\nnews-2\r\nLe Soir\r\nMonde, vendredi 6 d\xC3\xA9" "cembre 2013\r\nRentr\xC3\xA9" "e \xE0 Paris.\r\n" << utf8_notice
        << "Europresse.com - R\xE9sultats\r\n\r\nLe Soir\r\nMonde, samedi 7 d\xE9" "cembre 2013\r\nCAUS\xC9\xA0!\r\n" << ansi_notice;
    const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
    EXPECT_EQ(counts.articles, 3);
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Soir_2013_12_06.txt"),
              "<VRDN_ATTR JOURNAL=Le_Soir DATE=2013_12_06 >\r\nRentr\xE9" "e \xE0 Paris.\r\n");
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Soir_2013_12_07.txt"),
              "<VRDN_ATTR JOURNAL=Le_Soir DATE=2013_12_07 >\r\nCAUS\xC9\xA0!\r\n");
    EXPECT_EQ(counts.charsets.losses.stray, 1);
    EXPECT_EQ(counts.charsets.mixed, 1);
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/CONTROLE_PREMIERE_LIGNE.txt"),
              "ARCHIVE/1/1.txt\tarticle 3 lu en Windows-1252 ; 1 s\xE9quence UTF-8 valide lue en Windows-1252\r\n"
              "ARCHIVE/1/1.txt\t1 octet hors UTF-8 lu en Windows-1252\r\n");
}

// What real exports hold beside well-formed articles: an LF export edited somewhere into one CR LF line,
// an export of separator lines only, an article whose journal line is missing, a journal line with "/"
// and ":", and a title too long for a file name over two days.
TEST_P(EuropresseImport, OddExportsGiveWholeArticlesAndNothingElse) {
    const std::string notice = "*/ Ce document est prot\xC3\xA9g\xC3\xA9 par les conventions.";
    fs::create_directories(root_ / "PRESSE/ARCHIVE/4");
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(root_ / "PRESSE/ARCHIVE/4" / name, std::ios::binary) << text;
    };
    // Every line but one ends with LF.
    write("1.txt", "Export\nLe Soir\nMonde, jeudi 5 d\xC3\xA9" "cembre 2013\r\nPremier.\nSecond.\n" + notice +
                       "\n\nnews-1\nLe Soir\nMonde, vendredi 6 d\xC3\xA9" "cembre 2013\nTroisi\xC3\xA8me.\n" + notice + "\n");
    // Separators alone, as a failed export leaves them.
    std::string separators;
    for (int i = 0; i < 200; ++i) separators += notice + "\r\n";
    write("2.txt", "\r\n" + separators);
    // The second article has no journal line; the third's holds "/" and ":"; the fourth and fifth are one
    // long title on two days.
    const std::string title(240, 'T');
    write("3.txt", "Export\r\nLe Soir\r\nMonde, jeudi 5 d\xC3\xA9" "cembre 2013\r\nQuatri\xC3\xA8me.\r\n" + notice +
                       "\r\n\r\nnews-2\r\nCulture, jeudi 5 d\xC3\xA9" "cembre 2013, p. 3\r\nSans journal.\r\n" + notice +
                       "\r\n\r\nnews-3\r\nAFP / Infos : Monde, 2\r\nMonde, jeudi 5 d\xC3\xA9" "cembre 2013\r\nD\xC3\xA9p\xC3\xAA" "che.\r\n" +
                       notice + "\r\n\r\nnews-4\r\n" + title + "\r\nMonde, jeudi 5 d\xC3\xA9" "cembre 2013\r\nLong 1.\r\n" + notice +
                       "\r\n\r\nnews-5\r\n" + title + "\r\nMonde, vendredi 6 d\xC3\xA9" "cembre 2013\r\nLong 2.\r\n" + notice + "\r\n");

    const EuropresseCounts counts = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
    // The batch's 4 articles, 2 of 4/1.txt, 5 of 4/3.txt; nothing of 4/2.txt.
    EXPECT_EQ(counts.articles, 11);
    EXPECT_EQ(counts.without_journal, 1);
    EXPECT_EQ(files_under(root_ / "PRESSE/ARTICLES").size(), 11u);
    const fs::path raw = root_ / "PRESSE/ARCHIVE_BRUT";
    EXPECT_EQ(vd::testing::read_bytes(raw / "Le_Soir_2013_12_06.txt"), "<VRDN_ATTR JOURNAL=Le_Soir DATE=2013_12_06 >\r\nTroisi\xE8me.\r\n");
    EXPECT_EQ(vd::testing::read_bytes(raw / "Le_Soir_2013_12_05.txt").substr(vd::testing::read_bytes(expected_ / "ARCHIVE_BRUT/Le_Soir_2013_12_05.txt").size()),
              "\r\n<VRDN_ATTR JOURNAL=Le_Soir DATE=2013_12_05 >\r\nPremier.\r\nSecond.\r\n"
              "\r\n<VRDN_ATTR JOURNAL=Le_Soir DATE=2013_12_05 >\r\nQuatri\xE8me.\r\n");
    EXPECT_EQ(vd::testing::read_bytes(raw / "AFP___Infos___Monde_2013_12_05.txt"),
              "<VRDN_ATTR JOURNAL=AFP___Infos___Monde DATE=2013_12_05 >\r\nD\xE9p\xEA" "che.\r\n");
    const std::string day_5 = journal_day_file_name(title, "2013_12_05");
    const std::string day_6 = journal_day_file_name(title, "2013_12_06");
    EXPECT_EQ(day_5.substr(0, day_5.size() - 15), day_6.substr(0, day_6.size() - 15));
    EXPECT_EQ(vd::testing::read_bytes(raw / day_6), "<VRDN_ATTR JOURNAL=" + title + " DATE=2013_12_06 >\r\nLong 2.\r\n");
    // No raw text of the rubric, none of an empty article.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files_under(raw)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"AFP___Infos___Monde_2013_12_05.txt", "Le_Courrier_de_Valnor_2012_05_16.txt",
                                               "Le_Monde_2012_16.txt", "Le_Soir_2013_12_05.txt", "Le_Soir_2013_12_06.txt",
                                               day_5, day_6}));
    const std::string log = vd::testing::read_bytes(root_ / "PRESSE/CONTROLE_PREMIERE_LIGNE.txt");
    EXPECT_NE(log.find("\r\n8\tpb_sans_journal\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\nARCHIVE/4/2.txt\tpb_vide\r\n"), std::string::npos) << log;
    EXPECT_EQ(counts.skipped, 2);
}

// A full disk at any write leaves the corpus as it was (no article folder, no log emptied, no backup in
// part, nothing aside), or the import whole; the same exports imported again then rewrite nothing, and a
// journal-day file edited since is replaced after its copy beside the earlier backups.
TEST_P(EuropresseImport, AFullDiskLeavesTheCorpusAsItWasAndASecondRunRewritesNothing) {
    vd::testing::write_bytes(root_ / "PRESSE/CONTROLE_PREMIERE_LIGNE.txt", "1\tpb_date\r\n");
    const auto before = vd::testing::contents_under(root_ / "PRESSE");
    DriveTable drives;
    drives.map('d', root_);
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 40u);
        FileSystem files(drives);
        files.fill_disk_at(n);
        try {
            import_europresse(files, "d:/PRESSE", months_, "20240101_120000", GetParam());
        } catch (const Failure& failure) {
            EXPECT_NE(failure.what_failed().find("disque plein"), std::string::npos) << failure.what_failed();
            EXPECT_EQ(vd::testing::contents_under(root_ / "PRESSE"), before);
            continue;
        }
        break;
    }
    const auto imported = vd::testing::contents_under(root_ / "PRESSE");
    for (const char* folder : {"ARTICLES", "ARCHIVE_BRUT"})
        EXPECT_EQ(files_under(root_ / "PRESSE" / folder), files_under(expected_ / folder)) << folder;

    const std::uint64_t writes = files_->writes_counted();
    const EuropresseCounts again = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
    EXPECT_EQ(again.articles, 4);
    EXPECT_EQ(again.written, 0);
    EXPECT_EQ(again.replaced, 0);
    EXPECT_EQ(files_->writes_counted(), writes);
    EXPECT_EQ(vd::testing::contents_under(root_ / "PRESSE"), imported);

    vd::testing::write_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Monde_2012_16.txt", "revu\r\n");
    const EuropresseCounts edited = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
    EXPECT_EQ(edited.written, 1);
    EXPECT_EQ(edited.replaced, 1);
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/Le_Monde_2012_16.txt"),
              vd::testing::read_bytes(expected_ / "ARCHIVE_BRUT/Le_Monde_2012_16.txt"));
    EXPECT_EQ(vd::testing::read_bytes(root_ / "PRESSE/ARCHIVE_BRUT/AVANT_EUROPRESSE/20240101_120000/Le_Monde_2012_16.txt"),
              "revu\r\n");
}

// A run killed at any rename: one killed once its set is decided leaves it for the next run, which
// completes it before reading the exports and counts what it completed, the files then being those a
// whole run writes; one killed before leaves the corpus for a next run that writes it all.
TEST_P(EuropresseImport, ARunKilledInsideItsDecidedSetIsCompletedAndCountedByTheNext) {
    const auto before = vd::testing::contents_under(root_ / "PRESSE");
    bool decided_met = false;
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        ASSERT_LT(k, 60);
        fs::remove_all(root_ / "PRESSE");
        fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_import/europresse", root_ / "PRESSE", fs::copy_options::recursive);
        const int renames = vd::testing::save_killed_at_rename(*files_, k, [&] {
            import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
        });
        if (renames >= 0) break;  // the run ended before its k-th rename
        const bool decided = fs::exists(root_ / "PRESSE/.virdalon-ensemble/LISTE.txt");
        decided_met = decided_met || decided;
        // Undecided, it leaves no file of its own but aside (the folders it made for the set, empty, go
        // with the next run).
        if (!decided) {
            for (const auto& [path, bytes] : vd::testing::contents_under(root_ / "PRESSE")) {
                if (!path.starts_with(".virdalon-") && bytes != "/") {
                    EXPECT_EQ(before.count(path), 1u) << path;
                }
            }
        }
        const EuropresseCounts again = import_europresse(*files_, "d:/PRESSE", months_, "20240101_120000", GetParam());
        EXPECT_EQ(again.completed > 0, decided);
        EXPECT_EQ(again.written == 0, decided);
        for (const char* folder : {"ARTICLES", "ARCHIVE_BRUT"})
            EXPECT_EQ(files_under(root_ / "PRESSE" / folder), files_under(expected_ / folder)) << folder;
        EXPECT_FALSE(fs::exists(root_ / "PRESSE/.virdalon-ensemble"));
    }
    EXPECT_TRUE(decided_met);
}

INSTANTIATE_TEST_SUITE_P(Threads, EuropresseImport, ::testing::Values(1u, 4u));

}  // namespace
