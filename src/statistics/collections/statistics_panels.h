#pragma once
// The option panels that the statistics window's commands open: the relevé panel BO1_O1, the
// item-selection panel BO1_O2 and the AFC's result panel BO1_O3, in the collections frame AO1, and
// the projection panel AOP over the window. One shows at a time: the item-selection panel lies where
// the relevé panel does, and a panel left up under another hid the results of the commands after it.

#include <array>
#include <string_view>

#include "members/form3_members.h"

namespace vd {

inline constexpr std::array<std::string_view, 4> statistics_panels = {"BO1_O1", "BO1_O2", "BO1_O3", "AOP"};

// Shows `panel` (one of statistics_panels) and hides the others and the progress box BO1_P1, cleared;
// the AFC's panel is put away as its own label does (put_away_inertia_graph).
void open_panel(Form3Members& form, std::string_view panel);

// Hides `panel` once its command is done; the progress box stays as the run left it. A launch of the
// AFC whose results still await their finalisation gets its panel back, so that its "FINALISATION DES
// FICHIERS" stays at hand.
void close_panel(Form3Members& form, std::string_view panel);

}  // namespace vd
