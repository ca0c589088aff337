/*
 * Drives a review session on small hand-built tables, without a window. Ticked lemmas become a
 * queue of cases, and each press takes the next case until a number one past the last marks the
 * end. A revision puts the tags of the last applied case back from stored copies. The tick boxes
 * are kept by occurrence, while the screen shows them through a sort order. Case numbers start at
 * 1, vector indexes at 0.
 */
#include "tagging/review/review_session.h"

#include "platform/text.h"

#include <gtest/gtest.h>

using namespace vd;

namespace {

// Both lists must have the same length, since a case is found at the same index in each vector.
ReviewTable cases(std::vector<std::string> keys, std::vector<std::string> statuses) {
    ReviewTable t;
    t.cles_cas = std::move(keys);
    t.statuts_cas = std::move(statuses);
    t.positions_cas.resize(t.cles_cas.size());
    return t;
}

TEST(ReviewFlow, CaseKeysAreCutOnlyBetweenTags) {
    std::vector<std::string_view> keys;
    // Two of these keys contain a hyphen themselves, so splitting at each hyphen would break them.
    split_case_keys("<M f=a >-<M f=peut-être l=0.B >-<M f=- l=0.X >"_w, keys);
    EXPECT_EQ(keys, (std::vector<std::string_view>{"<M f=a >", "<M f=peut-être l=0.B >"_w, "<M f=- l=0.X >"}));
    // Rows are right-aligned on 25 characters, and a longer lemma is left whole.
    EXPECT_EQ(lemma_row("le_P"), std::string(21, ' ') + "le_P");
    EXPECT_EQ(lemma_row(std::string(30, 'x')), std::string(30, 'x'));
}

TEST(ReviewFlow, ThePriorityQueueFollowsTheTickedLemmasAndKeepsDuplicates) {
    const std::string hyphen("<M f=peut-être >"_w);
    ReviewTable t = cases({"<M f=a >", "<M f=b >", "<M f=c >", hyphen, "<M f=a >"}, {"0", "0", "0", "0", "0"});
    t.cles_par_lemme = {"<M f=c >", "<M f=a >-<M f=b >", "<M f=x >", hyphen, "<M f=b >-<M f=a >", "<M f=c >"};
    t.statuts_cas[1] = "1";  // reviewed: never queued
    ReviewSession s;
    s.coches_lemmes = {1, 1, 1, 1, 0, 1};
    s.build_priority_queue(t);
    // Lemma 1 gives case 3. Lemma 2 gives case 1, the first of the two equal keys, and drops b,
    // already reviewed. x matches no case, the hyphenated key gives 4, lemma 5 is not ticked and
    // lemma 6 gives 3 again.
    EXPECT_EQ(s.file_prioritaire, (std::vector<long>{3, 1, 4, 3}));

    // The queue, then the end; a revision presents the case applied last and steps the queue back.
    s.dernier_cas_applique = 0;
    std::vector<long> presented;
    for (int press = 0; press < 3; ++press) {
        s.choose_next_case(t, "levcon_s1");
        presented.push_back(t.cas_courant);
    }
    s.dernier_cas_applique = 3;
    s.revision_demandee = true;
    // Case 3 comes from dernier_cas_applique, not from the queue, whose previous entry is 1. After
    // the step back the queue gives 4 again, then 3, then 6, one past the five cases.
    s.choose_next_case(t, "levcon_s1");
    presented.push_back(t.cas_courant);
    s.revision_demandee = false;
    for (int press = 0; press < 3; ++press) {
        s.choose_next_case(t, "levcon_s1");
        presented.push_back(t.cas_courant);
    }
    EXPECT_EQ(presented, (std::vector<long>{3, 1, 4, 3, 4, 3, 6}));
}

TEST(ReviewFlow, TheTypeOrderPassesOverReviewedCases) {
    ReviewTable t = cases({"a", "b", "c", "d"}, {"1", "0", "1", "0"});
    ReviewSession s;
    std::vector<long> presented;
    for (int press = 0; press < 3; ++press) {
        s.choose_next_case(t, "levcon_s2");
        presented.push_back(t.cas_courant);
    }
    EXPECT_EQ(presented, (std::vector<long>{2, 4, 5}));
}

TEST(ReviewFlow, ARevisionPutsBackTagsAndGapsAndTheCaseStatus) {
    ReviewTable t;
    t.balises_table = {"<MC f=a_b z=2 >", "<M >", "<M >"};
    t.intervalles_table = {"ab ", "", ""};
    t.statuts_cas = {"1", "1"};
    ReviewSession s;
    // Each entry holds an index in the table, then the tag and the gap to put back there.
    s.modifications = {{0, "<MK f=a_b z=2 >", ""}, {1, "<M f=a >", "a "}, {2, "<M f=b >", "b "}};
    s.dernier_cas_applique = 2;
    // Revising twice must change nothing more, so the stored copies have to outlive the first
    // call.
    for (int twice = 0; twice < 2; ++twice) {
        s.revise(t);
        EXPECT_EQ(t.balises_table, (std::vector<std::string>{"<MK f=a_b z=2 >", "<M f=a >", "<M f=b >"}));
        EXPECT_EQ(t.intervalles_table, (std::vector<std::string>{"", "a ", "b "}));
        EXPECT_EQ(t.statuts_cas, (std::vector<std::string>{"1", "0"}));
        EXPECT_TRUE(s.revision_demandee);
    }
}

TEST(ReviewFlow, EveryTenthPresentedCaseSaves) {
    ReviewSession s;
    std::vector<int> saves;
    for (int c = 1; c <= 25; ++c)
        if (s.count_presented_case()) saves.push_back(c);
    EXPECT_EQ(saves, (std::vector<int>{10, 20}));
}

// Ticks as "place:columns" over a case of n occurrences whose display order reverses them.
std::string ticks(const ReviewSession& s) {
    std::string out;
    for (std::size_t i = 0; i < s.coches.size(); ++i) {
        std::string row;
        for (std::size_t k = 0; k < reading_columns; ++k)
            if (s.coches[i][k]) row += static_cast<char>('1' + k);
        if (!row.empty()) out += std::to_string(i + 1) + ":" + row + " ";
    }
    return out;
}

TEST(ReviewFlow, BoxRules) {
    struct Row {
        const char* name;
        void (*act)(ReviewSession&);
        std::string expected;
    };
    // left_click takes the index of an occurrence, right_click a place on screen. With the order
    // reversed, place p is occurrence 11 - p, so the range from place 3 to 7 prints as 8 down to
    // 4.
    const Row rows[] = {
        {"left click clears the other boxes of the occurrence",
         [](ReviewSession& s) {
             s.coches[2] = {1, 0, 0, 1, 0};
             s.left_click(2, 2, true, true);
         },
         "3:3 "},
        {"outside the levcon_ modes the other boxes stay",
         [](ReviewSession& s) {
             s.coches[2] = {1, 0, 0, 0, 0};
             s.left_click(2, 2, true, false);
         },
         "3:13 "},
        {"a range from place 3 to place 7 in column 2",
         [](ReviewSession& s) {
             s.coches[9] = {1, 0, 0, 0, 0};  // place 1: untouched
             s.coches[7] = {1, 0, 1, 0, 0};  // place 3
             s.right_click(2, 1);
             s.right_click(6, 1);
         },
         "4:2 5:2 6:2 7:2 8:2 10:1 "},
        {"a range from place 7 up to place 3 ticks nothing and starts anew",
         [](ReviewSession& s) {
             s.right_click(6, 1);
             s.right_click(2, 1);
             s.right_click(0, 4);
             s.right_click(1, 4);
         },
         "9:5 10:5 "},
        {"the head of a column ticks it all, then clears it",
         [](ReviewSession& s) {
             s.toggle_column(0);
             s.coches[4][1] = 1;
         },
         "1:1 2:1 3:1 4:1 5:12 6:1 7:1 8:1 9:1 10:1 "},
        {"twice",
         [](ReviewSession& s) {
             s.coches[4][1] = 1;
             s.toggle_column(0);
             s.toggle_column(0);
         },
         "5:2 "},
        {"the decision follows occurrence 1, not the top row",
         [](ReviewSession& s) {
             // Occurrence 1 is on the bottom row here. Its tick makes the click clear the column;
             // the empty top row would have led to ten ticks.
             s.coches[0][2] = 1;
             s.toggle_column(2);
         },
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ReviewSession s;
        s.coches.assign(10, {});
        for (std::size_t i = 0; i < 10; ++i) s.ordre_tri.push_back(9 - i);
        row.act(s);
        EXPECT_EQ(ticks(s), row.expected);
    }
}

}  // namespace
