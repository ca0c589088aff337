#pragma once
// The formatting of a rich-text pane: colour, bold, italic and underline runs over its text. Offsets
// are byte offsets into the Windows-1252 text, which is stored with CR LF line ends, so a line end
// counts as two characters. Runs live in an ordered map of run starts: formatting or inserting at
// the end of a long pane costs a logarithmic step, not a pass over every run.

#include "platform/controls/color.h"

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace vd {

struct RunFormat {
    Color color = colors::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const RunFormat&) const = default;
};

struct FormatRun {
    std::size_t start = 0;
    std::size_t length = 0;
    RunFormat format;
};

class RichTextRuns {
public:
    // Forgets every run: `length` characters of the default format.
    void reset(std::size_t length);
    std::size_t length() const { return length_; }

    // The format of the character at `pos` (the default format past the end).
    RunFormat format_at(std::size_t pos) const;

    // Changes the format of [start, start + count) with `change`, clamped to the text.
    template <class Change>
    void apply(std::size_t start, std::size_t count, Change change) {
        if (start >= length_ || count == 0) return;
        const std::size_t end = count > length_ - start ? length_ : start + count;
        split(start);
        split(end);
        for (auto it = starts_.find(start); it != starts_.end() && it->first < end; ++it)
            change(it->second);
        merge_around(start, end);
    }

    // `count` characters inserted at `pos`, formatted `format`.
    void insert(std::size_t pos, std::size_t count, RunFormat format);
    // [pos, pos + count) removed, clamped to the text.
    void erase(std::size_t pos, std::size_t count);

    // The runs in text order, neighbours of the same format joined.
    std::vector<FormatRun> runs() const;

private:
    void split(std::size_t pos);
    void merge_around(std::size_t start, std::size_t end);
    void shift_from(std::size_t first_key, std::ptrdiff_t delta);

    // Start of each run -> its format; a run ends where the next one starts. Holds key 0 whenever
    // the text is not empty.
    std::map<std::size_t, RunFormat> starts_;
    std::size_t length_ = 0;
};

// What a rich-text pane keeps besides its text and selection.
struct RichTextState {
    RichTextRuns runs;
    // The format that the next insertion at the caret takes, set by formatting an empty selection.
    std::optional<RunFormat> insertion_format;
    // The offset the pane was last asked to bring into view, and how many times it was asked.
    std::size_t scroll_target = 0;
    std::size_t scroll_requests = 0;
};

}  // namespace vd
