/*
 * Cuts a line at its first TAB into two views, usable only while the text behind the line lives.
 */
#include "toolkit/formats/tab_pair.h"

#include <string>

#include "platform/failure.h"
#include "toolkit/string_split.h"

namespace vd {

std::optional<TabPair> split_tab_pair(std::string_view line) {
    const std::optional<FirstCut> cut = cut_at_first(line, '\t');
    return cut ? std::optional<TabPair>(TabPair{cut->before, cut->after}) : std::nullopt;
}

TabPair checked_tab_pair(std::string_view line, std::string_view file, long number) {
    // An empty line holds no TAB either, so it is refused too; a caller that allows blank lines
    // skips them first.
    const std::optional<TabPair> pair = split_tab_pair(line);
    if (!pair) throw_line_without_tab(file, number);
    return *pair;
}

void throw_line_without_tab(std::string_view file, long number) {
    throw Failure("ligne sans tabulation", std::string(file), number);
}

}  // namespace vd
