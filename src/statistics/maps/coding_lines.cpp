/*
 * Delegates the TAB check and the cut, then trims the item alone, passing the code on untouched.
 */
#include "statistics/maps/coding_lines.h"

#include "platform/text.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

CodingLine coding_line(std::string_view line, std::string_view path, long number) {
    const TabPair pair = checked_tab_pair(line, path, number);
    return {trim_typed_blanks(pair.cle), pair.valeur};
}

}  // namespace vd
