#pragma once
// The characters of system paths, for the file layer's own files: separators and the ASCII drive letters.

#include "platform/letter_case.h"

namespace vd::path_chars {

constexpr bool is_separator(char c) { return c == '/' || c == '\\'; }

constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? fold_capital(c) : c; }

}  // namespace vd::path_chars
