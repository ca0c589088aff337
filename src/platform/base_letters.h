#pragma once
// What becomes of a character that Windows-1252 lacks, when text comes in from UTF-8: a Latin letter
// with marks the set lacks is written as its base letter (the letter left once the marks that the set
// cannot show are dropped: "ğ" g, "ł" l, "ș" s, "ǿ" ø, "ễ" ê), the ligatures "ﬁ" "ﬂ" "ﬀ" "ﬃ" "ﬄ" as
// their letters, the Unicode hyphens as "-", the Unicode blanks and the line and paragraph separators
// as a blank. Every other character has no stand-in.

#include <optional>
#include <string_view>

namespace vd {

// The Windows-1252 bytes that stand for `code`, a character the set lacks; empty when none does.
std::string_view base_letters(char32_t code);

// The Windows-1252 letter that `base` (an ASCII letter) and the combining mark `mark` (U+0300 to
// U+036F) that follows it make together (text in decomposed form: "e" U+0301 is "é"); nothing when
// the set has no such letter.
std::optional<char> composed_letter(char base, char32_t mark);

}  // namespace vd
