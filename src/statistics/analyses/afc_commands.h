#pragma once
// The correspondence analysis of the statistics window's "&Analyses" menu: "AFC" (checks the matrix,
// writes the item lists and STATS.txt, starts facmap), the finalisation panel with its graph, the
// question asked at closing while results wait, and the projection panel ("Projection 2 Facteurs",
// "Projection 3 Facteurs").

#include "members/form3_members.h"
#include "platform/dispatcher.h"

#include <string>

namespace vd {

// Where the projection panel opens: right of the analysis graph (0 to 6495 twips), which stays up
// after the finalisation and tells the factors to choose from, and below the result box.
inline constexpr double projection_panel_left = 7000;
inline constexpr double projection_panel_top = 1700;

class AfcCommands {
public:
    // Builds the controls of the finalisation and projection panels and binds the menu entries.
    explicit AfcCommands(Form3Members& form);

    void smn_afc_Click();
    void CO1_O3_L1_Click();
    void smn_p2_Click();
    void smn_p3_Click();
    void PARAG_AX_Change(int index);
    void BOP_L1_Click();

private:
    // Finalises the results of the last launch; false when they are not ready (a message said why).
    bool FINALISER_RESULTATS_AFC();
    EndVote unsaved_results_question();
    void open_projection_panel(const char* mode, double axes_height);
    void run_projection_2();
    void run_projection_3();

    Form3Members& form_;
    // The launch's own folder: other commands of the window change their working folder freely.
    std::string afc_folder_;
};

}  // namespace vd
