#pragma once
// The item-selection panel BO1_O2 of the statistics window: the exclusion list or the categories
// (five options forming one group across two frames), whether numbers are kept, the number of
// items, and the label "VALIDATION". The window's design holds the frame BO1_O2; this adds what it
// holds.

#include "platform/controls/window.h"

namespace vd {

// Adds the panel's controls to `window` with the design's selections: "standard" and "non".
void build_item_panel(Window& window);

}  // namespace vd
