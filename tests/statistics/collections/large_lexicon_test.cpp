/*
 * Checks RELEVE_GRAND_LEXIQUE, which merges per-text index files into a run folder of result
 * files, and total_lines, which splits the text of a totals file into lines. The tests of the
 * first write index files into a scratch corpus through the GrandLexique fixture, launch a run,
 * and compare what is left with the output of DiskTranscription for the same strings or with
 * literals worked out by hand. Refusals, a folder name already taken, a kill at the rename and
 * disks of several sizes are covered too. The stamp passed in names the run folder, so a second
 * run under one stamp gets a suffixed folder unless LEXIQUES is cleared first.
 */
#include "statistics/collections/large_lexicon.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "large_lexicon_disk_passes.h"
#include "scratch_corpus.h"
#include "support/bytes.h"
#include "support/failure.h"
#include "support/killed_save.h"
#include "support/small_disk.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/string_split.h"

using namespace vd;

namespace {

// Item i of the generated corpus: a letter of "a" to "j" then five letters, so that the ten buckets
// of six-letter words each receive thousands of items.
std::string generated_item(long i) {
    // The digits of i / 10 in base 26 are written lowest first, so items stay distinct while i is
    // below 10 * 26^5. Item 123 starts with d (123 % 10 = 3), then 12 gives m and the zeros give
    // a: dmaaaa. Item 270 leaves 27, hence b and b: abbaaa.
    std::string item(1, static_cast<char>('a' + i % 10));
    long rest = i / 10;
    for (int k = 0; k < 5; ++k, rest /= 26) item.push_back(static_cast<char>('a' + rest % 26));
    return item;
}

// Hands back everything the run folder contains, so that a test can notice a file too many as well
// as a wrong one.
class GrandLexique : public vd::testing::ScratchCorpus {
protected:
    // Index file i becomes the entry E followed by i. The folder read back is the one without a
    // suffix: a second call in the same test would write to a folder ending in _2 and return the
    // files of the first run, so call it once per test.
    std::map<std::string, std::string> run(const std::vector<std::string>& index_files, NiveauReleve niveau) {
        std::vector<std::string> liste;
        for (std::size_t i = 0; i < index_files.size(); ++i) {
            liste.push_back("E" + format_whole(static_cast<long long>(i)));
            files_->create_folder("d:/corpus/SORVEN_TT/LEXINDEX");
            files_->write_file("d:/corpus/SORVEN_TT/LEXINDEX/" + liste.back() + ".txt", index_files[i]);
        }
        NoReleveProgress progress;
        // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in
        // a function that returns a map.
        EXPECT_EQ(RELEVE_GRAND_LEXIQUE(*files_, {"d:/corpus", liste, niveau, postclitiques, "240102_0304"}, progress).outcome,
                  ReleveOutcome::written);
        std::map<std::string, std::string> written;
        const std::string folder = "d:/corpus/LEXIQUES/TG_LEXIQUE_240102_0304";
        for (const std::string& name : names(folder)) written[name] = read(folder + "/" + name);
        return written;
    }
    // With il in the list, -il counts under il; the total of 120005 expected below rests on it.
    const PostClitics postclitiques = PostClitics::from_lines({"il"});
};

// The reference is computed, not typed: DiskTranscription gets the same strings, level and
// post-clitics, and both results must hold the same names and bytes. The last expectations pin
// what equality alone cannot show, that the input is big enough for a second range.
TEST_F(GrandLexique, ThreeMergePassesAndTwoRangesGiveTheFilesOfTheDiskPasses) {
    // 110,000 items over four entries; an item may occur in two entries, the second time after the
    // batch that would have settled it closed.
    std::vector<std::string> index_files(4, "<---------->\r\n");
    for (long i = 0; i < 110000; ++i) {
        const std::string tag = "<M f=" + generated_item(i) + " >\t";
        // Item 9 goes to the second file (9 % 4 = 1) with a count of 3 (9 % 7 + 1).
        index_files[static_cast<std::size_t>(i % 4)] += tag + format_whole(i % 7 + 1) + "\t!\r\n";
        if (i % 5 == 0) index_files[static_cast<std::size_t>((i / 5) % 4)] += tag + format_whole(i % 3 + 1) + "\t!\r\n";
    }
    // Totals to be summed over files and spellings: Grand 150000 here and grand 3 in the last file
    // give grand 150003 at this level, while -il 120000 and il 5 give il 120005.
    index_files[0] += "<M f=Grand >\t150000\t!\r\n<M f=-il >\t120000\t!\r\n<M f=il >\t5\t!\r\n<M f=a|b >\t7\t!\r\n";
    index_files[3] += "<M f=grand >\t3\t!\r\n<M f=9 >\t8\t!\r\n";
    for (std::string& f : index_files) f += "<---------->\r\n";

    const auto expected = vd::testing::DiskTranscription().run(index_files, NiveauReleve::lower_forms, postclitiques);
    const auto written = run(index_files, NiveauReleve::lower_forms);
    // Equal sizes, with each expected name found in the loop, mean that there is no extra file
    // either.
    ASSERT_EQ(written.size(), expected.size());
    for (const auto& [name, contents] : expected) {
        SCOPED_TRACE(name);
        // Stops before at(), which throws on an absent name.
        ASSERT_TRUE(written.count(name));
        // Compared inside EXPECT_TRUE so that a mismatch does not print two files of thousands of
        // lines; the trace names the file.
        EXPECT_TRUE(written.at(name) == contents);
    }
    // Two ranges, and the items of one range come in one sorted run per pass: three passes.
    EXPECT_EQ(written.count("DEFI_2.txt"), 1u);
    EXPECT_EQ(written.count("DEFI_3.txt"), 0u);
    // A find that returns 0 means the text starts with 1 and a tab. With a single range this file
    // is empty, as the next test shows.
    EXPECT_EQ(written.at("SYNTHESE.txt").find("1\t"), 0u);
    EXPECT_TRUE(written.at("DEFI_1.txt").starts_with("il\t120005\r\ngrand\t150003\r\n"));
}

// chat_SM 2 + 5 = 7 and le_D 3 make N = 10 and V = 2. The 4 of est are in neither, since its l=
// value holds two analyses, and gris has no l= value and adds nothing.
TEST_F(GrandLexique, OnePassGivesTheWholeSortedLexiconAsTheOnlyRangeAtLevelTwoWithoutAmbiguousItems) {
    const std::vector<std::string> index_files = {
        "<---------->\r\n<M f=chat l=chat_SM >\t2\t!\r\n<M f=est l=est_SM/être_V >\t4\t!\r\n<M f=gris >\t1\t!\r\n"
        "<---------->\r\n<M f=le l=le_D >\t3\t!\r\n<---------->\r\n",
        "<---------->\r\n<M f=chat l=chat_SM >\t5\t!\r\n<---------->\r\n"};
    const auto expected = vd::testing::DiskTranscription().run(index_files, NiveauReleve::lemmas, postclitiques);
    const auto written = run(index_files, NiveauReleve::lemmas);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.at("DEFI_1.txt"), "chat_SM\t7\r\nle_D\t3\r\n");
    EXPECT_EQ(written.at("MEMO.txt"), "N = 10\r\nV = 2\r\n");
    // Fourteen characters cover the first line, 13 with its CR LF, and the first character of the
    // next.
    EXPECT_EQ(written.at("CONTROLE.txt").substr(0, 14), "2\tchat_SM\t2\r\n2");
    EXPECT_EQ(written.at("SYNTHESE.txt"), "");
}

// gris has no capital initial, so the proper noun level finds no item. The word still leaves a
// line in CONTROLE.txt with an empty item and its count, but enters neither N nor V, and the range
// file is written although empty.
TEST_F(GrandLexique, NoItemWritesAnEmptyRangeAndAMemoOfZeros) {
    const auto written = run({"<---------->\r\n<M f=gris >\t1\t!\r\n<---------->\r\n"}, NiveauReleve::proper_nouns);
    const std::map<std::string, std::string> expected = {{"CONTROLE.txt", "3\t\t1\r\n"},
                                                         {"DEFI_1.txt", ""},
                                                         {"MEMO.txt", "N = 0\r\nV = 0\r\n"},
                                                         {"SYNTHESE.txt", ""}};
    EXPECT_EQ(written, expected);
}

// A count that is no number is refused with its file and line, on a line whose tag gives no item too
// (its count would go into CONTROLE.txt as it is).
TEST_F(GrandLexique, ACountThatIsNoNumberIsRefusedEvenWithoutAnItem) {
    write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt", {"<---------->", "<M f=chat >\t2\t!", "<PC l=Q >\tdeux\t!"});
    const std::vector<std::string> liste = {"A"};
    NoReleveProgress progress;
    try {
        RELEVE_GRAND_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lower_forms, postclitiques, "s"}, progress);
        // Reached when nothing was thrown; without it, a run that accepts the count would pass the
        // test.
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.what_failed(), "effectif illisible : deux");
        EXPECT_EQ(f.line(), 3);
    }
}

// Missing lemmas come back as an outcome and not as a Failure, unlike the unreadable count above.
TEST_F(GrandLexique, LemmasAskedOfIndexFilesWithoutThemMakeNoRunFolder) {
    write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt", {"<---------->", "<M f=chat >\t2\t!"});
    const std::vector<std::string> liste = {"A"};
    NoReleveProgress progress;
    EXPECT_EQ(RELEVE_GRAND_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lemmas, postclitiques, "s"}, progress).outcome,
              ReleveOutcome::no_lemmas);
    EXPECT_FALSE(files_->folder_exists("d:/corpus/LEXIQUES/TG_LEXIQUE_s"));
}

// Text after the last CR LF still makes a line, and an empty text makes none rather than one empty
// line. A reader that waited for CR LF would lose the 3 of le in the second row.
TEST(TotalLines, ATextWithoutAFinalLineEndIsReadToItsLastLine) {
    struct Row {
        const char* name;
        std::string_view text;
        std::vector<std::int64_t> frequencies;
    };
    const Row rows[] = {
        {"every line ended", "chat\t7\r\nle\t3\r\n", {7, 3}},
        {"last line without CR LF", "chat\t7\r\nle\t3", {7, 3}},
        {"one line without CR LF", "x\t2", {2}},
        {"empty", "", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::int64_t> frequencies;
        for (const TotalLine& line : total_lines(r.text, "TOTAL_1.txt")) frequencies.push_back(line.frequency);
        EXPECT_EQ(frequencies, r.frequencies);
    }
    // The text member keeps the whole line, item and tab included, without a line end.
    EXPECT_EQ(total_lines("chat\t7\r\nle\t3", "TOTAL_1.txt").back().text, "le\t3");
}

// Both bad lines come second, after a good one, so the 2 in the message shows that lines are
// really counted. The path passed in is the one the message names.
TEST(TotalLines, AnUnreadableLineIsNamedNeverCountedAsZero) {
    struct Row {
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {"chat\t7\r\nle\tdeux\r\n", "Erreur : effectif illisible : deux (fichier d:/L/TOTAL_2.txt, ligne 2)"},
        {"chat\t7\r\nle 3\r\n", "Erreur : ligne sans tabulation (fichier d:/L/TOTAL_2.txt, ligne 2)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(vd::testing::failure_message([&] { total_lines(r.text, "d:/L/TOTAL_2.txt"); }), r.message);
    }
}

TEST_F(GrandLexique, ARunOfTheSameMinuteTakesAFolderOfItsOwn) {
    // The folder of an earlier run under the same stamp. Its N of 5 differs from the 2 of the new
    // run, so a memo written over would show.
    write("d:/corpus/LEXIQUES/TG_LEXIQUE_s/MEMO.txt", {"N = 5", "V = 1"});
    write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt", {"<---------->", "<M f=chat >\t2\t!"});
    const std::vector<std::string> liste = {"A"};
    NoReleveProgress progress;
    const ReleveResult result =
        RELEVE_GRAND_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lower_forms, postclitiques, "s"}, progress);
    EXPECT_EQ(result.outcome, ReleveOutcome::written);
    EXPECT_EQ(result.dossier, "d:/corpus/LEXIQUES/TG_LEXIQUE_s_2");
    EXPECT_EQ(read("d:/corpus/LEXIQUES/TG_LEXIQUE_s/MEMO.txt"), "N = 5\r\nV = 1\r\n");
    EXPECT_EQ(read("d:/corpus/LEXIQUES/TG_LEXIQUE_s_2/MEMO.txt"), "N = 2\r\nV = 1\r\n");
}

// What a run left in the corpus folder, the index files apart: its LEXIQUES folder, or none.
std::map<std::string, std::string> results_under(const std::filesystem::path& corpus) {
    // Folders are entries of their own here, so an empty LEXIQUES left behind makes the map
    // non-empty and does not pass for none.
    std::map<std::string, std::string> left;
    for (const auto& [path, bytes] : vd::testing::contents_under(corpus))
        if (!path.starts_with("SORVEN_TT")) left[path] = bytes;
    return left;
}

// A full disk (a small memory file system of several sizes) or a kill leaves the whole run folder or none
// at all: never CONTROLE.txt and SYNTHESE.txt without DEFI_1.txt or MEMO.txt, never an empty folder.
TEST_F(GrandLexique, AFullDiskOrAKillLeavesTheWholeRunFolderOrNone) {
    // 4000 items: CONTROLE.txt and DEFI_1.txt of some 60 KB each.
    std::vector<std::string> index = {"<---------->"};
    for (long i = 0; i < 4000; ++i) index.push_back("<M f=" + generated_item(i) + " >\t" + format_whole(i % 7 + 1) + "\t!");
    const std::vector<std::string> liste = {"A"};
    // One input serves the runs below. As its stamp stays the same, LEXIQUES has to be gone before
    // a run if the result is to match the reference, folder name included.
    const LargeLexiconInput input{"d:/corpus", liste, NiveauReleve::lower_forms, postclitiques, "s"};
    const std::filesystem::path corpus = root_ / "d" / "corpus";
    write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt", index);
    NoReleveProgress progress;
    RELEVE_GRAND_LEXIQUE(*files_, input, progress);
    const auto whole = results_under(corpus);
    ASSERT_EQ(whole.size(), 6u);  // LEXIQUES, the run folder and its four files

    // Killed at its one rename: nothing appears; the next run writes under the same name.
    std::filesystem::remove_all(corpus / "LEXIQUES");
    EXPECT_EQ(vd::testing::save_killed_at_rename(*files_, 1, [&] { RELEVE_GRAND_LEXIQUE(*files_, input, progress); }), -1);
    for (const auto& [path, bytes] : results_under(corpus)) {
        EXPECT_TRUE(path.starts_with(".virdalon-")) << path << ": only the hidden folder of the killed run";
    }
    const FileSystem later(files_->drives());
    // The name without _2 shows that the killed run did not take it, and equality with the
    // reference demands that the hidden folder is gone too.
    EXPECT_EQ(RELEVE_GRAND_LEXIQUE(later, input, progress).dossier, "d:/corpus/LEXIQUES/TG_LEXIQUE_s");
    EXPECT_EQ(results_under(corpus), whole);

    const std::filesystem::path disk = root_ / "d";
    // The index file goes with the rest; the first callback writes it again for each size.
    std::filesystem::remove_all(disk);
    std::filesystem::create_directories(disk);
    int kept = 0, none = 0;
    // From nothing to 60 pages, 245,760 bytes. Five pages are 20,480 bytes, too few for
    // DEFI_1.txt, whose 4000 items take 24,000 bytes in letters alone.
    for (const std::size_t pages : {0, 5, 10, 15, 20, 25, 30, 40, 60}) {
        SCOPED_TRACE(std::to_string(pages) + " pages free");
        const auto report = vd::testing::run_on_small_disk(
            disk, pages * 4096, [&] { write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt", index); },
            [&] {
                const FileSystem files(files_->drives());
                const std::string said = vd::testing::failure_message([&] { RELEVE_GRAND_LEXIQUE(files, input, progress); });
                const auto left = results_under(disk / "corpus");
                // A leftover that is neither the reference nor empty is "mixed" and fails in the
                // else branch below, as does a whole folder that comes with an error.
                return std::string(left == whole ? "whole" : left.empty() ? "none" : "mixed") + "\n" + said;
            });
        // Skipping ends the test at once, so the counters at the bottom are not checked either.
        if (!report) GTEST_SKIP() << "no memory file system can be mounted here";
        if (*report == "whole\nno failure") {
            ++kept;
        } else {
            ++none;
            EXPECT_TRUE(report->starts_with("none\nErreur : écriture impossible (disque plein) ; rien n'a été écrit "
                                            "(fichier d:/corpus/LEXIQUES/TG_LEXIQUE_s/"_w))
                << *report;
        }
    }
    // Guards the choice of sizes: with all nine on one side of the limit, the loop would pass
    // having seen one case alone.
    EXPECT_GE(kept, 1);
    EXPECT_GE(none, 3);
}

}  // namespace
