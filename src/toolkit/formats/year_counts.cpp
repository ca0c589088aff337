#include "toolkit/formats/year_counts.h"

#include "platform/numbers.h"

namespace vd {

std::string occurrences_text(const YearCounts& counts) {
    std::string out;
    for (const auto& [year, count] : counts) {
        if (year < 1900 || year > 2020 || count <= 0) continue;
        append_whole(out, year);
        out += '\t';
        append_whole(out, count);
        out += "\r\n";
    }
    return out;
}

}  // namespace vd
