#include "tagging/segmentation/line_segmenter.h"

#include "tagging/segmentation/joining_rules.h"
#include "tagging/segmentation/token_tagging.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

void LineSegmenter::append_segmented_line(std::string_view line, const SegmentationTables& tables,
                                          std::string& out) {
    if (is_text_header(line)) {
        out += line;
        return;
    }
    // A line holding the UTF-8 bytes of "é" came from a UTF-8 source: it is read as UTF-8. Other lines are
    // taken as Windows-1252 even when they hold other UTF-8 sequences.
    if (line.find("\xC3\xA9") != std::string_view::npos) {
        CONVERTIR_UTF8_ANSI(line, converted_);
        line = converted_;
    }
    cut_line(line, record_);
    join_tokens(record_, tables, mot_);
    append_tagged_line(record_, out);
}

std::string segment_line(std::string_view line, const SegmentationTables& tables) {
    LineSegmenter segmenter;
    std::string out;
    segmenter.segment_line(line, tables, out);
    return out;
}

}  // namespace vd
