#pragma once
// The home window's tab panels: their design, and the layout that the window's load gives them
// (panel places and sizes, the 50 + 50 list labels of the map tab, the 23 letter tabs and panes of
// each dictionary list).

#include "platform/controls/window.h"

namespace vd {

// Number of list labels of each map list created by the load (elements 1 to 50).
inline constexpr int map_list_labels = 50;
// Letter tabs and panes of each dictionary list created by the load: 1 to 22 are "A" to "V",
// 23 is "WàZ"; element 0 ("FRQ", the frequency list) comes from the design.
inline constexpr int dictionary_letter_tabs = 23;

// Adds the tab panels of the home window and the controls in them that its load and its view
// commands touch, as the window design has them: every panel hidden.
void build_home_window_design(Window& window);

// The load's layout share, run once after the window was made visible: places and sizes the
// panels, creates and shows the map list labels and the letter tabs, creates the dictionary
// panes hidden. Every panel stays hidden.
void lay_out_home_window(Window& window);

}  // namespace vd
