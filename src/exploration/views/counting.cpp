/*
 * Cuts year digits out of text names and filter values and hands each piece to one strict parser,
 * so one bad piece makes the whole answer empty.
 */
#include "exploration/views/counting.h"

#include <cstring>
#include <limits>

#include "platform/numbers.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

std::optional<std::int64_t> whole_number(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const int d = c - '0';
        // The bound is tested before multiplying, so nothing overflows: at 922337203685477580 a
        // further 7 still fits exactly, while an 8 gives max, and later digits keep it there.
        value = value > (max - d) / 10 ? max : value * 10 + d;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> year_of_name(std::string_view name) {
    StringSplit pieces;
    DECOUPER_SANS_VIDES(name, "_", pieces);
    if (pieces.size() < 3) return std::nullopt;
    return whole_number(pieces[pieces.size() - 3]);
}

std::optional<YearRange> year_range(std::string_view value) {
    const std::size_t dash = value.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto from = whole_number(value.substr(0, dash));
    const auto to = whole_number(value.substr(dash + 1));
    if (!from || !to) return std::nullopt;
    return YearRange{*from, *to};
}

}  // namespace vd
