#pragma once
// The commands of the planisphere panel AO3 of the statistics window: the display of a
// three-factor projection file ("Visualisation 3 Facteurs", "VALIDATION"), the contributions per
// axis, the detail view and the rotation, the crowded-label popups, and the lighting, colouring,
// list clicks and refresh that put coloured backgrounds on item labels.

#include "members/form3_members.h"
#include "statistics/maps/planisphere_file.h"
#include "statistics/maps/planisphere_style.h"
#include "statistics/maps/planisphere_tables.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vd {

class PlanisphereCommands {
public:
    // Builds the rest of the panel AO3 from its design table and binds its menu entry and controls;
    // `tables` are the planisphere's point and label tables, whose fixed part the window's load builds.
    PlanisphereCommands(Form3Members& form, PlanisphereTables& tables);
    PlanisphereCommands(const PlanisphereCommands&) = delete;
    PlanisphereCommands& operator=(const PlanisphereCommands&) = delete;

    void smn_v3_Click();      // "Visualisation 3 Facteurs"
    void PARAP_VAL_3_Click();  // "VALIDATION"
    // The display: asks for the coding file under a colouring, then for the projection file, reads
    // and checks both whole, and only then replaces the earlier items. False when a dialog was
    // cancelled (nothing changed).
    bool AFFICHER_PLANISPHERE();

    void O3_CONTRIB_LB_Click(int index);  // contributions "1", "2", "3"

    void O3_VISU_LB1_DblClick(int index);  // opens the detail view on a point
    void O3_ZOOM_LB1_DblClick(int index);  // re-centres it on the item of a caption
    void O3_F_ZOOM_LB_Click();             // "MASQUER"
    void O3_FVC_ROT_LB_Click(int index);   // "90°"

    void O3_VISU_LB1_MouseUp(int index, int button);
    void O3_ZOOM_LB1_MouseUp(int index, int button);

    void Command1_Click();   // "ECLAIRAGE"
    void O3_COLOR_Click();   // "COLORATION"
    void O3_RTBX_Click(int index);
    void O3_RFC_Click();     // "RAFRAICHIR GRAPHE"

    // Per-display members.
    std::int32_t nb_colonnes_planisphere = 0;
    std::int32_t nb_lignes_planisphere = 0;
    double contribution_moyenne_colonnes = 0;
    double contribution_moyenne_lignes = 0;
    int planisphere_affichee = 0;

    // The lighting sequence of "ECLAIRAGE".
    bool eclairage_actif = false;
    std::int32_t troncon_courant = 0;
    std::vector<std::string> troncons;

    // The projection file on display (the metadata of "COLORATION" are read beside it).
    std::string displayed_file;

private:
    // Fills the label table's item entries from the points, projects every entry on the centre and
    // places the labels of the entries inside the view's band.
    void build_detail(double lambda0, double phi0, bool list_band);
    void unload_detail_items();
    void list_crowded(std::string_view array, std::int32_t first, std::int32_t last, int index, double top_limit,
                      double left_limit, std::string_view box);
    void make_transparent(std::int32_t first, std::int32_t last);
    void light_stretch(std::string_view stretch);
    bool set_up_lighting();

    Form3Members& form_;
    PlanisphereTables& tables_;
    Window& window_;
    // The lowest point of each item label, for the lighting.
    std::unordered_map<std::string, std::int32_t> first_point_of_label_;
};

// The stretches of a lighting text: mode 0 cuts every line at its full stops (" f=. "), mode 1
// takes every line whole, mode 2 groups the text's token tags by `words`, each tag followed by a
// blank (a text without tags gives one empty stretch). Lines are taken in text order.
std::vector<std::string> lighting_stretches(std::string_view text, int mode, std::int32_t words);

// The metadata table of "COLORATION", read from METADONNEES_COLORATION.txt: line 1 a corner cell
// then the names; line i + 1 row item i's label then one code per name (empty for 0).
struct ColouringMetadata {
    std::vector<std::string> names;
    std::vector<std::vector<int>> codes;  // [row item - 1][name]
};
// Throws Failure naming the file and the line when a label is not `row_labels`[i] or a code is not a
// whole number.
ColouringMetadata read_metadata_table(std::string_view bytes, std::string_view path,
                                  const std::vector<std::string_view>& row_labels);

inline constexpr std::string_view metadata_file_name = "METADONNEES_COLORATION.txt";

}  // namespace vd
