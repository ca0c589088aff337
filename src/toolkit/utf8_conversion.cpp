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

bool is_utf16_text(std::string_view bytes) noexcept {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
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

}  // namespace vd
