// Spearman's rank correlation: ranks with shared mean ranks, the running sum and the summary lines.

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "statistics/analyses/spearman.h"

using namespace vd;

namespace {

TEST(Spearman, TiedValuesShareTheirMeanRankRoundedHalfToEven) {
    struct Row {
        std::string_view name;
        std::vector<std::int64_t> values, ranks;
    };
    const Row rows[] = {
        {"distinct", {10, 20, 30}, {3, 2, 1}},
        {"mean 2.5 written 2", {9, 7, 7, 1}, {1, 2, 2, 4}},
        {"mean 1.5 written 2", {5, 5, 3}, {2, 2, 3}},
        {"mean 3.5 written 4", {9, 8, 5, 5, 1}, {1, 2, 4, 4, 5}},
        {"values far beyond the item count", {4000000000LL, 0, 4000000000LL}, {2, 3, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(spearman_ranks(r.values), r.ranks);
    }
}

TEST(Spearman, FileOfRanksRunningSumAndCoefficient) {
    // The blanks and no-break spaces around an item are no part of it.
    const SpearmanResult same = SPEARMAN(" a\xA0\t10\t1\r\n\xA0" "b \t20\t2\r\nc\t30\t3\r\n", "l.txt");
    ASSERT_FALSE(same.refusal);
    EXPECT_EQ(same.texte, "a\t10\t1\t3\t3\t0\r\nb\t20\t2\t2\t2\t0\r\nc\t30\t3\t1\t1\t0\r\n8\r\n0\r\n0\r\n1\r\n");
    // Reversed orders, the last line without a line end: S = 4 + 0 + 4 = 8, D = 8, rho = -1.
    const SpearmanResult reversed = SPEARMAN("a\t1\t3\r\nb\t2\t2\r\nc\t3\t1", "l.txt");
    ASSERT_FALSE(reversed.refusal);
    EXPECT_EQ(reversed.texte, "a\t1\t3\t3\t1\t4\r\nb\t2\t2\t2\t2\t4\r\nc\t3\t1\t1\t3\t8\r\n8\r\n1\r\n2\r\n-1\r\n");
}

TEST(Spearman, TooFewItemsAreRefusedAndBadValuesFail) {
    for (std::string_view list : {"", "a\t1\t2\r\n"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(SPEARMAN(list, "l.txt").refusal,
                  std::string("La liste compte moins de deux items : le coefficient de Spearman ne peut \xEAtre calcul\xE9."));
    }
    for (std::string_view bad : {"a\t1\t2\r\nb\t-1\t2\r\n", "a\t1\t2\r\nb\t2,5\t2\r\n", "a\t1\t2\r\nb\t2\r\n"}) {
        SCOPED_TRACE(bad);
        try {
            SPEARMAN(bad, "l.txt");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.line(), 2);
            EXPECT_EQ(f.file(), "l.txt");
        }
    }
}

}  // namespace
