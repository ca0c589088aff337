/*
 * Cuts a line at its first TAB; a line without one gives nothing, or a Failure carrying the file
 * and line number in the checked form.
 */
#include "toolkit/tab_pair.h"

#include <string>

#include "platform/failure.h"

namespace vd {

std::optional<TabPair> split_tab_pair(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    // Later TABs stay in the second part, and both parts are views into `line`.
    return TabPair{line.substr(0, tab), line.substr(tab + 1)};
}

TabPair checked_tab_pair(std::string_view line, std::string_view file, long number) {
    const std::optional<TabPair> pair = split_tab_pair(line);
    if (!pair) throw_line_without_tab(file, number);
    return *pair;
}

void throw_line_without_tab(std::string_view file, long number) {
    throw Failure("ligne sans tabulation", std::string(file), number);
}

}  // namespace vd
