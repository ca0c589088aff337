#include "platform/numbers.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vd {

namespace {

// A finite non-zero value as decimal digits: d0,d1d2... x 10^exponent, with `count` significant
// digits and no trailing zero.
struct Decimal {
    bool negative = false;
    char digits[24]{};
    int count = 0;
    int exponent = 0;
};

// std::to_chars is exact (correctly rounded from the binary value) and never reads the locale.
template <typename T>
Decimal decompose(T value, int significant) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      significant - 1);
    Decimal d;
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < result.ptr && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    ++p;  // past 'e'
    std::from_chars(*p == '+' ? p + 1 : p, result.ptr, d.exponent);
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

void append_exponent(std::string& out, int exponent) {
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    char buffer[8];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    out.append(buffer, r.ptr);
}

template <typename T>
void append_general(std::string& out, T value, int significant) {
    if (std::isnan(value)) {
        out += "-1,#IND";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-1,#INF" : "1,#INF";
        return;
    }
    if (value == 0) {
        out += '0';  // negative zero too
        return;
    }
    const Decimal d = decompose(value, significant);
    if (d.negative) out += '-';
    if (d.exponent >= significant || d.exponent < -4) {
        out += d.digits[0];
        if (d.count > 1) {
            out += ',';
            out.append(d.digits + 1, d.count - 1);
        }
        append_exponent(out, d.exponent);
    } else if (d.exponent >= 0) {
        const int whole = d.exponent + 1;
        if (d.count <= whole) {
            out.append(d.digits, d.count);
            out.append(whole - d.count, '0');
        } else {
            out.append(d.digits, whole);
            out += ',';
            out.append(d.digits + whole, d.count - whole);
        }
    } else {
        out += "0,";
        out.append(-d.exponent - 1, '0');
        out.append(d.digits, d.count);
    }
}

}  // namespace

void append_double(std::string& out, double value) { append_general(out, value, 15); }
void append_single(std::string& out, float value) { append_general(out, value, 7); }

void append_whole(std::string& out, long long value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

std::string format_double(double value) {
    std::string s;
    append_double(s, value);
    return s;
}

std::string format_single(float value) {
    std::string s;
    append_single(s, value);
    return s;
}

std::string format_whole(long long value) {
    std::string s;
    append_whole(s, value);
    return s;
}

double round_half_even(double value, int decimals) {
    if (!std::isfinite(value) || value == 0) return value;
    if (decimals < 0) decimals = 0;
    if (decimals == 0 && value == std::trunc(value)) return value;

    Decimal d = decompose(value, 15);
    // Digit i stands for 10^(exponent - i); the digits kept are those down to 10^-decimals.
    const int kept = d.exponent + decimals + 1;
    if (kept >= d.count) {
        // The 15-digit decimal already has no more decimals than asked; it is the value shown, so it
        // is what comes back (5499.9999999999982 reads 5500 and is 5500, not the binary neighbour).
        char text[48];
        int n = 0;
        if (d.negative) text[n++] = '-';
        for (int j = 0; j < d.count; ++j) text[n++] = d.digits[j];
        text[n++] = 'e';
        const auto r = std::to_chars(text + n, text + sizeof text, d.exponent - d.count + 1);
        double result = 0;
        std::from_chars(text, r.ptr, result);
        return result;
    }
    if (kept < 0) return 0.0;           // below half of the last decimal kept

    const char first_dropped = d.digits[kept];
    const bool more_after = d.count > kept + 1;  // trailing zeros are gone: anything left is non-zero
    const bool last_kept_odd = kept > 0 && ((d.digits[kept - 1] - '0') % 2 == 1);
    const bool up = first_dropped > '5' || (first_dropped == '5' && (more_after || last_kept_odd));

    // The rounded value is an integer mantissa of `kept` digits times 10^-decimals.
    char text[48];
    int n = 0;
    if (d.negative) text[n++] = '-';
    if (kept == 0) {
        text[n++] = up ? '1' : '0';
    } else {
        int i = kept - 1;
        if (up) {
            while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
            if (i >= 0) ++d.digits[i];
            else text[n++] = '1';  // carry past the first digit: 9,99 -> 10,0
        }
        for (int j = 0; j < kept; ++j) text[n++] = d.digits[j];
    }
    text[n++] = 'e';
    const auto r = std::to_chars(text + n, text + sizeof text, -decimals);
    double result = 0;
    std::from_chars(text, r.ptr, result);
    return result == 0 ? 0.0 : result;
}

std::optional<long long> round_to_whole(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = round_half_even(value, 0);
    // 2^63 is exactly representable; every double below it in magnitude fits.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0) return std::nullopt;
    return static_cast<long long>(r);
}

std::string format_decimals(double value, int decimals) {
    std::string s;
    append_decimals(s, value, decimals);
    return s;
}

void append_decimals(std::string& out, double value, int decimals) {
    append_double(out, round_half_even(value, decimals));
}

std::optional<double> parse_number(std::string_view text) {
    text = trim_typed_blanks(text);
    if (text.empty()) return std::nullopt;

    // Checked by hand first: std::from_chars alone would also take "inf", "nan" and hex forms.
    std::size_t i = 0;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    const std::size_t mantissa_start = i;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    // The text with a decimal point and without a "+" sign, in a stack buffer when it fits.
    char small[64];
    std::string large;
    const std::size_t length = text.size() - mantissa_start + (negative ? 1 : 0);
    char* buffer = small;
    if (length > sizeof small) {
        large.resize(length);
        buffer = large.data();
    }
    std::size_t n = 0;
    if (negative) buffer[n++] = '-';
    for (std::size_t j = mantissa_start; j < text.size(); ++j) buffer[n++] = text[j] == ',' ? '.' : text[j];

    double value = 0;
    const auto r = std::from_chars(buffer, buffer + n, value);
    if (r.ec != std::errc{} || r.ptr != buffer + n) return std::nullopt;
    return value;
}

std::optional<long long> parse_whole(std::string_view text) {
    text = trim_typed_blanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace vd
