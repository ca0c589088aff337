/*
 * Maps offsets between a text with two-character CR LF ends and its pane form with one-character
 * ends. The constructor records the pairs once, in increasing order; both directions then
 * binary-search that list and shift by the number of pairs passed.
 */
#include "gui/pane_offsets.h"

#include <algorithm>
#include <string>

namespace vd {

PaneOffsets::PaneOffsets(std::string_view text) : length_(text.size()) {
    // In "ab\r\ncd\r\n" the CRs at 2 and 6 are stored as 2 and 5, the second less the one pair
    // before it.
    for (std::size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1))
        if (at + 1 < text.size() && text[at + 1] == '\n') breaks_.push_back(at - breaks_.size());
}

std::size_t PaneOffsets::to_pane(std::size_t offset) const {
    offset = std::min(offset, length_);
    // Line end i starts at model offset breaks_[i] + i; count those that end at or before `offset`.
    std::size_t low = 0, high = breaks_.size();
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (breaks_[mid] + mid + 2 <= offset) low = mid + 1;
        else high = mid;
    }
    // In that text offset 4 has one pair behind it and gives 3; offset 3, between CR and LF, gives
    // 2.
    const bool inside_pair = low < breaks_.size() && breaks_[low] + low + 1 == offset;
    return offset - low - (inside_pair ? 1 : 0);
}

std::size_t PaneOffsets::to_model(std::size_t position) const {
    position = std::min(position, pane_length());
    // Only breaks strictly before the position count: 2 stays 2, at the CR, and 3 becomes 4, past
    // the pair.
    const auto before = std::lower_bound(breaks_.begin(), breaks_.end(), position) - breaks_.begin();
    return position + static_cast<std::size_t>(before);
}

std::string pane_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t at = text.find_first_of("\r\n", from);
        if (at == std::string_view::npos) {
            out.append(text.substr(from));
            break;
        }
        out.append(text.substr(from, at - from));
        out.push_back('\n');
        from = (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? at + 2 : at + 1;
    }
    return out;
}

}  // namespace vd
