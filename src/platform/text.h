#pragma once
// Windows-1252 text. Every string of the core holds Windows-1252 bytes: one byte is one character,
// so lengths and offsets are byte counts. Source files are UTF-8; a non-ASCII literal goes through
// the `_w` literal, which converts it to Windows-1252 at compile time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

namespace detail {
// Code points of 0x80-0x9F. The five bytes Windows-1252 leaves undefined map to the C1 control of the
// same value, as the Windows converter does, so the mapping stays one to one.
inline constexpr std::array<char32_t, 32> cp1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace detail

// ASCII digits only: every number of the files is written so, whatever the locale.
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
// `s` less its leading and trailing blanks and tabs (bytes of any set: a UTF-8 text keeps its letters).
constexpr std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whether `c` is a blank of what the user types (Windows-1252): a blank, a tab, or a no-break space
// (0xA0), which French typing puts before ":" and "?" and many keyboards make with one key. The other
// Unicode blanks are already blanks once converted (from_typed_utf8). Every cut and trim of typed text
// (query fields and lists, keys, strings, answers) goes by it, and so does every cut of an imported line
// into words (the journal, date and key-value lines of the press imports); the segmenter and the
// readers of the workbench's own files keep their own rules.
constexpr bool is_typed_blank(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA0; }
// Typed text `s` less its leading and trailing typed blanks.
constexpr std::string_view trim_typed_blanks(std::string_view s) {
    while (!s.empty() && is_typed_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_typed_blank(s.back())) s.remove_suffix(1);
    return s;
}
// Typed text `typed` with each typed blank written as a plain blank, so that a cut at " " or a search
// for words joined by blanks finds the blanks the user sees.
std::string plain_blanks(std::string_view typed);

// The Unicode code point of one Windows-1252 byte.
constexpr char32_t to_unicode(unsigned char byte) {
    return (byte >= 0x80 && byte <= 0x9F) ? detail::cp1252_high[byte - 0x80] : char32_t{byte};
}
constexpr char32_t to_unicode(char byte) { return to_unicode(static_cast<unsigned char>(byte)); }

// The Windows-1252 byte of a code point, or nothing when the character set lacks it.
constexpr std::optional<unsigned char> from_unicode(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
    for (std::size_t i = 0; i < detail::cp1252_high.size(); ++i)
        if (detail::cp1252_high[i] == code) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Decodes one well-formed UTF-8 sequence at `pos`; returns its code point and length, or nothing
// when the bytes there do not begin a well-formed sequence (overlong forms and surrogates included).
struct Utf8Char {
    char32_t code;
    std::size_t length;
};
constexpr std::optional<Utf8Char> decode_utf8(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) return Utf8Char{b0, 1};
    std::size_t len = 0;
    char32_t code = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) { len = 2; code = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; code = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; code = b0 & 0x07; min = 0x10000; }
    else return std::nullopt;
    if (pos + len > s.size()) return std::nullopt;
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (b & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return Utf8Char{code, len};
}

// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t code);

// Windows-1252 to UTF-8 (the GUI and the operating system's file names).
std::string to_utf8(std::string_view cp1252);
// The size in bytes of `cp1252` once in UTF-8 (a name as the disk counts it).
std::size_t utf8_size(std::string_view cp1252);

// What UTF-8 to Windows-1252 makes of what it cannot convert.
enum class Unconvertible {
    // For names from the operating system: a character the set lacks becomes "?", a byte that begins
    // no well-formed sequence is kept as the character it already is (a name written in Windows-1252
    // stays readable).
    marked,
    // For imported text, the files the user writes and what the user types: a character the set lacks
    // is written as its base letter, or as the letters, the hyphen or the blank that stand for it
    // (platform/base_letters.h), and leaves nothing when none does; a combining mark after an ASCII
    // letter makes with it the Windows-1252 letter they spell ("e" U+0301 "é"). A byte that begins no
    // well-formed sequence is taken as the Windows-1252 character it is (a letter of an editor's "ANSI"
    // save left in a UTF-8 file); the C1 controls U+0080 to U+009F (left by a Windows-1252 text once
    // read as Latin-1) give the bytes 80 to 9F. A soft hyphen (U+00AD) between two letters of a word
    // leaves nothing, as it leaves nothing on a page; elsewhere, and before a capital that follows a
    // small letter (a hyphen between two names), it is its byte AD.
    base_letter,
};

// What a conversion under `Unconvertible::base_letter` did not copy as it came: characters written
// as a stand-in (base letter, letters of a ligature, hyphen, blank, a mark joined to its letter),
// characters that left nothing, and stray bytes (bytes that begin no well-formed sequence, each taken
// as its Windows-1252 character).
struct ConversionLosses {
    std::int64_t replaced = 0;
    std::int64_t dropped = 0;
    std::int64_t stray = 0;
    ConversionLosses& operator+=(const ConversionLosses& other) {
        replaced += other.replaced;
        dropped += other.dropped;
        stray += other.stray;
        return *this;
    }
};

// UTF-8 to Windows-1252, for names from the operating system (`Unconvertible::marked`).
std::string from_utf8(std::string_view utf8);
// UTF-8 to Windows-1252 for what the user types (`Unconvertible::base_letter`): "Erdoğan" is
// "Erdogan", as the import writes it.
std::string from_typed_utf8(std::string_view utf8);
// The same, appended to `out` (whose capacity a caller can reuse from line to line), under `rule`;
// under `base_letter`, what was not copied as it came is added to `losses` when given.
void append_from_utf8(std::string& out, std::string_view utf8, Unconvertible rule = Unconvertible::marked,
                      ConversionLosses* losses = nullptr);

// Whether `bytes` are well-formed UTF-8 as a whole (pure ASCII included).
bool is_well_formed_utf8(std::string_view bytes) noexcept;

// Orders two strings by the code point of each character ("by character codes"): "œ" (0x9C, U+0153)
// sorts after "ÿ". Returns <0, 0 or >0. The one comparator for every ordering of text.
int compare_codes(std::string_view a, std::string_view b);

struct CodeLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return compare_codes(a, b) < 0; }
};

// The hash of the text-keyed tables, which look keys up by view without building a string (with
// std::equal_to<> as their equality).
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

namespace detail {
template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

template <std::size_t N>
struct Cp1252Buffer {
    char bytes[N]{};
    std::size_t size = 0;
};

template <Utf8Literal S>
consteval auto convert_literal() {
    constexpr std::size_t n = sizeof(S.bytes);
    Cp1252Buffer<n> out;
    const std::string_view in(S.bytes, n - 1);
    std::size_t pos = 0;
    while (pos < in.size()) {
        const auto ch = decode_utf8(in, pos);
        if (!ch) throw "literal is not well-formed UTF-8";
        const auto byte = from_unicode(ch->code);
        if (!byte) throw "literal holds a character that Windows-1252 lacks";
        out.bytes[out.size++] = static_cast<char>(*byte);
        pos += ch->length;
    }
    return out;
}

template <Utf8Literal S>
struct LiteralStorage {
    static constexpr auto value = convert_literal<S>();
    static constexpr std::string_view view{value.bytes, value.size};
};
}  // namespace detail

inline namespace literals {
// "Accès à Sor&Ven"_w: the Windows-1252 bytes of a UTF-8 source literal, converted at compile time;
// a character outside Windows-1252 fails the build.
// It yields a reference to one static view rather than a new view: clang 14 crashes when it has to
// print an expression holding this literal, as it does for a temporary made from it in a variable's
// initializer (`std::string s("..."_w);`). A reference makes no temporary; a temporary made explicitly
// (`std::string("..."_w) + x`, a braced list of them) still crashes it there: name the view first.
template <detail::Utf8Literal S>
constexpr const std::string_view& operator""_w() {
    return detail::LiteralStorage<S>::view;
}
}  // namespace literals

}  // namespace vd
