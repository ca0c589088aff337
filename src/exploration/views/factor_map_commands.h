#pragma once
// The map tab of the home window (ONGLET_AFC): loading a factor map from a map file or a
// projection file of the statistics window, its item labels on the map surface AF_F1 with their
// dots in the overview Frame22, the column and row lists, the highlights, the six-fold zoom with
// its pan bars, and the click on an item that feeds the current lists and the query panel.
//
// An item's look (back colour, back style, text colour, font) is its label AFC_LB_IT(k) itself, as
// the cooccurrent lists mark it; its places on the whole map and in the zoomed view are kept here.

#include "exploration/views/factor_map.h"
#include "members/form1_members.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

class FactorMapCommands {
public:
    // Builds the tab's controls and binds "&Cartographie", "Charger une carte", "Ra&fraîchir carte"
    // and the tab's events.
    explicit FactorMapCommands(Form1Members& form);
    FactorMapCommands(const FactorMapCommands&) = delete;
    FactorMapCommands& operator=(const FactorMapCommands&) = delete;

    // Clears the tab, asks for a map file and loads it. False when nothing was chosen: the tab then
    // stays cleared and the map holds no item.
    bool CHARGER_CARTE();

    void smn_cg_Click();   // "&Cartographie": shows the tab, loads a map when none is loaded
    void smn_chg_Click();  // "Charger une carte": loads a map and shows the tab
    void smn_rfc_Click();  // "Ra&fraîchir carte": clears the highlights, columns stay opaque

    void AFC_LB_COL_Click(int Index);  // toggles the highlight of a column item, points at it
    void AFC_LB_LI_Click(int Index);   // the same for a row item
    void AFC_LB_IT_Click(int Index);   // a row item goes to a current list and the query panel
    void AFC_RAF_Click();              // "RAFRAICHIR": every item white and transparent
    // The right button zooms in at the pressed region, or back to the whole map.
    void AF_F1_MouseDown(int Button, int Shift, double X, double Y);
    void HSC1_Change();  // pans the zoomed view sideways
    void VSC4_Change();  // pans it up or down
    void VSC1_Change();  // scrolls the column list
    void VSC2_Change();  // scrolls the row list

    std::int32_t nb_colonnes_carte = 0;              // items 1..c are the column items
    std::vector<MapPlace> tab_positions_carte;       // whole-map Left and Top of item k (slot 0 unused)
    std::vector<std::array<float, 2>> tab_positions_zoom;  // Left and Top of item k in the zoomed view
    std::int32_t decalage_colonnes_carte = 0;        // column list label i shows item offset + i
    std::int32_t decalage_lignes_carte = 0;          // row list label i shows item c + offset + i
    std::int16_t carte_zoomee = 0;                   // 1 while the map is zoomed

private:
    void clear_tab();
    void show_map_tab(bool hide_full_text);  // the map tab in front of the others
    void toggle_highlight(std::int32_t item, bool set_back_style);
    // Item k in the zoomed view from the steps of the pan bars; a missing step leaves that side as is.
    void place_zoomed(std::int32_t item, std::optional<int> h, std::optional<int> v);
    void draw_overview_rectangle();

    Form1Members& form_;
};

}  // namespace vd
