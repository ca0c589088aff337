#include "shell/form3_layout.h"

#include "platform/text.h"
#include "platform/controls/design_table.h"
#include "statistics/analyses/afc_commands.h"
#include "statistics/collections/releve_panel.h"
#include "statistics/maps/graticule.h"

#include <string>

namespace vd {

namespace {

using enum ControlKind;

constexpr DesignRow statistics_design[] = {
    // Collections and computations: option panels and the result box, each shown by its command.
    {frame, "AO1", -1, "", 120, 120, 18000, 10500, "O1_RELEVES ET CALCULS", true},
    {picture_box, "BO1_P4", -1, "AO1", 7000, 400, 3000, 900, "", false},
    {frame, "BO1_O1", -1, "AO1", 120, 1500, 2800, 4800, "B11_Paramètres"_w, false},
    {frame, "BO1_O2", -1, "AO1", 120, 1500, 3000, 3000, "B12_Paramètres"_w, false},
    {frame, "BO1_O3", -1, "AO1", 120, 1500, 6000, 3500, "B13_Finalisez", false},
    // Two-factor map: the map area with the map frame, the two item lists and their captions, the
    // contribution and inertia frames; the parameter frame.
    {frame, "AO2", -1, "", 120, 120, 18000, 10500, "O2_VISUALISATIONS DE DEUX FACTEURS AU CHOIX", false},
    {frame, "BO2_O2", -1, "AO2", 120, 120, 17000, 10000, "", true},
    {frame, "CO2_O2_O1", -1, "BO2_O2", 120, 240, 9000, 9000, "", true},
    {label, "DO2_O2_O1_L1", 0, "CO2_O2_O1", 0, 0, 45, 165, "", false},
    {label, "CO2_O2_L2", 0, "BO2_O2", 10500, 600, 2295, 255, "         COLONNES", true},
    {label, "CO2_O2_L2", 1, "BO2_O2", 10500, 3120, 2295, 255, "             LIGNES", true},
    {rich_text, "CO2_O2_R1", 0, "BO2_O2", 10500, 840, 2295, 2175, "", true},
    {rich_text, "CO2_O2_R1", 1, "BO2_O2", 10500, 3360, 2295, 2175, "", true},
    {frame, "CO2_O2_O3", -1, "BO2_O2", 10500, 5640, 2415, 735, "C223_CONTRIBUTIONS", true},
    {frame, "CO2_O2_O2", -1, "BO2_O2", 10500, 6480, 3855, 3612, "C222_Décroissance des % d'inerties"_w, true},
    {frame, "BO2_01", -1, "AO2", 120, 240, 3000, 5000, "B21_Paramètres"_w, true},
    // Three-factor map: the detail view (a picture box and the viewing square of the marks) and
    // the planisphere (the map surface with the point labels and the dashboard).
    {frame, "AO3", -1, "", 120, 120, 18000, 10500, "O3_VISUALISATION DE 3 FACTEURS", false},
    {frame, "O3_F_ZOOMCADRE", -1, "AO3", 0, 0, 18800, 11800, "DETAIL", false},
    {picture_box, "O3_ZOOM_PIC", -1, "O3_F_ZOOMCADRE", 14500, 250, 3000, 1500, "", true},
    {frame, "O3_F_ZOOMECRAN", -1, "O3_F_ZOOMCADRE", 250, 250, 14000, 14000, "", true},
    {label, "O3_ZOOM_LB1", 0, "O3_F_ZOOMECRAN", 0, 0, 195, 195, "", false},
    {frame, "O3_F_VISUCADRE", -1, "AO3", 120, 120, 18000, 11000, "PLANISPHERE", false},
    {frame, "O3_F_VISUECRAN", -1, "O3_F_VISUCADRE", 240, 240, 18000, 10500, "", true},
    {label, "O3_VISU_LB1", 0, "O3_F_VISUECRAN", 0, 0, planisphere_label_width_on_creation, 165, "", false},
    {frame, "O3_TABORD", -1, "O3_F_VISUECRAN", 7200, 9000, 3780, 1000, "", false},
    // Projection parameters.
    {frame, "AOP", -1, "", 1000, 1000, 3000, 4000, "OP_Paramètres"_w, false},
};

// The design font of the map labels: small enough for hundreds of items on one map.
const Font map_label_font{"Arial", 6.75};

void set_up_map_label_template(ControlRef label) {
    label.set_font(map_label_font);
    label.set_transparent(true);
    label.set_back_color(colors::white);
}

}  // namespace

void build_statistics_window_design(Window& window) {
    build_design(window, statistics_design);
    ControlRef map_area = window.control("BO2_O2");
    map_area.set_back_color(rgb(128, 0, 128));
    map_area.set_fore_color(rgb(255, 255, 0));
    window.control("CO2_O2_O1").set_back_color(colors::white);
    window.control("CO2_O2_L2", 0).set_back_color(rgb(255, 128, 128));
    window.control("CO2_O2_L2", 1).set_back_color(rgb(128, 128, 255));
    window.control("CO2_O2_R1", 0).set_back_color(rgb(255, 192, 192));
    window.control("CO2_O2_R1", 1).set_back_color(rgb(192, 255, 255));
    ControlRef item_template = window.control("DO2_O2_O1_L1", 0);
    set_up_map_label_template(item_template);
    item_template.set_border_style(1);
    window.control("O3_F_VISUECRAN").set_back_color(colors::white);
    ControlRef point_template = window.control("O3_VISU_LB1", 0);
    set_up_map_label_template(point_template);
    point_template.set_auto_size(true);
    ControlRef mark_template = window.control("O3_ZOOM_LB1", 0);
    mark_template.set_transparent(true);
    window.control("O3_TABORD").set_back_color(rgb(192, 192, 192));
}

void lay_out_statistics_window(Form3Members& form) {
    Window& window = form.window;
    window.set_height(11500);
    window.set_width(27000);

    window.control("BO2_O2").move(0, 0, 20000, 10500);
    // The three main panels lie borderless one over the other.
    for (const char* name : {"AO1", "AO2", "AO3"}) {
        ControlRef panel = window.control(name);
        panel.move(0, 0, 19000, 11300);
        panel.set_caption("");
        panel.set_border_style(0);
    }
    ControlRef parameters = window.control("AOP");
    parameters.set_height(4800);
    parameters.set_width(3500);
    for (int i = 0; i <= 1; ++i) {
        window.control("CO2_O2_L2", i).set_left(12000);
        window.control("CO2_O2_R1", i).set_left(12000);
    }
    window.control("CO2_O2_O3").set_left(12000);
    window.control("CO2_O2_O2").set_left(12000);
    ControlRef two_factor_map = window.control("CO2_O2_O1");
    two_factor_map.set_width(10000);
    two_factor_map.set_height(10000);
    window.control("BO1_O3").move(0, 400, 6495, 3855);
    ControlRef collections = window.control("BO1_O1");
    collections.set_width(3000);
    collections.move(400, 400);
    window.control("BO1_O2").move(400, 400);
    window.control("BO1_P4").move(result_box_left, result_box_top, 3600, result_box_height);
    window.control("BO2_01").move(0, 0, 3000, 5200);
    window.control("O3_F_VISUCADRE").move(0, 0, 18800, 11800);
    // Item labels of the two-factor map follow their caption and have no border.
    ControlRef item_template = window.control("DO2_O2_O1_L1", 0);
    item_template.set_auto_size(true);
    item_template.set_border_style(0);
    parameters.set_left(projection_panel_left);
    // The planisphere's dashboard ends above the window's bottom as a desktop shows it.
    window.control("O3_TABORD").set_top(9380);

    // Multiple lexicons are not offered.
    window.menu("smn_lexm").set_visible(false);
}

}  // namespace vd
