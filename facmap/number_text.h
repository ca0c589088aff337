#pragma once
// Numbers of the result files: fixed notation with a decimal point, never an exponent. A value is
// rounded to 15 significant digits (halves of its exact binary value to even) and written with all
// of them, trailing zeros kept: 0.25 gives 0.250000000000000, 80 gives 80.0000000000000 and 1.5e-7
// gives 0.000000150000000000000. A value of 10^14 or more keeps one decimal; zero (of either sign)
// is 0.00000000000000. Every line of a result file goes through this one rule.

#include <string>

namespace vd::facmap {

inline constexpr int significant_digits = 15;

// The longest text a finite value can take (the largest doubles in full).
inline constexpr int longest_number = 400;

// Writes the text of `value` at `out`, which has room for longest_number characters, and
// returns the end of what it wrote.
char* write_number(char* out, double value);

// Appends the text of `value` to `out`. An infinity or NaN, which no analysis produces, is written
// as the standard library spells it rather than as digits.
void append_number(std::string& out, double value);

}  // namespace vd::facmap
