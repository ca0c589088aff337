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

std::int64_t count_occurrences(std::string_view text, std::string_view key) {
    if (key.empty()) return 0;
    std::int64_t count = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    // memmem rather than string_view::find: it skips ahead by more than one byte on a miss.
    while (static_cast<std::size_t>(end - at) >= key.size()) {
        const void* found = memmem(at, static_cast<std::size_t>(end - at), key.data(), key.size());
        if (found == nullptr) break;
        ++count;
        at = static_cast<const char*>(found) + key.size();
    }
    return count;
}

void YearCounts::add(std::int64_t year, std::int64_t count) {
    if (year >= first_year && year <= last_year) counts_[static_cast<std::size_t>(year - first_year)] += count;
}

std::string YearCounts::table() const {
    std::string out;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        if (counts_[i] <= 0) continue;
        append_whole(out, first_year + static_cast<long long>(i));
        out += '\t';
        append_whole(out, counts_[i]);
        out += "\r\n";
    }
    return out;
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
