#pragma once
// The one rule of a soft hyphen (U+00AD, byte AD) in text from outside, however it came: a break point
// that web text marks inside a word, which no reader sees.

namespace vd {

// Whether a soft hyphen between the characters `before` and `after` (code points) stands inside a word,
// where it is no character: a letter on each side, but for a capital after a small letter, which opens
// a name of its own (the soft hyphen then stands for a hyphen between two names).
bool soft_hyphen_inside_word(char32_t before, char32_t after) noexcept;

}  // namespace vd
