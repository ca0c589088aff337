#pragma once
// Colours as the window system stores them: one 32-bit value 0x00BBGGRR (red in the low byte), so
// that a colour given as a number keeps its meaning (255 is red, 16711680 is blue).

#include <cstdint>

namespace vd {

using Color = std::uint32_t;

constexpr Color rgb(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}
constexpr unsigned red_of(Color c) { return c & 0xFFu; }
constexpr unsigned green_of(Color c) { return (c >> 8) & 0xFFu; }
constexpr unsigned blue_of(Color c) { return (c >> 16) & 0xFFu; }

namespace colors {
inline constexpr Color black = rgb(0, 0, 0);
inline constexpr Color white = rgb(255, 255, 255);
// The face of buttons, frames and labels, and the background of edit controls, as the designs use them.
inline constexpr Color button_face = rgb(240, 240, 240);
inline constexpr Color window_background = white;
}  // namespace colors

}  // namespace vd
