#pragma once
// The tagging window's panels: their design, and what the window's load sets once for as long as
// the window lives (the accented letters, the window's size and caption, the places, sizes and
// captions of the disambiguation, review and unknown-forms panels).

#include "members/form2_members.h"

namespace vd {

// Earlier cases that the unknown-forms session can offer for review: the options C_FR7_Opt(0..9).
inline constexpr int review_choice_options = 10;

// Adds the panels of the tagging window and the controls in them that its load touches, as the
// window design has them: ONGLET_A the only visible panel.
void build_tagging_window_design(Window& window);

// The load's own settings, after the line separator and the resource drive: `lettres_accentuees`,
// the size and caption of the window, the panel layout, the options C_FR7_Opt(1..9) (hidden).
void lay_out_tagging_window(Form2Members& form);

}  // namespace vd
