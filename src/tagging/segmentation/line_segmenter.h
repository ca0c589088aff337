#pragma once
// One raw line into its line of the tagged text (TEXTE_TT).
//
// A line of a text read as UTF-8 is first converted to Windows-1252 (the decision is taken on the whole
// text: texts_read_as_utf8). A header line ("<VRDN_ATTR " and at least one character more) is written by
// the header writer's rule (raw_header.h): unchanged unless a name or value holds what a header cannot
// hold. Any other line is repaired ("Œ", "œ" and "÷" are spelt out), cut into tokens, joined by the
// joining rules and written token by token: separator, tag, source text.

#include <string>
#include <string_view>

#include <vector>

#include "platform/text.h"

#include "tagging/segmentation/segmentation_tables.h"
#include "tagging/segmentation/token_record.h"
#include "tagging/segmentation/token_tagging.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/formats/text_header.h"

namespace vd {

// Holds the scratch buffers of the segmentation of one line after another: once warm, a line costs no
// allocation.
class LineSegmenter {
public:
    // Writes the tagged line of `line` into `out` (cleared first). Throws vd::Failure for a line longer
    // than max_line_bytes.
    void segment_line(std::string_view line, const SegmentationTables& tables, std::string& out) {
        out.clear();
        append_segmented_line(line, tables, out);
    }
    // The same, appended to `out`.
    void append_segmented_line(std::string_view line, const SegmentationTables& tables, std::string& out);
    // The same, and the cut of the line written that split_tagged_line (line_split_tagging) gives, into
    // `split`, its views into `out`: known from the tokens, without a search, in all but rare lines.
    void append_segmented_line(std::string_view line, const SegmentationTables& tables, std::string& out,
                               LineSplit& split);

    // Whether the lines that follow come from a text read as UTF-8 (converted before anything else) or
    // as Windows-1252 (taken as they are, the default).
    void read_as_utf8(bool utf8) noexcept { utf8_ = utf8; }

    // The tokens of the last line segmented (not a header line), as tagged.
    const TokenRecord& tokens() const noexcept { return record_; }

    // What the conversion of the lines read as UTF-8 so far did not copy as it came (stray bytes among it).
    const ConversionLosses& losses() const noexcept { return losses_; }

private:
    // Writes the tagged line of `line` (a header by the header writer's rule), with the places of its
    // tags when `places` is given; true when what it wrote is a header line.
    bool tag_line(std::string_view line, const SegmentationTables& tables, std::string& out,
                  std::vector<TagPlace>* places);
    // Rewrites by the header writer's rule the line written from `start` when it reads as a header.
    bool rewrite_if_a_header(std::string& out, std::size_t start);

    TokenRecord record_;
    bool utf8_ = false;
    ConversionLosses losses_;
    std::vector<TagPlace> places_;
    std::string converted_;
    std::string mot;
    std::string header_;
};

// The decision of the character set of each text of a raw file (byte-order mark already dropped), in
// order: the lines before the first header, then each header with the lines up to the next one. Each
// text is decided by the one rule of the files from outside (utf8_conversion.h charset_of): UTF-8 when it
// holds well-formed sequences and fewer stray bytes than sequences, each stray byte then taken as its
// Windows-1252 character; otherwise Windows-1252, so that a valid sequence that happens to stand in a
// Windows-1252 text ("É" then a no-break space makes U+0260) never changes a letter.
std::vector<bool> texts_read_as_utf8(std::string_view raw);

// The same for a single line, with buffers of its own.
std::string segment_line(std::string_view line, const SegmentationTables& tables);

}  // namespace vd
