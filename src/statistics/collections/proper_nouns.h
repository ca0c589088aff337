#pragma once
// "Tri noms propres": the capitalised items of a case-sensitive lexicon that are not more frequent
// as common words.

#include <string>
#include <string_view>

#include "platform/text.h"

namespace vd {

// For each item of `lexique` that begins with a capital and holds a small letter, in the lexicon's
// order: the line item TAB frequency (its second field, as written) TAB length, when the item with
// a small initial (Œ becoming œ, and the "OE" the tagged texts write for it "oe") does not occur in the lexicon's text, or first occurs after the
// item itself (both as substrings of the whole text). Throws Failure naming `lexicon_file` and the
// line for a line without a TAB.
std::string select_proper_nouns(std::string_view lexique, std::string_view lexicon_file);

// What "Tri noms propres" says when no item of the lexicon was kept (none has a capital initial, or each
// is more frequent as a common word): it writes nothing then.
inline constexpr std::string_view message_sans_noms_propres =
    "Aucun nom propre n'a été retenu dans ce lexique : rien n'a été écrit."_w;

}  // namespace vd
