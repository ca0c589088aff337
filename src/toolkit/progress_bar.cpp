/*
 * Converts a step count into a bar width with integers alone, then redraws the bar at that width.
 */
#include "toolkit/progress_bar.h"

namespace vd {

std::int32_t progress_width(std::int64_t indice, std::int64_t total) {
    if (total <= 0) return 0;
    const std::int64_t scaled = progress_bar_width * indice;
    std::int64_t q = scaled / total;
    const std::int64_t twice_rest = 2 * (scaled % total);
    // Step 1 of 8 gives 841.5 and rises to 842; step 3 gives 2524.5 and stays at 2524.
    if (twice_rest > total || (twice_rest == total && q % 2 != 0)) ++q;
    return static_cast<std::int32_t>(q);
}

void fill_progress_bar(ControlRef bar, std::int32_t width) {
    bar.clear();
    bar.draw_box(0, 0, width, progress_bar_height, progress_bar_color, true);
    bar.window().refresh();
}

}  // namespace vd
