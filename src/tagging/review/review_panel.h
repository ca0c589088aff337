#pragma once
// The controls of the review: the frame AF3 of the disambiguation panel, where the order of the cases
// is chosen, and the case panel ONGLET_B (heading, reading columns, occurrence pane, check-box
// columns, scroll bar and the session's buttons), as a design table built with the tagging window.

#include "platform/controls/color.h"
#include "platform/controls/design_table.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vd {

std::span<const DesignRow> review_panel();

// The check-box columns BCheck1 .. BCheck5, and their colours (shared by the reading label heading
// each column).
inline constexpr std::array<std::string_view, 5> box_columns = {"BCheck1", "BCheck2", "BCheck3", "BCheck4", "BCheck5"};
inline constexpr std::array<Color, 5> column_colors = {rgb(255, 0, 0), rgb(0, 192, 192), rgb(255, 255, 0),
                                                       rgb(255, 0, 255), rgb(0, 192, 0)};
inline constexpr Color lemma_box_color = rgb(255, 128, 0);
// Top of the check boxes of screen row s (from 0).
constexpr double box_row_top(std::size_t s) { return 1360.0 + 211.0 * static_cast<double>(s); }

}  // namespace vd
