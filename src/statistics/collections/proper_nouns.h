#pragma once
// "Tri noms propres": the capitalised items of a case-sensitive lexicon that are not more frequent
// as common words.

#include <string>
#include <string_view>

namespace vd {

// For each item of `lexique` that begins with a capital and holds a small letter, in the lexicon's
// order: the line item TAB frequency (its second field, as written) TAB length, when the item with
// a small initial (Œ becoming œ) does not occur in the lexicon's text, or first occurs after the
// item itself (both as substrings of the whole text). Throws Failure naming `lexicon_file` and the
// line for a line without a TAB.
std::string trier_noms_propres(std::string_view lexique, std::string_view lexicon_file);

}  // namespace vd
