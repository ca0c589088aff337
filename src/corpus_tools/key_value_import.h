#pragma once
// The import of sources whose documents open with a block of "key : value" lines: a "Source" line
// opens the block, a "Texte-article" line closes it, and the block becomes the header of the document
// in one raw-text file, ARCHIVE_BRUT/TOTAL.txt, that holds every document of every listed source.

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/utf8_conversion.h"

namespace vd {

// What carries over from one source file to the next: whether a header block is open.
struct KeyValueState {
    bool in_header = false;
};

// Appends to `out` what one source gives: text lines with CR LF, each header block as one header line.
// The source is read in the set the rule of utf8_conversion.h decides on it as a whole (what the
// conversion could not copy as it came is added to `losses` when given); the set it was read in is
// returned. A source in UTF-16 gives nothing (`out` and `state` untouched) and returns `utf16`. A key and a value are cut into words at blanks and no-break spaces alike, the words joined
// by "_". `month_names` are the month names 1 to 12 (fewer when the table is short), for the "Date"
// rewrite "3 mars 1999" -> 1999_03_03 ("1er mars 1999" -> 1999_03_01).
SourceCharset append_key_value_source(std::string_view source, const std::vector<std::string>& month_names,
                                      KeyValueState& state, std::string& out, ConversionLosses* losses = nullptr);

}  // namespace vd
