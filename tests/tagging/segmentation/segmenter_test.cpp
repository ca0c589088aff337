#include "tagging/segmentation/segmenter.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "platform/files.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::read_bytes;
using vd::testing::write_bytes;

namespace {

// Every drawing the segmenter asks of the progress boxes, in order.
class RecordingProgress final : public ProgressBoxes {
public:
    void show_cleared() override { calls.push_back("show"); }
    void fill_bar(std::int32_t width, std::int32_t height, std::uint32_t color) override {
        calls.push_back("bar " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(color));
    }
    void print_status(std::string_view text) override { calls.push_back("status " + std::string(text)); }
    std::vector<std::string> calls;
};

// A resource folder on drive c, with small word lists and a simple-form dictionary of two forms, and a
// corpus folder holding a copy of the fixture's raw texts.
class SegmenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        const fs::path res = root_ / "home" / "KELMORAN" / "kelmo_res";
        const fs::path util = res / "utilitaires";
        write_bytes(util / "elide.txt", "l\r\nqu\r\n\r\nd\r\nl\r\n");
        write_bytes(util / "postclit.txt", "il\r\nmoi\r\n");
        write_bytes(util / "PREFIXES.txt", "anti\r\n\r\n");
        write_bytes(util / "ABREVIATIONS.txt", "etc\r\ncf\r\n");
        write_bytes(util / "domaines_extensions.txt", "\r\nfr\r\ncom\r\n");
        const std::map<std::string, std::string> dictionary = {{"11a.txt", "aujourd'hui,0.A\r\n"},
                                                               {"9i.txt", "inflation,0.SF\r\n"}};
        for (int length = 1; length <= 15; ++length)
            for (char letter = 'a'; letter <= 't'; ++letter) {
                const std::string name = std::to_string(length) + letter + ".txt";
                const auto it = dictionary.find(name);
                write_bytes(res / "dico" / "sorven" / name, it == dictionary.end() ? "" : it->second);
            }
        corpus_ = root_ / "corpus";
        fs::create_directories(corpus_);
        fs::copy(fixture_ / "ARCHIVE_BRUT", corpus_ / "ARCHIVE_BRUT");
        DriveTable drives;
        drives.map('c', root_ / "home");
        files_ = std::make_unique<FileSystem>(drives);
    }

    void run(const std::vector<std::string>& list) {
        SEGMENTER_TEXTES({*files_, clock_, progress_}, "c", corpus_.string(), list, tables_);
    }

    const fs::path fixture_ = fs::path(VIRDALON_FIXTURES) / "corpus_seg";
    fs::path root_;
    fs::path corpus_;
    std::unique_ptr<FileSystem> files_;
    FixedClock clock_{{2026, 12, 13, 6, 38, 45}};
    RecordingProgress progress_;
    SegmentationTables tables_;
};

const std::vector<std::string> corpus_list = {"TEXTE_A", "TEXTE_B", "TEXTE_C"};

}  // namespace

TEST_F(SegmenterTest, WritesEachTaggedTextAndBacksUpThePreviousOnesOnTheNextRun) {
    run(corpus_list);
    for (const std::string& name : corpus_list) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_bytes(corpus_ / "SORVEN_TT" / (name + ".txt")),
                  read_bytes(fixture_ / "expected" / "SORVEN_TT" / (name + ".txt")));
    }
    // Nothing was replaced, so nothing was backed up.
    EXPECT_FALSE(fs::exists(corpus_ / "SORVEN_TT" / "AVANT_SEGMENTATION"));
    EXPECT_EQ(progress_.calls, (std::vector<std::string>{
                                   "show", "status Segmentation.",
                                   "bar 2244x250 13107200", "status Segmentation. Fichier1 de 3",
                                   "bar 4488x250 13107200", "status Segmentation. Fichier2 de 3",
                                   "bar 6732x250 13107200", "status Segmentation. Fichier3 de 3"}));
    // The known forms are emptied after the run; the other tables stay loaded.
    EXPECT_FALSE(tables_.is_known_form("inflation"));
    EXPECT_TRUE(tables_.is_abbreviation("etc"));
    EXPECT_TRUE(tables_.is_domain("fr"));
    EXPECT_EQ(tables_.formes_elidees.size(), 5u);  // every line counts, the empty one and the repeat too
    EXPECT_EQ(tables_.prefixes.size(), 1u);

    // A second run on a list that names one text already tagged and one not yet tagged: the tagged one
    // is copied, as it was, under the time stamp of the run; the new output is the same.
    write_bytes(corpus_ / "SORVEN_TT" / "TEXTE_B.txt", "ancienne version\r\n");
    fs::remove(corpus_ / "SORVEN_TT" / "TEXTE_C.txt");
    clock_.set({2026, 12, 14, 7, 5, 9});
    run({"TEXTE_B", "TEXTE_C"});
    const fs::path backup = corpus_ / "SORVEN_TT" / "AVANT_SEGMENTATION" / "20261214_070509";
    std::vector<std::string> saved;
    for (const auto& e : fs::directory_iterator(backup)) saved.push_back(e.path().filename().string());
    EXPECT_EQ(saved, std::vector<std::string>{"TEXTE_B.txt"});
    EXPECT_EQ(read_bytes(backup / "TEXTE_B.txt"), "ancienne version\r\n");
    for (const std::string& name : corpus_list) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_bytes(corpus_ / "SORVEN_TT" / (name + ".txt")),
                  read_bytes(fixture_ / "expected" / "SORVEN_TT" / (name + ".txt")));
    }
}

TEST_F(SegmenterTest, EveryRawTextIsCheckedBeforeTheFirstWrite) {
    // A missing text, a text without header, a UTF-16 text: named, and nothing written (issue 47).
    struct Case {
        std::string name;
        std::string bytes;  // the raw text BAD.txt; empty for none
        std::string what_failed;
    };
    const Case cases[] = {
        {"missing", "", "fichier absent"},
        {"no header line", "Un texte sans en-t\xEA" "te.\r\n", std::string("texte sans ligne d'en-tête <VRDN_ATTR"_w)},
        {"UTF-16", std::string("\xFF\xFE<\0V\0", 6), "texte en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(corpus_ / "ARCHIVE_BRUT" / "BAD.txt");
        if (!c.bytes.empty()) std::ofstream(corpus_ / "ARCHIVE_BRUT" / "BAD.txt", std::ios::binary) << c.bytes;
        try {
            run({"TEXTE_A", "BAD", "TEXTE_C"});
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), c.what_failed);
            EXPECT_NE(f.file().find("BAD.txt"), std::string::npos) << f.file();
        }
        EXPECT_FALSE(fs::exists(corpus_ / "SORVEN_TT"));
    }
}

TEST_F(SegmenterTest, AByteOrderMarkIsDropped) {
    const std::string raw = read_bytes(corpus_ / "ARCHIVE_BRUT" / "TEXTE_A.txt");
    std::ofstream(corpus_ / "ARCHIVE_BRUT" / "TEXTE_A.txt", std::ios::binary) << "\xEF\xBB\xBF" << raw;
    run({"TEXTE_A"});
    EXPECT_EQ(read_bytes(corpus_ / "SORVEN_TT" / "TEXTE_A.txt"),
              read_bytes(fixture_ / "expected" / "SORVEN_TT" / "TEXTE_A.txt"));
}

TEST_F(SegmenterTest, RefusesBeforeWritingAnything) {
    struct Case {
        std::string name;
        std::vector<std::string> list;
        std::string what_failed;
    };
    const Case cases[] = {
        {"a name that climbs out of the corpus", {"TEXTE_A", "../TEXTE_B"}, "Liste invalide : ligne 2 (../TEXTE_B)"},
        {"a name with a drive", {"c:TEXTE_A"}, "Liste invalide : ligne 1 (c:TEXTE_A)"},
        {"a missing resource list", {"TEXTE_A"}, "fichier absent"},
    };
    fs::remove(root_ / "home" / "KELMORAN" / "kelmo_res" / "utilitaires" / "postclit.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            run(c.list);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), c.what_failed);
        }
        EXPECT_FALSE(fs::exists(corpus_ / "SORVEN_TT"));
    }
}
