/*
 * Checks the conversions between numbers and text with a decimal comma, and the half-to-even
 * rounding that goes with them. Most cases sit in tables that a loop compares row by row, under a
 * trace that tells which row failed. Formatting, rounding and parsing are first checked apart
 * against fixed results; the last test then feeds formatted text back into the parser. The tests
 * share no state, so their order is free.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vd;

namespace {

// Doubles show at most fifteen significant digits and singles seven, without trailing zeros. The
// rows pin both edges of the plain form: 0.0001 stays plain while 0.00001234 turns to an exponent,
// and 999999999999999.9 does so only because rounding to fifteen digits carries it to 1E+15.
TEST(Numbers, FormatsAndRoundsInFrenchConventions) {
    struct Row { std::string_view name; std::string got; std::string_view want; };
    // The "as written" rows decide a half on the decimal digits, not on the stored binary value.
    // The double for 2.675 lies slightly below it, yet the text must be 2,68: a tie between 2,67
    // and 2,68 goes to the even last digit.
    const Row rows[] = {
        {"zero", format_double(0.0), "0"},
        {"negative zero", format_double(-0.0), "0"},
        {"whole double", format_double(42.0), "42"},
        {"negative", format_double(-1.5), "-1,5"},
        {"one third, double", format_double(1.0 / 3.0), "0,333333333333333"},
        {"one third, single", format_single(1.0f / 3.0f), "0,3333333"},
        {"two thirds, double", format_double(2.0 / 3.0), "0,666666666666667"},
        {"tenth has no binary tail", format_double(0.1), "0,1"},
        {"sum with binary tail", format_double(0.1 + 0.2), "0,3"},
        {"single 0.22", format_single(0.22f), "0,22"},
        {"tiny", format_double(1e-20), "1E-20"},
        {"smallest plain", format_double(0.0001), "0,0001"},
        {"first exponent below", format_double(0.00001234), "1,234E-05"},
        {"largest plain", format_double(123456789012345.0), "123456789012345"},
        {"sixteen digits", format_double(1234567890123456.0), "1,23456789012346E+15"},
        {"eighteen digits", format_double(123456789012345678.0), "1,23456789012346E+17"},
        {"rounds up into exponent form", format_double(999999999999999.9), "1E+15"},
        {"single of ten million", format_single(1e7f), "1E+07"},
        {"single just below", format_single(1234567.0f), "1234567"},
        {"three-digit exponent", format_double(-2.5e-300), "-2,5E-300"},
        {"whole number", format_whole(-1234567890123LL), "-1234567890123"},
        {"whole zero", format_whole(0), "0"},
        {"not a number", format_double(std::nan("")), "-1,#IND"},
        {"infinite", format_double(-std::numeric_limits<double>::infinity()), "-1,#INF"},
        // Halves to the even neighbour, to a whole number and to decimals.
        {"0.5 to whole", format_decimals(0.5, 0), "0"},
        {"1.5 to whole", format_decimals(1.5, 0), "2"},
        {"2.5 to whole", format_decimals(2.5, 0), "2"},
        {"-2.5 to whole", format_decimals(-2.5, 0), "-2"},
        {"12.5 to whole", format_decimals(12.5, 0), "12"},
        {"13.5 to whole", format_decimals(13.5, 0), "14"},
        {"-0.4 to whole", format_decimals(-0.4, 0), "0"},
        {"not a half", format_decimals(2.5000001, 0), "3"},
        {"2.675 as written", format_decimals(2.675, 2), "2,68"},
        {"2.665 as written", format_decimals(2.665, 2), "2,66"},
        {"0.285 as written", format_decimals(0.285, 2), "0,28"},
        {"0.125 to 2", format_decimals(0.125, 2), "0,12"},
        {"0.005 to 2: half of the last place", format_decimals(0.005, 2), "0"},
        {"0.015 to 2", format_decimals(0.015, 2), "0,02"},
        {"0.0051 to 2", format_decimals(0.0051, 2), "0,01"},
        {"0.004 to 2: below half the last place", format_decimals(0.004, 2), "0"},
        {"0.0004 to 2: far below the last place", format_decimals(-0.0004, 2), "0"},
        {"trailing zeros dropped", format_decimals(2.5, 2), "2,5"},
        {"negative to 2", format_decimals(-1.0749, 2), "-1,07"},
        {"carry through nines", format_decimals(9.996, 2), "10"},
        {"zero to 2", format_decimals(0.0, 2), "0"},
        {"more decimals than it has", format_decimals(1.25, 5), "1,25"},
        {"rate held in single", format_single(static_cast<float>(round_half_even(1.0 / 8.0, 3))), "0,125"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.got, r.want);
    }
}

TEST(Numbers, RoundToWholeGivesIntegersHalvesToEven) {
    // An empty result means that no long long can stand for the value, as with 1e300 or not a
    // number.
    struct Row { double value; std::optional<long long> want; };
    const Row rows[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},   {-2.5, -2}, {12.5, 12}, {13.5, 14}, {-0.6, -1},
        {6732.0 * 3 / 8, 2524},  // 2524.5
        {5499.9999999999982, 5500},  // reads 5500 at 15 digits: a whole number, not the binary value
        {1e300, std::nullopt},   {std::nan(""), std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        // Comparing the optionals also checks presence, so a result of 0 cannot pass for an empty
        // one.
        EXPECT_EQ(round_to_whole(r.value), r.want);
    }
    EXPECT_EQ(round_half_even(5499.9999999999982), 5500.0);
    // The argument is the double just above the one nearest 0.123. As EXPECT_EQ compares doubles
    // exactly, the rounding must give the very value of the literal, without an error in the last
    // bit.
    EXPECT_EQ(round_half_even(0.12300000000000001, 3), 0.123);
}

TEST(Numbers, ParsesDecimalCommaOrPoint) {
    struct Row { std::string_view text; std::optional<double> want; };
    // Text that is not wholly a number gives an empty result, and so does 1e999, which overflows a
    // double, rather than infinity. The literals with \xA0 are split because a hex escape would
    // otherwise swallow the digits after it.
    const Row rows[] = {
        {"12,5", 12.5},        {"12.5", 12.5},   {" -1,07\t", -1.07}, {"+3", 3.0},   {",5", 0.5},
        {"5,", 5.0},           {"1E-05", 1e-5},  {"2,5e3", 2500.0},   {"0", 0.0},    {"", std::nullopt},
        {"   ", std::nullopt}, {"1,2,3", std::nullopt},              {"1 234", std::nullopt},
        {"abc", std::nullopt}, {"-", std::nullopt},                   {",", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt},                 {"0x10", std::nullopt},
        {"1E", std::nullopt},  {"12,5 kg", std::nullopt},             {"1e999", std::nullopt},
        // A typed no-break space is a blank around the number, never inside it.
        {"\xA0" "2,5\xA0", 2.5}, {"1\xA0" "234", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(parse_number(r.text), r.want);
    }

    struct WholeRow { std::string_view text; std::optional<long long> want; };
    // A decimal part is refused, not cut off, and twenty nines exceed long long. "+-3" guards
    // against dropping the plus and then accepting the rest as -3.
    const WholeRow whole_rows[] = {
        {"42", 42}, {" -7 ", -7}, {"+3", 3}, {"", std::nullopt}, {"+-3", std::nullopt}, {"2,5", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"10\xA0", 10}, {"\xA0\xA0", std::nullopt},
    };
    for (const WholeRow& r : whole_rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(parse_whole(r.text), r.want);
    }
}

TEST(Numbers, WrittenTextReadsBackAsTheSameValue) {
    // 123456789012345678 is written 1,23456789012346E+17 and comes back about 320 too high, well
    // within its tolerance of about 1234. For 0.0 the tolerance is itself zero, so it must come
    // back exactly.
    const double values[] = {0.0, -1.5, 2.5, 1.0 / 3.0, 1e-20, 123456789012345678.0, -0.000123, 6.02214076e23,
                             2.675, 1234.5678};
    for (const double v : values) {
        SCOPED_TRACE(v);
        const auto back = parse_number(format_double(v));
        // Ends the test here on an empty result, since the lines below dereference it.
        ASSERT_TRUE(back.has_value());
        // Fifteen significant digits: equal up to the last of them.
        EXPECT_NEAR(*back, v, std::abs(v) * 1e-14);
        // Digits may be lost in the first writing but not in the second: the text must stay the
        // same from then on.
        EXPECT_EQ(format_double(*back), format_double(v));
    }
    const float singles[] = {1.0f / 3.0f, 0.22f, -7.5f, 1e7f};
    for (const float v : singles) {
        SCOPED_TRACE(v);
        // The text of a single is read as a double, so it is narrowed again before being
        // formatted.
        const auto back = parse_number(format_single(v));
        ASSERT_TRUE(back.has_value());
        // Seven digits do not always name the same single again, but they always print the same.
        EXPECT_EQ(format_single(static_cast<float>(*back)), format_single(v));
        EXPECT_NEAR(*back, v, std::abs(v) * 1e-6);
    }
}

}  // namespace
