#pragma once
// The three groups of arrows of the full-text tab, the label array AVANCE: texts 0 to 3,
// occurrences 5 to 8, co-occurrences 9 to 12, each group next, last, previous, first.

#include <array>
#include <cstdint>

#include "members/form1_members.h"

namespace vd {

using ArrowGroup = std::array<int, 4>;  // next, last, previous, first
inline constexpr ArrowGroup text_arrows{0, 1, 2, 3};
inline constexpr ArrowGroup occurrence_arrows{5, 6, 7, 8};
inline constexpr ArrowGroup cooccurrence_arrows{9, 10, 11, 12};

// Switches arrow `index` on or off; an arrow switched off is hidden as well.
void switch_arrow(Window& window, int index, bool on);

// Which arrows of a group may be used, the current one being c of C: none backwards from the first,
// none forwards from the last; a c outside 1..C leaves the arrows as they are.
void arrow_rule(Window& window, const ArrowGroup& group, std::int32_t c, std::int32_t count);

// The occurrence arrows: by the rule while the query has a display order, all off otherwise (no
// occurrence is then current).
void set_occurrence_arrows(Form1Members& form);

// A click on arrow `index`: moves the current text, occurrence or crossed context (never outside
// its range), redraws the full text and sets the three groups.
void AVANCE_Click(Form1Members& form, int index);

}  // namespace vd
