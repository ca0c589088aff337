#include "platform/text.h"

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

void append_from_utf8(std::string& out, std::string_view utf8, Unconvertible rule) {
    const bool marked = rule == Unconvertible::marked;
    out.reserve(out.size() + utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Runs of ASCII, most of a French text, are the same in both sets: copied whole.
        std::size_t run = pos;
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
        out.append(utf8.data() + pos, run - pos);
        pos = run;
        if (pos == utf8.size()) break;
        if (const auto ch = decode_utf8(utf8, pos)) {
            std::optional<unsigned char> byte = from_unicode(ch->code);
            if (!marked && ch->code >= 0x80 && ch->code <= 0x9F) byte = static_cast<unsigned char>(ch->code);
            if (byte)
                out.push_back(static_cast<char>(*byte));
            else if (marked)
                out.push_back('?');
            pos += ch->length;
        } else {
            if (marked) out.push_back(utf8[pos]);
            ++pos;
        }
    }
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
