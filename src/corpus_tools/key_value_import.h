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

// What reading one source found.
struct KeyValueSourceRead {
    // `utf16` for a source skipped; else Windows-1252 when any of its documents was read so, UTF-8 when
    // any was, `ascii` when none held a byte beyond ASCII.
    SourceCharset charset = SourceCharset::ascii;
    bool mixed = false;  // some documents read as UTF-8 and others as Windows-1252 (sources joined)
};

// Appends to `out` what one source gives: text lines with CR LF, each header block as one header line.
// Each document (from its "Source" line to the next one; what stands before the first is a document
// too) is read in the set the rule of utf8_conversion.h decides on its own bytes, as a press export's
// piece is: a file of UTF-8 documents joined to Windows-1252 ones reads every header and text in its
// own set. What the conversion could not copy as it came is added to `losses` when given. A soft
// hyphen written as a reference ("&#173;", "&shy;") is the one a UTF-8 file holds, and a NUL byte a
// blank. A source in UTF-16 gives nothing (`out` and `state` untouched) and `utf16`. A key and a value
// are cut into words at blanks and no-break spaces alike, the words joined by "_". `month_names` are the
// month names 1 to 12 (fewer when the table is short), for the "Date" rewrite "3 mars 1999" ->
// 1999_03_03 ("1er mars 1999" -> 1999_03_01).
KeyValueSourceRead append_key_value_source(std::string_view source, const std::vector<std::string>& month_names,
                                           KeyValueState& state, std::string& out, ConversionLosses* losses = nullptr);

}  // namespace vd
