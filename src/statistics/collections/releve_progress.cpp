/*
 * Uncovers the box and asks for a repaint, then passes each entry's position to draw_progress_bar
 * as 64-bit signed numbers.
 */
#include "statistics/collections/releve_progress.h"

#include "platform/numbers.h"
#include "statistics/collections/releve_panel.h"
#include "toolkit/progress_bar.h"

namespace vd {

void PanelProgress::show() {
    box_.show();
    box_.window().refresh();
}

void PanelProgress::entry(std::size_t indice, std::size_t total) {
    draw_progress_bar(box_, static_cast<std::int64_t>(indice), static_cast<std::int64_t>(total));
}

}  // namespace vd
