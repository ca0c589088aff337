#pragma once
// The two-factor map of the statistics window: "Visualisation 2 Facteurs" opens the panel AO2,
// "VALIDATION" reads a coding file (for "4 Couleurs" and "Mise en gras") and a _PROJ file and draws
// the map (one label per item, the two item lists, the axes, the inertia chart, the axes caption);
// the lists light an item, "Axe 1" / "Axe 2" show the contribution classes, "RAFRAICHIR GRAPHE"
// clears the highlights, and a right press opens the detail square, which "MASQUER" closes.

#include "members/form3_members.h"
#include "statistics/maps/two_factor_map.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vd {

class TwoFactorMapCommands {
public:
    // Builds the panel's controls and binds the menu entry and the panel's events.
    explicit TwoFactorMapCommands(Form3Members& form);
    TwoFactorMapCommands(const TwoFactorMapCommands&) = delete;
    TwoFactorMapCommands& operator=(const TwoFactorMapCommands&) = delete;

    void smn_v2_Click();
    void PARAP_VAL_2_Click();
    void CO2_O2_L1_Click();
    // The release of a mouse button in an item list: the caret already stands where the user clicked.
    void CO2_O2_R1_MouseUp(int index);
    void DO2_O2_O3_L1_Click(int index);
    void EO2_O2_O1_O1_L1_Click();
    void CO2_O2_O1_MouseDown(int button, double x, double y);
    void DO2_O2_O1_L1_MouseDown(int index, int button);

    // Number of items of the map displayed, and of item labels loaded (equal after a display).
    std::int32_t nb_items = 0;
    std::int32_t nb_etiquettes_carte = 0;
    // The item texts, entry i for label DO2_O2_O1_L1(i) (entry 0 holds nothing). The map keeps its
    // own table so that the planisphere's point table stays whole.
    std::vector<std::string> libelles_carte;
    MapCodingTable codage;
    std::int32_t carre_x_min = 0, carre_y_min = 0, carre_x_max = 0, carre_y_max = 0;
    // The projection file of the last display.
    std::string fichier_projection;

private:
    // Draws `map` (read and checked whole) in place of the earlier one.
    void AFFICHER_CARTE_DEUX_FACTEURS(const ProjectionMap& map, int corps, bool gras);
    void open_detail_square(double cx, double cy);

    Form3Members& form_;
};

}  // namespace vd
