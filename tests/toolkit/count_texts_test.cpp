/*
 * Checks that counts 0 and 1 take the singular and counts from 2 the plural, and that append_count
 * adds the number and its agreeing phrase to a message without disturbing the text before them.
 */
#include "toolkit/count_texts.h"

#include <gtest/gtest.h>

#include "platform/text.h"

using namespace vd;

namespace {

TEST(CountTexts, SingularBelowTwoPluralFromTwo) {
    struct Row {
        long long count;
        std::string_view expected;
    };
    const Row rows[] = {
        {0, "0 fichier"}, {1, "1 fichier"}, {2, "2 fichiers"}, {1000000, "1000000 fichiers"},
    };
    for (const Row& r : rows) {
        // EXPECT_EQ lets the loop go on, so the trace tells which count failed.
        SCOPED_TRACE(r.count);
        EXPECT_EQ(count_text(r.count, "fichier", "fichiers"), r.expected);
    }
    // What agrees with the noun goes with it; appended after what is there.
    std::string message("Terminé. "_w);
    append_count(message, 1, "forme non identifiée."_w, "formes non identifiées."_w);
    EXPECT_EQ(message, "Terminé. 1 forme non identifiée."_w);
}

}  // namespace
