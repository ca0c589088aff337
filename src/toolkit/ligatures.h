#pragma once
// The ligature "œ" as the tagged texts spell it, and the one fold of every word the user types to be
// compared with the forms of the corpus. The segmentation writes "Œ" as "OE" and "œ" as "oe" (so does
// it "÷", a misread "œ"), and keeps "æ" as it is: a word typed by the user is looked for as the texts
// hold it ("cœur" as "coeur"). A letter outside Windows-1252 never gets this far: what the user types
// is converted as the imports convert text ("Erdoğan" is "Erdogan", platform/text.h from_typed_utf8).

#include <string>
#include <string_view>

#include "toolkit/case_rules.h"

namespace vd {

// How the tagged texts spell the byte `c` of a raw text when it is a ligature: "OE" for "Œ", "oe" for
// "œ" and for "÷" (a misread "œ"); nothing for any other byte, which stays as it is.
constexpr std::string_view spelt_ligature(unsigned char c) {
    switch (c) {
        case 140: return "OE";
        case 156:
        case 247: return "oe";
        default: return {};
    }
}

// `typed` with its ligatures spelt out as the segmentation spells them.
inline std::string spell_ligatures_as_tagged(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (const char ch : typed) {
        const std::string_view spelt = spelt_ligature(static_cast<unsigned char>(ch));
        if (spelt.empty()) out += ch;
        else out += spelt;
    }
    return out;
}

// A word the user typed (a query, an item, an expression, a key, a filter string) as the tagged texts
// would hold it: its ligatures spelt out, and lower-cased by MINUSCULISER when the command compares
// without regard to case (`lower_case`). Every command that compares a typed word with corpus forms
// goes through it, so that "cœur", "Cœur" and "coeur" find the same forms.
inline std::string fold_typed_word(std::string_view typed, bool lower_case) {
    std::string folded = spell_ligatures_as_tagged(typed);
    if (lower_case) MINUSCULISER(folded);
    return folded;
}

}  // namespace vd
