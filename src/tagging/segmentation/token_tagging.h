#pragma once
// Tagging the tokens of a line and writing the line of the tagged text.
//
// Each token is written as its separator, its tag and its source text ("<M f=chat >chat",
// "<PC f=, l=V > ,"); a markup piece is written as it stands, and the token after it loses its
// separator. Blanks after the last token are not written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tagging/segmentation/token_record.h"

namespace vd {

// Appends the tag of one token that is not a markup piece. A token that holds a digit, a letter a-z or
// A-Z, "Œ", "œ" or a code from 192 is a word: "<M f=" form " >", the form written with its first
// dash-like character as "-", or failing one its first apostrophe-like character as "'". A sign gets
// its punctuation tag ("<PC f=, l=V > "), or a word tag when it has no punctuation code.
void append_tag(std::string_view text, std::string& out);

// Where a token tag stands in the text it was appended to: offsets of its "<" and past its ">".
struct TagPlace {
    std::size_t begin;
    std::size_t end;
};

// Appends the tagged line of `record` to `out`; with `places`, the places of the token tags written
// (markup pieces aside) are appended to it, in line order.
void append_tagged_line(const TokenRecord& record, std::string& out, std::vector<TagPlace>* places = nullptr);

}  // namespace vd
