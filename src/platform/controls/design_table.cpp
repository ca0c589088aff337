/*
 * Adds and places one control per row, in table order, because a row's parent is looked up by name
 * among the controls already there.
 */
#include "platform/controls/design_table.h"

namespace vd {

void build_design(Window& window, std::span<const DesignRow> rows) {
    for (const DesignRow& row : rows) {
        const ControlId parent = row.parent.empty() ? no_control : window.control(row.parent).id();
        ControlRef c = row.index < 0 ? window.add(row.kind, row.name, parent)
                                     : window.add_element(row.kind, row.name, row.index, parent);
        c.move(row.left, row.top, row.width, row.height);
        // An empty caption leaves whatever text the new control has.
        if (!row.caption.empty()) c.set_caption(row.caption);
        c.set_visible(row.visible);
    }
}

}  // namespace vd
