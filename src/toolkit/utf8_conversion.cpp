#include "toolkit/utf8_conversion.h"

#include "platform/text.h"

namespace vd {

void CONVERTIR_UTF8_ANSI(std::string_view texte_a_convertir, std::string& texte_converti) {
    texte_converti.clear();
    std::string_view in = texte_a_convertir;
    if (in.starts_with("\xEF\xBB\xBF")) in.remove_prefix(3);
    texte_converti.reserve(in.size());
    std::size_t pos = 0;
    while (pos < in.size()) {
        if (const auto ch = decode_utf8(in, pos)) {
            const auto byte = from_unicode(ch->code);
            texte_converti.push_back(byte ? static_cast<char>(*byte) : '?');
            pos += ch->length;
        } else {
            texte_converti.push_back(in[pos]);
            ++pos;
        }
    }
}

}  // namespace vd
