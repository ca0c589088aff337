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
#include "tagging/segmentation/per_text_index.h"
#include "tagging/segmentation/text_indexer.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::read_bytes;
using vd::testing::write_bytes;

namespace {

// Every drawing the segmenter asks of the progress boxes, in order.
class RecordingProgress final : public ProgressBoxes {
public:
    void show_cleared() override { calls.push_back("show"); }
    void fill_bar(std::int32_t width) override { calls.push_back("bar " + std::to_string(width)); }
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

    void run(const std::vector<std::string>& list, unsigned threads = 1) {
        SEGMENTER_TEXTES({*files_, clock_, progress_, threads}, "c", corpus_.string(), list, tables_);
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
                                   "bar 2244", "status Segmentation. Fichier1 de 3",
                                   "bar 4488", "status Segmentation. Fichier2 de 3",
                                   "bar 6732", "status Segmentation. Fichier3 de 3"}));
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
        {"UTF-16", std::string("\xFF\xFE<\0V\0", 6), "fichier en UTF-16 : enregistrez-le en UTF-8"},
        {"UTF-16 without its mark", std::string("<\0V\0D\0", 6), "fichier en UTF-16 : enregistrez-le en UTF-8"},
        // A text pasted in UTF-16 under its header, among texts in a byte set: decided apart, refused.
        {"a text in UTF-16 after its header", "<VRDN_ATTR N=1 >\r\nUn texte.\r\n<VRDN_ATTR N=2 >\r\n" +
                                                  std::string("U\0n\0 \0t\0e\0x\0t\0e\0.\0\r\0\n\0", 22),
         "fichier en UTF-16 : enregistrez-le en UTF-8"},
    };
    // A text further down without a header: on several threads too, the first fault of the list is said.
    std::ofstream(corpus_ / "ARCHIVE_BRUT" / "LATER.txt", std::ios::binary) << "Sans en-t\xEAte.\r\n";
    for (const Case& c : cases) {
        for (const unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(c.name + " " + std::to_string(threads));
            fs::remove(corpus_ / "ARCHIVE_BRUT" / "BAD.txt");
            if (!c.bytes.empty()) std::ofstream(corpus_ / "ARCHIVE_BRUT" / "BAD.txt", std::ios::binary) << c.bytes;
            try {
                run({"TEXTE_A", "BAD", "TEXTE_C", "LATER"}, threads);
                ADD_FAILURE() << "no failure";
            } catch (const Failure& f) {
                EXPECT_EQ(f.what_failed(), c.what_failed);
                EXPECT_NE(f.file().find("BAD.txt"), std::string::npos) << f.file();
            }
            EXPECT_FALSE(fs::exists(corpus_ / "SORVEN_TT"));
        }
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
        {"a name that climbs out of the corpus", {"TEXTE_A", "../TEXTE_B"}, std::string("Liste invalide : ligne 2 (« ../TEXTE_B ») : nom avec « / », à corriger"_w)},
        {"a name with a drive", {"c:TEXTE_A"}, std::string("Liste invalide : ligne 1 (« c:TEXTE_A ») : nom avec « : », à corriger"_w)},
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

namespace {

// Lines that the one-pass indexing must read as the indexer reads the tagged text back: markup shaped
// like a token tag, line breaks, "<" and ">" of the text, a header that only the dropped blanks
// before it hid, a UTF-8 line, a hyphen at a line end, lines before the first header and empty lines.
const std::string edge_text =
    "Avant tout en-t\xEAte <M x> et <PC y>\r\n"
    "<VRDN_ATTR AUTEUR=Zola >\r\n"
    "Un <M faux> jeton, un <MN autre>, un <MC compos\xE9> et <PC point>.\r\n"
    "\r\n"
    "porte-\r\n"
    "manteau<br>suite <BR> fin<br/>\r\n"
    "a < b > c, x <b et <<b c> puis <a <M f=x> enfin\r\n"
    "  <VRDN_ATTR AUTEUR=Hugo >\r\n"
    "\xC3\xA9t\xC3\xA9 \xC5\x93uvre \x8C" "uvre l'homme 1,5 % 3.14... !?\r\n"
    "<!-- note --> <br>\r\n"
    "<p>\r\n"
    "   \r\n"
    "dernier mot";

}  // namespace

TEST_F(SegmenterTest, SegmentingAndIndexingInOnePassGiveWhatTheTwoPassesGive) {
    write_bytes(root_ / "home" / "KELMORAN" / "kelmo_res" / "utilitaires" / "courts_frequents.txt", "un\r\net\r\n");
    write_bytes(corpus_ / "ARCHIVE_BRUT" / "EDGE.txt", edge_text);
    // EDGE twice: its second turn rewrites what its first wrote.
    const std::vector<std::string> list = {"TEXTE_A", "EDGE", "TEXTE_B", "edge", "TEXTE_C"};
    const auto files_of = [](const fs::path& folder) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            out[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? read_bytes(e.path()) : "(folder)";
        return out;
    };
    fs::rename(corpus_, root_ / "raw");
    for (const unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        const auto run_in = [&](const std::string& name, auto&& run) {
            const fs::path corpus = root_ / name;
            fs::remove_all(corpus);
            fs::create_directories(corpus);
            fs::copy(root_ / "raw" / "ARCHIVE_BRUT", corpus / "ARCHIVE_BRUT");
            RecordingProgress progress;
            SegmentationTables tables;
            run(SegmentationServices{*files_, clock_, progress, threads}, corpus.string(), tables);
            return std::pair{files_of(corpus), progress.calls};
        };
        const auto two = run_in("two", [&](const SegmentationServices& s, const std::string& corpus,
                                           SegmentationTables& tables) {
            SEGMENTER_TEXTES(s, "c", corpus, list, tables);
            INDEXER_TEXTES({s.files, s.progress, s.threads}, "c", corpus, list);
        });
        const auto one = run_in("one", [&](const SegmentationServices& s, const std::string& corpus,
                                           SegmentationTables& tables) {
            segment_and_index(s, "c", corpus, list, tables);
        });
        EXPECT_EQ(one.second, two.second);
        ASSERT_EQ(one.first.size(), two.first.size());
        // ARCHIVE_BRUT and SORVEN_TT, the 4 texts raw, tagged and in the 7 index folders.
        EXPECT_EQ(one.first.size(), 2u + 4 * 9u + 7u);
        for (const auto& [name, bytes] : two.first) {
            const auto other = one.first.find(name);
            ASSERT_NE(other, one.first.end()) << name;
            EXPECT_EQ(other->second, bytes) << name;
        }
        // The edge text's markup that reads as tags was cut as text: no token the text never had.
        EXPECT_EQ(one.first.at("SORVEN_TT/EDGE.txt").find("<M faux>"), std::string::npos);
        EXPECT_NE(one.first.at("SORVEN_TT/TEXTE_ETIQ/EDGE.txt").find(" f=faux >"), std::string::npos);
    }
}

// The command's end message counts the files read in UTF-8 (a file counts once, whatever its texts) and
// the stray bytes of their texts, each read as its Windows-1252 character.
TEST_F(SegmenterTest, OnePassCountsTheFilesReadInUtf8AndTheirStrayBytes) {
    write_bytes(root_ / "home" / "KELMORAN" / "kelmo_res" / "utilitaires" / "courts_frequents.txt", "un\r\net\r\n");
    write_bytes(corpus_ / "ARCHIVE_BRUT" / "UTF8.txt",
                "<VRDN_ATTR A=1 >\r\n\xC3\xA9t\xC3\xA9\r\n<VRDN_ATTR A=2 >\r\nD\xC3\xA9j\xC3\xA0\r\n");
    // Its second text holds three UTF-8 sequences beside two stray bytes ("\xE9" of its first lines, an
    // "\x8C" Œ): UTF-8, its stray bytes kept as the letters they are.
    write_bytes(corpus_ / "ARCHIVE_BRUT" / "EDGE.txt", edge_text);
    // One UTF-8 sequence ("É" then a no-break space) among Windows-1252 letters: Windows-1252.
    write_bytes(corpus_ / "ARCHIVE_BRUT" / "ANSI.txt", "<VRDN_ATTR A=1 >\r\nASSEZ CAUS\xC9\xA0!\r\nd\xE9j\xE0\r\n");
    const struct {
        std::vector<std::string> list;
        std::int64_t in_utf8;
        std::int64_t stray;
    } rows[] = {{{"TEXTE_A", "ANSI"}, 0, 0},
                {{"TEXTE_A", "EDGE"}, 1, 2},
                {{"TEXTE_A", "UTF8", "TEXTE_B"}, 1, 0},
                {{"UTF8", "UTF8", "EDGE"}, 3, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.list.size());
        const SegmentationReading read =
            segment_and_index({*files_, clock_, progress_, 2}, "c", corpus_.string(), row.list, tables_);
        EXPECT_EQ(read.utf8_files, row.in_utf8);
        EXPECT_EQ(read.stray, row.stray);
    }
    EXPECT_NE(read_bytes(corpus_ / "SORVEN_TT" / "UTF8.txt").find("f=D\xE9j\xE0 "), std::string::npos);
    const std::string edge = read_bytes(corpus_ / "SORVEN_TT" / "EDGE.txt");
    // Its "\x8C" is the "Œ" the segmentation spells "OE".
    for (const std::string_view form : {"f=compos\xE9 ", "f=\xE9t\xE9 ", "f=OEuvre "})
        EXPECT_NE(edge.find(form), std::string::npos) << form;
    EXPECT_NE(read_bytes(corpus_ / "SORVEN_TT" / "ANSI.txt").find("f=CAUS\xC9 "), std::string::npos);
}

TEST_F(SegmenterTest, OnePassWithoutShortFrequentFormsSegmentsThenFailsAsTheIndexingWould) {
    const std::vector<std::string> list = {"TEXTE_A", "TEXTE_B"};
    try {
        segment_and_index({*files_, clock_, progress_, 2}, "c", corpus_.string(), list, tables_);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.what_failed(), "fichier absent");
        EXPECT_NE(f.file().find("courts_frequents.txt"), std::string::npos) << f.file();
    }
    for (const std::string& name : list)
        EXPECT_EQ(read_bytes(corpus_ / "SORVEN_TT" / (name + ".txt")),
                  read_bytes(fixture_ / "expected" / "SORVEN_TT" / (name + ".txt")));
    EXPECT_FALSE(fs::exists(corpus_ / "SORVEN_TT" / "TEXTE_NU"));
}

TEST_F(SegmenterTest, AnIndexingFailureLeavesTheTaggedTextWhole) {
    SegmentationTables tables;
    load_segmentation_tables(*files_, "c", tables);
    const std::string raw = read_bytes(corpus_ / "ARCHIVE_BRUT" / "TEXTE_B.txt");
    std::string alone;
    segment_text(raw, "B", tables, alone);
    // Three counted tokens at most: the second text of TEXTE_B passes it.
    TextIndexer indexer(3);
    indexer.lexicon().set_short_forms("");
    IndexFiles index;
    std::string tagged;
    const std::optional<Failure> failure = segment_and_index_text(raw, "B", tables, tagged, indexer, "SORVEN_TT\\B.txt", index);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file(), "SORVEN_TT\\B.txt");
    EXPECT_GT(failure->line(), 0);
    EXPECT_EQ(tagged, alone);
    try {
        IndexFiles again;
        indexer.index(alone, "SORVEN_TT\\B.txt", again);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.what_failed(), failure->what_failed());
        EXPECT_EQ(f.line(), failure->line());
    }
}

// A full disk at any write of "&Segmentation" leaves the corpus wholly as it was (a backup of the texts
// it would replace whole or absent) and says so; with room, the run gives the whole new corpus. Over a
// corpus never segmented (SORVEN_TT written aside and renamed in) and over one whose SORVEN_TT holds
// older texts and index files (replaced as one set).
TEST_F(SegmenterTest, AFullDiskLeavesTheCorpusWhollyAsItWas) {
    write_bytes(root_ / "home" / "KELMORAN" / "kelmo_res" / "utilitaires" / "courts_frequents.txt", "un\r\net\r\n");
    const std::vector<std::string> list = {"TEXTE_A", "TEXTE_B", "TEXTE_C"};
    const fs::path pristine = root_ / "pristine";
    const auto segment = [&](FileSystem& files) -> std::string {
        RecordingProgress progress;
        SegmentationTables tables;
        try {
            segment_and_index({files, clock_, progress, 2}, "c", corpus_.string(), list, tables);
        } catch (const Failure& f) {
            return f.what_failed();
        }
        return {};
    };
    const auto without_backup = [](std::map<std::string, std::string> found) {
        std::erase_if(found, [](const auto& e) { return e.first.starts_with("SORVEN_TT/AVANT_SEGMENTATION"); });
        return found;
    };
    for (const bool segmented_before : {false, true}) {
        SCOPED_TRACE(segmented_before ? "over older texts" : "never segmented");
        fs::remove_all(corpus_);
        fs::create_directories(corpus_);
        fs::copy(fixture_ / "ARCHIVE_BRUT", corpus_ / "ARCHIVE_BRUT");
        if (segmented_before) {
            FileSystem files(files_->drives());
            ASSERT_EQ(segment(files), "");
            // Older texts and index files than the raw texts give.
            write_bytes(corpus_ / "SORVEN_TT" / "TEXTE_B.txt", "ancienne version\r\n");
            write_bytes(corpus_ / "SORVEN_TT" / "LEXINDEX" / "TEXTE_C.txt", "ancien index\r\n");
            fs::remove_all(corpus_ / "SORVEN_TT" / "TEXTE_NU");
        }
        fs::remove_all(pristine);
        fs::copy(corpus_, pristine, fs::copy_options::recursive);
        const std::map<std::string, std::string> before = vd::testing::contents_under(corpus_);
        FileSystem roomy(files_->drives());
        ASSERT_EQ(segment(roomy), "");
        const std::map<std::string, std::string> after = vd::testing::contents_under(corpus_);
        std::map<std::string, std::string> backup = after;
        std::erase_if(backup, [&](const auto& e) { return without_backup(after).contains(e.first); });
        EXPECT_EQ(backup.empty(), !segmented_before);
        const std::uint64_t writes = roomy.writes_counted();
        ASSERT_GT(writes, 3u);
        for (std::uint64_t n = 1; n <= writes; ++n) {
            SCOPED_TRACE(n);
            fs::remove_all(corpus_);
            fs::copy(pristine, corpus_, fs::copy_options::recursive);
            FileSystem files(files_->drives());
            files.fill_disk_at(n);
            const std::string failure = segment(files);
            const std::map<std::string, std::string> left = vd::testing::contents_under(corpus_);
            if (failure.empty()) {
                // Only renames were left, which a full disk lets through.
                EXPECT_EQ(left, after);
                continue;
            }
            // The backup goes with the new texts: a full disk leaves neither.
            EXPECT_NE(failure.find("disque plein"), std::string::npos) << failure;
            EXPECT_EQ(left, before);
            EXPECT_NE(failure.find("rien n'a été écrit"_w), std::string::npos) << failure;
        }
    }
}
