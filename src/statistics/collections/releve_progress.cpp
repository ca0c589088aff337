#include "statistics/collections/releve_progress.h"

#include "platform/numbers.h"
#include "statistics/collections/releve_panel.h"

namespace vd {

namespace {

constexpr Color progress_color = rgb(0, 0, 200);

}  // namespace

void PanelProgress::show() {
    box_.show();
    box_.window().refresh();
}

void PanelProgress::entry(std::size_t indice, std::size_t total) {
    const double width = round_half_even(static_cast<double>(largeur_progression) * static_cast<double>(indice) /
                                         static_cast<double>(total));
    // Each bar covers the last one whole: only the longest is kept in the drawing.
    box_.clear();
    box_.draw_box(0, 0, width, 250, progress_color, true);
    box_.window().refresh();
}

}  // namespace vd
