#include "toolkit/utf8_conversion.h"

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

SourceCharset source_charset(std::string_view bytes) noexcept { return charset_of(utf8_census(bytes)); }

SourceCharset read_as_windows_1252(std::string_view bytes, std::string& out, ConversionLosses* losses) {
    const SourceCharset charset = source_charset(bytes);
    if (charset == SourceCharset::utf8) CONVERTIR_UTF8_ANSI(bytes, out, losses);
    // A mark an editor put before text typed in Windows-1252 is no part of the text either.
    else out.assign(without_byte_order_mark(bytes));
    return charset;
}

PieceRead read_piece_as_windows_1252(std::string_view piece, std::string_view whole,
                                     std::optional<SourceCharset>& whole_charset, std::string& out,
                                     ConversionLosses* losses) {
    PieceRead read{SourceCharset::ascii, utf8_census(piece)};
    if (read.census.sequences > 0) {
        read.charset = charset_of(read.census);
    } else if (read.census.stray > 0) {
        if (!whole_charset) whole_charset = source_charset(whole);
        read.charset = *whole_charset;
    }
    if (read.charset == SourceCharset::utf8)
        CONVERTIR_UTF8_ANSI(piece, out, losses);
    else
        out.assign(without_byte_order_mark(piece));
    return read;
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

std::string conversion_note(std::int64_t other_set_files, std::string_view other_set, const ConversionLosses& losses) {
    std::string out;
    if (other_set_files > 0) {
        out += "\r\n";
        append_count(out, other_set_files, "fichier lu en ", "fichiers lus en ");
        out += other_set;
    }
    if (const std::string lost = losses_text(losses); !lost.empty()) {
        out += "\r\n";
        out += lost;
    }
    return out;
}

bool is_utf16_text(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    return bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0');
}

}  // namespace vd
