#pragma once
// Numbers as the workbench writes and reads them: French conventions (decimal comma), whatever the
// machine's locale. Every number written into a result file or a caption goes through here.
//
// General text of a value, as the Windows general number format gives it:
// - rounded to 15 significant digits (double) or 7 (single), trailing zeros dropped;
// - "0" for zero (negative zero included), a leading "-" for negatives, a comma before the decimals;
// - plain digits while the decimal exponent e of the first digit is -4 <= e < digits
//   ("0,0001", "123456789012345"); past that, one digit, the other digits after a comma, "E", the
//   exponent's sign and at least two exponent digits ("1E-05", "1E-20", "1,23456789012346E+17",
//   "1E+07" in single precision);
// - not a number or infinite (which no result should hold): "-1,#IND", "1,#INF", "-1,#INF".
//
// Rounding takes a half to the even neighbour, on the value as its 15-significant-digit general text
// shows it: 2.675 (held in binary as 2.67499999999999982...) is a half at 2 decimals and gives 2.68,
// and 0.285 gives 0.28. So a number read from a file rounds as it was written there, and rounding
// agrees with what the same value prints as. The result is the double nearest to the rounded decimal.

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// Appends the general text of a double (15 significant digits) / a single (7).
void append_double(std::string& out, double value);
void append_single(std::string& out, float value);
// Appends a whole number in digits, with a leading "-" when negative.
void append_whole(std::string& out, long long value);

std::string format_double(double value);
std::string format_single(float value);
std::string format_whole(long long value);

// Rounds to `decimals` decimals (0: a whole number), a half to the even neighbour. Values that are
// not finite come back unchanged; a negative `decimals` is taken as 0.
double round_half_even(double value, int decimals = 0);

// The nearest whole number, a half to the even neighbour; nothing when the value is not finite or
// lies outside the range of a 64-bit integer.
std::optional<long long> round_to_whole(double value);

// Rounded to at most `decimals` decimals, then written as general text: "2,5", "-1,07", "0".
std::string format_decimals(double value, int decimals);
void append_decimals(std::string& out, double value, int decimals);

// Reads a number written with a decimal comma or a decimal point: an optional sign, digits with at
// most one separator (".5", "5," accepted), an optional exponent ("1E-05", "2,5e3"). Blanks around it
// (spaces, tabs, and the no-break space French typing puts after a number: most numbers read are answers
// typed in a box) are ignored. Nothing for an empty text, any other character, or a value out of the
// range of a double.
std::optional<double> parse_number(std::string_view text);

// Reads a whole number: an optional sign and digits, blanks around ignored (as parse_number); nothing otherwise or when
// it lies outside the range of a 64-bit integer.
std::optional<long long> parse_whole(std::string_view text);

}  // namespace vd
