#include "platform/text.h"

#include <gtest/gtest.h>

using namespace vd;

TEST(Text, LiteralConvertsToWindows1252) {
    struct Row { std::string_view name; std::string_view got; std::string_view want; };
    const Row rows[] = {
        {"ascii", "Abc"_w, "Abc"},
        {"e acute", "é"_w, "\xE9"},
        {"euro", "€"_w, "\x80"},
        {"oe ligature", "Œuvre œuf"_w, "\x8Cuvre \x9C" "uf"},
        {"right quote", "l’eau"_w, "l\x92" "eau"},
        {"mixed", "Accès à Sor&Ven"_w, "Acc\xE8s \xE0 Sor&Ven"},
        {"empty", ""_w, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.got, r.want);
    }
}

TEST(Text, CodePointOrderPutsOeAfterYDiaeresis) {
    EXPECT_LT(compare_codes("\xFF", "\x9C"), 0);   // ÿ < œ
    EXPECT_GT(compare_codes("\x80", "\x81"), 0);
    EXPECT_LT(compare_codes("abc", "abd"), 0);
    EXPECT_LT(compare_codes("ab", "abc"), 0);
    EXPECT_EQ(compare_codes("abc", "abc"), 0);
    EXPECT_LT(compare_codes("Z", "a"), 0);
}

TEST(Text, Utf8RoundTripAndRepair) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(from_utf8(to_utf8(all)), all);
    EXPECT_EQ(utf8_size(all), to_utf8(all).size());
    // A stray Windows-1252 byte in UTF-8 text is kept; a character outside the set becomes "?".
    EXPECT_EQ(from_utf8("caf\xE9 \xC3\xA9t\xC3\xA9"), "caf\xE9 \xE9t\xE9");
    EXPECT_EQ(from_utf8("\xE4\xB8\xAD"), "?");
    EXPECT_EQ(from_utf8("\xC0\x80"), "\xC0\x80");  // overlong form: not decoded
}

// What the user types is converted as the imports convert text: "Erdoğan" finds what the import wrote,
// and no result is named with a "?".
TEST(Text, TypedTextTakesBaseLetters) {
    EXPECT_EQ(from_typed_utf8("Erdo\xC4\x9F" "an"), "Erdogan");
    EXPECT_EQ(from_typed_utf8("c\xC5\x93ur \xC3\xA9t\xC3\xA9"), "c\x9Cur \xE9t\xE9");
    EXPECT_EQ(from_typed_utf8("x\xE4\xB8\xADy"), "xy");
    // A Unicode blank typed or pasted is a blank, the minus sign a hyphen-minus.
    EXPECT_EQ(from_typed_utf8("Le\xE2\x80\xAFMonde\xE2\x80\x89\xE2\x88\x92" "3"), "Le Monde -3");
    // A word pasted from a web page with its break points is the word the import wrote; a file name from
    // the system keeps every character it has.
    EXPECT_EQ(from_typed_utf8("inter\xC2\xAD" "nationale"), "internationale");
    EXPECT_EQ(from_utf8("inter\xC2\xAD" "nationale"), "inter\xAD" "nationale");
    EXPECT_TRUE(is_well_formed_utf8("caf\xC3\xA9"));
    EXPECT_FALSE(is_well_formed_utf8("caf\xE9"));
}
