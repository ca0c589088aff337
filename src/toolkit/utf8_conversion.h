#pragma once
// UTF-8 text into Windows-1252, for raw texts and imported files that come in UTF-8 (or in a mix of
// UTF-8 and Windows-1252).

#include <string>
#include <string_view>

namespace vd {

// Converts `texte_a_convertir` into `texte_converti` (cleared first). A byte-order mark at the start is
// dropped. Every well-formed UTF-8 sequence becomes its Windows-1252 character (U+0080 to U+009F the
// byte of the same value), or nothing when the set lacks it (the narrow no-break space of French press
// text: "12 000" gives "12000", "maire ;" gives "maire;"); a byte that does not begin a well-formed
// sequence (a Windows-1252 letter in a mixed line, a sequence cut short) leaves nothing either, and
// the bytes after it are read afresh. Nothing stands in for what is left out.
void CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir, std::string& texte_converti);

// Whether `bytes` are UTF-16 text, which no reader of the workbench takes: they open with its
// byte-order mark, or their first character has a NUL byte (text without the mark).
bool is_utf16_text(std::string_view bytes);

inline std::string CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir) {
    std::string out;
    CONVERTIR_UTF8_ANSI(texte_a_convertir, out);
    return out;
}

}  // namespace vd
