/*
 * Cuts a header line at its blanks into names and values, kept in line order; a line without the
 * header's opening leaves the list empty.
 */
#include "toolkit/text_header.h"

#include <algorithm>

namespace vd {

void read_header_attributes(std::string_view line, std::vector<HeaderAttribute>& out) {
    out.clear();
    if (!line.starts_with(text_header_opening)) return;
    std::string_view rest = line.substr(text_header_opening.size());
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view word = rest.substr(0, end);
        rest.remove_prefix(end);
        // Only a ">" standing alone ends the reading; one stuck to a value, as in "a=b>", stays in
        // that value.
        if (word == ">") break;
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos) {
            out.push_back({word, {}});
        } else {
            out.push_back({word.substr(0, equals), word.substr(equals + 1)});
        }
    }
}

}  // namespace vd
