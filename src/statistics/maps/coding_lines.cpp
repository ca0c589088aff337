#include "statistics/maps/coding_lines.h"

#include "toolkit/formats/tab_pair.h"

namespace vd {

CodingLine coding_line(std::string_view line, std::string_view path, long number) {
    const TabPair pair = checked_tab_pair(line, path, number);
    return {without_final_blank(pair.cle), pair.valeur};
}

}  // namespace vd
