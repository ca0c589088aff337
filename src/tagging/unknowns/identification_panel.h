#pragma once
// The panel ONGLET_3 of the tagging window, on which the identification session shows its cases: the
// form, its count and its concordance, the decision list, the language and correction frames, the
// entry editor and the review list, as the window design holds them.

#include "platform/controls/window.h"

namespace vd {

// Decision labels CFR1_LOP, language labels C_FR2B_LB, categories Option3, review options C_FR7_Opt.
inline constexpr int decision_choices = 7;
inline constexpr int language_choices = 10;
inline constexpr int category_choices = 19;
inline constexpr int review_choices = 10;

// Adds the panel and its controls, hidden, to the window; the review options 1 to 9 are left to the
// window's load, and the inflection options beyond the first of each list to the session opening.
void build_identification_panel(Window& window);

}  // namespace vd
