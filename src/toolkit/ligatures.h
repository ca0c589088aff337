#pragma once
// The ligature "œ" as the tagged texts spell it. The segmentation writes "Œ" as "OE" and "œ" as "oe" (so
// does it "÷", a misread "œ"), and keeps "æ" as it is: a word typed by the user is looked for as the
// texts hold it ("cœur" as "coeur").

#include <string>
#include <string_view>

namespace vd {

// `typed` with its ligatures spelt out as the segmentation spells them.
inline std::string spell_ligatures_as_tagged(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (const char ch : typed) {
        switch (static_cast<unsigned char>(ch)) {
            case 140: out += "OE"; break;  // Œ
            case 156:                      // œ
            case 247: out += "oe"; break;  // ÷
            default: out += ch;
        }
    }
    return out;
}

}  // namespace vd
