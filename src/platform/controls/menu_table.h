#pragma once
// Menu bars written as tables, one row per entry, in the order of the window design.

#include "platform/controls/window.h"

#include <span>
#include <string_view>

namespace vd {

// How an entry stands in the window design.
enum class DesignState : unsigned char {
    on,
    greyed,  // switched off, shown greyed: the home window switches such entries at run time
    hidden,  // switched off for good: nothing switches it on, so it is not shown
};

struct MenuRow {
    int level;  // 0: on the menu bar; 1: in the menu of the last level-0 row above
    std::string_view caption;
    std::string_view name;
    std::string_view shortcut;  // "Ctrl+N", "F1", or empty
    DesignState state = DesignState::on;
};

// Adds the rows to the window's menu bar. Throws Failure on a malformed row (a bad shortcut, an
// entry before any menu, a name used twice).
void build_menu_bar(Window& window, std::span<const MenuRow> rows);

}  // namespace vd
