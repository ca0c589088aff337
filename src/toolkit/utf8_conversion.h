#pragma once
// UTF-8 text into Windows-1252, for raw texts and imported files that come in UTF-8 (or in a mix of
// UTF-8 and Windows-1252).

#include <string>
#include <string_view>

namespace vd {

// Converts `texte_a_convertir` into `texte_converti` (cleared first). A byte-order mark at the start is
// dropped. Every well-formed UTF-8 sequence becomes its Windows-1252 character, or "?" when the set lacks
// it; a byte that does not begin a well-formed sequence (a Windows-1252 letter in a mixed line, a sequence
// cut short) is kept as the character it already is. Nothing is dropped.
void CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir, std::string& texte_converti);

inline std::string CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir) {
    std::string out;
    CONVERTIR_UTF8_ANSI(texte_a_convertir, out);
    return out;
}

}  // namespace vd
