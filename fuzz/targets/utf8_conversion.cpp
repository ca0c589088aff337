// The UTF-8 converter of raw texts and imported files, and the one decision of the set a file is in.
// The input is a text in UTF-8, Windows-1252 or a mix of both. What comes back from UTF-8 is checked
// against the rules written here apart: a soft hyphen between two letters leaves nothing, a line or
// paragraph separator is a blank.

#include "fuzz/fuzz_support.h"
#include "platform/text.h"
#include "toolkit/utf8_conversion.h"

#include <algorithm>

using namespace vd;

namespace {

// A letter a soft hyphen may stand inside of: an ASCII letter, or a Latin letter from U+00C0 on.
bool latin_letter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           (c >= 0x1E00 && c <= 0x1EFF);
}

bool capital(char c) { return fold_capital(c) != c || c == '\x8A' || c == '\x8E' || c == '\x9F'; }

// Windows-1252 text as it comes back from UTF-8: a soft hyphen (AD) between two letters leaves nothing,
// unless a capital follows a small letter, and but for the byte at `kept`, left in Windows-1252 among the
// UTF-8.
std::string without_inner_soft_hyphens(std::string_view text, std::size_t kept = std::string_view::npos) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\xAD' && i != kept && !out.empty() && i + 1 < text.size() && latin_letter(to_unicode(out.back())) &&
            latin_letter(to_unicode(text[i + 1])) && (!capital(text[i + 1]) || capital(out.back())))
            continue;
        out += text[i];
    }
    return out;
}

// `text` as a file from outside is read: each NUL byte a blank, which parts two words.
std::string nul_as_blank(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\0', ' ');
    return out;
}

}  // namespace

VD_FUZZ_ENTRY(utf8_conversion) {
    const std::string_view input = fuzz::bytes_of(data, size);
    ConversionLosses losses;
    std::string converted;
    CONVERTIR_UTF8_ANSI(input, converted, &losses);
    fuzz::check(converted.size() <= input.size(), "a character never takes more bytes than its sequence");
    fuzz::check(losses.replaced >= 0 && losses.dropped >= 0 && losses.stray >= 0 &&
                    static_cast<std::size_t>(losses.replaced + losses.dropped + losses.stray) <= input.size(),
                "the losses count characters of the input");
    // Each byte that begins no sequence is kept as its Windows-1252 character, and counted once.
    const Utf8Census census = utf8_census(input);
    fuzz::check(losses.stray == census.stray, "every stray byte is counted");
    // "?" never stands in for a character.
    fuzz::check(std::count(converted.begin(), converted.end(), '?') == std::count(input.begin(), input.end(), '?'),
                "no character becomes a question mark");
    if (std::all_of(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        fuzz::check(converted == input && losses.replaced == 0 && losses.dropped == 0, "ASCII text is its own conversion");

    // One decision for the whole input: UTF-16 refused (nothing read), then UTF-8 when it holds sequences
    // and fewer stray bytes than sequences is converted, anything else kept byte for byte.
    std::string read;
    const SourceCharset charset = read_as_windows_1252(input, read);
    fuzz::check(charset == source_charset(input), "the file is read in the set decided");
    const bool has_nul = input.find('\0') != std::string_view::npos;
    if (!has_nul && !input.starts_with("\xFF\xFE") && !input.starts_with("\xFE\xFF"))
        fuzz::check(charset != SourceCharset::utf16, "text without NUL or UTF-16 mark is never taken for UTF-16");
    if (charset == SourceCharset::utf16) {
        fuzz::check(read.empty() && is_utf16_text(input), "UTF-16 gives no text");
    } else if (charset == SourceCharset::utf8) {
        fuzz::check(census.sequences > 0 && census.stray < census.sequences, "only text mostly UTF-8 is read as UTF-8");
        fuzz::check(read == nul_as_blank(converted), "a UTF-8 file is converted, a NUL byte read as a blank");
    } else {
        fuzz::check(census.sequences == 0 || census.stray >= census.sequences, "text mostly UTF-8 is read as UTF-8");
        fuzz::check(read == nul_as_blank(without_byte_order_mark(input)),
                    "a Windows-1252 file keeps every byte but a leading mark, a NUL byte read as a blank");
        fuzz::check((charset == SourceCharset::ascii) == (census.sequences == 0 && census.stray == 0),
                    "only ASCII text is said to be ASCII");
    }

    // The input saved by an editor as "Unicode" (UTF-16, little- or big-endian, with its mark) is
    // refused whatever it holds; without the mark, when it is ASCII text (every high byte NUL).
    {
        std::string little, big;
        for (const char c : input) {
            const char32_t code = to_unicode(c);
            little += static_cast<char>(code & 0xFF);
            little += static_cast<char>(code >> 8);
            big += static_cast<char>(code >> 8);
            big += static_cast<char>(code & 0xFF);
        }
        std::string unused;
        for (const std::string& utf16 : {"\xFF\xFE" + little, "\xFE\xFF" + big})
            fuzz::check(read_as_windows_1252(utf16, unused) == SourceCharset::utf16 && unused.empty(),
                        "UTF-16 with its mark is refused");
        const bool ascii = std::all_of(input.begin(), input.end(), [](char c) { return c > 0 && c < 0x7F; });
        if (!input.empty() && ascii)
            fuzz::check(source_charset(little) == SourceCharset::utf16 && source_charset(big) == SourceCharset::utf16,
                        "ASCII text in UTF-16 without its mark is refused");
    }

    // The second half of the input read in a set decided on a larger whole (an article by its export
    // piece): in UTF-8 as the conversion reads it, in any other set as its bytes, less a leading mark.
    {
        const std::string_view piece = input.substr(input.size() / 2);
        std::string piece_text;
        read_in_charset(piece, SourceCharset::utf8, piece_text);
        fuzz::check(piece_text == nul_as_blank(CONVERTIR_UTF8_ANSI(piece)), "a piece read in UTF-8 is converted");
        read_in_charset(piece, SourceCharset::windows_1252, piece_text);
        fuzz::check(piece_text == nul_as_blank(without_byte_order_mark(piece)), "a piece read in Windows-1252 keeps its bytes");
    }

    // A soft hyphen written as a reference in Windows-1252 text is the one a UTF-8 file holds: the input's
    // soft hyphens written "&#173;" (or "&shy;") read back as the input saved in UTF-8 and converted.
    if (input.find('&') == std::string_view::npos) {
        for (const std::string_view reference : {"&#173;", "&shy;"}) {
            std::string referenced;
            for (const char c : input) {
                if (c == '\xAD') referenced += reference;
                else referenced += c;
            }
            take_soft_hyphen_references(referenced);
            fuzz::check(referenced == without_inner_soft_hyphens(input), "a soft hyphen reference is the UTF-8 soft hyphen");
        }
    }

    // Read as Windows-1252, written out in UTF-8 and converted back, the text comes back unchanged but
    // for its soft hyphens inside words, with nothing counted lost, also with a character the set lacks
    // and nothing stands for (an arrow) after each of its characters, and also with one of its characters
    // left in Windows-1252 among the others.
    if (!input.starts_with("\xEF\xBB\xBF")) {
        const std::string utf8 = to_utf8(input);
        const std::string back = without_inner_soft_hyphens(input);
        ConversionLosses none;
        CONVERTIR_UTF8_ANSI(utf8, converted, &none);
        fuzz::check(converted == back && none.replaced == 0 && none.dropped == 0 && none.stray == 0,
                    "Windows-1252 text survives a trip through UTF-8, its soft hyphens inside words left out");
        // A line or paragraph separator between two halves of the text parts them as a blank.
        const std::size_t half = input.size() / 2;
        for (const std::string_view separator : {"\xE2\x80\xA8", "\xE2\x80\xA9"}) {
            ConversionLosses parted;
            CONVERTIR_UTF8_ANSI(to_utf8(input.substr(0, half)) + std::string(separator) + to_utf8(input.substr(half)),
                                converted, &parted);
            fuzz::check(converted == without_inner_soft_hyphens(std::string(input.substr(0, half)) + " " +
                                                                 std::string(input.substr(half))) &&
                            parted.replaced == 1 && parted.dropped == 0,
                        "a line or paragraph separator is a blank");
        }
        // Text holds no NUL: bytes with a NUL every other place are what UTF-16 looks like, and are taken for it.
        const bool beyond_ascii = utf8.size() > input.size();
        if (input.find('\0') == std::string_view::npos)
            fuzz::check(source_charset(utf8) == (beyond_ascii ? SourceCharset::utf8 : SourceCharset::ascii),
                        "UTF-8 text is taken for UTF-8");
        std::string spaced;
        for (const char c : input) {
            append_utf8(spaced, to_unicode(c));
            spaced += "\xE2\x86\x92";
        }
        // (An arrow after a soft hyphen leaves it outside any word: it stays.)
        fuzz::check(CONVERTIR_UTF8_ANSI(spaced) == input, "a character outside the set with no stand-in leaves nothing");
        // The first character beyond ASCII left as its Windows-1252 byte, when others are in UTF-8.
        const auto first = std::find_if(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (first != input.end()) {
            const std::size_t at = static_cast<std::size_t>(first - input.begin());
            const std::string mixed = to_utf8(input.substr(0, at)) + *first + to_utf8(input.substr(at + 1));
            std::string mixed_read;
            if (source_charset(mixed) == SourceCharset::utf8) {
                read_as_windows_1252(mixed, mixed_read);
                fuzz::check(mixed_read == nul_as_blank(without_inner_soft_hyphens(input, at)),
                            "a byte typed in Windows-1252 in a UTF-8 text is its character");
            }
        }
    }
    return 0;
}
