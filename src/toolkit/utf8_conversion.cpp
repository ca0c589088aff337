#include "toolkit/utf8_conversion.h"

namespace vd {

namespace {
std::string_view without_byte_order_mark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes;
}
}  // namespace

void CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir, std::string& texte_converti,
                         ConversionLosses* losses) {
    texte_converti.clear();
    append_from_utf8(texte_converti, without_byte_order_mark(texte_a_convertir), Unconvertible::base_letter, losses);
}

SourceCharset source_charset(std::string_view bytes) noexcept {
    return is_well_formed_utf8(without_byte_order_mark(bytes)) ? SourceCharset::utf8 : SourceCharset::windows_1252;
}

SourceCharset read_as_windows_1252(std::string_view bytes, std::string& out, ConversionLosses* losses) {
    const SourceCharset charset = source_charset(bytes);
    if (charset == SourceCharset::utf8) CONVERTIR_UTF8_ANSI(bytes, out, losses);
    else out.assign(bytes);
    return charset;
}

namespace {
// "1 remplacé", "3 remplacés": `word` agrees with `n` by an "s".
void append_count(std::string& out, std::int64_t n, std::string_view word) {
    out += std::to_string(n);
    out += ' ';
    out += word;
    if (n > 1) out += 's';
}
}  // namespace

std::string losses_text(const ConversionLosses& losses) {
    if (losses.replaced == 0 && losses.dropped == 0) return {};
    std::string out("caractères absents de Windows-1252 : "_w);
    append_count(out, losses.replaced, "remplacé"_w);
    out += ", ";
    append_count(out, losses.dropped, "supprimé"_w);
    return out;
}

std::string conversion_note(std::int64_t other_set_files, std::string_view other_set, const ConversionLosses& losses) {
    std::string out;
    if (other_set_files > 0) {
        out += "\r\n";
        append_count(out, other_set_files, "fichier");
        out += other_set_files > 1 ? " lus en " : " lu en ";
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
