#include "tagging/segmentation/progress.h"

namespace vd {

std::int32_t progress_width(std::int64_t indice, std::int64_t total) {
    if (total <= 0) return 0;
    const std::int64_t scaled = progress_bar_width * indice;
    std::int64_t q = scaled / total;
    const std::int64_t twice_rest = 2 * (scaled % total);
    if (twice_rest > total || (twice_rest == total && q % 2 != 0)) ++q;
    return static_cast<std::int32_t>(q);
}

void draw_file_progress(ProgressBoxes& boxes, std::string_view caption, std::int64_t indice, std::int64_t total) {
    boxes.fill_bar(progress_width(indice, total), progress_bar_height, progress_bar_color);
    std::string status(caption);
    status += " Fichier";
    status += std::to_string(indice);
    status += " de ";
    status += std::to_string(total);
    boxes.print_status(status);
}

}  // namespace vd
