#include "toolkit/utf8_conversion.h"

#include <algorithm>

#include "platform/soft_hyphen.h"
#include "toolkit/count_texts.h"

namespace vd {

std::string_view without_byte_order_mark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes;
}

void CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir, std::string& texte_converti,
                         ConversionLosses* losses) {
    texte_converti.clear();
    append_from_utf8(texte_converti, without_byte_order_mark(texte_a_convertir), Unconvertible::base_letter, losses);
}

Utf8Census utf8_census(std::string_view bytes) noexcept {
    Utf8Census census;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (const auto ch = decode_utf8(bytes, pos)) {
            ++census.sequences;
            pos += ch->length;
        } else {
            ++census.stray;
            ++pos;
        }
    }
    return census;
}

SourceCharset charset_of(const Utf8Census& census) noexcept {
    if (census.sequences > 0 && census.stray < census.sequences) return SourceCharset::utf8;
    return census.stray > 0 ? SourceCharset::windows_1252 : SourceCharset::ascii;
}

SourceCharset source_charset(std::string_view bytes) noexcept {
    if (is_utf16_text(bytes)) return SourceCharset::utf16;
    return charset_of(utf8_census(bytes));
}

std::vector<PieceRead> read_in_runs(const std::vector<std::string_view>& pieces, const std::vector<bool>& opens) {
    std::vector<PieceRead> read(pieces.size(), PieceRead{SourceCharset::ascii, {}});
    for (std::size_t k = 0; k < pieces.size(); ++k) read[k].census = utf8_census(pieces[k]);
    for (std::size_t first = 0; first < pieces.size();) {
        Utf8Census run = read[first].census;
        std::size_t end = first + 1;
        for (; end < pieces.size() && !(end < opens.size() && opens[end]); ++end) run += read[end].census;
        const SourceCharset charset = charset_of(run);
        for (std::size_t k = first; k < end; ++k)
            if (read[k].census.sequences > 0 || read[k].census.stray > 0) read[k].charset = charset;
        first = end;
    }
    return read;
}

void read_in_charset(std::string_view bytes, SourceCharset charset, std::string& out, ConversionLosses* losses) {
    if (charset == SourceCharset::utf8) CONVERTIR_UTF8_ANSI(bytes, out, losses);
    // A mark an editor put before text typed in Windows-1252 is no part of the text either.
    else out.assign(without_byte_order_mark(bytes));
    for (std::size_t nul = out.find('\0'); nul != std::string::npos; nul = out.find('\0', nul + 1)) out[nul] = ' ';
}

namespace {

// The length of the soft hyphen reference that opens `text`, or 0 when none does.
std::size_t soft_hyphen_reference(std::string_view text) {
    if (text.starts_with("&shy;")) return 5;
    if (!text.starts_with("&#")) return 0;
    const bool hex = text.size() > 2 && (text[2] == 'x' || text[2] == 'X');
    std::size_t at = hex ? 3 : 2;
    unsigned value = 0;
    const std::size_t first_digit = at;
    // Eight digits are enough for any character; a longer run names none this rule reads.
    for (; at < text.size() && at - first_digit < 8; ++at) {
        const char c = text[at];
        unsigned digit;
        if (is_digit(c)) digit = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a') + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A') + 10;
        else break;
        value = value * (hex ? 16 : 10) + digit;
    }
    if (at == first_digit || at >= text.size() || text[at] != ';' || value != 0xAD) return 0;
    return at + 1;
}

}  // namespace

void take_soft_hyphen_references(std::string& text) {
    std::size_t at = text.find('&');
    if (at == std::string::npos) return;
    std::string out(text, 0, at);
    while (at < text.size()) {
        const std::size_t length = text[at] == '&' ? soft_hyphen_reference(std::string_view(text).substr(at)) : 0;
        if (length == 0) {
            out += text[at++];
            continue;
        }
        at += length;
        const bool inside_word = !out.empty() && at < text.size() &&
                                 soft_hyphen_inside_word(to_unicode(out.back()), to_unicode(text[at]));
        if (!inside_word) out += '\xAD';
    }
    text.swap(out);
}

SourceCharset read_as_windows_1252(std::string_view bytes, std::string& out, ConversionLosses* losses) {
    const SourceCharset charset = source_charset(bytes);
    if (charset == SourceCharset::utf16)
        out.clear();
    else
        read_in_charset(bytes, charset, out, losses);
    return charset;
}

std::string losses_text(const ConversionLosses& losses) {
    std::string out;
    if (losses.replaced != 0 || losses.dropped != 0) {
        out += "caractères absents de Windows-1252 : "_w;
        append_count(out, losses.replaced, "remplacé"_w, "remplacés"_w);
        out += ", ";
        append_count(out, losses.dropped, "supprimé"_w, "supprimés"_w);
    }
    if (losses.stray != 0) {
        if (!out.empty()) out += " ; ";
        append_count(out, losses.stray, "octet hors UTF-8 lu en Windows-1252", "octets hors UTF-8 lus en Windows-1252");
    }
    return out;
}

void append_sequences_read_as_windows_1252(std::string& out, std::int64_t sequences) {
    append_count(out, sequences, "séquence UTF-8 valide lue en Windows-1252"_w,
                 "séquences UTF-8 valides lues en Windows-1252"_w);
}

std::string conversion_note(std::int64_t other_set_files, std::string_view other_set, const ConversionLosses& losses,
                            std::int64_t partly_other_set_files) {
    std::string out;
    if (other_set_files > 0) {
        out += "\r\n";
        append_count(out, other_set_files, "fichier lu en ", "fichiers lus en ");
        out += other_set;
    }
    if (partly_other_set_files > 0) {
        out += "\r\n";
        append_count(out, partly_other_set_files, "fichier lu en partie en ", "fichiers lus en partie en ");
        out += other_set;
    }
    if (const std::string lost = losses_text(losses); !lost.empty()) {
        out += "\r\n";
        out += lost;
    }
    return out;
}

namespace {

bool opens_with_utf16_mark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// Whether the first utf16_sample_bytes of `bytes` are code units with a NUL byte on one side.
bool zero_bytes_on_one_side(std::string_view bytes) noexcept {
    const std::size_t units = std::min(bytes.size(), utf16_sample_bytes) / 2;
    std::size_t nul_first = 0, nul_second = 0;
    for (std::size_t u = 0; u < units; ++u) {
        if (bytes[2 * u] == '\0') ++nul_first;
        if (bytes[2 * u + 1] == '\0') ++nul_second;
    }
    // French text keeps most of its characters below U+0100, so one side is mostly NUL; a NUL on the
    // other side is a character U+xx00, which text hardly holds.
    const auto one_sided = [&](std::size_t side, std::size_t other) { return side * 2 > units && other * 10 < units; };
    return units > 0 && (one_sided(nul_first, nul_second) || one_sided(nul_second, nul_first));
}

// Whether the code units of `bytes` put their NUL bytes first (big-endian): told by the mark, else by
// which side holds more of them.
bool big_endian_units(std::string_view bytes) {
    if (bytes.starts_with("\xFE\xFF")) return true;
    if (bytes.starts_with("\xFF\xFE")) return false;
    const std::size_t units = std::min(bytes.size(), utf16_sample_bytes) / 2;
    std::size_t nul_first = 0, nul_second = 0;
    for (std::size_t u = 0; u < units; ++u) {
        if (bytes[2 * u] == '\0') ++nul_first;
        if (bytes[2 * u + 1] == '\0') ++nul_second;
    }
    return nul_first > nul_second;
}

// Whether `gap`, bytes between two NULs (or after the last one) of what may be UTF-16 text, is text in a
// byte set: as long as utf16_end_run, or holding a line feed inside it (at its ends, a line feed is the
// low byte of the code unit whose NUL stands beside it).
bool byte_set_text(std::string_view gap) {
    return gap.size() >= utf16_end_run || (gap.size() > 2 && gap.substr(1, gap.size() - 2).find('\n') != std::string_view::npos);
}

// Where the UTF-16 text that opens at `begin` ends: past the last NUL before bytes without any that are
// text in a byte set (byte_set_text), rounded up to a whole code unit, or the end of `bytes`.
std::size_t utf16_stretch_end(std::string_view bytes, std::size_t begin) {
    std::size_t last = begin;  // just past the last NUL met
    for (;;) {
        const std::size_t nul = bytes.find('\0', last);
        if (byte_set_text(bytes.substr(last, nul == std::string_view::npos ? nul : nul - last))) break;
        if (nul == std::string_view::npos) return bytes.size();
        last = nul + 1;
    }
    const std::size_t end = last + (last - begin) % 2;
    return std::min(end, bytes.size());
}

// The fewest code units without a mark taken for UTF-16 text inside other bytes.
constexpr std::size_t min_unmarked_units = 8;

// The first place at or after `from` where UTF-16 text opens, or npos.
std::size_t utf16_start(std::string_view bytes, std::size_t from) {
    const auto next_mark = [&](std::size_t at) {
        return std::min(bytes.find("\xFF\xFE", at), bytes.find("\xFE\xFF", at));
    };
    std::size_t nul = bytes.find('\0', from);
    std::size_t mark = next_mark(from);
    // The code units from `at` (past a mark) as far as their NULs go.
    const auto units_from = [&](std::size_t at) { return bytes.substr(at, utf16_stretch_end(bytes, at) - at); };
    while (nul != std::string_view::npos || mark != std::string_view::npos) {
        if (mark < nul) {
            if (zero_bytes_on_one_side(units_from(mark + 2))) return mark;
            mark = next_mark(mark + 1);
            continue;
        }
        // The NUL is the high byte of a code unit: after its low byte when a character stands before it
        // on its line (little-endian), else before it (big-endian, or a line that opens with it). Without a
        // mark, a few code units are no text: a stray NUL between two words of a byte set is none (but for
        // a whole file, which is_utf16_text judges).
        const std::size_t unit = nul > from && bytes[nul - 1] != '\n' ? nul - 1 : nul;
        const std::string_view units = units_from(unit);
        if (zero_bytes_on_one_side(units) && (units.size() >= min_unmarked_units * 2 || units.size() == bytes.size()))
            return unit;
        nul = bytes.find('\0', nul + 1);
    }
    return std::string_view::npos;
}

}  // namespace

std::vector<Utf16Stretch> utf16_stretches(std::string_view bytes) {
    std::vector<Utf16Stretch> found;
    for (std::size_t from = 0; from < bytes.size();) {
        // A file that opens as UTF-16 (its mark, or a NUL in its first code unit) and is so judged whole
        // (is_utf16_text) is UTF-16 from its start, however few NULs it shows further on. (One that opens
        // with text in a byte set is not, even when UTF-16 joined after it outweighs that text.)
        const bool opens_as_utf16 =
            opens_with_utf16_mark(bytes) || (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0'));
        const std::size_t begin = from == 0 && opens_as_utf16 && is_utf16_text(bytes) ? 0 : utf16_start(bytes, from);
        if (begin == std::string_view::npos) break;
        std::size_t end = utf16_stretch_end(bytes, begin);
        if (end <= begin) end = bytes.size();
        found.push_back({begin, end, big_endian_units(bytes.substr(begin, end - begin))});
        from = end;
    }
    return found;
}

std::string utf16_as_utf8(std::string_view units, bool big_endian) {
    std::string out;
    out.reserve(units.size());
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(units[i]), b = static_cast<unsigned char>(units[i + 1]);
        return big_endian ? (char32_t{a} << 8) | b : (char32_t{b} << 8) | a;
    };
    std::size_t i = opens_with_utf16_mark(units) ? 2 : 0;
    for (; i + 1 < units.size(); i += 2) {
        const char32_t code = unit(i);
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < units.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                append_utf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        append_utf8(out, code >= 0xD800 && code < 0xE000 ? char32_t{0xFFFD} : code);
    }
    if (i < units.size()) append_utf8(out, 0xFFFD);
    return out;
}

bool is_utf16_text(std::string_view bytes) noexcept {
    return opens_with_utf16_mark(bytes) || zero_bytes_on_one_side(bytes);
}

}  // namespace vd
