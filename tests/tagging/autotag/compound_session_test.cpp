/*
 * Drives a CompoundSession as its caller would: start with a candidate list and the number of
 * cases already done, record answers, and when record_answer returns true settle the batch through
 * batch_saved, batch_refused or undo_answer.
 */
#include "tagging/autotag/compound_session.h"

#include <gtest/gtest.h>

using namespace vd;

namespace {

std::vector<std::string> candidates(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("c" + std::to_string(i));
    return out;
}

// The batch rule without a window: which answers call for a confirmation, and where a refused or
// saved batch leaves the session.
TEST(CompoundSession, BatchesCloseAfterEveryTenthCaseTheLastCaseAndOnDemand) {
    CompoundSession s;
    ASSERT_TRUE(s.start(candidates(12), 0));
    EXPECT_EQ(s.candidate(), "c1");
    std::vector<int> confirmations;
    for (int k = 1; k <= 12; ++k)
        if (s.record_answer("a\r\n", "", false)) {
            // cas_session has already moved to the next case here: it is 10 once case 9 is
            // answered, and 13 after the last of 12.
            confirmations.push_back(s.cas_session - 1);
            s.batch_saved();
        }
    EXPECT_EQ(confirmations, (std::vector<int>{9, 12}));
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(s.dernier_cas_sauve, 12);

    ASSERT_TRUE(s.start(candidates(12), 3));
    EXPECT_EQ(s.candidate(), "c4");
    EXPECT_TRUE(s.record_answer("", "c4\r\n", true));  // "INTERROMPRE" saves at once
}

TEST(CompoundSession, ARefusedBatchStartsAgainAtItsFirstCaseAndAFailedSaveUndoesTheAnswer) {
    CompoundSession s;
    ASSERT_TRUE(s.start(candidates(30), 10));
    for (int k = 11; k < 19; ++k) EXPECT_FALSE(s.record_answer("a\r\n", "", false));
    ASSERT_TRUE(s.record_answer("b\r\n", "r\r\n", false));
    // The nine answers for cases 11 to 19 are dropped together, so the session returns to 11 and
    // not to 19.
    s.batch_refused();
    EXPECT_EQ(s.cas_session, 11);
    EXPECT_FALSE(s.pending());

    ASSERT_TRUE(s.record_answer("x\r\n", "", true));
    s.undo_answer();
    EXPECT_EQ(s.cas_session, 11);
    EXPECT_FALSE(s.pending());
}

TEST(CompoundSession, NothingLeftToAnswer) {
    CompoundSession s;
    // Five cases done out of five leave none to answer, as does an empty list.
    EXPECT_FALSE(s.start(candidates(5), 5));
    EXPECT_FALSE(s.start({}, 0));
    EXPECT_EQ(s.candidate(), "");
}

}  // namespace
