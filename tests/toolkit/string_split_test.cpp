/*
 * Checks the splitters that cut a text into pieces held by a StringSplit, with empty pieces either
 * kept or dropped, and the single cut at a first separator. Tables of rows pair each text with its
 * expected pieces. Results are passed in by the caller and refilled by each call, so the tests
 * reuse them on purpose to catch pieces surviving from an earlier cut.
 */
#include "toolkit/string_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vd;

namespace {

// Copies the pieces into a vector, so that a comparison checks their number and order and a
// failure can print them.
std::vector<std::string_view> pieces(const StringSplit& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(StringSplit, KeptAndDroppedEmptyPieces) {
    struct Row {
        std::string_view text;
        std::string_view separator;
        std::vector<std::string_view> kept;
        std::vector<std::string_view> dropped;
        std::string_view rest;  // what a consuming splitter leaves of its input
    };
    // The search goes left to right without overlap and minds letter case: "aaa" at "aa" gives ""
    // then "a", and "aXbxc" is cut at the small x only.
    const Row rows[] = {
        {"a;;b", ";", {"a", "", "b"}, {"a", "b"}, "b"},
        {"a;", ";", {"a", ""}, {"a"}, ""},
        {";a", ";", {"", "a"}, {"a"}, "a"},
        {"", ";", {""}, {}, ""},
        {";", ";", {"", ""}, {}, ""},
        {"abc", ";", {"abc"}, {"abc"}, "abc"},
        {"x\r\ny\r\n", "\r\n", {"x", "y", ""}, {"x", "y"}, ""},
        {"aaa", "aa", {"", "a"}, {"a"}, "a"},
        {"aXbxc", "x", {"aXb", "c"}, {"aXb", "c"}, "c"},
        {"12/05/2024", "/", {"12", "05", "2024"}, {"12", "05", "2024"}, "2024"},
        {"a b", "", {"a b"}, {"a b"}, "a b"},  // an empty separator occurs nowhere
        {"", "", {""}, {}, ""},
    };
    // The same two results are reused across rows: a short cut after a long one shows nothing of it.
    StringSplit kept, dropped;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " at [" + std::string(r.separator) + "]");
        DECOUPER_CHAINE(r.text, r.separator, kept);
        EXPECT_EQ(pieces(kept), r.kept);
        // The rest is the last piece with empties kept, even for the dropping splitter: "a;"
        // leaves "" although its only dropped-mode piece is "a".
        EXPECT_EQ(kept.rest(), r.rest);
        // Reading one past the last piece gives an empty text, so a caller may ask for a missing
        // field.
        EXPECT_EQ(kept[kept.size()], "");
        DECOUPER_SANS_VIDES(r.text, r.separator, dropped);
        EXPECT_EQ(pieces(dropped), r.dropped);
        EXPECT_EQ(dropped.rest(), r.rest);
        EXPECT_EQ(dropped[dropped.size()], "");
    }
}

// The no-break space of French typography and a TAB part words as a blank does.
TEST(StringSplit, BlanksAndNoBreakSpacesPartWords) {
    struct Row {
        std::string_view name, text;
        std::vector<std::string_view> kept, dropped;
    };
    // Each blank cuts on its own, so two in a row leave an empty piece between them. Literals are
    // split after \xA0 where the next letter, a or b, would be read as a hexadecimal digit.
    const Row rows[] = {
        {"date with a no-break space", "lundi 1er\xA0octobre 2012", {"lundi", "1er", "octobre", "2012"},
         {"lundi", "1er", "octobre", "2012"}},
        {"blank then no-break space", "a \xA0" "b", {"a", "", "b"}, {"a", "b"}},
        {"at both ends", "\xA0" "a ", {"", "a", ""}, {"a"}},
        {"TAB", "a\tb", {"a", "b"}, {"a", "b"}},
        {"empty", "", {""}, {}},
    };
    StringSplit kept, dropped;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        split_at_blanks(r.text, true, kept);
        EXPECT_EQ(pieces(kept), r.kept);
        EXPECT_EQ(kept.rest(), r.kept.back());
        split_at_blanks(r.text, false, dropped);
        EXPECT_EQ(pieces(dropped), r.dropped);
    }
}

TEST(StringSplit, SlashSplitterDropsEmptyAlternatives) {
    struct Row { std::string_view text; std::vector<std::string_view> pieces; };
    // Only the slash cuts: the dots and the colon of ".SF/r.V:3a" stay inside their pieces.
    const Row rows[] = {
        {"/N/V", {"N", "V"}}, {"a//b/", {"a", "b"}}, {"/", {}}, {"", {}}, {".SF/r.V:3a", {".SF", "r.V:3a"}}};
    StringSplit out;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        DECOUPER_BARRES(r.text, out);
        EXPECT_EQ(pieces(out), r.pieces);
    }
}

TEST(StringSplit, SecondResultCutsAPieceOfTheFirstAgain) {
    const std::string record = "porte\t.SF/r.V\t12";
    StringSplit fields, alternatives;
    DECOUPER_CHAINE(record, "\t", fields);
    // Cuts a piece of the first result into a second one; the first must still hold its three
    // fields afterwards.
    DECOUPER_CHAINE_BIS(fields[1], "/", alternatives);
    EXPECT_EQ(pieces(alternatives), (std::vector<std::string_view>{".SF", "r.V"}));
    EXPECT_EQ(pieces(fields), (std::vector<std::string_view>{"porte", ".SF/r.V", "12"}));
    // Cutting ".SF/r.V" at the dot gives "", "SF/r" and "V"; the leading empty piece is dropped,
    // and nothing of the previous alternatives remains.
    DECOUPER_SANS_VIDES_BIS(fields[1], ".", alternatives);
    EXPECT_EQ(pieces(alternatives), (std::vector<std::string_view>{"SF/r", "V"}));
}

TEST(StringSplit, CutAtFirstSeparatorKeepsTheRestWhole) {
    struct Row {
        std::string_view text;
        bool cut;
        std::string_view before, after;
    };
    const Row rows[] = {
        {"chevaux,2l.SM:p/.SM:p", true, "chevaux", "2l.SM:p/.SM:p"},
        {"a,b,c", true, "a", "b,c"},
        {",", true, "", ""},
        {"sans virgule", false, "", ""},
        {"", false, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const std::optional<FirstCut> cut = cut_at_first(r.text, ',');
        // No separator gives no value at all, which keeps "sans virgule" distinct from ",", a real
        // cut with two empty sides.
        ASSERT_EQ(cut.has_value(), r.cut);
        if (!cut) continue;
        EXPECT_EQ(cut->before, r.before);
        EXPECT_EQ(cut->after, r.after);
    }
}
