#pragma once
// Text from outside into Windows-1252: UTF-8 converted, and the one decision of the set a file (or a
// raw text between two headers) is in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// ASCII, the same bytes in both sets. `utf16`: text in UTF-16 (is_utf16_text), which no reader of the
// workbench takes.
enum class SourceCharset { utf8, windows_1252, ascii, utf16 };

// What the workbench says of a UTF-16 file the user hands in, with the file's name.
inline constexpr std::string_view utf16_refusal = "fichier en UTF-16 : enregistrez-le en UTF-8";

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
// (A census does not see UTF-16: source_charset does.)
SourceCharset charset_of(const Utf8Census& census) noexcept;
SourceCharset source_charset(std::string_view bytes) noexcept;

// `bytes` as Windows-1252 text, into `out` (cleared first), by the decision of source_charset: UTF-8
// converted by CONVERTIR_UTF8_ANSI (losses added to `losses`), Windows-1252 and ASCII copied as they are
// (a leading byte-order mark dropped in every case); UTF-16 bytes give no text (`out` empty) and
// `utf16`, for the caller to refuse or skip the file.
SourceCharset read_as_windows_1252(std::string_view bytes, std::string& out, ConversionLosses* losses = nullptr);

// Consecutive pieces of one file read in runs (a press export's articles, by the export each belongs
// to, so that two exports joined into one file are read each in its own set): `opens[k]` says whether
// piece k opens a run (the first piece always does). Each run is decided by the rule on the bytes of all
// its pieces, and each piece takes its run's set, but for a piece of nothing but ASCII, `ascii` (it
// reads alike in both sets); each piece's own census comes with it.
struct PieceRead {
    SourceCharset charset;
    Utf8Census census;
};
std::vector<PieceRead> read_in_runs(const std::vector<std::string_view>& pieces, const std::vector<bool>& opens);

// `bytes` as Windows-1252 text into `out` (cleared first), read in `charset` as decided on a larger
// whole they belong to (a press export's articles by their export piece): UTF-8 converted (losses added,
// stray bytes taken as their Windows-1252 characters), anything else copied as it is; a leading
// byte-order mark is dropped. A NUL byte, which no text from outside means as a character, becomes a
// blank in either set: it parts two words, never joins them ("te" NUL "xte" is two words).
void read_in_charset(std::string_view bytes, SourceCharset charset, std::string& out,
                     ConversionLosses* losses = nullptr);

// A soft hyphen written as a reference in text from outside ("&#173;", "&#xAD;", leading zeros and
// either case of the hexadecimal digits allowed, or "&shy;"), in Windows-1252 `text`, taken as the one a
// UTF-8 file holds: inside a word nothing ("d\xE9centra&#173;lisation" is one word), elsewhere the
// soft hyphen (byte AD). Press and key-value texts taken from web pages keep such references.
void take_soft_hyphen_references(std::string& text);

// What a command that reads files from outside adds to its end message: a line naming how many files
// it read in the other set than the one it expects (`other_set`, "Windows-1252" or "UTF-8"), one naming
// how many it read in part so (`partly_other_set_files`: joined press exports, one piece in each set:
// "1 fichier lu en partie en Windows-1252"), and a line of losses_text; empty when there are none.
std::string conversion_note(std::int64_t other_set_files, std::string_view other_set, const ConversionLosses& losses,
                            std::int64_t partly_other_set_files = 0);

// Appends "1 séquence UTF-8 valide lue en Windows-1252" ("3 séquences UTF-8 valides lues en
// Windows-1252"): what text read as Windows-1252 held that UTF-8 would have read as letters.
void append_sequences_read_as_windows_1252(std::string& out, std::int64_t sequences);

// The same counts for one file, as a log line says them after the file's name and a TAB:
// "caractères absents de Windows-1252 : 3 remplacés, 1 supprimé", then (after " ; " when both are
// said) "2 octets hors UTF-8 lus en Windows-1252"; empty when the file lost nothing and held no stray
// byte.
std::string losses_text(const ConversionLosses& losses);

// Whether `bytes` are UTF-16 text (what an editor saves as "Unicode"), which no reader of the workbench
// takes: they open with its byte-order mark (FF FE or FE FF), or, without it, over their first
// utf16_sample_bytes most code units hold a NUL byte on one side (the high byte of every ASCII and
// Latin-1 character) and hardly any on the other. Text in a byte set holds no NUL; a binary file holds
// them on both sides.
inline constexpr std::size_t utf16_sample_bytes = 512;
bool is_utf16_text(std::string_view bytes) noexcept;

// A stretch of UTF-16 text inside bytes that are otherwise in a byte set, [begin, end): what `cat` makes
// of an export saved as "Unicode" joined to others saved in UTF-8 or Windows-1252.
struct Utf16Stretch {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool big_endian = false;
};

// The stretches of `bytes` in UTF-16, in order. One opens where is_utf16_text says the bytes that follow
// are UTF-16 (its byte-order mark followed by UTF-16 code units, or code units with a NUL byte on one
// side), at a byte-order mark anywhere or at the first NUL byte of a line; it runs to the end of
// `bytes`, or to the last NUL before text in a byte set again, which holds none: utf16_end_run bytes
// without a NUL, or fewer that hold a line feed (UTF-16 text puts a NUL beside each), rounded to a whole
// code unit. (So 32 characters in a row beyond U+00FF, which French text does not hold, end the stretch
// too.) Empty, at the cost of one search, for bytes with no NUL and no UTF-16 mark; a stray NUL in text
// of a byte set opens none.
inline constexpr std::size_t utf16_end_run = 64;
std::vector<Utf16Stretch> utf16_stretches(std::string_view bytes);

// The UTF-16 code units `units` (a stretch of utf16_stretches, its byte-order mark included or not) as
// UTF-8 bytes: a surrogate without its pair, and an odd last byte, as U+FFFD.
std::string utf16_as_utf8(std::string_view units, bool big_endian);

// `bytes` without a leading UTF-8 byte-order mark.
std::string_view without_byte_order_mark(std::string_view bytes);

inline std::string CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir) {
    std::string out;
    CONVERTIR_UTF8_ANSI(texte_a_convertir, out);
    return out;
}

}  // namespace vd
