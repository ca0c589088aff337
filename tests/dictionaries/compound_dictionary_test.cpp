#include "dictionaries/compound_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace vd {
namespace {

TEST(JoindreLemmeCompose, JoinsTheWordsOfTheLemma) {
    struct Row {
        std::string_view mot, joined;
    };
    const Row rows[] = {
        {"pomme de terre,pomme de terre.SF:s", "pomme de terre,pomme_de_terre.SF:s"},
        {"a besoin d',avoir besoin de.V:3a\t1", "a besoin d',avoir_besoin_de.V:3a\t1"},
        {"en fait,.A", "en fait,.A"},
        {"x y,a  b.A", "x y,a__b.A"},
        {"x y,déjà_joint.A"_w, "x y,déjà_joint.A"_w},
        // The lemma lies between the last "," and the last ".".
        {"a,b,c d.e f.SM", "a,b,c_d.e_f.SM"},
        {"sans virgule.A", "sans_virgule.A"},
    };
    std::string out;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mot);
        ASSERT_TRUE(JOINDRE_LEMME_COMPOSE(r.mot, out));
        EXPECT_EQ(out, r.joined);
    }
    for (std::string_view bad : {"pomme de terre,pomme de terre", "a.b,c d", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(JOINDRE_LEMME_COMPOSE(bad, out));
    }
}

TEST(CompoundWordCount, CountsPiecesOfTheSequence) {
    EXPECT_EQ(compound_word_count("pomme de terre,pomme_de_terre.SF:s"), 3);
    EXPECT_EQ(compound_word_count("en  fait,.A"), 3);  // two blanks in a row count one word more
    EXPECT_EQ(compound_word_count("seul,.A"), 1);
    EXPECT_EQ(compound_word_count("a b c d e f g h i,.A"), 9);
}

std::vector<std::string> entries(const CompoundTables& t, CompoundHalf half, int n, int c) {
    const auto e = t.entries(half, n, c);
    return {e.begin(), e.end()};
}

TEST(CompoundTables, InsertsBeforeTheFirstGreaterEntry) {
    CompoundTables t;
    const auto amb = CompoundHalf::amb;
    // An ascending bucket: the place is found by halving.
    for (std::string_view line : {"b c,.A", "d e,.A"}) t.append(amb, 2, 2, line);
    for (std::string_view line : {"c d,.A", "a b,.A", "z z,.A", "b c,.B", "\xE9t\xE9 x,.A", "\x9C" "uf x,.A"})
        t.insert_sorted(amb, 2, 2, line);
    EXPECT_EQ(entries(t, amb, 2, 2),
              (std::vector<std::string>{"a b,.A", "b c,.A", "b c,.B", "c d,.A", "d e,.A", "z z,.A", "\xE9t\xE9 x,.A",
                                        "\x9C" "uf x,.A"}));
    // A bucket out of order, as a hand-written file may be: the first greater entry, scanning.
    // (Halving would put "c" at the end.)
    for (std::string_view line : {"x,.A", "a,.A", "b,.A"}) t.append(amb, 3, 3, line);
    t.insert_sorted(amb, 3, 3, "c,.A");
    t.insert_sorted(amb, 3, 3, "d,.A");
    EXPECT_EQ(entries(t, amb, 3, 3), (std::vector<std::string>{"c,.A", "d,.A", "x,.A", "a,.A", "b,.A"}));

    EXPECT_TRUE(t.holds(amb, 3, 3, "d,.A"));
    EXPECT_FALSE(t.holds(CompoundHalf::namb, 3, 3, "d,.A"));
    EXPECT_FALSE(t.holds(amb, 2, 3, "d,.A"));
    EXPECT_EQ(t.size(amb), 13u);
    t.clear_half(amb);
    EXPECT_EQ(t.size(amb), 0u);
    EXPECT_FALSE(t.holds(amb, 3, 3, "d,.A"));
}

}  // namespace
}  // namespace vd
