// Specificities of a specific lexicon against a reference lexicon, from texts.

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "platform/text.h"
#include "statistics/analyses/lexicon_reading.h"
#include "statistics/analyses/specificities.h"

using namespace vd;

namespace {

std::string run(std::string_view reference_text, std::string_view specific_text) {
    const ReferenceLexicon reference = load_reference_lexicon(reference_text, "ref.txt");
    const auto n = static_cast<double>(specific_lexicon_total(specific_text, "spec.txt"));
    return SPECIFICITES(reference, reference.nb_occurrences, specific_text, "spec.txt", n);
}

TEST(Specificities, LinesFromTheSpecificLexiconUntilTheFirstFrequencyOfFiveOrLess) {
    // The reference sums to 1000; each specific lexicon below sums to 500 with its last line "hors", absent from the reference.
    const std::string reference = "mot\t10\r\nautre\t20\r\nnul\t0\r\nLe\t40\r\nmot\t99\r\nreste\t831\r\n";
    struct Row {
        std::string_view name, specific, expected;
    };
    const Row rows[] = {
        {"first frequency 5: nothing", "mot\t5\r\nhors\t495\r\n", ""},
        {"frequency 6 computed, 5 ends the pass",
         "mot\t6\r\nautre\t5\r\nhors\t489\r\n", "mot\t6\t5\t0,447213595499958\r\n"},
        // E = (10 / 1000) x 500 = 5, z = (20 - 5) / sqrt(5); the second "mot" of the reference is not used.
        {"worked example", "mot\t20\r\nhors\t480\r\n", "mot\t20\t5\t6,70820393249937\r\n"},
        {"absent word and reference frequency 0 skipped, the pass goes on",
         "absent\t50\r\nnul\t40\r\nautre\t30\r\nhors\t380\r\n", "autre\t30\t10\t6,32455532033676\r\n"},
        {"Le and le are two words", "le\t30\r\nLe\t30\r\nhors\t440\r\n", "Le\t30\t20\t2,23606797749979\r\n"},
        {"frequency copied as read", "mot\t020\r\nhors\t480\r\n", "mot\t020\t5\t6,70820393249937\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(run(reference, r.specific), r.expected);
    }
}

TEST(Specificities, TotalsAreSummedBeyondThirtyTwoBits) {
    // Three reference frequencies of 2e9: N_ref = 6e9; E = (2e9 / 6e9) x 30 = 10.
    const std::string reference = "a\t2000000000\r\nb\t2000000000\r\nc\t2000000000\r\n";
    const ReferenceLexicon loaded = load_reference_lexicon(reference, "ref.txt");
    EXPECT_EQ(loaded.nb_occurrences, 6000000000LL);
    EXPECT_EQ(specific_lexicon_total("a\t3000000000\r\nb\t3000000000\r\n", "spec.txt"), 6000000000LL);
    EXPECT_EQ(SPECIFICITES(loaded, loaded.nb_occurrences, "a\t20\r\nb\t10\r\n", "spec.txt", 30),
              "a\t20\t10\t3,16227766016838\r\nb\t10\t10\t0\r\n");
    // A total past 64 bits is refused at the line that carries it there.
    try {
        specific_lexicon_total("a\t9000000000000000000\r\nb\t1\r\nc\t300000000000000000\r\n", "spec.txt");
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "spec.txt");
        EXPECT_EQ(f.line(), 3);
    }
}

TEST(Specificities, MemoCountAndMalformedLines) {
    EXPECT_EQ(memo_count("N = 1234\r\nV = 56\r\n", "memo.txt"), 1234);
    for (std::string_view bad : {"N =\r\n", "N = douze\r\n", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(memo_count(bad, "memo.txt"), Failure);
    }
    try {
        load_reference_lexicon("a\t1\r\nsans tabulation\r\n", "ref.txt");
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "ref.txt");
        EXPECT_EQ(f.line(), 2);
    }
    EXPECT_THROW(specific_lexicon_total("a\tdix\r\n", "spec.txt"), Failure);
}

}  // namespace
