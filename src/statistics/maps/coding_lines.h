#pragma once
// The lines of the maps' coding files (COLOR_*.txt): an item, typed blanks allowed around it, then a TAB
// and its code. The planisphere reads the code as a decimal number, the two-factor map as a whole one; the cut
// of the line is the same for both.

#include <string_view>

namespace vd {

struct CodingLine {
    std::string_view item;  // the text before the first TAB, without typed blanks at its ends
    std::string_view code;  // the rest of the line
};

// `text` without one final blank, when it ends with one: the blank a projection writes after its item.
inline std::string_view without_final_blank(std::string_view text) {
    if (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

// The item and code of line `number` (from 1) of `path`; a line without TAB throws vd::Failure
// ("ligne sans tabulation") naming them. Views into `line`.
CodingLine coding_line(std::string_view line, std::string_view path, long number);

}  // namespace vd
