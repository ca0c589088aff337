#pragma once
// Case rules on Windows-1252 words.
//
// Capitals are the letters A-Z, Œ (140) and À-Þ (192-222) but for the sign × (215); small letters are
// a-z, œ (156) and ß-ÿ (223-255) but for the sign ÷ (247). Š, Ž, Ÿ and their small forms are neither.
// Folding turns a capital into its small letter (code + 32, Œ into œ) and leaves every other byte as it
// is. None of these procedures changes the length of a word.

#include <cstdint>
#include <string>
#include <string_view>

namespace vd {

// The capital range that the system tests an initial with (a proper noun, a category code, a word after a
// full stop): codes 65 to 90 and 192 to 223, the signs × and ß included and Œ left out, unlike is_capital.
constexpr bool in_capital_range(unsigned char c) { return (c >= 65 && c <= 90) || (c >= 192 && c <= 223); }
constexpr bool is_capital(unsigned char c) {
    return (c >= 65 && c <= 90) || c == 140 || (c >= 192 && c <= 222 && c != 215);
}
constexpr bool is_small_letter(unsigned char c) {
    return (c >= 97 && c <= 122) || c == 156 || (c >= 223 && c != 247);
}
constexpr char fold_capital(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 140) return static_cast<char>(156);
    return is_capital(c) ? static_cast<char>(c + 32) : ch;
}
// The letter that case-blind search compares: fold_capital's, and the capitals Š, Ž, Ÿ, which
// lower-casing keeps, onto š, ž, ÿ as well, so that "Škoda" and "škoda", "ŽIŽKOV" and "Žižkov" are one word.
constexpr char fold_case_blind(char ch) {
    switch (static_cast<unsigned char>(ch)) {
        case 138: return static_cast<char>(154);  // Š
        case 142: return static_cast<char>(158);  // Ž
        case 159: return static_cast<char>(255);  // Ÿ
        default: return fold_capital(ch);
    }
}
// The one upper-case map, the way back of fold_capital: a small letter (a-z, à-þ but ÷) becomes the capital
// 32 codes down, and œ, š, ž, ÿ become Œ, Š, Ž, Ÿ, the capitals Windows-1252 keeps apart; every other
// character stays (ß, which has no capital, and ÷ included).
constexpr char capital_of(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 224 && c <= 254 && c != 247)) return static_cast<char>(c - 32);
    switch (c) {
        case 156: return static_cast<char>(140);  // œ
        case 154: return static_cast<char>(138);  // š
        case 158: return static_cast<char>(142);  // ž
        case 255: return static_cast<char>(159);  // ÿ
        default: return ch;
    }
}

// Lower-cases `mot` in place and gives an initial capital E back the accent French spelling makes likely:
// "ê" for the words Etre and Etres; plain "e" for Elle, Elles, Eau and Eaux; "é" when the second letter is
// one of "bcdfgjklmnpqrstvz" and the third is "l", "r", a vowel of "aeiouyéèêîoôû", or "h" after "c"
// (Etat, Eglise, Echo), or when the second letter is "o" or "a" (Eole, Eaque); "e" otherwise.
void MINUSCULISER(std::string& mot);

// The key of case-blind search: `mot` lower-cased by MINUSCULISER (an initial E given its accent), then
// its Š, Ž, Ÿ folded by fold_case_blind. MINUSCULISER itself, which the lexicons and index keys follow,
// keeps those three capitals.
void fold_case_blind(std::string& mot);

// Case pattern of a word: 0 at least one small letter, the first character not a capital, at most one
// capital; 1 the first character a capital and at least one small letter; 2 no small letter (all
// capitals, no letter at all, or the empty word); 3 as 0 but with two capitals or more (l'ONU).
std::int16_t ANALYSER_CASSE(std::string_view mot);

// Rewrites `mot` in place as a lower-case key without accents: folded, then œ ò-ö to "o", à-æ to "a",
// ç to "c", è-ë to "e", ì-ï to "i", ñ to "n", ù-ü to "u"; every other byte stays (ß, ð, ø, ý, þ, ÿ).
void MINUSCULES_SANS_ACCENTS(std::string& mot);

}  // namespace vd
