#pragma once
// Text from outside into Windows-1252: UTF-8 converted, and the one decision of the set a file (or a
// raw text between two headers) is in.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace vd {

// Converts `texte_a_convertir` into `texte_converti` (cleared first). A byte-order mark at the start is
// dropped. Every well-formed UTF-8 sequence becomes its Windows-1252 character (U+0080 to U+009F the
// byte of the same value); a character the set lacks is written as its base letter when it has one
// ("Erdoğan" Erdogan, "Wałęsa" Walesa), the ligatures "ﬁ" "ﬂ" "ﬀ" as their letters, the Unicode
// hyphens (U+2011 among them) as "-", and any other character leaves nothing (the narrow no-break
// space of French press text: "12 000" gives "12000", "maire ;" gives "maire;"). A byte that does not
// begin a well-formed sequence leaves nothing either, and the bytes after it are read afresh. What was
// not copied as it came is added to `losses` when given.
void CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir, std::string& texte_converti,
                         ConversionLosses* losses = nullptr);

// The character set of a file from outside, decided on the file as a whole.
enum class SourceCharset { utf8, windows_1252 };

// The one decision: bytes that are well-formed UTF-8 as a whole (after a byte-order mark) are UTF-8;
// anything else is Windows-1252, whose bytes are the workbench's own. One stray Windows-1252 letter
// makes the whole file Windows-1252, and a Windows-1252 text that happens to hold a valid sequence
// ("É" then a no-break space) is still read so when another of its letters is not.
SourceCharset source_charset(std::string_view bytes) noexcept;

// `bytes` as Windows-1252 text, into `out` (cleared first), by the decision of source_charset: UTF-8
// converted by CONVERTIR_UTF8_ANSI (losses added to `losses`), Windows-1252 copied as it is.
SourceCharset read_as_windows_1252(std::string_view bytes, std::string& out, ConversionLosses* losses = nullptr);

// What a command that reads files from outside adds to its end message: a line naming how many files
// it read in the other set than the one it expects (`other_set`, "Windows-1252"), and a line counting
// the characters it did not copy as they came; empty when there are neither.
std::string conversion_note(std::int64_t other_set_files, std::string_view other_set, const ConversionLosses& losses);

// The same counts for one file, as a log line says them after the file's name and a TAB: "caractères
// absents de Windows-1252 : 3 remplacés, 1 supprimé"; empty when the file lost nothing.
std::string losses_text(const ConversionLosses& losses);

// Whether `bytes` are UTF-16 text, which no reader of the workbench takes: they open with its
// byte-order mark, or their first character has a NUL byte (text without the mark).
bool is_utf16_text(std::string_view bytes);

inline std::string CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir) {
    std::string out;
    CONVERTIR_UTF8_ANSI(texte_a_convertir, out);
    return out;
}

}  // namespace vd
