/*
 * Fills the frame BO1_O2 of an existing window with the item-selection controls, described as a
 * constant table of rows. build_design creates them; the function then sizes the panel, moves the
 * options into their array frames and sets the starting choices. Those later steps find controls
 * by name and index, so the table has to be built first.
 */
#include "statistics/collections/item_panel.h"

#include "platform/controls/design_table.h"
#include "platform/text.h"

namespace vd {

namespace {

using enum ControlKind;

// The wide frames start at 120 and measure 3260, ending at 3380, which leaves 120 on the right as
// on the left.
constexpr double panel_width = 3500;
// The last frame ends at 3120 + 720 = 3840, so 120 remains below it; a row added underneath needs
// a larger value.
constexpr double panel_height = 3960;

// The options sit on the panel in the rows below and are then moved into their array frames, which
// a design row cannot name as containers; their places are inside those frames.
constexpr DesignRow item_panel_rows[] = {
    {label, "PARLISTE_VAL", -1, "BO1_O2", 1900, 240, 1365, 255, "VALIDATION"},
    {frame, "PARAL_EXC", 0, "BO1_O2", 120, 540, 3260, 1020, "Choix de la liste d'exclus (graph.)"},
    {frame, "PARAL_EXC", 1, "BO1_O2", 120, 1620, 3260, 780, "Liste de lemmes"},
    {option_button, "PARAX_OPT", 0, "BO1_O2", 120, 240, 2900, 240, "standard"},
    {option_button, "PARAX_OPT", 1, "BO1_O2", 120, 480, 2900, 240, "personnalisée"_w},
    {option_button, "PARAX_OPT", 2, "BO1_O2", 120, 720, 2900, 240, "aucune"},
    {option_button, "PARAX_OPT", 4, "BO1_O2", 120, 240, 2900, 240, "par catégories"_w},
    {option_button, "PARAX_OPT", 3, "BO1_O2", 120, 480, 2900, 240, "sans filtrage"},
    {frame, "PARAL_NB", -1, "BO1_O2", 120, 2460, 3260, 600, "Retenir les nombres ?"},
    {option_button, "PARANB_OPT", 0, "PARAL_NB", 120, 240, 1100, 240, "oui"},
    {option_button, "PARANB_OPT", 1, "PARAL_NB", 1440, 240, 1100, 240, "non"},
    {frame, "O1_PL_F1", -1, "BO1_O2", 120, 3120, 3260, 720, "Nombre d'items à retenir"_w},
    {text_box, "PARAL_DIM", -1, "O1_PL_F1", 120, 240, 3000, 375, ""},
};

}  // namespace

void build_item_panel(Window& window) {
    build_design(window, item_panel_rows);
    ControlRef panel = window.control("BO1_O2");
    panel.set_width(panel_width);
    panel.set_height(panel_height);
    const ControlId excluded = window.control("PARAL_EXC", 0).id();
    const ControlId lemmas = window.control("PARAL_EXC", 1).id();
    // Options 0 to 2 go to frame 0, options 3 and 4 to frame 1. The move goes by index, so the
    // table listing 4 before 3 changes nothing here.
    for (int i = 0; i <= 4; ++i) window.control("PARAX_OPT", i).set_parent(i <= 2 ? excluded : lemmas);
    window.control("PARAX_OPT", 0).set_value(1);
    window.control("PARANB_OPT", 1).set_value(1);
    window.control("PARAL_DIM").set_multi_line(true);
}

}  // namespace vd
