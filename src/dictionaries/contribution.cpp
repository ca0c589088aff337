/*
 * Encodes a contribution in three steps: CODER_APPORT cuts the line at its first two commas,
 * category_and_flexion reads the code, and lemma_code says how to get from the form to the lemma.
 * The pieces are then joined into the analysis and the dictionary line. The form, lemma and code
 * in the result are views, so the input line must outlive their use.
 */
#include "dictionaries/contribution.h"

#include <charconv>

#include "toolkit/case_rules.h"

namespace vd {

namespace {

// The person-and-tense codes write the tense as a digit; the dictionary writes it as a letter, F left out.
constexpr char tense_letter(char digit) {
    // Any other character, '9' or a letter included, passes unchanged.
    switch (digit) {
        case '1': return 'A';
        case '2': return 'B';
        case '3': return 'C';
        case '4': return 'D';
        case '5': return 'E';
        case '6': return 'G';
        case '7': return 'H';
        case '8': return 'I';
        default: return digit;
    }
}

void category_and_flexion(std::string_view code, PsCodes ps, std::string& categorie, std::string& flexion) {
    flexion.clear();
    if (code.starts_with('S')) {
        // "SMP" gives category "SM" and, once lower-cased, flexion "p".
        categorie.assign(code.substr(0, 2));
        flexion.assign(code.substr(code.size() - 1));
    } else if (code.starts_with('V')) {
        categorie.assign("V");
        flexion.assign(code.substr(1));
        // Only the last character is converted. The test covers the code "V" alone, where back()
        // on an empty string would be undefined.
        if (!flexion.empty()) flexion.back() = tense_letter(flexion.back());
    } else if (code.starts_with('J') || code.starts_with('R')) {
        categorie.assign(code.substr(0, 1));
        flexion.assign(code.substr(1));
    } else if (ps == PsCodes::split && code.starts_with("PS")) {
        categorie.assign("PS");
        flexion.assign(code.substr(code.size() - 2));
    } else {
        // The flexion stays empty here, and CODER_APPORT then writes no ':'.
        categorie.assign(code);
    }
    MINUSCULISER(flexion);
}

}  // namespace

void lemma_code(std::string_view forme, std::string_view lemme, std::string& out) {
    out.clear();
    if (forme == lemme) return;
    std::size_t common = 0;
    while (common < forme.size() && common < lemme.size() && forme[common] == lemme[common]) ++common;
    // Large enough for any 64-bit count (20 digits), so to_chars cannot run out of room and its
    // error code is not read.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, forme.size() - common).ptr;
    out.append(digits, end);
    out.append(lemme.substr(common));
}

bool CODER_APPORT(std::string_view line, EncodedContribution& out, PsCodes ps) {
    const std::size_t first = line.find(',');
    if (first == std::string_view::npos) return false;
    const std::size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos) return false;
    out.forme = line.substr(0, first);
    out.lemme = line.substr(first + 1, second - first - 1);
    out.code = line.substr(second + 1);

    category_and_flexion(out.code, ps, out.categorie, out.code_x);
    lemma_code(out.forme, out.lemme, out.code_lemme);

    // For "finies,finir,VXY1" the lemma code is "2r" (six bytes less the four of "fini"), so the
    // analysis is "2r.V:xya". When form and lemma are equal it starts with the '.'.
    out.analyse.assign(out.code_lemme);
    out.analyse += '.';
    out.analyse += out.categorie;
    if (!out.code_x.empty()) {
        out.analyse += ':';
        out.analyse += out.code_x;
    }
    out.ligne_dico.assign(out.forme);
    out.ligne_dico += ',';
    out.ligne_dico += out.analyse;
    return true;
}

}  // namespace vd
