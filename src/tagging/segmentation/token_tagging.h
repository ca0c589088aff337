#pragma once
// Tagging the tokens of a line and writing the line of the tagged text.
//
// Each token is written as its separator, its tag and its source text ("<M f=chat >chat",
// "<PC f=, l=V > ,"); a markup piece is written as it stands, and the token after it loses its
// separator. Blanks after the last token are not written.

#include <string>
#include <string_view>

#include "tagging/segmentation/token_record.h"

namespace vd {

// Whether a token is written as a word: it holds a digit, a letter a-z or A-Z, "Œ", "œ" or a code from 192.
bool is_word_text(std::string_view text) noexcept;

// Appends the tag of one token that is not a markup piece: "<M f=" form " >" for a word (its first dash-
// like character, or failing one its first apostrophe-like character, written "-" or "'"), the
// punctuation tag of a sign, or a word tag for any other sign.
void append_tag(std::string_view text, std::string& out);

// Appends the tagged line of `record` to `out`.
void append_tagged_line(const TokenRecord& record, std::string& out);

}  // namespace vd
