#pragma once
// Small tests on token tags that the tagging passes share.

#include <string_view>

#include "toolkit/formats/dictionary_line.h"  // for_each_analysis, for the analyses of an l= value

namespace vd {

// The raw value of attribute `name` (" l=", " f="...): the text after its first occurrence up to the
// next blank, or to the end of the tag; empty when the attribute is absent.
constexpr std::string_view attribute_value(std::string_view tag, std::string_view name) {
    const std::size_t at = tag.find(name);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = tag.substr(at + name.size());
    return rest.substr(0, rest.find(' '));
}

constexpr bool is_word_tag(std::string_view tag) { return tag.starts_with("<M "); }
constexpr bool is_compound_tag(std::string_view tag) { return tag.starts_with("<MC "); }
constexpr bool is_punctuation_tag(std::string_view tag) { return tag.starts_with("<PC "); }

// A punctuation tag that ends a sentence: full stop, question mark, exclamation mark or ellipsis.
constexpr bool ends_sentence(std::string_view tag) {
    if (!is_punctuation_tag(tag)) return false;
    const std::string_view code = attribute_value(tag, " l=");
    return code == "PT" || code == "I" || code == "E" || code == "S";
}

}  // namespace vd
