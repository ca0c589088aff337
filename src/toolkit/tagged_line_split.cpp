#include "toolkit/tagged_line_split.h"

namespace vd {

bool reads_as_token(std::string_view piece, std::uint8_t kinds) noexcept {
    const auto starts = [&](std::string_view kind) { return piece.substr(0, kind.size()) == kind; };
    return ((kinds & tag_m) && starts("<M ")) || ((kinds & tag_mn) && starts("<MN ")) ||
           ((kinds & tag_mc) && starts("<MC ")) || ((kinds & tag_pc) && starts("<PC ")) ||
           ((kinds & tag_mk) && starts("<MK "));
}

// One pass over the line. A gap is always one contiguous stretch of the line, so it is kept as the
// position where it starts; it ends where the next token starts (or where the cut stops).
bool opens_markup(std::string_view line, std::size_t p) noexcept {
    if (p + 1 >= line.size() || line[p] != '<') return false;
    const char next = line[p + 1];
    return (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!' || next == '?';
}

void split_tagged_line(std::string_view line, const LineSplitRule& rule, LineSplit& out) {
    out.tags.clear();
    out.gaps.clear();
    std::size_t gap_start = 0;
    std::size_t pos = 0;
    for (;;) {
        std::size_t open = line.find('<', pos);
        // A "<" of the text, kept in a gap, opens nothing.
        while (open != std::string_view::npos && !opens_markup(line, open)) open = line.find('<', open + 1);
        if (open == std::string_view::npos) {
            out.trailing = line.substr(pos);
            const std::size_t gap_end = rule.tail_in_last_gap ? line.size() : pos;
            out.gaps.push_back(line.substr(gap_start, gap_end - gap_start));
            return;
        }
        const std::size_t close = line.find('>', open);
        if (close == std::string_view::npos) {
            // An unclosed "<" and everything after it join the current gap in every splitter.
            out.trailing = line.substr(open);
            out.gaps.push_back(line.substr(gap_start));
            return;
        }
        const std::string_view piece = line.substr(open, close + 1 - open);
        pos = close + 1;
        if (reads_as_token(piece, rule.token_kinds)) {
            out.gaps.push_back(line.substr(gap_start, open - gap_start));
            out.tags.push_back(piece);
            gap_start = pos;
        }
    }
}

void append_joined(const LineSplit& split, std::string& out) {
    for (std::size_t i = 0; i < split.gaps.size(); ++i) {
        out.append(split.gaps[i]);
        if (i < split.tags.size()) out.append(split.tags[i]);
    }
}

}  // namespace vd
