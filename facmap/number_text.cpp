#include "facmap/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vd::facmap {
namespace {

using u128 = unsigned __int128;

constexpr std::array<std::uint64_t, 20> powers_of_ten = [] {
    std::array<std::uint64_t, 20> p{};
    std::uint64_t v = 1;
    for (std::size_t i = 0; i < p.size(); ++i, v *= 10) p[i] = v;
    return p;
}();
constexpr std::uint64_t lowest_15 = 100000000000000ULL;   // 10^14
constexpr std::uint64_t above_15 = 1000000000000000ULL;   // 10^15

// 10^k as a 128-bit integer, k from 0 to 22.
u128 power_of_ten(int k) {
    if (k <= 19) return powers_of_ten[static_cast<std::size_t>(k)];
    return static_cast<u128>(powers_of_ten[19]) * powers_of_ten[static_cast<std::size_t>(k - 19)];
}

// The 15 significant digits of a positive finite value and its decimal exponent: value is about
// digits × 10^(exponent − 14), with 10^14 <= digits < 10^15.
struct Significand {
    std::uint64_t digits;
    int exponent;
};

// Exact rounding of mantissa × 2^-shift × 10^k to a whole number, halves to even. Needs k in 0..22
// so that mantissa × 10^k fits in 128 bits, and shift in 1..127.
std::uint64_t scaled_round(std::uint64_t mantissa, int shift, int k) {
    const u128 q = static_cast<u128>(mantissa) * power_of_ten(k);
    const u128 whole = q >> shift;
    const u128 rest = q & ((static_cast<u128>(1) << shift) - 1);
    const u128 half = static_cast<u128>(1) << (shift - 1);
    u128 result = whole;
    if (rest > half || (rest == half && (whole & 1) != 0)) ++result;
    return static_cast<std::uint64_t>(result);
}

// 10^-9 .. 10^15 as doubles, to place a value between two powers of ten.
constexpr std::array<double, 25> decades = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
                                            1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                            1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The usual range (10^-8 <= value < 10^14) exactly, with integer arithmetic; nothing elsewhere.
bool fast_significand(double value, Significand& out) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);  // the sign bit is clear
    const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int shift = 1075 - biased;  // value = mantissa × 2^-shift
    if (shift <= 0 || shift > 127) return false;
    // floor(log10(2^(52 - shift))), which is floor(log10(value)) or one less.
    int exponent = ((52 - shift) * 78913) >> 18;
    if (exponent < -9 || exponent > 13) return false;
    if (value >= decades[static_cast<std::size_t>(exponent + 10)]) ++exponent;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 14 - exponent;
        if (k < 1 || k > 22) return false;
        const std::uint64_t digits = scaled_round(mantissa, shift, k);
        if (digits >= above_15) { ++exponent; continue; }
        if (digits < lowest_15) { --exponent; continue; }
        out = {digits, exponent};
        return true;
    }
    return false;
}

// Any positive finite value, through the standard library's exact conversion.
Significand slow_significand(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    // d.dddddddddddddde±XX
    std::uint64_t digits = static_cast<std::uint64_t>(buf[0] - '0');
    for (int i = 2; i < 16; ++i) digits = digits * 10 + static_cast<std::uint64_t>(buf[i] - '0');
    int exponent = 0;
    std::from_chars(buf + 17 + (buf[17] == '+' ? 1 : 0), res.ptr, exponent);
    return {digits, exponent};
}

// The 8 decimal digits of v (below 10^8) as ASCII bytes in one word, first digit in the lowest
// byte: every digit is found at once, in registers (halves, then pairs, then single digits).
std::uint64_t eight_digits(std::uint32_t v) {
    const std::uint64_t halves = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
    const std::uint64_t high_pairs = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;  // / 100
    const std::uint64_t pairs = high_pairs | ((halves - high_pairs * 100) << 16);
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;          // / 10
    const std::uint64_t digits = tens | ((pairs - tens * 10) << 8);
    return digits | 0x3030303030303030ULL;
}

// The 15 digits of `digits` (below 10^15) as ASCII bytes 0..14 of a 128-bit word.
u128 fifteen_digits(std::uint64_t digits) {
    const std::uint64_t high = eight_digits(static_cast<std::uint32_t>(digits / 100000000)) >> 8;
    const std::uint64_t low = eight_digits(static_cast<std::uint32_t>(digits % 100000000));
    return high | (static_cast<u128>(low) << 56);
}

}  // namespace

char* write_number(char* p, double value) {
    if (value == 0.0) {
        static constexpr char zero_text[] = "0.00000000000000";
        std::memcpy(p, zero_text, sizeof zero_text - 1);
        return p + sizeof zero_text - 1;
    }
    if (!std::isfinite(value)) return std::to_chars(p, p + longest_number, value).ptr;
    const double magnitude = std::fabs(value);
    Significand s{};
    if (!fast_significand(magnitude, s)) s = slow_significand(magnitude);
    if (s.exponent >= significant_digits - 1) {
        // Digits beyond the fifteenth exist before the point: one decimal keeps the point visible.
        return std::to_chars(p, p + longest_number, value, std::chars_format::fixed, 1).ptr;
    }
    // The digits are placed in registers and stored whole into the caller's ample room; the
    // pointer then moves by what counts.
    *p = '-';
    p += value < 0 ? 1 : 0;
    const u128 digits = fifteen_digits(s.digits);
    if (s.exponent >= 0) {
        const int shift = 8 * (s.exponent + 1);  // the whole part, then the point
        const u128 whole = digits & ((static_cast<u128>(1) << shift) - 1);
        const u128 text = whole | (static_cast<u128>('.') << shift) | ((digits >> shift) << (shift + 8));
        std::memcpy(p, &text, 16);
        return p + 16;
    }
    const int zeros = -s.exponent - 1;
    if (zeros <= 8) {
        std::memcpy(p, "0.00000000", 10);
    } else {
        p[0] = '0';
        p[1] = '.';
        std::memset(p + 2, '0', static_cast<std::size_t>(zeros));
    }
    p += 2 + zeros;
    std::memcpy(p, &digits, 16);
    return p + 15;
}

void append_number(std::string& out, double value) {
    char buf[longest_number];
    out.append(buf, write_number(buf, value));
}

}  // namespace vd::facmap
