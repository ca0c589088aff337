#pragma once
// The fixed part of the statistics window's two planisphere tables, built once by the window's
// load: the graticule of the planisphere (five meridians of dots and the ten axis-end labels,
// points 1 to 915, each shown by a visible label O3_VISU_LB1) and the marks of the detail view
// (25 meridians and 13 parallels, entries 1 to 9218, each with a hidden label O3_ZOOM_LB1). The
// factor-map display appends its items after them.

#include "platform/controls/window.h"
#include "statistics/maps/planisphere_tables.h"

namespace vd {

// Width of the planisphere label template O3_VISU_LB1(0), which a new label keeps until its
// caption is set: about the width of "AXE 2" in the template's font, so that an axis-end label
// hangs from its own edges at the sides of the map.
inline constexpr double planisphere_label_width_on_creation = 390;

inline constexpr std::int32_t graticule_points = 905;      // 5 meridians x 181 latitudes
inline constexpr std::int32_t planisphere_fixed_points = 915;  // and the 10 axis-end labels
inline constexpr std::int32_t detail_fixed_marks = 9218;   // 25 x 181 + 13 x 361

// Sizes a planisphere label to its caption in its font, as the window system sizes a label that
// follows its caption; its Left and Top stay, so a larger font grows it to the right and downward.
void fit_label_to_caption(ControlRef label);

// Appends the graticule dots and the axis-end labels to the point table, creating and showing
// their labels in O3_F_VISUECRAN.
void build_planisphere_graticule(Window& window, PlanisphereTables& tables);

// Puts the ten axis-end labels (points 906 to 915) back at their start-up longitudes, latitudes
// and places, undoing the rotations of the planisphere.
void place_axis_labels(Window& window, PlanisphereTables& tables);

// Appends the meridian and parallel marks to the detail view's label table, creating their labels
// hidden, at Left 0 and Top 0, in grey 8-point type. Throws Failure past the table's limits.
void build_detail_marks(Window& window, PlanisphereTables& tables);

}  // namespace vd
