// The Cyrillic transliteration table (utilitaires/CORR_CYRILLIQUE_192-255.txt) and its use: the input is
// the table, then, after a NUL byte, a text. The table is refused with its line, or each code from 192
// on is replaced by its entry and every character below 192 kept.

#include "corpus_tools/charset_conversions.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"

using namespace vd;

VD_FUZZ_ENTRY(transliteration_table) {
    const std::string_view input = fuzz::bytes_of(data, size);
    const std::size_t nul = input.find('\0');
    const std::string_view text = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
    constexpr std::string_view path = "c:/KELMORAN/kelmo_res/utilitaires/CORR_CYRILLIQUE_192-255.txt";
    TransliterationTable table;
    try {
        table = read_transliteration_table(input.substr(0, nul), path);
    } catch (const Failure& failure) {
        fuzz::check(failure.file() == path && failure.line() >= 1, "a refused table is named with its line");
        return 0;
    }
    for (unsigned code = 0; code < 192; ++code) fuzz::check(table[code].empty(), "codes below 192 have no entry");
    const std::string out = transliterate(text, table);
    std::size_t expected = 0;
    std::size_t at = 0;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 192) {
            fuzz::check(at < out.size() && out[at] == c, "a character below 192 is kept");
            ++at;
        } else {
            fuzz::check(out.compare(at, table[code].size(), table[code]) == 0, "a code from 192 on becomes its entry");
            at += table[code].size();
        }
        expected = at;
    }
    fuzz::check(out.size() == expected, "nothing else is written");
    return 0;
}
