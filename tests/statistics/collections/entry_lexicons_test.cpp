// The relevés that write one result per list entry or per year: the multiple lexicons and the
// partition lengths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/text.h"
#include "scratch_corpus.h"
#include "statistics/collections/multiple_lexicons.h"
#include "statistics/collections/partition_lengths.h"
#include "statistics/collections/sequence_expressions.h"
#include "toolkit/shown_path.h"

using namespace vd;

namespace {

// The subclass adds nothing but a suite name for the tests; files_, write and read come from
// ScratchCorpus.
class LexiquesMultiples : public vd::testing::ScratchCorpus {};

// Three entries cover an index of two partitions, of one and of none. The same files are then read
// at the levels of the lemmas and of the proper nouns, where the same tags give other items and
// sums.
TEST_F(LexiquesMultiples, EachEntryGetsItsOwnLexiconWithExactly100000AmongTheSortedFrequencies) {
    const std::string lexindex = "d:/corpus/SORVEN_TT/LEXINDEX/";
    write(lexindex + "A/NOMBRE_PARTITIONS.txt", {"2"});
    // The empty line between the tags must be passed over: it gives no item and does not end the
    // reading, since bus after it is counted.
    write(lexindex + "A/1.txt", {"<M f=Chat l=chat_SM >\t100000\t!", "", "<M f=bus l=bus_SM >\t100001\t!"});
    // The second "!" after the frequency changes nothing: the 3 is still what is added to chat.
    write(lexindex + "A/2.txt", {"<M f=chat l=chat_SM >\t3\t!\t!", std::string("<M f=est l=est_SM/être_V >\t2\t!"_w)});
    write(lexindex + "B/NOMBRE_PARTITIONS.txt", {"1"});
    // A tag without l= is enough at the level of the lower-cased forms, which needs no lemma.
    write(lexindex + "B/1.txt", {"<M f=gris >\t1\t!"});
    // Zero is a valid partition count: the entry has no partition file to open, and the relevé
    // still ends as written.
    write(lexindex + "C/NOMBRE_PARTITIONS.txt", {"0"});
    const std::vector<std::string> liste = {"A", "B", "C"};
    NoReleveProgress progress;
    ASSERT_EQ(RELEVE_LEXIQUES_MULTIPLES(*files_, "d:/corpus", liste, NiveauReleve::lower_forms, progress).outcome,
              ReleveOutcome::written);
    // Chat and chat fold to one item, summed over both partitions: 100000 + 3 = 100003. The lines
    // follow the items, not the frequencies, or chat would come before bus.
    EXPECT_EQ(read("d:/corpus/LEXIQUES_MULTIPLES/A_FORMIN.txt"), "bus\t100001\r\nchat\t100003\r\nest\t2\r\n");
    EXPECT_EQ(read("d:/corpus/LEXIQUES_MULTIPLES/B_FORMIN.txt"), "gris\t1\r\n");
    EXPECT_EQ(read("d:/corpus/LEXIQUES_MULTIPLES/C_FORMIN.txt"), "");

    // Only A is listed here, since the tag of B has no l=. The level gives the file its suffix, so
    // this lexicon does not replace A_FORMIN.txt.
    ASSERT_EQ(RELEVE_LEXIQUES_MULTIPLES(*files_, "d:/corpus", {"A"}, NiveauReleve::lemmas, progress).outcome,
              ReleveOutcome::written);
    // Two analyses make one item with its "/"; the frequency of exactly 100,000 sorts after 100,001.
    EXPECT_EQ(read("d:/corpus/LEXIQUES_MULTIPLES/A_LEMMES.txt"),
              "bus_SM\t100001\r\nchat_SM\t100003\r\nest_SM/" + std::string("être_V"_w) + "\t2\r\n");
    ASSERT_EQ(RELEVE_LEXIQUES_MULTIPLES(*files_, "d:/corpus", {"A"}, NiveauReleve::proper_nouns, progress).outcome,
              ReleveOutcome::written);
    // Only the capitalised Chat is kept, with its own 100000: the 3 of the lower-cased chat in the
    // second partition is not added, unlike at the two other levels.
    EXPECT_EQ(read("d:/corpus/LEXIQUES_MULTIPLES/A_NP.txt"), "Chat\t100000\r\n");
}

// The three stops are reported in two ways: an absent index and absent lemmas come back as
// outcomes, an unreadable partition count is thrown as a Failure. After each one the result folder
// must still not exist.
TEST_F(LexiquesMultiples, MissingIndexFolderPartitionCountOrLemmasStopTheReleveBeforeAnyLexicon) {
    NoReleveProgress progress;
    EXPECT_EQ(RELEVE_LEXIQUES_MULTIPLES(*files_, "d:/corpus", {"A"}, NiveauReleve::lower_forms, progress).outcome,
              ReleveOutcome::not_indexed);
    EXPECT_FALSE(files_->folder_exists("d:/corpus/LEXIQUES_MULTIPLES"));
    const std::string lexindex = "d:/corpus/SORVEN_TT/LEXINDEX/";
    write(lexindex + "A/NOMBRE_PARTITIONS.txt", {"1"});
    write(lexindex + "A/1.txt", {"<M f=chat >\t2\t!"});
    // A is complete and comes first in the list, so a relevé that wrote each lexicon as soon as it
    // was counted would leave one for A before failing on B.
    write(lexindex + "B/NOMBRE_PARTITIONS.txt", {"deux"});
    EXPECT_THROW(RELEVE_LEXIQUES_MULTIPLES(*files_, "d:/corpus", {"A", "B"}, NiveauReleve::lower_forms, progress),
                 Failure);
    EXPECT_FALSE(files_->folder_exists("d:/corpus/LEXIQUES_MULTIPLES"));
    // With A alone the bad count of B plays no part; what stops this call is that the only tag of
    // A has no l=.
    EXPECT_EQ(RELEVE_LEXIQUES_MULTIPLES(*files_, "d:/corpus", {"A"}, NiveauReleve::lemmas, progress).outcome,
              ReleveOutcome::no_lemmas);
    EXPECT_FALSE(files_->folder_exists("d:/corpus/LEXIQUES_MULTIPLES"));
}

TEST_F(LexiquesMultiples, APartitionCountBeyondTheFilesFailsAtTheFirstMissingPartition) {
    const std::string lexindex = "d:/corpus/SORVEN_TT/LEXINDEX/";
    // The count is far too large to reserve room for or to run through, so the test ends only if
    // the partitions are opened one by one and the first absent one stops the reading.
    write(lexindex + "A/NOMBRE_PARTITIONS.txt", {"1000000000000"});
    write(lexindex + "A/1.txt", {"<M f=chat >\t2\t!"});
    NoReleveProgress progress;
    try {
        RELEVE_LEXIQUES_MULTIPLES(*files_, "d:/corpus", {"A"}, NiveauReleve::lower_forms, progress);
        // ADD_FAILURE does not leave the test, so the folder is still checked below when nothing
        // was thrown.
        ADD_FAILURE() << "a partition is missing";
    } catch (const Failure& f) {
        EXPECT_EQ(f.what_failed(), "fichier absent");
        EXPECT_EQ(f.file(), lexindex + "A/2.txt");
    }
    EXPECT_FALSE(files_->folder_exists("d:/corpus/LEXIQUES_MULTIPLES"));
}

class LongueurPartitions : public vd::testing::ScratchCorpus {};

// Every year from 1981 to 2015 is written; the words of an entry of another year are no line of the file,
// and the box names that year with them.
TEST_F(LongueurPartitions, EntriesOfOneYearAddUpAndEveryYearFrom1981To2015IsWritten) {
    // LE_MONDE has an underscore of its own, so the place of the year cannot be counted from the
    // start of the name.
    const std::string lexindex = "d:/corpus/SORVEN_TT/LEXINDEX/";
    // The words of all the blocks of an entry add up: 2 + 3 = 5 here, and the 4 of the other entry
    // of 2001 make the 9 expected for that year.
    write(lexindex + "LE_MONDE_2001_03_15.txt",
          {"<---------->", "<M f=chat >\t2\t!", "<---------->", "<M f=le >\t3\t!", "<---------->"});
    write(lexindex + "LIBE_2001_06_02.txt", {"<---------->", "<M f=chat >\t4\t!", "<---------->"});
    write(lexindex + "LIBE_2015_01_01.txt", {"<---------->", "<M f=chat >\t1\t!", "<---------->"});
    write(lexindex + "LIBE_1975_01_01.txt", {"<---------->", "<M f=chat >\t9\t!", "<---------->"});
    const std::vector<std::string> all = {"LE_MONDE_2001_03_15", "LIBE_2001_06_02", "LIBE_2015_01_01", "LIBE_1975_01_01"};
    const PartitionLengths lengths = measure_partition_lengths(*files_, "d:/corpus", all);
    EXPECT_EQ(lengths.written, "d:/corpus/LONPARTS.txt");
    // The words left out are kept by year, so the message can give 1975 with its 9 words.
    EXPECT_EQ(lengths.left_out, (std::map<long long, long long>{{1975, 9}}));
    EXPECT_EQ(partition_lengths_message(*files_, lengths),
              std::string("Termin\xE9\r\n") + written_file(*files_, "d:/corpus/LONPARTS.txt") +
                  "\r\nAnn\xE9" "es hors de 1981-2015, non \xE9" "crites : 1975 (9 mots)");
    std::string expected;
    for (int year = 1981; year <= 2015; ++year)
        expected += std::to_string(year) + "\t" + (year == 2001 ? "9" : year == 2015 ? "1" : "0") + "\r\n";
    EXPECT_EQ(read("d:/corpus/LONPARTS.txt"), expected);

    // The lengths of another list go beside the earlier ones, which stay as they were.
    EXPECT_EQ(measure_partition_lengths(*files_, "d:/corpus", {"LIBE_2015_01_01"}).written, "d:/corpus/LONPARTS_2.txt");
    EXPECT_EQ(read("d:/corpus/LONPARTS.txt"), expected);
    // The second file counts its own list only: 2001 is back to 0, where the first file has 9.
    std::string only_2015;
    for (int year = 1981; year <= 2015; ++year) only_2015 += std::to_string(year) + "\t" + (year == 2015 ? "1" : "0") + "\r\n";
    EXPECT_EQ(read("d:/corpus/LONPARTS_2.txt"), only_2015);
}

// A corpus whose years all lie outside the range gets no file of zeros: nothing is written, and the box
// says so and names the years with their words.
TEST_F(LongueurPartitions, NoEntryInTheRangeWritesNothingAndSaysWhichYearsTheEntriesHold) {
    const std::string lexindex = "d:/corpus/SORVEN_TT/LEXINDEX/";
    write(lexindex + "GAZETTE_1900_01_01.txt", {"<---------->", "<M f=chat >\t35\t!"});
    // A single word, against 35 in the other entry, so that the message has to show both "mot" and
    // "mots".
    write(lexindex + "GAZETTE_2020_05_01.txt", {"<---------->", "<M f=chat >\t1\t!"});
    const PartitionLengths lengths =
        measure_partition_lengths(*files_, "d:/corpus", {"GAZETTE_1900_01_01", "GAZETTE_2020_05_01"});
    // An empty path is how the caller learns that no file was written, and the message is worded
    // from it.
    EXPECT_EQ(lengths.written, "");
    EXPECT_FALSE(exists("d:/corpus/LONPARTS.txt"));
    EXPECT_EQ(partition_lengths_message(*files_, lengths),
              "Aucune entr\xE9" "e n'a d'ann\xE9" "e de 1981 \xE0 2015 : rien n'a \xE9t\xE9 \xE9" "crit.\r\n"
              "Ann\xE9" "es des entr\xE9" "es : 1900 (35 mots), 2020 (1 mot)");
}

TEST_F(LongueurPartitions, ANameWithoutADateFailsNamingTheEntryBeforeAnythingIsWritten) {
    write("d:/corpus/SORVEN_TT/LEXINDEX/LIBE_2001_06_02.txt", {"<---------->", "<M f=chat >\t4\t!"});
    // One name has too few parts to hold a date, the other has a letter within its year.
    for (const std::string bad : {"LIBE_06", "LIBE_20x1_06_02"}) {
        SCOPED_TRACE(bad);
        try {
            // The valid entry comes first, so its 4 words are already there to be written if the
            // names were not all settled before the file.
            measure_partition_lengths(*files_, "d:/corpus", {"LIBE_2001_06_02", bad});
            FAIL() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), entry_without_year_message(bad));
        }
        EXPECT_FALSE(exists("d:/corpus/LONPARTS.txt"));
    }
}

}  // namespace
