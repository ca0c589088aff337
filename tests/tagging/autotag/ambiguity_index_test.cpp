/*
 * Checks the reports on ambiguous words, first through a whole pass and then at their edges. Words
 * reach the index either from a context pass reading tagged texts or straight from enter, which
 * takes a form, its analyses and a position. The reports then come out as strings from
 * make_reports or as files from write_reports. Nearly all expectations spell out the full bytes,
 * so line order, tabs and line ends count as much as the words. The last test writes to a disk
 * with too little room and reads back what the folder holds.
 */
#include "tagging/autotag/ambiguity_index.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "support/scratch.h"
#include "support/small_disk.h"
#include "tagging/autotag/context_pass.h"

using namespace vd;

namespace {

// Keys as the index reports print them, with the form in lower case. k1 and k3 carry the same
// analyses and so fall in one class, while k4 differs from k1 only in its last analysis, 3s for
// 1s, which is enough to make another class.
constexpr std::string_view k1 = "<M f=porte l=0.SF:s/1er.V:1s >";
constexpr std::string_view k2 = "<M f=ferme l=0.SF:s/0.J:fs/1er.V:1s >";
constexpr std::string_view k3 = "<M f=ferme l=0.SF:s/1er.V:1s >";
constexpr std::string_view k4 = "<M f=porte l=0.SF:s/1er.V:3s >";

std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string s;
    for (const std::string_view p : pieces) s.append(p);
    return s;
}

}  // namespace

// Two forms, porte and ferme, left ambiguous in three classes over two texts; no rule and no context
// settles anything (the lists are empty and no neighbour is a noun).
TEST(AmbiguityIndex, ReportsOfATinyCorpus) {
    const std::string texts[] = {
        "<VRDN_ATTR TITRE=un >\r\n"
        "<M f=Une > <M f=porte l=0.SF:s/1er.V:1s > <M f=ferme l=0.SF:s/0.J:fs/1er.V:1s ><PC f=. l=PT >\r\n"
        "\r\n",
        "<M f=Porte l=0.SF:s/1er.V:1s > <M f=ferme l=0.SF:s/1er.V:1s >\r\n"
        "<M f=porte l=0.SF:s/1er.V:3s > <M f=FERME l=0.SF:s/1er.V:1s >",
    };
    ContextResources resources;
    AmbiguityIndex index;
    ContextPass pass(resources, index);
    // One pass reads both texts, so positions run on: the first text takes 1 to 4, its final
    // punctuation included and its attribute line not, and Porte opening the second text is
    // position 5.
    for (const std::string& text : texts) {
        std::string out;
        pass.rewrite_text(text, out);
    }
    EXPECT_EQ(pass.counts().nb_positions, 8);
    EXPECT_EQ(pass.counts().nb_cas_soumis, 6);
    EXPECT_EQ(index.nb_classes(), 3u);

    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "reports";
    // Clearing the folder first keeps files of an earlier run from passing for reports of this
    // one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(folder / "SORVEN_TT");
    const FileSystem files{DriveTable{}};
    const std::string dossier = folder.string() + "/SORVEN_TT";
    // Gives write_reports a summary to replace, so that the empty #BILAN.txt expected at the end
    // shows the old content was dropped.
    files.write_file(dossier + "/#BILAN.txt", "an earlier summary");
    index.write_reports(files, dossier);

    // Class 1 holds ferme (bucket 5f) before porte (bucket 5p); porte and Porte share one key.
    EXPECT_EQ(files.read_file(dossier + "/#INDEX_ms.txt"),
              cat({k3, "\t1\t6-8\r\n", k1, "\t1\t2-5\r\n", k2, "\t2\t3\r\n", k4, "\t3\t7\r\n"}));
    // Four lemmas occur three times; among them bucket 8f comes before bucket 8p.
    EXPECT_EQ(files.read_file(dossier + "/#INDEX_LEMMES.txt"),
              cat({"ferme_SF\t3\t", k2, "-", k3, "\r\n",  //
                   "fermer_V\t3\t", k2, "-", k3, "\r\n",  //
                   "porte_SF\t3\t", k1, "-", k4, "\r\n",  //
                   "porter_V\t3\t", k1, "-", k4, "\r\n",  //
                   "ferme_J\t1\t", k2, "\r\n"}));
    // One state line for each of the four index lines, not for each of the three classes.
    EXPECT_EQ(files.read_file(dossier + "/#F_ETAT.txt"), "0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(files.read_file(dossier + "/#BILAN.txt"), "");
}

TEST(AmbiguityIndex, NoAmbiguousWordGivesEmptyReports) {
    const AmbiguityReports reports = AmbiguityIndex{}.make_reports();
    EXPECT_EQ(reports.index_ms, "");
    EXPECT_EQ(reports.index_lemmes, "");
    EXPECT_EQ(reports.f_etat, "");
}

TEST(AmbiguityIndex, WordsOutsideTheLetteredBucketsAreNotWritten) {
    AmbiguityIndex index;
    // Both left-out words still take part in the numbering: 1er opens class 1 and ûn opens class
    // 2, which the first un then joins. That is why the written lines below start at class 2.
    index.enter("1er", "0.A/0.J:ms", 1);
    index.enter("ûn"_w, "0.P/0.D", 2);  // an initial û has letter class 0
    index.enter("un", "0.P/0.D", 3);
    index.enter("un", "1.P/0.D", 4);
    const AmbiguityReports reports = index.make_reports();
    // In the second key, 1.P drops one letter of un and adds none, giving the lemma u_P, while 0.P
    // and 0.D keep the whole form. un_D therefore gathers both keys and counts 2, and leads the
    // lemma report.
    EXPECT_EQ(reports.index_ms, "<M f=un l=0.P/0.D >\t2\t3\r\n<M f=un l=1.P/0.D >\t3\t4\r\n");
    EXPECT_EQ(reports.index_lemmes,
              "un_D\t2\t<M f=un l=0.P/0.D >-<M f=un l=1.P/0.D >\r\n"
              "u_P\t1\t<M f=un l=1.P/0.D >\r\n"  // bucket 3u before bucket 4u
              "un_P\t1\t<M f=un l=0.P/0.D >\r\n");
    EXPECT_EQ(reports.f_etat, "0\r\n0\r\n");
}

TEST(AmbiguityIndex, CountsAbove100000RankTogether) {
    AmbiguityIndex index;
    // cc is entered first and most often, yet bb is expected ahead of it: 100,001 and 100,002 rank
    // as equal, and the bucket decides. 99,999 keeps its own lower rank, so aa comes last although
    // its letter is first.
    for (std::int64_t p = 1; p <= 100'002; ++p) index.enter("cc", "0.A/0.P", p);
    for (std::int64_t p = 1; p <= 100'001; ++p) index.enter("bb", "0.A/0.P", p);
    for (std::int64_t p = 1; p <= 99'999; ++p) index.enter("aa", "0.A/0.P", p);
    const AmbiguityReports reports = index.make_reports();
    std::vector<std::string> lemmas;
    for (std::size_t start = 0; start < reports.index_lemmes.size();) {
        const std::size_t end = reports.index_lemmes.find("\r\n", start);
        const std::string line = reports.index_lemmes.substr(start, end - start);
        // Keeps the lemma and its count by cutting at the second tab; the keys after it play no
        // part in the ranking.
        lemmas.push_back(line.substr(0, line.find('\t', line.find('\t') + 1)));
        start = end + 2;
    }
    const std::vector<std::string> expected = {"bb_A\t100001", "bb_P\t100001", "cc_A\t100002", "cc_P\t100002",
                                               "aa_A\t99999", "aa_P\t99999"};
    EXPECT_EQ(lemmas, expected);
}

// Issue 102: the reports are one set. A disk that filled after the first report left a new #INDEX_ms.txt
// beside the lemmas and states of the earlier pass, which the review then read as one.
TEST(AmbiguityIndexFullDisk, ReportsChangeTogetherOrNot) {
    const std::filesystem::path disk = vd::testing::test_scratch_folder();
    const std::optional<std::string> outcome = vd::testing::run_on_small_disk(
        disk, 4096,  // one page: the first report fits, not the second
        [&] {
            // The four files exist but are empty, so a report that got through alone would show as
            // bytes after its name in the listing.
            for (const char* name : {"#INDEX_ms.txt", "#INDEX_LEMMES.txt", "#F_ETAT.txt", "#BILAN.txt"})
                vd::testing::write_bytes(disk / "SORVEN_TT" / name, "");
        },
        [&] {
            AmbiguityIndex index;
            // A single word is enough to give all three reports content.
            index.enter("un", "0.P/0.D", 1);
            const FileSystem files{DriveTable()};
            std::string said = "no failure";
            try {
                index.write_reports(files, (disk / "SORVEN_TT").string());
            } catch (const Failure& failure) {
                said = failure.what_failed();
            }
            // The message and the folder's content travel back in one string, the only value this
            // step returns.
            std::string out = said + "\n";
            for (const auto& [name, bytes] : vd::testing::files_under(disk / "SORVEN_TT")) out += name + "=" + bytes + "\n";
            return out;
        });
    if (!outcome) GTEST_SKIP() << "no memory file system can be mounted here";
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the c of criture is one.
    EXPECT_EQ(*outcome, "\xE9" "criture impossible (disque plein)\n#BILAN.txt=\n#F_ETAT.txt=\n#INDEX_LEMMES.txt=\n#INDEX_ms.txt=\n");
}
