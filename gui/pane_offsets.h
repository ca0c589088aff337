#pragma once
// Offsets into a text as the control model counts them (Windows-1252 bytes, a CR LF line end two)
// against positions in a Qt text pane, where every line end is one position. Only CR LF pairs
// differ: a lone CR or LF is one character on both sides. Built once per text: logarithmic look-ups.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vd {

class PaneOffsets {
public:
    PaneOffsets() = default;
    explicit PaneOffsets(std::string_view text);

    // The pane position of a model offset (clamped to the text). An offset between the CR and the
    // LF of a line end maps to the position of that line end.
    std::size_t to_pane(std::size_t offset) const;
    // The model offset of a pane position (clamped to the pane).
    std::size_t to_model(std::size_t position) const;

    std::size_t model_length() const { return length_; }
    std::size_t pane_length() const { return length_ - breaks_.size(); }

private:
    std::vector<std::size_t> breaks_;  // pane position of each CR LF, increasing
    std::size_t length_ = 0;
};

// The text as a pane holds it: every CR LF, lone CR and lone LF becomes one "\n".
std::string pane_text(std::string_view text);

}  // namespace vd
