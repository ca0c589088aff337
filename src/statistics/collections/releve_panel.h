#pragma once
// The relevé panel BO1_O1 of the statistics window: the lexical level, the sentence and span
// options and the span length, with the label "VALIDATION"; and the progress box BO1_P1 beside the
// result box BO1_P4. The window's design holds the frame BO1_O1 and BO1_P4; this adds what they hold.

#include <cstdint>
#include <string_view>

#include "platform/controls/window.h"

namespace vd {

// Adds the panel's controls to `window` (which must hold AO1 and BO1_O1) with the design's
// selections: the first level, "oui" for the sentence and for the span, a span of 15.
void build_releve_panel(Window& window);

// Heights of BO1_O1 that uncover the options of each relevé.
inline constexpr double hauteur_lexique = 1700;
inline constexpr double hauteur_grand_lexique = 2800;
inline constexpr double hauteur_macro = 1300;
inline constexpr double hauteur_complete = 4800;

// The width of the progress box and of a full bar, in twips.
inline constexpr std::int32_t largeur_progression = 6732;

}  // namespace vd
