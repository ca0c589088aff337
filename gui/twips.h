#pragma once
// Twips (1/1440 inch) to screen pixels: 15 twips a pixel at 96 dots per inch, scaled for the
// screen's logical resolution, so that a window keeps its designed size in inches.

#include <cmath>

namespace vd {

struct TwipScale {
    double twips_per_pixel = 15.0;

    // A position in pixels, rounded to the nearest pixel.
    int px(double twips) const { return static_cast<int>(std::lround(twips / twips_per_pixel)); }
    // A size that starts at `start`: the difference of two rounded edges, so that neighbours meet.
    int extent(double start, double size) const { return px(start + size) - px(start); }
    double twips(double pixels) const { return pixels * twips_per_pixel; }

    // The scale of the primary screen (15 when there is none).
    static TwipScale of_screen();
};

}  // namespace vd
