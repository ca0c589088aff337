// The tagging road ("&Segmentation", "Passe automatique", "Composés", "Réindexer") on a corpus of a dozen
// texts, once on one thread and once on eight: every file written, every count and every progress
// drawing must be the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/clock.h"
#include "platform/files.h"
#include "tagging/autotag/automatic_pass.h"
#include "tagging/autotag/compound_marking.h"
#include "tagging/autotag/compound_table.h"
#include "tagging/segmentation/per_text_index.h"
#include "tagging/segmentation/segmenter.h"
#include "support/bytes.h"
#include "toolkit/backup_folder.h"

using namespace vd;
using vd::testing::files_under;
using vd::testing::read_bytes;
using vd::testing::write_bytes;
namespace fs = std::filesystem;

namespace {

const fs::path fixtures = VIRDALON_FIXTURES;

std::vector<std::string> body_lines() {
    std::vector<std::string> lines;
    for (const char* name : {"CHRONIQUE.txt", "RECIT.txt"}) {
        std::istringstream in(read_bytes(fixtures / "corpus_bench" / "ARCHIVE_BRUT" / name));
        std::string line;
        while (std::getline(in, line))
            if (!line.starts_with("<VRDN_ATTR")) lines.push_back(line);  // each keeps its CR
    }
    return lines;
}

struct Recorder final : ProgressBoxes, PassDisplay {
    void show_cleared() override { events += "clear;"; }
    void fill_bar(std::int32_t width) override { events += std::to_string(width) + ";"; }
    void print_status(std::string_view text) override { (events += text) += ";"; }
    void text_started(std::size_t number, std::size_t total) override {
        events += "text " + std::to_string(number) + "/" + std::to_string(total) + ";";
    }
    std::string events;
};

// Texts of different lengths, one holding two texts, made from the lines of the benchmark fixture; the
// list names one text twice, so that its second turn reads what its first wrote.
std::vector<std::string> make_corpus(const fs::path& corpus) {
    fs::create_directories(corpus / "ARCHIVE_BRUT");
    const std::vector<std::string> lines = body_lines();
    std::vector<std::string> list;
    for (std::size_t k = 0; k < 12; ++k) {
        std::string text = "<VRDN_ATTR AUTEUR=A" + std::to_string(k) + " TITRE=T DATE=19" + std::to_string(10 + k) + " >\r\n";
        for (std::size_t r = 0; r < 1 + k % 4; ++r) {
            if (k == 7 && r == 1) text += "<VRDN_ATTR AUTEUR=B TITRE=U DATE=1950 >\r\n";
            for (std::size_t l = 0; l < lines.size(); ++l) text += lines[(l + k) % lines.size()] + "\n";
        }
        list.push_back("T" + std::to_string(k));
        write_bytes(corpus / "ARCHIVE_BRUT" / (list.back() + ".txt"), text);
    }
    list.insert(list.begin() + 5, "T3");
    return list;
}

// Runs the road in `root`; hands back the counts and what was drawn.
std::string run_road(const fs::path& root, unsigned threads) {
    fs::remove_all(root);
    const fs::path resources = root / "c" / "KELMORAN" / "kelmo_res";
    fs::create_directories(resources);
    fs::copy(fixtures / "kelmo_res", resources, fs::copy_options::recursive);
    fs::copy(fixtures / "kelmo_res_bench", resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path corpus_path = root / "d" / "corpus";
    const std::vector<std::string> list = make_corpus(corpus_path);
    const std::string corpus = corpus_path.string();

    DriveTable drives;
    drives.map('c', root / "c");
    const FileSystem files(drives);
    FixedClock clock;
    Recorder recorder;

    SegmentationTables tables;
    SEGMENTER_TEXTES({files, clock, recorder, threads}, "c", corpus, list, tables);
    INDEXER_TEXTES({files, recorder, threads}, "c", corpus, list);
    const std::optional<AutomaticPassResult> pass = run_automatic_pass(files, clock, "c", corpus, list, recorder, threads);
    EXPECT_TRUE(pass);
    CompoundTable compounds;
    compounds.load(files, "c");
    const std::string tagged = corpus + "/SORVEN_TT";
    const std::string backup = prepare_backup_folder(files, tagged + "/AVANT_COMP", list, clock);
    const MarkingCounts marked = mark_compounds_in_texts(files, compounds, tagged, backup, list, threads);
    INDEXER_TEXTES({files, recorder, threads}, "c", corpus, list);

    std::string out;
    for (const std::string& line : pass_summary(*pass, "0 s")) out += line + "\n";
    out += std::to_string(marked.positions_cherchees) + " " + std::to_string(marked.composes_trouves) + "\n";
    return out + recorder.events;
}

}  // namespace

TEST(TaggingRoad, EightThreadsWriteWhatOneThreadWrites) {
    const fs::path scratch = VIRDALON_SCRATCH;
    const std::string one = run_road(scratch / "one", 1);
    const std::string eight = run_road(scratch / "eight", 8);
    EXPECT_EQ(one, eight);

    const std::map<std::string, std::string> a = files_under(scratch / "one" / "d");
    const std::map<std::string, std::string> b = files_under(scratch / "eight" / "d");
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs";
    }
    // The road did its work: texts tagged, indexed, words left ambiguous and compounds found.
    EXPECT_GT(a.size(), 12u * 9u);
    EXPECT_NE(a.at("corpus/SORVEN_TT/T11.txt").find(" l="), std::string::npos);
    EXPECT_FALSE(a.at("corpus/SORVEN_TT/#INDEX_ms.txt").empty());
    EXPECT_NE(a.at("corpus/SORVEN_TT/LEXINDEX/T7.txt").find("<MC "), std::string::npos);
    EXPECT_NE(one.find("Fichier13 de 13"), std::string::npos) << one;
}
