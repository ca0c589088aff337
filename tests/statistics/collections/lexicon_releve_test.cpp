/*
 * Checks the lexicon counted from index files: CUMULER_LEXIQUE_TEXTE takes the text of one index
 * file into a bucketed lexicon and returns the counts, LEXIQUE_EN_CHAINE turns that lexicon into
 * text, and RELEVE_LEXIQUE goes from a list of entries to the lexicon and memo files in LEXIQUES.
 * The first two tests work on strings alone; the others use a scratch corpus or a small disk. The
 * level decides which key a word counts under and whether it counts at all. The stamp names the
 * files, and a stamp already taken moves the files of a run to a new number together.
 */
#include "statistics/collections/lexicon_releve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/text.h"
#include "scratch_corpus.h"
#include "support/small_disk.h"

using namespace vd;

namespace {

// One text of an index file: each case of the keys by level appears once.
std::string index_text() {
    // The counts add up to 17, the N of the rows at levels 0 and 1: 2 + 1 + 1 + 3 + 1 + 1 + 2 + 4
    // + 1 + 1. A line added here changes N and the lexicon text of each level it counts at.
    return std::string(
               "<---------->\r\n"
               "<M f=-il l=il_P >\t2\t\"\"#\r\n"
               "<M f=-xyz >\t1\t!\r\n"
               "<M f=Le l=le_D >\t1\t!\r\n"
               "<M f=le l=le_D >\t3\t!\r\n"
               "<M f=État >\t1\t!\r\n"_w) +
           "<M f=1900 >\t1\t!\r\n"
           "<M f=est l=" + std::string("être"_w) + "_V/est_SM >\t2\t!\r\n"
           "<M f=gris >\t4\t!\r\n"
           "<M f=il l=il_P >\t1\t!\r\n"
           "<M f=a|b >\t1\t!\r\n"
           "<---------->\r\n";
}

// At level 0 with grouping, -il 2 joins il 1 for il 3, and Le 1 joins le 3 for le 4, which leaves
// 8 items. Without grouping -il stays apart, so V is 9 while N remains 17. The list holds no xyz,
// so -xyz keeps its dash either way.
TEST(CumulerLexiqueTexte, KeysByLevelWithAndWithoutGroupedPostClitics) {
    const PostClitics postclitiques = PostClitics::from_lines({"il", "on"});
    struct Row {
        const char* name;
        NiveauReleve niveau;
        bool grouped;
        std::string lexicon;  // in bucket order
        std::int64_t n, v;
    };
    // Literal named first: clang 14 crashes on it inside a braced list.
    const std::string_view etat_line = "État\t1\r\n"_w, etat_small = "état\t1\r\n"_w;
    // The 2 of this ambiguous item, with il_P 3 and le_D 4, gives the N of 9 at level 2.
    const std::string_view est_line = "est|être_V/est_SM\t2\r\n"_w;
    // Shorter items come before longer ones in the expected texts, il and le before est, est
    // before gris; the comparison covers this order as well as the counts.
    const std::vector<Row> rows = {
        {"level 0 grouped: -il counts under il, -xyz keeps its dash, Le and le make one item",
         NiveauReleve::lower_forms, true,
         "il\t3\r\nle\t4\r\na|b\t1\r\nest\t2\r\n-xyz\t1\r\n1900\t1\r\ngris\t4\r\n" + std::string(etat_small), 17, 8},
        {"level 0 not grouped: -il keeps its dash", NiveauReleve::lower_forms, false,
         "il\t1\r\nle\t4\r\n-il\t2\r\na|b\t1\r\nest\t2\r\n-xyz\t1\r\n1900\t1\r\ngris\t4\r\n" + std::string(etat_small),
         17, 9},
        {"level 1: Le and le are two items", NiveauReleve::written_forms, true,
         "il\t3\r\nLe\t1\r\nle\t3\r\na|b\t1\r\nest\t2\r\n-xyz\t1\r\n1900\t1\r\ngris\t4\r\n" + std::string(etat_line),
         17, 9},
        {"level 2: words without l= add nothing; two analyses make the form, a bar and the l= value",
         NiveauReleve::lemmas, true,
         "il_P\t3\r\nle_D\t4\r\n" + std::string(est_line), 9, 3},
        {"level 3: capital initials only, an accented capital included", NiveauReleve::proper_nouns, true,
         "Le\t1\r\n" + std::string(etat_line), 2, 2},
    };
    const std::string contents = index_text();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // New for each row, so that no item of one level can turn up in the text expected of the
        // next.
        LexiqueSeaux lexicon;
        // A null pointer in place of the list turns the grouping of post-clitics off.
        const LexiconCounts counts =
            CUMULER_LEXIQUE_TEXTE("x.txt", contents, r.niveau, r.grouped ? &postclitiques : nullptr, lexicon);
        EXPECT_EQ(counts.nb_occurrences, r.n);
        EXPECT_EQ(counts.nb_vocables, r.v);
        std::string text;
        LEXIQUE_EN_CHAINE(lexicon, text);
        EXPECT_EQ(text, r.lexicon);
    }
}

TEST(CumulerLexiqueTexte, AnUnreadableCountFailsNamingFileAndLineButOnlyForALineThatCounts) {
    LexiqueSeaux lexicon;
    const std::string contents = "<---------->\r\n<M f=gris >\tdeux\t!\r\n<M f=Chat >\ttrois\t!\r\n";
    // At level 3 "gris" counts under nothing, so its count is never read.
    try {
        CUMULER_LEXIQUE_TEXTE("x.txt", contents, NiveauReleve::proper_nouns, nullptr, lexicon);
        // Without this, a call that let the bad count through would end the test in silence with
        // nothing checked.
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "x.txt");
        EXPECT_EQ(f.line(), 3);
    }
}

// Adds nothing to the scratch corpus; it gives the tests that need files a suite name of their
// own.
class ReleveLexique : public vd::testing::ScratchCorpus {};

// An index file without a word between its separators is accepted even for lemmas: with no words
// there is no lemma to miss, so the outcome is written. Both levels use the same stamp, and the
// order of the loop is why the lemma files carry _2.
TEST_F(ReleveLexique, AnEmptyCorpusWritesAnEmptyLexiconAndAMemoOfZeros) {
    write("d:/corpus/SORVEN_TT/LEXINDEX/A_2001_01_01.txt", {"<---------->", "<---------->"});
    const std::vector<std::string> liste = {"A_2001_01_01"};
    NoReleveProgress progress;
    for (NiveauReleve niveau : {NiveauReleve::lower_forms, NiveauReleve::lemmas}) {
        const auto result = RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, niveau, nullptr, "240102_0304"}, progress);
        EXPECT_EQ(result.outcome, ReleveOutcome::written);
        EXPECT_EQ(result.nb_occurrences, 0);
    }
    EXPECT_EQ(read("d:/corpus/LEXIQUES/FORMES_MIN_240102_0304.txt"), "");
    EXPECT_EQ(read("d:/corpus/LEXIQUES/MEMO_240102_0304.txt"), "N = 0\r\nV = 0\r\n");
    EXPECT_EQ(read("d:/corpus/LEXIQUES/LEMMES_240102_0304_2.txt"), "");
    EXPECT_EQ(read("d:/corpus/LEXIQUES/LEMMES_AMB240102_0304_2.txt"), "");
    // V2, the number of ambiguous lemmas, stands in the memo at the lemma level and at no other.
    EXPECT_EQ(read("d:/corpus/LEXIQUES/MEMO_240102_0304_2.txt"), "N = 0\r\nV = 0\r\nV2 = 0\r\n");
}

// N is 2 + 1 + 1 = 4 and V is 3 at each of the three levels, since each word has a capital
// initial, but the files list two items. Adding up a lexicon file therefore gives 2 and not the N
// of its memo. The slash in Un/deux has no such effect.
TEST_F(ReleveLexique, AnItemHoldingABarCountsInNAndVButGoesToNoFileAtLevelsZeroOneAndThree) {
    write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt",
          {"<---------->", "<M f=A|b >\t2\t!", "<M f=Chat >\t1\t!", "<M f=Un/deux l=un_D/deux_U >\t1\t!"});
    const std::vector<std::string> liste = {"A"};
    NoReleveProgress progress;
    for (NiveauReleve niveau : {NiveauReleve::lower_forms, NiveauReleve::written_forms, NiveauReleve::proper_nouns}) {
        SCOPED_TRACE(static_cast<int>(niveau));
        // The stamps s0, s1 and s3 keep the three memos apart, as a memo's name does not tell its
        // level. With one shared stamp the later runs would take suffixes and the reads below
        // would miss their files.
        const std::string stamp = "s" + std::to_string(static_cast<int>(niveau));
        const auto result = RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, niveau, nullptr, stamp}, progress);
        EXPECT_EQ(result.outcome, ReleveOutcome::written);
        EXPECT_EQ(result.nb_occurrences, 4);
        EXPECT_EQ(result.nb_vocables, 3);
        EXPECT_EQ(read("d:/corpus/LEXIQUES/MEMO_" + stamp + ".txt"), "N = 4\r\nV = 3\r\n");
    }
    EXPECT_EQ(read("d:/corpus/LEXIQUES/FORMES_MIN_s0.txt"), "chat\t1\r\nun/deux\t1\r\n");
    EXPECT_EQ(read("d:/corpus/LEXIQUES/FORMES_TYP_s1.txt"), "Chat\t1\r\nUn/deux\t1\r\n");
    EXPECT_EQ(read("d:/corpus/LEXIQUES/NPs3.txt"), "Chat\t1\r\nUn/deux\t1\r\n");
    // At level 2 the bar marks the ambiguous lemmas, which go to their own file.
    const auto lemmes = RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lemmas, nullptr, "s2"}, progress);
    // Un/deux is the one word with an l= value, and its two analyses make it ambiguous: LEMMES
    // stays empty, V is 0 and V2 is 1, while its occurrence still counts in N.
    EXPECT_EQ(read("d:/corpus/LEXIQUES/LEMMES_s2.txt"), "");
    EXPECT_EQ(read("d:/corpus/LEXIQUES/LEMMES_AMBs2.txt"), "un/deux|un_D/deux_U\t1\r\n");
    EXPECT_EQ(read("d:/corpus/LEXIQUES/MEMO_s2.txt"), "N = 1\r\nV = 0\r\nV2 = 1\r\n");
    EXPECT_EQ(lemmes.nb_ambigus, 1);
}

// Runs of the same minute: each keeps its lexicon and its memo under a stamp of its own, whatever the
// level (the memo's name is the same at every level), and the earlier results stay as they were.
TEST_F(ReleveLexique, ARunOfTheSameMinuteWritesOverNothing) {
    write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt", {"<---------->", "<M f=Chat l=chat_SM >\t2\t!"});
    const std::vector<std::string> liste = {"A"};
    NoReleveProgress progress;
    // Same stamp and same index file each time: the level alone changes from call to call.
    const auto run = [&](NiveauReleve niveau) {
        return RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, niveau, nullptr, "240102_0304"}, progress);
    };
    const std::string lexiques = "d:/corpus/LEXIQUES/";
    EXPECT_EQ(run(NiveauReleve::lower_forms).fichiers,
              (std::vector<std::string>{lexiques + "FORMES_MIN_240102_0304.txt", lexiques + "MEMO_240102_0304.txt"}));
    // No FORMES_TYP file exists yet, but the name of the memo is taken, so both files move to _2.
    // A suffix chosen file by file would part a lexicon from its memo.
    EXPECT_EQ(run(NiveauReleve::written_forms).fichiers,
              (std::vector<std::string>{lexiques + "FORMES_TYP_240102_0304_2.txt", lexiques + "MEMO_240102_0304_2.txt"}));
    const auto lemmes = run(NiveauReleve::lemmas);
    EXPECT_EQ(lemmes.dossier, "d:/corpus/LEXIQUES");
    EXPECT_EQ(lemmes.fichiers, (std::vector<std::string>{lexiques + "LEMMES_240102_0304_3.txt",
                                                         lexiques + "LEMMES_AMB240102_0304_3.txt",
                                                         lexiques + "MEMO_240102_0304_3.txt"}));
    // The first level again: it gets _4, the next number after the three runs, although FORMES_MIN
    // with _2 is free.
    run(NiveauReleve::lower_forms);
    // This memo has no V2 line and that of the lemma run has one, so a lemma run writing over it
    // would show here.
    EXPECT_EQ(read(lexiques + "MEMO_240102_0304.txt"), "N = 2\r\nV = 1\r\n");
    EXPECT_EQ(read(lexiques + "MEMO_240102_0304_3.txt"), "N = 2\r\nV = 1\r\nV2 = 0\r\n");
    EXPECT_EQ(read(lexiques + "FORMES_MIN_240102_0304_4.txt"), "chat\t2\r\n");
    // Two files for each of the three form runs and three for the lemma run: 2 + 2 + 3 + 2 = 9.
    EXPECT_EQ(names("d:/corpus/LEXIQUES").size(), 9u);
}

// A lemma relevé counts every entry or none: index files of a segmentation, whose words carry no l=
// (the tagged texts may by now), would leave their words out of the counts without a word.
TEST_F(ReleveLexique, ALemmaLevelWritesNothingWhileAnEntrysIndexFileCarriesNoLemma) {
    const std::vector<std::string> sans = {"<---------->", "<M f=chat >\t2\t!", "<M f=gris >\t1\t!"};
    const std::vector<std::string> avec = {"<---------->", "<M f=chien l=chien_SM >\t1\t!"};
    // VIDE has no words, so it is not among the gaps of any row.
    write("d:/corpus/SORVEN_TT/LEXINDEX/VIDE.txt", {"<---------->", "<---------->"});
    // Bears the stamp of the refused runs below, which must neither change it nor put a second
    // file beside it.
    write("d:/corpus/LEXIQUES/LEMMES_s.txt", {"chat_SM\t2"});
    const std::vector<std::string> liste = {"A", "VIDE", "B", "C"};
    NoReleveProgress progress;
    struct Row {
        const char* name;
        std::vector<std::string> a, b, c;
        std::vector<std::string> gaps;
        bool some_lemma;
    };
    // The gaps come in the order of the list. The flag some_lemma separates a corpus without one
    // lemma, which gets the general message, from a partly reindexed one, whose message names the
    // entries.
    const Row rows[] = {
        {"no entry carries a lemma", sans, sans, sans, {"A", "B", "C"}, false},
        {"two entries of three reindexed", sans, avec, avec, {"A"}, true},
        {"only the last entry reindexed", sans, sans, avec, {"A", "B"}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The three files are rewritten for each row, so that no row inherits lemmas from the one
        // before.
        write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt", r.a);
        write("d:/corpus/SORVEN_TT/LEXINDEX/B.txt", r.b);
        write("d:/corpus/SORVEN_TT/LEXINDEX/C.txt", r.c);
        const auto result = RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lemmas, nullptr, "s"}, progress);
        EXPECT_EQ(result.outcome, ReleveOutcome::no_lemmas);
        EXPECT_EQ(result.sans_lemmes.entries, r.gaps);
        EXPECT_EQ(result.sans_lemmes.some_lemma, r.some_lemma);
        EXPECT_EQ(names("d:/corpus/LEXIQUES"), std::vector<std::string>{"LEMMES_s.txt"});
        EXPECT_EQ(read("d:/corpus/LEXIQUES/LEMMES_s.txt"), "chat_SM\t2\r\n");
        if (!r.some_lemma) {
            EXPECT_EQ(releve_refusal(result), message_sans_lemmes);
        }
    }
    // Rests on the files left by the last row, where A and B lack lemmas: a row added after it
    // would change this message.
    EXPECT_EQ(releve_refusal(RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lemmas, nullptr, "s"}, progress)),
              "Les fichiers d'index de 2 textes ne portent aucun lemme (A, B) : lancez « Réindexer » puis « Indexer »."_w);
    // B now has lemmas and A is the one gap left, so the message turns to the singular.
    write("d:/corpus/SORVEN_TT/LEXINDEX/B.txt", avec);
    EXPECT_EQ(releve_refusal(RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lemmas, nullptr, "s"}, progress)),
              "Les fichiers d'index du texte A ne portent aucun lemme : lancez « Réindexer » puis « Indexer »."_w);
    // Every entry reindexed; an empty text needs no lemma.
    write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt", avec);
    // Three entries with chien_SM once each give 3, and VIDE adds nothing. The new stamp t keeps
    // clear of the LEMMES_s.txt already there.
    EXPECT_EQ(RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lemmas, nullptr, "t"}, progress).outcome,
              ReleveOutcome::written);
    EXPECT_EQ(read("d:/corpus/LEXIQUES/LEMMES_t.txt"), "chien_SM\t3\r\n");
}

// A relevé that writes nothing leaves no empty LEXIQUES behind; one that was there stays.
TEST_F(ReleveLexique, WithoutIndexFolderNothingIsMade) {
    // No index file is written for A, so the run ends with an outcome, not_indexed, and not with a
    // Failure.
    const std::vector<std::string> liste = {"A"};
    NoReleveProgress progress;
    EXPECT_EQ(RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lower_forms, nullptr, "s"}, progress).outcome,
              ReleveOutcome::not_indexed);
    EXPECT_FALSE(files_->folder_exists("d:/corpus/LEXIQUES"));
    files_->create_folder("d:/corpus/LEXIQUES");
    EXPECT_EQ(RELEVE_LEXIQUE(*files_, {"d:/corpus", liste, NiveauReleve::lower_forms, nullptr, "s"}, progress).outcome,
              ReleveOutcome::not_indexed);
    EXPECT_TRUE(files_->folder_exists("d:/corpus/LEXIQUES"));
}

// On a full disk (a small memory file system) the lexicon and its memo go together or not at all: a
// disk with room for the lexicon alone keeps neither, nor the LEXIQUES folder made for them, and the
// failure says the disk is full.
TEST_F(ReleveLexique, AFullDiskLeavesNeitherTheLexiconNorItsMemo) {
    const std::filesystem::path disk = root_ / "d";
    const std::vector<std::string> liste = {"A"};
    // 8192 bytes are two pages of 4096, free once the index file is in place; that file alone, at
    // 17 bytes a line, takes some 11,900. The lexicon, 700 * 8 = 5600 bytes, fills both pages and
    // leaves none for the memo.
    const auto report = vd::testing::run_on_small_disk(
        disk, 8192,
        [&] {
            // 700 items of 8 bytes a line: a lexicon of two pages, the room left.
            std::vector<std::string> index = {"<---------->"};
            // Numbers from 100 to 799 keep the items at four characters: w100, a tab, 1 and CR LF
            // make the 8 bytes.
            for (int i = 100; i < 800; ++i) index.push_back("<M f=w" + std::to_string(i) + " >\t1\t!");
            write("d:/corpus/SORVEN_TT/LEXINDEX/A.txt", index);
        },
        [&] {
            // A table with its own mapping of d sends the d: paths to the small disk.
            DriveTable drives;
            drives.map('d', disk);
            const FileSystem files(drives);
            NoReleveProgress progress;
            // Keeps this value when nothing is thrown, and the comparison at the end then fails.
            std::string said = "written";
            try {
                RELEVE_LEXIQUE(files, {"d:/corpus", liste, NiveauReleve::lower_forms, nullptr, "s"}, progress);
            } catch (const Failure& f) {
                said = f.what_failed();
            }
            const std::filesystem::path lexiques = disk / "corpus" / "LEXIQUES";
            // Lists the folder whenever it exists, even empty, so the expected text, which stops
            // at the line break, is met when LEXIQUES is gone and not otherwise.
            return said + "\n" + (std::filesystem::exists(lexiques) ? "LEXIQUES: " + vd::testing::paths_under(lexiques) : "");
        });
    if (!report) GTEST_SKIP() << "no memory file system can be mounted here";
    EXPECT_EQ(*report, "écriture impossible (disque plein) ; rien n'a été écrit\n"_w);
}

}  // namespace
