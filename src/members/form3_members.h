#pragma once
// The members that the subsystems of the statistics window share: the corpus list in hand.

#include "members/window_members.h"

#include <string>
#include <vector>

namespace vd {

struct Form3Members : WindowMembers {
    Form3Members(const WindowDesign& design, Services& services, Dispatcher& dispatcher)
        : WindowMembers(design, services, dispatcher) {}

    std::string dossier_corpus;           // folder of the chosen list
    std::string nom_fichier;              // the list's file name without ".txt"
    std::vector<std::string> tab_liste;
};

}  // namespace vd
