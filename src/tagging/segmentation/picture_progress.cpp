/*
 * Clears, prints and shows through the two picture boxes, refreshing their window after clearing
 * and after each status text; bar drawing is delegated to fill_progress_bar.
 */
#include "tagging/segmentation/picture_progress.h"

namespace vd {

void PictureProgressBoxes::show_cleared() {
    bar_.show();
    bar_.clear();
    status_.show();
    status_.clear();
    bar_.window().refresh();
}

void PictureProgressBoxes::fill_bar(std::int32_t width) { fill_progress_bar(bar_, width); }

void PictureProgressBoxes::print_status(std::string_view text) {
    status_.clear();
    status_.print(text);
    status_.window().refresh();
}

}  // namespace vd
