#include "tagging/review/review_panel.h"

#include "platform/text.h"

namespace vd {

namespace {

using enum ControlKind;

// Element 0 of each check-box array is the invisible template of its column; the rows are loaded
// from it.
// The frame AF3 stands right of the automatic pass's summary box Picture4 (240 to 9240 twips), which
// stays up when a review starts after the pass.
constexpr DesignRow panel[] = {
    {frame, "AF3", -1, "ONGLET_A", 9480, 240, 4800, 1800, "MODALITES DE PRESENTATION", false},
    {option_button, "AF3O1", 0, "AF3", 240, 360, 4300, 300, "choix de lemmes prioritaires"},
    {option_button, "AF3O1", 1, "AF3", 240, 720, 4300, 300, "tous, par types d'ambiguïtés"_w},
    {label, "AF3VAL", -1, "AF3", 240, 1200, 1500, 375, "VALIDE"},

    {picture_box, "Picture2", -1, "ONGLET_B", 240, 120, 7500, 1100, ""},
    {label, "B_Label1", 0, "ONGLET_B", 7920, 120, 3900, 240, "", false},
    {label, "B_Label1", 1, "ONGLET_B", 7920, 360, 3900, 240, "", false},
    {label, "B_Label1", 2, "ONGLET_B", 7920, 600, 3900, 240, "", false},
    {label, "B_Label1", 3, "ONGLET_B", 7920, 840, 3900, 240, "", false},
    {label, "B_Label1", 4, "ONGLET_B", 7920, 1080, 3900, 240, "", false},
    {label, "B_CX", -1, "ONGLET_B", 14000, 120, 2200, 375, "PROCHAIN CAS"},
    {label, "B_CORR", -1, "ONGLET_B", 14000, 600, 2200, 375, "REVISER", false},
    {label, "B_CONC", -1, "ONGLET_B", 16300, 120, 1500, 375, "INTERROMPRE", false},
    {label, "B_VAL1", -1, "ONGLET_B", 16300, 600, 1500, 375, "VALIDER VOTRE SELECTION", false},
    {label, "B_TRB", -1, "ONGLET_B", 12000, 1020, 1400, 255, "TRI DROIT", false},
    {rich_text, "B_RTB", -1, "ONGLET_B", 240, 1320, 14880, 8505, ""},
    {v_scroll_bar, "B_VSC3", -1, "ONGLET_B", 17400, 1320, 255, 8505, "", false},
    {check_box, "BCheck1", 0, "ONGLET_B", 15120, 1360, 375, 210, "", false},
    {check_box, "BCheck2", 0, "ONGLET_B", 15480, 1360, 375, 210, "", false},
    {check_box, "BCheck3", 0, "ONGLET_B", 15840, 1360, 375, 210, "", false},
    {check_box, "BCheck4", 0, "ONGLET_B", 16200, 1360, 375, 210, "", false},
    {check_box, "BCheck5", 0, "ONGLET_B", 16560, 1360, 375, 210, "", false},
    {check_box, "BCheck6", 0, "ONGLET_B", 16920, 1360, 375, 210, "", false},

    // The proper-noun session: the choice of the list a candidate goes to, and the candidate.
    {frame, "NP_FRAME", -1, "ONGLET_B", 7920, 120, 4200, 1400, "CHOIX", false},
    {option_button, "NP_OPTDIC", 0, "NP_FRAME", 240, 300, 3800, 240, "Dictionnaire général"_w},
    {option_button, "NP_OPTDIC", 1, "NP_FRAME", 240, 560, 3800, 240, "Dictionnaire particulier"},
    {option_button, "NP_OPTDIC", 2, "NP_FRAME", 240, 820, 3800, 240, "Majuscule d'emphase"},
    {option_button, "NP_OPTDIC", 3, "NP_FRAME", 240, 1080, 3800, 240, "Passer"},
    {label, "NPF_L1", -1, "ONGLET_B", 240, 1320, 7500, 400, "", false},
};

}  // namespace

std::span<const DesignRow> review_panel() { return panel; }

}  // namespace vd
