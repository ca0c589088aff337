#include "toolkit/utf8_conversion.h"

#include "platform/text.h"

namespace vd {

void CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir, std::string& texte_converti) {
    texte_converti.clear();
    std::string_view in = texte_a_convertir;
    if (in.starts_with("\xEF\xBB\xBF")) in.remove_prefix(3);
    append_from_utf8(texte_converti, in, Unconvertible::dropped);
}

bool is_utf16_text(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    return bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0');
}

}  // namespace vd
