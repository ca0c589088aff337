/*
 * Adds the two-factor panel's controls to the statistics window from one constant table, then sets
 * by name the properties that the table's rows do not carry. The rows hang from containers such as
 * BO2_01 and CO2_O2_O1 that the table does not define, so the window's own design has to be built
 * first. Everything that depends on a drawn map starts hidden or disabled.
 */
#include "statistics/maps/two_factor_panel.h"

#include "platform/controls/design_table.h"
#include "platform/text.h"

namespace vd {

namespace {

using enum ControlKind;

// Each row gives the kind, name, index, container, left, top, width, height, caption and
// visibility; index -1 marks a control that is looked up by name alone. Places are relative to the
// container. A container defined in this table stands above the controls it holds, and a new row
// should keep to that order.
constexpr DesignRow two_factor_rows[] = {
    // Parameters.
    {frame, "O2_FPC", -1, "BO2_01", 120, 240, 2760, 1200, "Colorations", true},
    {option_button, "O2_FPC_OPT", 0, "O2_FPC", 120, 240, 2400, 255, "Aucune", true},
    {option_button, "O2_FPC_OPT", 1, "O2_FPC", 120, 540, 2400, 255, "4 Couleurs", true},
    {option_button, "O2_FPC_OPT", 2, "O2_FPC", 120, 840, 2400, 255, "Mise en gras", true},
    {frame, "O2_FCO", -1, "BO2_01", 120, 1560, 2760, 1740, "Couleur de surimpression", true},
    {option_button, "O2_FCO_OPT", 0, "O2_FCO", 120, 240, 2400, 255, "noir", true},
    {option_button, "O2_FCO_OPT", 1, "O2_FCO", 120, 525, 2400, 255, "rouge", true},
    {option_button, "O2_FCO_OPT", 2, "O2_FCO", 120, 810, 2400, 255, "vert", true},
    {option_button, "O2_FCO_OPT", 3, "O2_FCO", 120, 1095, 2400, 255, "bleu", true},
    {option_button, "O2_FCO_OPT", 4, "O2_FCO", 120, 1380, 2400, 255, "magenta", true},
    {frame, "O2_FPO", -1, "BO2_01", 120, 3420, 2760, 960, "Police d'affichage", true},
    {check_box, "PARAP_FO", -1, "O2_FPO", 120, 300, 1400, 255, "mise en gras", true},
    {label, "PARAP_DIA", -1, "O2_FPO", 1620, 330, 540, 255, "Corps", true},
    {text_box, "PARAP_PO", 0, "O2_FPO", 2160, 270, 480, 315, "8", true},
    {label, "PARAP_VAL_2", -1, "BO2_01", 120, 4560, 2760, 375, "VALIDATION", true},
    // The map frame's axes and detail view, hidden until drawn.
    {line, "DO2_O2_O1_Z1", -1, "CO2_O2_O1", 0, 0, 0, 0, "", false},
    {line, "DO2_O2_O1_Z2", -1, "CO2_O2_O1", 0, 0, 0, 0, "", false},
    {line, "DO2_O2_O1_Z3", -1, "CO2_O2_O1", 0, 0, 0, 0, "", false},
    {line, "DO2_O2_O1_Z4", 0, "CO2_O2_O1", 0, 0, 0, 0, "", false},
    {line, "DO2_O2_O1_Z4", 1, "CO2_O2_O1", 0, 0, 0, 0, "", false},
    {line, "DO2_O2_O1_Z4", 2, "CO2_O2_O1", 0, 0, 0, 0, "", false},
    {line, "DO2_O2_O1_Z4", 3, "CO2_O2_O1", 0, 0, 0, 0, "", false},
    {picture_box, "DO2_O2_O1_P1", -1, "CO2_O2_O1", 500, 500, detail_box_side, detail_box_side, "", false},
    {label, "EO2_O2_O1_O1_L1", -1, "DO2_O2_O1_P1", 1920, 0, 972, 220, "MASQUER", true},
    // Beside the map.
    {command_button, "CO2_O2_L1", -1, "BO2_O2", 11880, 0, 2172, 252, "RAFRAICHIR GRAPHE", true},
    {label, "DO2_O2_O3_L1", 0, "CO2_O2_O3", 120, 240, 750, 390, "Axe 1", true},
    {label, "DO2_O2_O3_L1", 1, "CO2_O2_O3", 1080, 240, 750, 390, "Axe 2", true},
    {picture_box, "DO2_O2_O2_P1", -1, "CO2_O2_O2", 120, 240, 3615, 3252, "", false},
};

}  // namespace

// The lookups below need the rows in place, so build_design comes first.
void build_two_factor_panel(Window& window) {
    build_design(window, two_factor_rows);
    // Each option group starts with one choice made: "Aucune" for the colouring and "magenta" for
    // the overprint colour.
    window.control("O2_FPC_OPT", 0).set_value(1);
    window.control("O2_FCO_OPT", 4).set_value(1);
    window.control("PARAP_VAL_2").set_border_style(1);
    window.control("PARAP_VAL_2").set_alignment(2);

    // The table creates this box hidden, so its colours are set before it is ever seen.
    ControlRef box = window.control("DO2_O2_O1_P1");
    box.set_back_color(colors::black);
    box.set_fore_color(rgb(128, 255, 255));
    box.set_border_style(0);
    ControlRef hide = window.control("EO2_O2_O1_O1_L1");
    hide.set_border_style(1);
    hide.set_alignment(2);

    ControlRef refresh = window.control("CO2_O2_L1");
    refresh.set_back_color(rgb(128, 255, 128));
    // No map is drawn yet, so there are no highlights to clear.
    refresh.set_enabled(false);
    const Font axis_font{"Times New Roman", 14.25, true};
    const Color axis_colors[] = {rgb(255, 128, 255), rgb(192, 0, 192)};
    // The loop index serves both the control array and axis_colors, so another axis label would
    // need a third colour as well as its own table row.
    for (int i = 0; i <= 1; ++i) {
        ControlRef axis = window.control("DO2_O2_O3_L1", i);
        axis.set_back_color(axis_colors[i]);
        axis.set_font(axis_font);
        axis.set_border_style(1);
        axis.set_auto_size(true);
    }
    ControlRef chart = window.control("DO2_O2_O2_P1");
    chart.set_back_color(rgb(224, 224, 224));
    chart.set_font(Font{"Arial", 7.5, true});

    // The lists, their captions and the chart's frame show once a map is drawn.
    for (int i = 0; i <= 1; ++i) {
        window.control("CO2_O2_R1", i).hide();
        window.control("CO2_O2_L2", i).hide();
    }
    // Hiding the frame also keeps the chart inside it off the screen, whatever the chart's own
    // visibility.
    window.control("CO2_O2_O2").hide();
}

}  // namespace vd
