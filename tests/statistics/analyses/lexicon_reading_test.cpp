// The lexicons of the statistics window (item TAB frequency) as each of its readers takes them: a
// lexicon line without TAB, or with a count that cannot be read, is one fault with one message, whichever
// command reads the file.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "statistics/analyses/distance_lexicons.h"
#include "statistics/analyses/lexicon_reading.h"
#include "statistics/analyses/specificities.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/item_selection.h"
#include "statistics/collections/list_counts.h"
#include "statistics/collections/proper_nouns.h"
#include "statistics/collections/sequence_groups.h"
#include "statistics/collections/word_sequences.h"
#include "support/failure.h"

using namespace vd;
using vd::testing::failure_message;

namespace {

TEST(LexiconReading, ALineWithoutTabHasOneMessageInEveryReader) {
    constexpr std::string_view lexicon = "Chat\t2\r\nsans tabulation\r\n";
    ItemIds ids;
    struct Row {
        const char* reader;
        std::function<void()> read;
    };
    const Row rows[] = {
        {"lexicon_lines", [&] { lexicon_lines(lexicon, "L.txt"); }},
        {"specificities, reference", [&] { load_reference_lexicon(lexicon, "L.txt"); }},
        {"specificities, specific lexicon", [&] { specific_lexicon_total(lexicon, "L.txt"); }},
        {"distances", [&] { read_lexicon_profile(lexicon, "L.txt", ids, true); }},
        {"item selection", [&] { SELECTIONNER_ITEMS({ModeSelection::standard, true, 10, {}}, "", lexicon, "L.txt"); }},
        {"counts of a list", [&] { frequencies_on_list(lexicon, "L.txt", "Chat\r\n"); }},
        {"proper nouns", [&] { select_proper_nouns(lexicon, "L.txt"); }},
        {"repeated sequences", [&] { read_simple_lexicon(lexicon, "L.txt"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reader);
        EXPECT_EQ(failure_message(row.read), "Erreur : ligne sans tabulation (fichier L.txt, ligne 2)");
    }
}

TEST(LexiconReading, ACountThatCannotBeReadHasOneMessageInEveryReader) {
    ItemIds ids;
    for (const std::string_view count : {"deux", "", "99999999999999999999"}) {
        const std::string lexicon = "Chat\t2\r\nChien\t" + std::string(count) + "\r\n";
        // The per-text index files and the partition files add a third field, the partition codes.
        const std::string index = "Chat\t2\t!\r\nChien\t" + std::string(count) + "\t001\r\n";
        const SequenceExclusions no_exclusions;
        struct Row {
            const char* reader;
            std::function<void()> read;
            bool decimal = false;  // reads a decimal frequency: a count past 64 bits is a number to it
        };
        const Row rows[] = {
            {"lexicon_frequency", [&] { for (const auto& l : lexicon_lines(lexicon, "L.txt")) lexicon_frequency(l, "L.txt"); }},
            {"specificities, reference", [&] { load_reference_lexicon(lexicon, "L.txt"); }},
            {"specificities, specific lexicon", [&] { specific_lexicon_total(lexicon, "L.txt"); }},
            {"distances", [&] { read_lexicon_profile(lexicon, "L.txt", ids, true); }, true},
            {"counts of a list", [&] { frequencies_on_list(lexicon, "L.txt", "Chat\r\n"); }},
            {"index lines", [&] { for_each_index_line(index, "L.txt", [](const IndexLine& l) { index_count(l, "L.txt"); }); }},
            {"repeated sequences", [&] { read_simple_lexicon(lexicon, "L.txt"); }},
            {"sequences by group", [&] { GroupSequences(no_exclusions, 1, lexicon, "L.txt"); }},
        };
        for (const Row& row : rows) {
            if (row.decimal && count.size() > 18) continue;
            SCOPED_TRACE(std::string(row.reader) + ", count \"" + std::string(count) + "\"");
            EXPECT_EQ(failure_message(row.read),
                      "Erreur : effectif illisible : " + std::string(count) + " (fichier L.txt, ligne 2)");
        }
    }
}

// A frequency divides the rate of each sequence it is a word of: zero is refused, naming the line.
TEST(LexiconReading, RepeatedSequencesRefuseAZeroFrequency) {
    for (const std::string_view count : {"0", "-2"}) {
        SCOPED_TRACE(std::string(count));
        const std::string lexicon = "Chat\t2\r\nChien\t" + std::string(count) + "\r\n";
        EXPECT_EQ(failure_message([&] { read_simple_lexicon(lexicon, "L.txt"); }),
                  std::string("Erreur : effectif nul ou négatif : "_w) + std::string(count) + " (fichier L.txt, ligne 2)");
    }
}

}  // namespace
