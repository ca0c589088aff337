#pragma once
// The exploration aids of the disambiguation panel (frame AF1), over the tagged parts of the folder DCP
// beside a list: the contexts of two forms, and the words and punctuation signs counted per part.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vd {

// Appends to `out` a line per token of `text` (a tagged part, cut line by line) whose form equals
// `forme1` or `forme2` exactly: the forms of up to five tokens before it on its line, each followed by
// a blank, its own form, then a blank and the form of each of up to five tokens after it on its line.
void append_form_contexts(std::string_view text, std::string_view forme1, std::string_view forme2, std::string& out);

// The counts of a part, in the order of its line in LONG_PART.txt: simple words ("<M "), then the
// punctuation tags by their l= code: PT, I, E, a code beginning with "S", DP, PV, PO, V.
using PartCounts = std::array<std::int64_t, 9>;
PartCounts count_part(std::string_view text);

// The punctuation code of a "<PC " tag: its l= value up to the next blank, without the ">" that ends a
// compact tag ("<PC l=PT>"); empty for any other tag.
std::string_view punctuation_code(std::string_view tag);

// The path of a list entry from the working folder, without ".txt": "/DCP/" & entry, or for an entry
// "A/B", "A/DCP/B".
std::string part_path(std::string_view entry);

// A line of LONG_PART.txt: the part's path and its counts, joined by TAB, then CR LF.
std::string long_part_line(std::string_view entry, const PartCounts& counts);

}  // namespace vd
