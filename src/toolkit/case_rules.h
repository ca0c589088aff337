#pragma once
// Case rules on Windows-1252 words: the one fold (src/platform/letter_case.h: which bytes are capitals and
// small letters, and how each folds) and the procedures built on it.
//
// Capitals are the letters A-Z, Š (138), Œ (140), Ž (142), Ÿ (159) and À-Þ (192-222) but for the sign ×
// (215); small letters are a-z, š (154), œ (156), ž (158) and ß-ÿ (223-255) but for the sign ÷ (247).
// Folding turns a capital into its small letter (À-Þ and A-Z 32 codes up, Š, Œ, Ž 16 up, Ÿ into ÿ) and
// leaves every other byte as it is: one fold for every lower-casing and every comparison without case, so
// that "Škoda", "ŠKODA" and "škoda" are one word everywhere. ß and × keep their case. None of these
// procedures changes the length of a word.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/letter_case.h"

namespace vd {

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
