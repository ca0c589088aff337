#pragma once
// The one fold of Windows-1252 letters, which src/toolkit/case_rules.h builds its procedures on and every
// layer uses: the capitals (A-Z, Š, Œ, Ž, Ÿ, À-Þ but ×), the small letters (a-z, š, œ, ž, ß-ÿ but ÷), the
// ranges the system tests initials with, and the map from each capital to its small letter and back.
// It lives in the platform so that the text layer's own rules (a soft hyphen before a capital) ask it
// too: no other code writes a case rule with codes.

#include <array>
#include <string>

namespace vd {

constexpr bool is_capital(unsigned char c) {
    return (c >= 65 && c <= 90) || c == 138 || c == 140 || c == 142 || c == 159 || (c >= 192 && c <= 222 && c != 215);
}
constexpr bool is_small_letter(unsigned char c) {
    return (c >= 97 && c <= 122) || c == 154 || c == 156 || c == 158 || (c >= 223 && c != 247);
}
// The capital range that the system tests an initial with (a proper noun, a category code, a word after a
// full stop): codes 65 to 90 and 192 to 223, the signs × and ß included and Œ left out, unlike is_capital;
// Š, Ž and Ÿ are capitals there too.
constexpr bool in_capital_range(unsigned char c) {
    return (c >= 65 && c <= 90) || (c >= 192 && c <= 223) || c == 138 || c == 142 || c == 159;
}

// The small-letter range that the system tests a word's letters with, as in_capital_range its capitals
// (a word after a full stop, the head of a repeated sequence, a word of a context, a form "Mots collés"
// may cut): a-z, š, ž and the codes from 224 (÷ included; ß and œ, which the tagged texts spell "oe",
// left out).
constexpr bool in_small_range(unsigned char c) { return (c >= 'a' && c <= 'z') || c >= 224 || c == 154 || c == 158; }

namespace detail {
constexpr unsigned char small_of(unsigned char c) {
    if (!is_capital(c)) return c;
    if (c == 159) return 255;                      // Ÿ
    if (c >= 138 && c <= 142) return c + 16;       // Š Œ Ž
    return c + 32;
}
constexpr std::array<char, 256> fold_table = [] {
    std::array<char, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<char>(small_of(static_cast<unsigned char>(b)));
    return t;
}();
// The way back: each small letter that a capital folds to, to that capital; every other byte stays.
constexpr std::array<char, 256> capital_table = [] {
    std::array<char, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<char>(b);
    for (unsigned b = 0; b < 256; ++b)
        if (is_capital(static_cast<unsigned char>(b))) t[static_cast<unsigned char>(small_of(static_cast<unsigned char>(b)))] = static_cast<char>(b);
    return t;
}();
}  // namespace detail

constexpr char fold_capital(char ch) { return detail::fold_table[static_cast<unsigned char>(ch)]; }
// The one upper-case map, the way back of fold_capital: œ, š, ž, ÿ become Œ, Š, Ž, Ÿ, a-z and à-þ (but
// ÷) the capital 32 codes down; every other character stays (ß, which has no capital, included).
constexpr char capital_of(char ch) { return detail::capital_table[static_cast<unsigned char>(ch)]; }

// Folds every capital of `text` in place, byte by byte, with no initial E rule: a label compared without
// case, or a lower-cased text (TEXTE_MIN) that an earlier build wrote, whose fold kept Š, Ž and Ÿ, which
// then reads as this build writes it.
inline void fold_capitals(std::string& text) {
    for (char& c : text) c = fold_capital(c);
}

}  // namespace vd
