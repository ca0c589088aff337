#pragma once
// The statistics window's panels: their design, and what the window's load prepares once for as
// long as the window lives (panel places and sizes, "Lexiques_multiples" switched off).

#include "members/form3_members.h"

namespace vd {

// Adds the panels of the statistics window and the controls in them that its load touches, as
// the window design has them: the collections panel AO1 shown, the map and parameter panels hidden.
void build_statistics_window_design(Window& window);

// The load's own work, after the line separator and the resource drive.
void lay_out_statistics_window(Form3Members& form);

}  // namespace vd
