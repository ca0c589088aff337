/*
 * Fills the bar first, then assembles and prints the status, so both boxes derive from the same
 * file number and total.
 */
#include "tagging/segmentation/progress.h"

namespace vd {

void draw_file_progress(ProgressBoxes& boxes, std::string_view caption, std::int64_t indice, std::int64_t total) {
    boxes.fill_bar(progress_width(indice, total));
    std::string status(caption);
    status += " Fichier";
    status += std::to_string(indice);
    status += " de ";
    status += std::to_string(total);
    boxes.print_status(status);
}

}  // namespace vd
