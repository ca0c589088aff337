#pragma once
// The members that the subsystems of the statistics window share: the corpus list in hand.

#include "members/window_members.h"

#include <array>
#include <string>
#include <vector>

namespace vd {

struct Form3Members : WindowMembers {
    Form3Members(const WindowDesign& design, Services& services, Dispatcher& dispatcher)
        : WindowMembers(design, services, dispatcher) {}

    std::string dossier_corpus;           // folder of the chosen list
    std::string nom_fichier;              // the list's file name without ".txt"
    std::vector<std::string> tab_liste;
    // Lets the user choose a list file (`CHARGER_LISTE`) and keeps it in dossier_corpus, nom_fichier
    // and tab_liste. False when cancelled.
    bool choose_list();

    // The home window, which the correspondence analysis resizes; set by the window.
    Window* home_window = nullptr;
    // Left by the projection panel and the 2-factor projection for the map panels: "2D" or "3D", the
    // number of column items, and each item's contribution class (0, 1 or 2) on the two axes.
    std::string mode_projection;
    int nb_colonnes = 0;
    std::vector<std::array<float, 2>> classes_contribution;
    // Set by a launch of the AFC until its results are finalised: the window asks before it closes,
    // and the AFC's panel comes back when another panel is done.
    bool afc_non_finalisee = false;
};

}  // namespace vd
