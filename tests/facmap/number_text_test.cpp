/*
 * Checks the texts append_number writes: 15 significant digits in fixed notation, with at least
 * one decimal. A table gives expected texts for zeros, ties, carries and non-finite values. Random
 * doubles then go through both text_of and printf_rule, a second statement of the same rule, and
 * the two texts must match.
 */
#include "facmap/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

using vd::facmap::append_number;

namespace {

std::string text_of(double v) {
    std::string s;
    append_number(s, v);
    return s;
}

// The rule written with the C library, whose conversions are exact: the decimal exponent of the
// value rounded to 15 significant digits, then fixed notation with max(1, 14 - exponent) decimals.
std::string printf_rule(double v) {
    // Catches -0.0 as well, which compares equal to 0 and which printf would write with a minus
    // sign.
    if (v == 0) return "0.00000000000000";
    char sci[64];
    std::snprintf(sci, sizeof sci, "%.14e", v);
    // Needs a finite value, since "inf" and "nan" hold no 'e' to find. Reading the exponent after
    // rounding counts the carry: 9.999999999999999 prints as 1.00000000000000e+01, so exponent 1
    // leaves 13 decimals.
    const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
    const int decimals = std::max(1, 14 - exponent);
    // The 400 spare characters hold the sign, up to 309 integer digits, the point and the closing
    // NUL.
    std::string out(static_cast<std::size_t>(decimals) + 400, '\0');
    const int n = std::snprintf(out.data(), out.size(), "%.*f", decimals, v);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

TEST(NumberText, FifteenSignificantDigitsInFixedNotation) {
    struct Row { const char* name; double value; const char* text; };
    const Row rows[] = {
        {"zero", 0.0, "0.00000000000000"},
        {"negative zero has no sign", -0.0, "0.00000000000000"},
        {"quarter", 0.25, "0.250000000000000"},
        {"percentage", 80.0, "80.0000000000000"},
        {"negative", -1234.5, "-1234.50000000000"},
        {"small keeps its digits", 1.5e-7, "0.000000150000000000000"},
        {"below 1e-8", 1e-20, "0.0000000000000000000100000000000000"},
        {"third", 1.0 / 3.0, "0.333333333333333"},
        {"half to even, down", 1234567890123.125, "1234567890123.12"},
        {"half to even, up", 1234567890123.375, "1234567890123.38"},
        {"carry into a new digit", 9.999999999999999, "10.0000000000000"},
        {"carry below one", 0.09999999999999999, "0.100000000000000"},
        {"just below 10^14 rounds up to it", 99999999999999.99, "100000000000000.0"},
        {"10^15 keeps one decimal", 1e15, "1000000000000000.0"},
        {"one", 1.0, "1.00000000000000"},
        {"infinity is not turned into digits", -HUGE_VAL, "-inf"},
        {"nor is NaN", std::nan(""), "nan"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(text_of(r.value), r.text);
    }
}

TEST(NumberText, SmallestDenormalIsWrittenInFull) {
    const std::string text = text_of(std::numeric_limits<double>::denorm_min());
    // The value is about 4.94e-324, so it takes 14 + 324 = 338 decimals: 323 zeros, then the 15
    // digits.
    EXPECT_EQ(text, "0." + std::string(323, '0') + "494065645841247");
}

TEST(NumberText, AgreesWithTheCLibraryOverManyMagnitudes) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> exponent(-30.0, 20.0);
    std::uniform_int_distribution<std::uint64_t> bits;
    int checked = 0;
    for (int n = 0; n < 200000; ++n) {
        double v = std::pow(10.0, exponent(random));
        if (n % 3 == 0) v = -v;
        // Every so often, a neighbour of a power of ten or of a whole number, where rounding carries.
        if (n % 7 == 0) v = std::nextafter(std::pow(10.0, std::floor(exponent(random))), 0.0);
        // A v from -1 up to 0 becomes 0 here, since floor(v) + 1 is already 0.
        if (n % 11 == 0) v = std::nextafter(std::floor(v) + 1.0, 0.0);
        if (n % 13 == 0) {
            // Arbitrary bit patterns of finite doubles, denormals included.
            v = std::bit_cast<double>(bits(random));
            // Infinities and NaNs have no exponent for printf_rule to read.
            if (!std::isfinite(v)) continue;
        }
        ASSERT_EQ(text_of(v), printf_rule(v)) << "value " << std::hexfloat << v;
        ++checked;
    }
    // About one in 2048 of the roughly 15,000 bit patterns is skipped, so the count normally stays
    // far above this floor.
    EXPECT_GT(checked, 190000);
}
