// The binomial distribution of a span and the Zipf spectrum of a lexicon.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/failure.h"
#include "statistics/analyses/binomial.h"
#include "statistics/analyses/zipf.h"

using namespace vd;

namespace {

TEST(Binomial, TriangleProbabilitiesAndTails) {
    BinomialMembers m;
    compute_binomial(m, 0, 0.3);
    EXPECT_EQ(m.empan, 0);
    ASSERT_EQ(m.probabilites.size(), 1u);
    EXPECT_EQ(m.probabilites[0], 1.0);
    EXPECT_EQ(m.queues[0], 1.0);

    compute_binomial(m, 10, 0.5);
    EXPECT_EQ(m.empan, 10);
    // C(10, k) / 1024, exact in binary.
    const double coefficients[] = {1, 10, 45, 120, 210, 252, 210, 120, 45, 10, 1};
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(m.probabilites[k], coefficients[k] / 1024) << k;
    // Lower tails before the mode (k = 5), upper tails from it on.
    EXPECT_EQ(m.queues[0], 1.0 / 1024);
    EXPECT_EQ(m.queues[4], 386.0 / 1024);
    EXPECT_EQ(m.queues[5], 638.0 / 1024);
    EXPECT_EQ(m.queues[10], 1.0 / 1024);
    EXPECT_EQ(m.puissance_courante, std::pow(0.5, 11));  // the last power of 1 - p, to n + 1

    // The triangle's last row serves the span 999: C(999, 1) and the middle coefficient, about 10^299.
    EXPECT_EQ(m.triangle(1000, 2), 999.0);
    EXPECT_GT(m.triangle(1000, 500), 1e298);
    EXPECT_EQ(m.triangle(1000, 1001), 0.0);
}

TEST(Zipf, SpectrumFromTheThresholdDownToOne) {
    struct Row {
        std::string_view name, lexicon;
        std::int32_t seuil;
        std::string_view expected;
    };
    const Row rows[] = {
        {"threshold 3 with 5, 2, 2, 1", "a\t5\r\nb\t2\r\nc\t2\r\nd\t1\r\n", 3, "3\t0\r\n2\t2\r\n1\t1\r\n"},
        {"frequency 0 counted, no line for it", "a\t0\r\nb\t1\r\n", 2, "2\t0\r\n1\t1\r\n"},
        {"empty lexicon", "", 1, "1\t0\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ZIPF(r.lexicon, "lex.txt", r.seuil), r.expected);
    }
    try {
        ZIPF("a\t2\r\nb\t-1\r\n", "lex.txt", 3);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.line(), 2);
    }
}

}  // namespace
