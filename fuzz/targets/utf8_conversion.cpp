// The UTF-8 converter of raw texts and imported files. The input is a text in UTF-8, Windows-1252 or
// a mix of both.

#include "fuzz/fuzz_support.h"
#include "platform/text.h"
#include "toolkit/utf8_conversion.h"

#include <algorithm>

using namespace vd;

VD_FUZZ_ENTRY(utf8_conversion) {
    const std::string_view input = fuzz::bytes_of(data, size);
    const std::string converted = CONVERTIR_UTF8_ANSI(input);
    fuzz::check(converted.size() <= input.size(), "a character never takes more bytes than its sequence");
    if (std::all_of(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        fuzz::check(converted == input, "ASCII stays as it is");

    // Read as Windows-1252, written out in UTF-8 and converted back, the text comes back unchanged.
    if (!input.starts_with("\xEF\xBB\xBF")) {
        const std::string round_trip = CONVERTIR_UTF8_ANSI(to_utf8(input));
        fuzz::check(round_trip == input, "Windows-1252 text survives a trip through UTF-8");
    }
    return 0;
}
