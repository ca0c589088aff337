#pragma once
// The ligature "œ" as the tagged texts spell it. The segmentation writes "Œ" as "OE" and "œ" as "oe" (so
// does it "÷", a misread "œ"), and keeps "æ" as it is: a word typed by the user is looked for as the
// texts hold it ("cœur" as "coeur").

#include <string>
#include <string_view>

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

}  // namespace vd
