#include "tagging/segmentation/line_segmenter.h"

#include "platform/text.h"
#include "tagging/segmentation/joining_rules.h"
#include "tagging/segmentation/token_tagging.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

namespace {

bool is_multibyte_utf8(std::string_view line) noexcept {
    bool multibyte = false;
    for (std::size_t p = 0; p < line.size();) {
        if (static_cast<unsigned char>(line[p]) < 0x80) {
            ++p;
            continue;
        }
        const auto c = decode_utf8(line, p);
        if (!c) return false;
        multibyte = true;
        p += c->length;
    }
    return multibyte;
}

}  // namespace

void LineSegmenter::append_segmented_line(std::string_view line, const SegmentationTables& tables,
                                          std::string& out) {
    if (is_text_header(line)) {
        out += line;
        return;
    }
    // A line that is well-formed UTF-8 and holds a multi-byte sequence came from a UTF-8 source: it is
    // read as UTF-8. Windows-1252 text seldom forms valid sequences ("Ã©" would), so other lines are taken
    // as Windows-1252.
    if (is_multibyte_utf8(line)) {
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
