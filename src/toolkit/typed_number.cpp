/*
 * Both functions trim typed blanks first: blanks alone give no digits and count as empty, while
 * "-5" gives none yet is not empty.
 */
#include "toolkit/typed_number.h"

#include "platform/text.h"

namespace vd {

std::optional<std::string_view> typed_digits(std::string_view text) {
    const std::string_view digits = trim_typed_blanks(text);
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return digits;
}

bool typed_field_empty(std::string_view text) { return trim_typed_blanks(text).empty(); }

}  // namespace vd
