/*
 * Works out the case of Windows-1252 words byte by byte: lower-casing, classing by capitals, and
 * reduction to an unaccented key. The lower-casing and the key both rest on fold_capital; the
 * first adds a guess at the accent of an initial E, the second looks each byte up in a table built
 * at compile time.
 */
#include "toolkit/case_rules.h"

#include <array>

#include "platform/text.h"

namespace vd {

namespace {

bool in_set(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// The small letter that stands for an initial capital E, read from the word as it was given.
char initial_e(std::string_view word) {
    // These comparisons and the letter sets below hold small letters, so a word all in capitals
    // falls through to a plain "e": "Etat" gives "état" but "ETAT" gives "etat".
    if (word == "Etre" || word == "Etres") return "ê"_w.front();
    if (word == "Elle" || word == "Elles" || word == "Eau" || word == "Eaux") return 'e';
    const char e_acute = "é"_w.front();
    if (word.size() < 2) return 'e';
    const char s = word[1];
    if (in_set(s, "bcdfgjklmnpqrstvz")) {
        if (word.size() <= 2) return 'e';
        const char t = word[2];
        const bool accented = t == 'l' || t == 'r' || (s == 'c' && t == 'h') || in_set(t, "aeiouyéèêîoôû"_w);
        return accented ? e_acute : 'e';
    }
    return (s == 'o' || s == 'a') ? e_acute : 'e';
}

constexpr std::array<char, 256> unaccented = [] {
    std::array<char, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        // Folding first lets the ranges below name small letters only: É (201) becomes 233, then
        // "e".
        const auto c = static_cast<unsigned char>(fold_capital(static_cast<char>(b)));
        char plain = static_cast<char>(c);
        if (c == 156 || (c >= 242 && c <= 246)) plain = 'o';
        else if (c >= 224 && c <= 230) plain = 'a';
        else if (c == 231) plain = 'c';
        else if (c >= 232 && c <= 235) plain = 'e';
        else if (c >= 236 && c <= 239) plain = 'i';
        else if (c == 241) plain = 'n';
        else if (c >= 249 && c <= 252) plain = 'u';
        table[b] = plain;
    }
    return table;
}();

}  // namespace

void MINUSCULISER(std::string& mot) {
    if (mot.empty()) return;
    std::size_t from = 0;
    if (mot.front() == 'E') {
        // Must come before the loop, because initial_e reads the word with its capitals as given.
        mot.front() = initial_e(mot);
        from = 1;
    }
    for (std::size_t i = from; i < mot.size(); ++i) mot[i] = fold_capital(mot[i]);
}

std::int16_t ANALYSER_CASSE(std::string_view mot) {
    std::int16_t code = 0;
    std::size_t letters = 0;
    std::size_t capitals = 0;
    for (std::size_t i = 0; i < mot.size(); ++i) {
        const auto c = static_cast<unsigned char>(mot[i]);
        if (is_capital(c)) {
            ++letters;
            ++capitals;
            if (i == 0) code = 1;
        } else if (is_small_letter(c)) {
            ++letters;
        }
    }
    // Also true when both are 0, as for "123"; a lone capital such as "A" gives 2, not 1.
    if (letters == capitals) return 2;
    if (capitals > 1 && code != 1) return 3;
    return code;
}

void MINUSCULES_SANS_ACCENTS(std::string& mot) {
    for (char& c : mot) c = unaccented[static_cast<unsigned char>(c)];
}

}  // namespace vd
