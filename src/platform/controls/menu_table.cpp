/*
 * Builds a menu bar in a single pass, remembering the last level-0 entry as parent for the rows
 * that follow it.
 */
#include "platform/controls/menu_table.h"

#include "platform/failure.h"
#include "platform/text.h"

namespace vd {

void build_menu_bar(Window& window, std::span<const MenuRow> rows) {
    MenuId heading = no_menu;
    for (const MenuRow& row : rows) {
        Shortcut shortcut;
        if (!row.shortcut.empty()) {
            const auto parsed = parse_shortcut(row.shortcut);
            // Throwing here leaves the entries of earlier rows in the window.
            if (!parsed) throw Failure("raccourci invalide : " + std::string(row.shortcut));
            shortcut = *parsed;
        }
        // Without this check the entry would get no_menu as parent and land on the bar itself.
        if (row.level == 1 && heading == no_menu)
            throw Failure(std::string("entrée de menu hors d'un menu : "_w) + std::string(row.name));
        const MenuId id = window.add_menu(row.level == 0 ? no_menu : heading, row.caption, row.name, shortcut);
        if (row.level == 0) heading = id;
        MenuRef entry(window, id);
        if (row.state == DesignState::greyed) entry.set_enabled(false);
        if (row.state == DesignState::hidden) entry.set_visible(false);
    }
}

}  // namespace vd
