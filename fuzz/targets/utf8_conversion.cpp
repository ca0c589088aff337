// The UTF-8 converter of raw texts and imported files. The input is a text in UTF-8, Windows-1252 or
// a mix of both.

#include "fuzz/fuzz_support.h"
#include "platform/text.h"
#include "toolkit/utf8_conversion.h"

#include <algorithm>

using namespace vd;

namespace {

std::string ascii_of(std::string_view text) {
    std::string ascii;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x80) ascii += c;
    return ascii;
}

}  // namespace

VD_FUZZ_ENTRY(utf8_conversion) {
    const std::string_view input = fuzz::bytes_of(data, size);
    const std::string converted = CONVERTIR_UTF8_ANSI(input);
    fuzz::check(converted.size() <= input.size(), "a character never takes more bytes than its sequence");
    // What cannot be converted leaves nothing and swallows nothing: the ASCII of the input, and no other,
    // comes out in its order ("?" never stands in for a character, a broken sequence never takes the
    // letter after it).
    fuzz::check(ascii_of(converted) == ascii_of(input), "the ASCII of the text comes out as it went in");

    // Read as Windows-1252, written out in UTF-8 and converted back, the text comes back unchanged, also
    // with a character the set lacks (the narrow no-break space) after each of its characters.
    if (!input.starts_with("\xEF\xBB\xBF")) {
        const std::string utf8 = to_utf8(input);
        fuzz::check(CONVERTIR_UTF8_ANSI(utf8) == input, "Windows-1252 text survives a trip through UTF-8");
        std::string spaced;
        for (const char c : input) {
            append_utf8(spaced, to_unicode(c));
            spaced += "\xE2\x80\xAF";
        }
        fuzz::check(CONVERTIR_UTF8_ANSI(spaced) == input, "a character outside the set leaves nothing");
    }
    return 0;
}
