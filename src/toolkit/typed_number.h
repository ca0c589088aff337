#pragma once
// A number typed in a panel's field: read as the prompts read theirs (platform/numbers.h parse_whole),
// so that "5 ", typed or pasted with a blank after it, is the 5 a prompt of the same command takes.

#include <optional>
#include <string_view>

namespace vd {

// The digits of a whole number typed in a field, without the typed blanks at its ends (a blank, a tab,
// a no-break space: is_typed_blank). A view into `text`. Nothing when what is left is empty or holds
// anything but the digits 0 to 9 (a sign, a decimal comma, a blank between digits): a field that
// counts or names something takes no sign.
std::optional<std::string_view> typed_digits(std::string_view text);

// Whether a field holds nothing but typed blanks: the field is still to be filled in, not a wrong number.
bool typed_field_empty(std::string_view text);

}  // namespace vd
