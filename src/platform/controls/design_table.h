#pragma once
// Controls of a window design written as tables, one row per control, containers before what they
// hold. The designs here hold the controls that the window loads and the shell's own commands
// touch; each subsystem adds the other controls of its panels to the same windows.

#include "platform/controls/window.h"

#include <span>
#include <string_view>

namespace vd {

struct DesignRow {
    ControlKind kind;
    std::string_view name;
    int index;                // element of a control array, -1 for a control that is no array
    std::string_view parent;  // the container's name (never an array element), empty for the window
    double left, top, width, height;  // twips, relative to the container
    std::string_view caption;
    bool visible = true;
};

// Adds the rows to the window. Throws Failure when a name is taken or a container is missing.
void build_design(Window& window, std::span<const DesignRow> rows);

}  // namespace vd
