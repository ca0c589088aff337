#pragma once
// The header line of a raw text as the segmentation writes it into the tagged text.

#include <string>
#include <string_view>

namespace vd {

// Appends header line `line` (is_text_header holds) to `out`, its names and values written by the
// header writer's rule (text_header.h): each blank-separated word after "<VRDN_ATTR" is a name, or a
// name, "=" and a value, and keeps no "<", ">", "=" or line end (each written "_"), so that no reader
// takes a piece of it for a tag, for the header's end or for another attribute. A piece of markup inside
// a word ("Hu<M f=go >") runs to its ">" and stays in that word, its blanks written "_": the user wrote
// one value, not the attributes a reader would cut from it. The blanks between words stay as they are;
// the line's final ">" is its closing, and a line without one gets " >". A header that holds nothing of
// the kind comes out byte for byte.
void append_raw_header(std::string& out, std::string_view line);

}  // namespace vd
