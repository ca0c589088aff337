#include "platform/base_letters.h"

#include "platform/text.h"

namespace vd {

namespace {

// One character a code point from `first` on: the base letter, or a blank where there is none. Made
// from the Unicode decomposition of each letter (marks dropped from the last one on until what is left
// is a Windows-1252 letter), or, for a letter with no decomposition, the letter its Unicode name is
// built on ("LATIN SMALL LETTER L WITH STROKE", "LATIN SMALL LETTER DOTLESS I"). The blocks' letters
// that Windows-1252 holds are blanks here too: they never reach the table.
struct BaseBlock {
    char32_t first;
    std::string_view letters;
};

// U+0100 to U+024F: Latin Extended-A and -B.
constexpr std::string_view latin_extended =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi  JjKk LlLlLlLlLlNnNnNn   OoOoOo  RrRrRrSsSsSs  TtTtTtUuUuUuUuUuUuWwYy ZzZz   bBBb   Cc DDd    F G   IKkl  NnOOo  Pp     tTtTUu VYyZz              D  L  N AaIiOoUuÜüÜüÜüÜü ÄäAaÆæGgGgKkOoOo  j D Gg  NnÅåÆæØøAaAaEeEeIiIiOoOoRrRrUuUuSsTt  HhNd  ZzAaEeÖöÕõOoOoYylntj  ACcLTsz  B  EeJj qRrYy"_w;
// U+1E00 to U+1EFF: Latin Extended Additional (Vietnamese among others).
constexpr std::string_view latin_additional =
    "AaBbBbBbÇçDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiÏïKkKkKkLlLlLlLlMmMmMmNnNnNnNnÕõÕõOoOoPpPpRrRrRrRrSsSsSsŠšSsTtTtTtTtUuUuUuUuUuVvVvWwWwWwWwWwXxXxYyZzZzZzhtwya     AaAaÂâÂâÂâÂâAaAaAaAaAaAaEeEeEeÊêÊêÊêÊêEeIiIiOoOoÔôÔôÔôÔôOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy    Yy"_w;

constexpr BaseBlock blocks[] = {{0x0100, latin_extended}, {0x1E00, latin_additional}};

struct Spelt {
    char32_t code;
    std::string_view letters;
};

// Characters written with more than one letter, or outside the blocks above.
constexpr Spelt spelt[] = {
    {0x0132, "IJ"}, {0x0133, "ij"}, {0x017F, "s"},   // the ligature ij, the long s
    {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},   // hyphen, non-breaking hyphen, figure dash
    {0x2043, "-"},  {0xFE63, "-"},  {0xFF0D, "-"},   // hyphen bullet, small and full-width hyphen-minus
    {0xFB00, "ff"}, {0xFB01, "fi"}, {0xFB02, "fl"}, {0xFB03, "ffi"}, {0xFB04, "ffl"},
    {0xFB05, "st"}, {0xFB06, "st"},
};

struct Composition {
    char32_t mark;
    std::string_view pairs;  // base letter, then the letter it makes with the mark
};

constexpr Composition compositions[] = {
    {0x0300, "AÀEÈIÌOÒUÙaàeèiìoòuù"_w},       // grave
    {0x0301, "AÁEÉIÍOÓUÚYÝaáeéiíoóuúyý"_w},   // acute
    {0x0302, "AÂEÊIÎOÔUÛaâeêiîoôuû"_w},       // circumflex
    {0x0303, "AÃNÑOÕaãnñoõ"_w},               // tilde
    {0x0308, "AÄEËIÏOÖUÜYŸaäeëiïoöuüyÿ"_w},   // diaeresis
    {0x030A, "AÅaå"_w},                       // ring
    {0x030C, "SŠZŽsšzž"_w},                   // caron
    {0x0327, "CÇcç"_w},                       // cedilla
};

}  // namespace

std::string_view base_letters(char32_t code) {
    for (const BaseBlock& block : blocks) {
        if (code < block.first || code - block.first >= block.letters.size()) continue;
        const std::string_view letter = block.letters.substr(code - block.first, 1);
        if (letter != " ") return letter;
    }
    for (const Spelt& s : spelt)
        if (s.code == code) return s.letters;
    return {};
}

std::optional<char> composed_letter(char base, char32_t mark) {
    for (const Composition& c : compositions) {
        if (c.mark != mark) continue;
        for (std::size_t i = 0; i + 1 < c.pairs.size(); i += 2)
            if (c.pairs[i] == base) return c.pairs[i + 1];
    }
    return std::nullopt;
}

}  // namespace vd
