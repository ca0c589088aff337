// The string splitters. The first byte gives the separator's length (0 to 3), the next bytes the
// separator, the rest the text.

#include "fuzz/fuzz_support.h"
#include "toolkit/string_split.h"

#include <algorithm>

using namespace vd;

VD_FUZZ_ENTRY(string_split) {
    std::string_view input = fuzz::bytes_of(data, size);
    // The byte is taken before the size is read: the order of a call's arguments is the compiler's.
    const unsigned length_byte = fuzz::take_byte(input);
    const std::size_t separator_length = std::min<std::size_t>(length_byte % 4, input.size());
    const std::string_view separator = input.substr(0, separator_length);
    const std::string_view text = input.substr(separator_length);

    StringSplit kept;
    DECOUPER_CHAINE(text, separator, kept);
    fuzz::check(!kept.empty(), "empty pieces kept: at least one piece");
    std::string joined;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) joined += separator;
        joined += kept[i];
        fuzz::check(kept[i].empty() || fuzz::views_into(kept[i], text), "a piece views into the text");
    }
    fuzz::check(joined == text, "pieces joined by the separator give back the text");
    fuzz::check(kept[kept.size()].empty(), "a piece beyond the count is empty");
    fuzz::check(text.ends_with(kept.rest()), "the rest ends the text");

    StringSplit dropped;
    DECOUPER_SANS_VIDES(text, separator, dropped);
    std::size_t non_empty = 0;
    for (std::string_view piece : kept) non_empty += piece.empty() ? 0 : 1;
    fuzz::check(dropped.size() == non_empty, "dropping empty pieces keeps the others");
    for (std::size_t i = 0, j = 0; i < kept.size(); ++i)
        if (!kept[i].empty()) fuzz::check(dropped[j++] == kept[i], "the same pieces in the same order");

    StringSplit alternatives;
    DECOUPER_BARRES(text, alternatives);
    for (std::string_view piece : alternatives)
        fuzz::check(!piece.empty() && piece.find('/') == std::string_view::npos, "an alternative holds no /");
    return 0;
}
