#pragma once
// "Quantifier occurrences" and the year filter of "Extraire Documents": the year a text's name ends
// with, and the occurrences of a key in a text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// The year of a text name: the name cut at "_" with empty pieces dropped, the third piece from the end
// read as a whole number (ASCII digits only; a value past the 64-bit range saturates). Nothing when
// the name has fewer than three pieces or that piece is not a whole number.
std::optional<std::int64_t> year_of_name(std::string_view name);

// Occurrences of `key` in `text`: non-overlapping, found from left to right, case-sensitive. An empty
// key occurs nowhere.
std::int64_t count_occurrences(std::string_view text, std::string_view key);

// The counts of one run, by year. Only 1900 to 2020 are kept, the years the table shows; the others
// are counted like them and never written.
class YearCounts {
public:
    static constexpr std::int64_t first_year = 1900;
    static constexpr std::int64_t last_year = 2020;

    void add(std::int64_t year, std::int64_t count);
    // The lines year, TAB, count, CR LF for each year from 1900 to 2020 whose count is above 0.
    std::string table() const;

private:
    std::array<std::int64_t, last_year - first_year + 1> counts_{};
};

// A filter value "year-year" (ASCII digits, "-", ASCII digits): its two bounds. Nothing for any other
// value.
struct YearRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
};
std::optional<YearRange> year_range(std::string_view value);

}  // namespace vd
