#pragma once
// The controls of the two-factor map panel AO2 that its commands use, inside the frames of the
// statistics window's design: the parameter frame's options, font settings and "VALIDATION"; the
// map's axes, the detail box with "MASQUER" and its five lines; "RAFRAICHIR GRAPHE", "Axe 1",
// "Axe 2" and the inertia chart.

#include "platform/controls/window.h"

namespace vd {

// Adds the rows to the window and gives them their colours, fonts and start states.
void build_two_factor_panel(Window& window);

// Size of the detail box: large enough for the square of 1332 twips spread three times.
inline constexpr double detail_box_side = 4000;

}  // namespace vd
