#pragma once
// Occurrences of a key counted by the year of the texts, as the counting commands of both windows
// write them into REPERAGES.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vd {

// Every year met is counted; only 1900 to 2020 are ever written.
using YearCounts = std::map<long long, std::int64_t>;

// Lines year TAB count, CR LF, for the years 1900 to 2020 whose count is above 0.
std::string occurrences_text(const YearCounts& counts);

// The refusal of a list holding `entry`, whose name gives no year: it names the text and the name it
// needs. Both counting commands refuse such a list before the key is asked.
std::string entry_without_year_message(std::string_view entry);

}  // namespace vd
