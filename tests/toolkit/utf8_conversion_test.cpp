#include "toolkit/utf8_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

using namespace vd;

TEST(Utf8Conversion, ConvertsWellFormedTextAndLeavesNothingForWhatItCannot) {
    struct Row {
        std::string_view name;
        std::string_view utf8;
        std::string_view cp1252;
    };
    const Row rows[] = {
        {"e acute", "\xC3\xA9", "\xE9"},
        {"c cedilla capital", "\xC3\x87", "\xC7"},
        {"guillemet", "\xC2\xAB", "\xAB"},
        {"no-break space", "\xC2\xA0", "\xA0"},
        {"right quote", "\xE2\x80\x99", "\x92"},
        {"trade mark", "\xE2\x84\xA2", "\x99"},
        {"bullet", "\xE2\x80\xA2", "\x95"},
        {"euro", "\xE2\x82\xAC", "\x80"},
        {"oe and ellipsis", "\xC5\x93uvre\xE2\x80\xA6", "\x9C" "uvre\x85"},
        {"S caron, f hook, tilde", "\xC5\xA0\xC6\x92\xCB\x9C", "\x8A\x83\x98"},
        {"C1 controls give their bytes", "\xC2\x80\xC2\x92\xC2\x9D", "\x80\x92\x9D"},
        {"leading byte-order mark", "\xEF\xBB\xBF" "abc", "abc"},
        {"byte-order mark further on", "a\xEF\xBB\xBF", "a"},
        // The narrow no-break space that French press text puts before ; : ! ? and inside numbers.
        {"narrow no-break space", "maire\xE2\x80\xAF; 12\xE2\x80\xAF" "000, dit-il\xE2\x80\xAF!",
         "maire; 12000, dit-il!"},
        {"arrow outside the set", "a\xE2\x86\x92z", "az"},
        {"e caron outside the set", "\xC4\x9B", ""},
        {"four-byte character", "x\xF0\x9F\x98\x80y", "xy"},
        {"mixed line loses its Windows-1252 letters", "caf\xE9 et \xC3\xA9t\xC3\xA9", "caf et \xE9t\xE9"},
        {"lone lead byte at the end", "abc\xC3", "abc"},
        {"lead byte before a non-continuation", "\xC3\xC3\xA9x", "\xE9x"},
        {"sequence cut short keeps the letter after it", "\xE2\x80" "ab", "ab"},
        {"overlong form", "\xC0\x80z", "z"},
        {"stray continuation byte", "\xA9t\xE9", "t"},
        {"ascii", "Le chat, 12 !", "Le chat, 12 !"},
        {"empty", "", ""},
    };
    std::string out = "stale";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CONVERTIR_UTF8_ANSI(r.utf8, out);
        EXPECT_EQ(out, r.cp1252);
    }
}

TEST(Utf8Conversion, EveryWindows1252CharacterComesBack) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(CONVERTIR_UTF8_ANSI(to_utf8(all)), all);
}
