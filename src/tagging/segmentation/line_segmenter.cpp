#include "tagging/segmentation/line_segmenter.h"

#include "platform/text.h"
#include "toolkit/line_cutter.h"
#include "tagging/segmentation/joining_rules.h"
#include "tagging/segmentation/raw_header.h"
#include "tagging/segmentation/token_tagging.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

bool LineSegmenter::tag_line(std::string_view line, const SegmentationTables& tables, std::string& out,
                             std::vector<TagPlace>* places) {
    if (utf8_) {
        CONVERTIR_UTF8_ANSI(line, converted_, &losses_);
        line = converted_;
    }
    if (is_text_header(line)) {
        append_raw_header(out, line);
        return true;
    }
    const std::size_t start = out.size();
    cut_line(line, record_);
    join_tokens(record_, tables, mot);
    if (places) places->clear();
    append_tagged_line(record_, out, places);
    return rewrite_if_a_header(out, start);
}

void LineSegmenter::append_segmented_line(std::string_view line, const SegmentationTables& tables,
                                          std::string& out) {
    tag_line(line, tables, out, nullptr);
}

// The blanks before a piece of markup are dropped, so a line such as "  <VRDN_ATTR A=1 >mot" is
// written as a header line, which every reader takes for one: it is written as the header it has
// become, so that no reader finds a tag or markup inside a header.
bool LineSegmenter::rewrite_if_a_header(std::string& out, std::size_t start) {
    if (!is_text_header(std::string_view(out).substr(start))) return false;
    header_.assign(out, start);
    out.resize(start);
    append_raw_header(out, header_);
    return true;
}

void LineSegmenter::append_segmented_line(std::string_view line, const SegmentationTables& tables, std::string& out,
                                          LineSplit& split) {
    const std::size_t start = out.size();
    if (tag_line(line, tables, out, &places_)) {
        split_tagged_line(std::string_view(out).substr(start), line_split_tagging, split);
        return;
    }
    // In the written line every "<" that opens markup begins a token tag or a piece of markup of the
    // text, each closed by its first ">", and no piece of markup reads as a tag (the cut keeps such a
    // "<" as a sign of the text): the tags written are the tokens that a cut of the line finds.
    split.tags.clear();
    split.gaps.clear();
    std::size_t gap_start = start;
    for (const TagPlace& p : places_) {
        split.gaps.push_back(std::string_view(out).substr(gap_start, p.begin - gap_start));
        split.tags.push_back(std::string_view(out).substr(p.begin, p.end - p.begin));
        gap_start = p.end;
    }
    split.gaps.push_back(std::string_view(out).substr(gap_start));
    split.trailing = {};
}

std::vector<bool> texts_read_as_utf8(std::string_view raw) {
    std::vector<bool> utf8;
    Utf8Census census;
    LineCutter lines(raw);
    for (std::string_view line; lines.next(line);) {
        if (is_text_header(line)) {
            utf8.push_back(charset_of(census) == SourceCharset::utf8);
            census = {};
        }
        census += utf8_census(line);
    }
    utf8.push_back(charset_of(census) == SourceCharset::utf8);
    return utf8;
}

std::string segment_line(std::string_view line, const SegmentationTables& tables) {
    LineSegmenter segmenter;
    std::string out;
    segmenter.segment_line(line, tables, out);
    return out;
}

}  // namespace vd
