#pragma once
// Case rules on Windows-1252 words.
//
// Capitals are the letters A-Z, Š (138), Œ (140), Ž (142), Ÿ (159) and À-Þ (192-222) but for the sign ×
// (215); small letters are a-z, š (154), œ (156), ž (158) and ß-ÿ (223-255) but for the sign ÷ (247).
// Folding turns a capital into its small letter (À-Þ and A-Z 32 codes up, Š, Œ, Ž 16 up, Ÿ into ÿ) and
// leaves every other byte as it is: one fold for every lower-casing and every comparison without case, so
// that "Škoda", "ŠKODA" and "škoda" are one word everywhere. ß and × keep their case. None of these
// procedures changes the length of a word.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// Lower-cases `mot` in place and gives an initial capital E back the accent French spelling makes likely:
// "ê" for the words Etre and Etres; plain "e" for Elle, Elles, Eau and Eaux; "é" when the second letter is
// one of "bcdfgjklmnpqrstvz" and the third is "l", "r", a vowel of "aeiouyéèêîoôû", or "h" after "c"
// (Etat, Eglise, Echo), or when the second letter is "o" or "a" (Eole, Eaque); "e" otherwise.
void MINUSCULISER(std::string& mot);

// Case pattern of a word: 0 at least one small letter, the first character not a capital, at most one
// capital; 1 the first character a capital and at least one small letter; 2 no small letter (all
// capitals, no letter at all, or the empty word); 3 as 0 but with two capitals or more (l'ONU).
std::int16_t ANALYSER_CASSE(std::string_view mot);

// Rewrites `mot` in place as a lower-case key without accents: folded, then œ ò-ö to "o", à-æ to "a",
// ç to "c", è-ë to "e", ì-ï to "i", ñ to "n", ù-ü to "u"; every other byte stays (ß, ð, ø, ý, þ, ÿ).
void MINUSCULES_SANS_ACCENTS(std::string& mot);

}  // namespace vd
