#pragma once
// The import of sources whose documents open with a block of "key : value" lines: a "Source" line
// opens the block, a "Texte-article" line closes it, and the block becomes the header of the document
// in one raw-text file, ARCHIVE_BRUT/TOTAL.txt, that holds every document of every listed source.

#include <string>
#include <string_view>
#include <vector>

namespace vd {

// What carries over from one source file to the next: whether a header block is open.
struct KeyValueState {
    bool in_header = false;
};

// Appends to `out` what one source gives: text lines with CR LF, each header block as one header line.
// `month_names` are the month names 1 to 12 (fewer when the table is short), for the "Date" rewrite
// "3 mars 1999" -> 1999_03_03.
void append_key_value_source(std::string_view source, const std::vector<std::string>& month_names,
                             KeyValueState& state, std::string& out);

}  // namespace vd
