#include "platform/controls/rich_text.h"

#include <iterator>

namespace vd {

void RichTextRuns::reset(std::size_t length) {
    starts_.clear();
    length_ = length;
    if (length_ > 0) starts_.emplace(0, RunFormat{});
}

RunFormat RichTextRuns::format_at(std::size_t pos) const {
    if (pos >= length_) return RunFormat{};
    auto it = starts_.upper_bound(pos);
    return std::prev(it)->second;
}

void RichTextRuns::split(std::size_t pos) {
    if (pos == 0 || pos >= length_) return;
    auto it = starts_.upper_bound(pos);
    auto prev = std::prev(it);
    if (prev->first == pos) return;
    starts_.emplace_hint(it, pos, prev->second);
}

void RichTextRuns::merge_around(std::size_t start, std::size_t end) {
    auto it = starts_.lower_bound(start);
    if (it != starts_.begin()) --it;
    while (it != starts_.end()) {
        auto next = std::next(it);
        if (next == starts_.end()) break;
        if (next->second == it->second) {
            starts_.erase(next);
            continue;
        }
        if (next->first > end) break;
        it = next;
    }
}

void RichTextRuns::shift_from(std::size_t first_key, std::ptrdiff_t delta) {
    if (delta == 0) return;
    auto first = starts_.lower_bound(first_key);
    if (first == starts_.end()) return;
    // Re-key the nodes without reallocating them; all are taken out first so that no new key meets
    // one still in the map.
    std::vector<std::map<std::size_t, RunFormat>::node_type> moved;
    while (first != starts_.end()) {
        auto next = std::next(first);
        moved.push_back(starts_.extract(first));
        first = next;
    }
    for (auto& node : moved) {
        node.key() = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(node.key()) + delta);
        starts_.insert(std::move(node));
    }
}

void RichTextRuns::insert(std::size_t pos, std::size_t count, RunFormat format) {
    if (count == 0) return;
    if (pos > length_) pos = length_;
    split(pos);
    shift_from(pos, static_cast<std::ptrdiff_t>(count));
    length_ += count;
    // split() left a run starting at `pos` (shifted past the new text), so the text after the
    // insertion keeps its format.
    starts_[pos] = format;
    merge_around(pos, pos + count);
}

void RichTextRuns::erase(std::size_t pos, std::size_t count) {
    if (pos >= length_ || count == 0) return;
    const std::size_t end = count > length_ - pos ? length_ : pos + count;
    // After the splits a run starts at `end` unless the erased text reaches the end of the pane, so
    // the text that moves down to `pos` keeps its format and key 0 survives.
    split(pos);
    split(end);
    starts_.erase(starts_.lower_bound(pos), starts_.lower_bound(end));
    shift_from(end, -static_cast<std::ptrdiff_t>(end - pos));
    length_ -= end - pos;
    merge_around(pos, pos);
}

std::vector<FormatRun> RichTextRuns::runs() const {
    std::vector<FormatRun> out;
    out.reserve(starts_.size());
    for (auto it = starts_.begin(); it != starts_.end(); ++it) {
        auto next = std::next(it);
        const std::size_t end = next == starts_.end() ? length_ : next->first;
        out.push_back({it->first, end - it->first, it->second});
    }
    return out;
}

}  // namespace vd
