#pragma once
// The progress bar of the windows' long commands: a picture box that a filled box grows in, from its left
// edge to the bar's full width once every step is done. Every window draws it here, so that the bars look
// and round alike.

#include <cstdint>

#include "platform/controls/window.h"

namespace vd {

inline constexpr std::int32_t progress_bar_width = 6732;  // twips
inline constexpr std::int32_t progress_bar_height = 250;
inline constexpr Color progress_bar_color = rgb(0, 0, 200);

// The width of the bar for step `indice` (from 1) of `total`: 6732 x indice / total to the nearest whole
// number, halves to the even neighbour; 0 for no step.
std::int32_t progress_width(std::int64_t indice, std::int64_t total);

// Clears `bar`, fills it from its left edge to `width` twips, and asks the front end to repaint, so that
// the bar moves during a long command.
void fill_progress_bar(ControlRef bar, std::int32_t width);

// The same for step `indice` of `total`.
inline void draw_progress_bar(ControlRef bar, std::int64_t indice, std::int64_t total) {
    fill_progress_bar(bar, progress_width(indice, total));
}

}  // namespace vd
