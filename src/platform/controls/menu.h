#pragma once
// A menu entry of a window's menu bar. A top-level entry heads a menu; switching it off (or hiding
// it) makes everything under it impossible to choose. A caption of "-" makes a separator line.

#include "platform/controls/shortcut.h"

#include <functional>
#include <string>
#include <vector>

namespace vd {

using MenuId = int;
inline constexpr MenuId no_menu = -1;

struct MenuEntry {
    std::string caption;  // with the "&" that marks the access letter
    std::string name;     // mn_... / smn_...; unique in its window
    Shortcut shortcut;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    MenuId parent = no_menu;
    std::vector<MenuId> children;
    std::function<void()> handler;  // empty: choosing the entry does nothing

    bool separator() const { return caption == "-"; }
};

}  // namespace vd
