#include "platform/text.h"
#include "platform/soft_hyphen.h"

#include "platform/base_letters.h"
#include "platform/letter_case.h"

namespace vd {

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string to_utf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (char c : cp1252) append_utf8(out, to_unicode(c));
    return out;
}

std::size_t utf8_size(std::string_view cp1252) {
    std::size_t size = 0;
    for (const char c : cp1252) {
        const char32_t code = to_unicode(c);
        size += code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
    }
    return size;
}

std::string from_utf8(std::string_view utf8) {
    std::string out;
    append_from_utf8(out, utf8);
    return out;
}

std::string from_typed_utf8(std::string_view utf8) {
    std::string out;
    append_from_utf8(out, utf8, Unconvertible::base_letter);
    return out;
}

std::string plain_blanks(std::string_view typed) {
    std::string out(typed);
    for (char& c : out)
        if (is_typed_blank(c)) c = ' ';
    return out;
}

bool is_well_formed_utf8(std::string_view bytes) noexcept {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const auto ch = decode_utf8(bytes, pos);
        if (!ch) return false;
        pos += ch->length;
    }
    return true;
}

namespace {

// A letter of the Latin script as far as Windows-1252 and the base letters reach: the ASCII letters,
// U+00C0 to U+024F but the signs × and ÷, and Latin Extended Additional.
constexpr bool is_latin_letter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           (c >= 0x1E00 && c <= 0x1EFF);
}

// A capital of Windows-1252 as the one fold has it; a character Windows-1252 lacks is none.
constexpr bool is_windows_1252_capital(char32_t c) {
    const std::optional<unsigned char> byte = from_unicode(c);
    return byte && is_capital(*byte);
}

// Whether a soft hyphen that `out` ends before and whose next character stands at `next` in `utf8` is
// inside a word: a letter on each side (a byte that begins no sequence read as its Windows-1252 letter),
// but for a capital after a small letter, which opens a name of its own ("Gabriel" U+00AD "Jean", where
// the soft hyphen stands for a hyphen); a word in capitals keeps its break points inside.
bool soft_hyphen_inside_word_at(std::string_view out, std::string_view utf8, std::size_t next) {
    if (out.empty() || next >= utf8.size()) return false;
    const auto decoded = decode_utf8(utf8, next);
    return soft_hyphen_inside_word(to_unicode(out.back()), decoded ? decoded->code : to_unicode(utf8[next]));
}

}  // namespace

bool soft_hyphen_inside_word(char32_t before, char32_t after) noexcept {
    if (!is_latin_letter(before) || !is_latin_letter(after)) return false;
    return !is_windows_1252_capital(after) || is_windows_1252_capital(before);
}

void append_from_utf8(std::string& out, std::string_view utf8, Unconvertible rule, ConversionLosses* losses) {
    const bool marked = rule == Unconvertible::marked;
    ConversionLosses lost;
    out.reserve(out.size() + utf8.size());
    // Where the last ASCII letter was written, which a combining mark may join.
    std::size_t letter_at = std::string::npos;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Runs of ASCII, most of a French text, are the same in both sets: copied whole.
        std::size_t run = pos;
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
        out.append(utf8.data() + pos, run - pos);
        if (run > pos) letter_at = out.size() - 1;
        pos = run;
        if (pos == utf8.size()) break;
        const std::size_t joinable = letter_at;
        letter_at = std::string::npos;
        const auto ch = decode_utf8(utf8, pos);
        if (!ch) {
            // Kept as the character it is in either rule; only the count tells it from a letter.
            out.push_back(utf8[pos]);
            if (!marked) ++lost.stray;
            ++pos;
            continue;
        }
        pos += ch->length;
        std::optional<unsigned char> byte = from_unicode(ch->code);
        if (!marked && ch->code >= 0x80 && ch->code <= 0x9F) byte = static_cast<unsigned char>(ch->code);
        if (byte) {
            // Web text marks where a word may break with a soft hyphen, which no reader sees: inside a
            // word it is no character of the word ("inter" U+00AD "nationale" is "internationale").
            if (!marked && ch->code == 0xAD && soft_hyphen_inside_word_at(out, utf8, pos)) continue;
            out.push_back(static_cast<char>(*byte));
        } else if (marked) {
            out.push_back('?');
        } else if (const std::string_view base = base_letters(ch->code); !base.empty()) {
            out += base;
            ++lost.replaced;
        } else if (const auto letter = joinable == std::string::npos || joinable + 1 != out.size()
                                           ? std::nullopt
                                           : composed_letter(out[joinable], ch->code)) {
            out[joinable] = *letter;
            ++lost.replaced;
        } else {
            ++lost.dropped;
        }
    }
    if (losses) *losses += lost;
}

int compare_codes(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const char32_t ca = to_unicode(a[i]);
        const char32_t cb = to_unicode(b[i]);
        return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace vd
