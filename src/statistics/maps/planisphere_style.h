#pragma once
// The look of the planisphere's item labels and its inertia chart: each item graded by its radius
// against the mean radius of all items (larger, bolder type far from the origin), the column items
// in reds on an opaque white background, the row items in greys; then the row items named in a
// coding file take the colour of their code; and the bars of the factors' inertia percentages.

#include "platform/controls/window.h"
#include "statistics/maps/planisphere_file.h"
#include "statistics/maps/planisphere_tables.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vd {

// The colourings of the frame "Colorations": O3_FPC_OPT(0..3).
enum class PlanisphereColouring { none = 0, four_colours = 1, two_colours = 2, two_graded = 3 };

struct PlanisphereGrade {
    int grade_class = 0;  // 1 (farthest) to 5 (nearest)
    bool bold = false;
    double font_size = 0;
    std::optional<Color> fore_color;  // nothing: the label keeps its colour
};

// The grade of an item of radius v when the mean radius is m (single precision) and the base font
// size is t; column items take reds, row items greys.
PlanisphereGrade planisphere_grade(float v, float m, int t, bool column);

// The colour of a row item's code under a colouring; nothing for a code the colouring does not list.
std::optional<Color> coding_color(double code, PlanisphereColouring colouring);

// Grades the item labels 916 .. nb_points (columns opaque), then, under a colouring, gives the row
// items named in `coding` the colour of their last listed code. With no item nothing is graded.
void STYLER_ETIQUETTES_PLANISPHERE(Window& window, const PlanisphereTables& tables, std::int32_t columns,
                                   int t, PlanisphereColouring colouring, const CodingTable& coding);

// Draws the chart of the inertia percentages on O3_PX_INERTIES: the first three as text lines
// "F.1 : 12,35 %", then one bar a percentage. Blank without percentages; no bar when the largest is
// 0 or less.
void TRACER_INERTIES_PLANISPHERE(Window& window, std::span<const float> inertias);

}  // namespace vd
