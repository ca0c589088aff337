#pragma once
// Text from outside into Windows-1252: UTF-8 converted, and the one decision of the set a file (or a
// raw text between two headers) is in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace vd {

// Converts `texte_a_convertir` into `texte_converti` (cleared first). A byte-order mark at the start is
// dropped. Every well-formed UTF-8 sequence becomes its Windows-1252 character (U+0080 to U+009F the
// byte of the same value); a character the set lacks is written as its base letter when it has one
// ("Erdoğan" Erdogan, "Wałęsa" Walesa), the ligatures "ﬁ" "ﬂ" "ﬀ" as their letters, the Unicode
// hyphens (U+2011 among them) and the minus sign as "-", the Unicode blanks (U+2000 to U+200A, the
// narrow no-break space U+202F of French press text, U+205F, U+3000) and the line and paragraph
// separators U+2028 and U+2029 as a blank ("12 000" gives "12 000", "maire ;" gives "maire ;"), a soft
// hyphen U+00AD between two letters as nothing (a break point web text marks inside a word; not before
// a capital that follows a small letter, where it stands for a hyphen between two names), and any
// other character leaves nothing. A byte that does not begin a well-formed sequence (a stray byte) is
// taken as its Windows-1252 character, and the bytes after it are read afresh. What was not copied as
// it came is added to `losses` when given (a soft hyphen left out is not counted: nothing was lost).
void CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir, std::string& texte_converti,
                         ConversionLosses* losses = nullptr);

// The character set of a file from outside, decided on the file as a whole. `ascii`: nothing beyond
// ASCII, the same bytes in both sets.
enum class SourceCharset { utf8, windows_1252, ascii };

// What bytes hold beyond ASCII: well-formed UTF-8 sequences of two bytes or more (a byte-order mark
// among them), and stray bytes, which begin none. Counts add up over the lines of a text, since a line
// end never falls inside a sequence.
struct Utf8Census {
    std::int64_t sequences = 0;
    std::int64_t stray = 0;
    Utf8Census& operator+=(const Utf8Census& other) {
        sequences += other.sequences;
        stray += other.stray;
        return *this;
    }
};
Utf8Census utf8_census(std::string_view bytes) noexcept;

// The one rule: bytes holding well-formed UTF-8 sequences and fewer stray bytes than sequences are UTF-8
// (an editor's UTF-8 save with a letter typed or pasted in Windows-1252 stays UTF-8, that letter taken
// as the Windows-1252 character it is); anything else beyond ASCII is Windows-1252, whose bytes are the
// workbench's own (an "ANSI" save that happens to hold a valid sequence, "É" then a no-break space, is
// still read so when its other letters are not).
SourceCharset charset_of(const Utf8Census& census) noexcept;
SourceCharset source_charset(std::string_view bytes) noexcept;

// `bytes` as Windows-1252 text, into `out` (cleared first), by the decision of source_charset: UTF-8
// converted by CONVERTIR_UTF8_ANSI (losses added to `losses`), Windows-1252 and ASCII copied as they are
// (a leading byte-order mark dropped in every case).
SourceCharset read_as_windows_1252(std::string_view bytes, std::string& out, ConversionLosses* losses = nullptr);

// The same for one piece of a file read apart from the rest (an article of a press export, so that two
// exports a user joined into one file are read each in its own set): the piece is decided by the rule
// on its own bytes when they hold a well-formed UTF-8 sequence; one that holds none reads alike in both
// sets and takes the set of the file as a whole, `whole`, decided into `whole_charset` the first time a
// piece needs it (keep it from one piece of the file to the next; reset it for another file). The
// census of the piece goes to `census`; a leading byte-order mark is dropped.
struct PieceRead {
    SourceCharset charset;
    Utf8Census census;
};
PieceRead read_piece_as_windows_1252(std::string_view piece, std::string_view whole,
                                     std::optional<SourceCharset>& whole_charset, std::string& out,
                                     ConversionLosses* losses = nullptr);

// What a command that reads files from outside adds to its end message: a line naming how many files
// it read in the other set than the one it expects (`other_set`, "Windows-1252" or "UTF-8"), and a
// line of losses_text; empty when there are neither.
std::string conversion_note(std::int64_t other_set_files, std::string_view other_set, const ConversionLosses& losses);

// The same counts for one file, as a log line says them after the file's name and a TAB:
// "caractères absents de Windows-1252 : 3 remplacés, 1 supprimé", then (after " ; " when both are
// said) "2 octets hors UTF-8 lus en Windows-1252"; empty when the file lost nothing and held no stray
// byte.
std::string losses_text(const ConversionLosses& losses);

// Whether `bytes` are UTF-16 text, which no reader of the workbench takes: they open with its
// byte-order mark, or their first character has a NUL byte (text without the mark).
bool is_utf16_text(std::string_view bytes);

// `bytes` without a leading UTF-8 byte-order mark.
std::string_view without_byte_order_mark(std::string_view bytes);

inline std::string CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir) {
    std::string out;
    CONVERTIR_UTF8_ANSI(texte_a_convertir, out);
    return out;
}

}  // namespace vd
