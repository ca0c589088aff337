// The UTF-8 converter of raw texts and imported files, and the one decision of the set a file is in.
// The input is a text in UTF-8, Windows-1252 or a mix of both.

#include "fuzz/fuzz_support.h"
#include "platform/text.h"
#include "toolkit/utf8_conversion.h"

#include <algorithm>

using namespace vd;

VD_FUZZ_ENTRY(utf8_conversion) {
    const std::string_view input = fuzz::bytes_of(data, size);
    ConversionLosses losses;
    std::string converted;
    CONVERTIR_UTF8_ANSI(input, converted, &losses);
    fuzz::check(converted.size() <= input.size(), "a character never takes more bytes than its sequence");
    fuzz::check(losses.replaced >= 0 && losses.dropped >= 0 &&
                    static_cast<std::size_t>(losses.replaced + losses.dropped) <= input.size(),
                "the losses count characters of the input");
    // "?" never stands in for a character.
    fuzz::check(std::count(converted.begin(), converted.end(), '?') == std::count(input.begin(), input.end(), '?'),
                "no character becomes a question mark");
    if (std::all_of(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        fuzz::check(converted == input && losses.replaced == 0 && losses.dropped == 0, "ASCII text is its own conversion");

    // One decision for the whole input: well-formed UTF-8 is converted, anything else kept byte for byte.
    std::string read;
    const SourceCharset charset = read_as_windows_1252(input, read);
    if (charset == SourceCharset::windows_1252) {
        fuzz::check(!is_well_formed_utf8(input.starts_with("\xEF\xBB\xBF") ? input.substr(3) : input),
                    "only text that is not UTF-8 is read as Windows-1252");
        fuzz::check(read == input, "a Windows-1252 file keeps every byte");
    } else {
        fuzz::check(read == converted, "a UTF-8 file is converted");
    }

    // Read as Windows-1252, written out in UTF-8 and converted back, the text comes back unchanged, with
    // nothing counted lost, also with a character the set lacks and no letter stands for (the narrow
    // no-break space) after each of its characters.
    if (!input.starts_with("\xEF\xBB\xBF")) {
        const std::string utf8 = to_utf8(input);
        ConversionLosses none;
        CONVERTIR_UTF8_ANSI(utf8, converted, &none);
        fuzz::check(converted == input && none.replaced == 0 && none.dropped == 0,
                    "Windows-1252 text survives a trip through UTF-8");
        fuzz::check(source_charset(utf8) == SourceCharset::utf8, "UTF-8 text is taken for UTF-8");
        std::string spaced;
        for (const char c : input) {
            append_utf8(spaced, to_unicode(c));
            spaced += "\xE2\x80\xAF";
        }
        fuzz::check(CONVERTIR_UTF8_ANSI(spaced) == input, "a character outside the set with no stand-in leaves nothing");
    }
    return 0;
}
