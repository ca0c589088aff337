#pragma once
// The frame AF1 "FONCTIONS D'EXPLORATION" of the disambiguation panel: "RELEVE CONTEXTES" (the contexts
// of two forms into CONTEXTES/<name>.txt), "LONGUEURS" (words and punctuation per part into
// LONG_PART.txt) and "RECHERCHE SUITE" (the fields of a search the panel does not carry out). Each
// chooses its own list and leaves the window's list as it was; the parts are read from the folder
// DCP beside the list. The frame is shown while no review session is open.

#include "members/form2_members.h"

#include <cstdint>

namespace vd {

class ExplorationAidCommands {
public:
    // Builds the frame AF1 on the panel ONGLET_A and binds its labels. `nb_identifications` is the
    // count of the last automatic pass, which "RELEVE CONTEXTES" reports in Picture1.
    ExplorationAidCommands(Form2Members& form, const std::int64_t& nb_identifications);
    ExplorationAidCommands(const ExplorationAidCommands&) = delete;
    ExplorationAidCommands& operator=(const ExplorationAidCommands&) = delete;

    void AF1_L1_Click();  // "RELEVE CONTEXTES"
    void AF1_L2_Click();  // "RECHERCHE SUITE"
    void AF1_L3_Click();  // "LONGUEURS"

private:
    ControlRef control(std::string_view name) { return form_.window.control(name); }

    Form2Members& form_;
    const std::int64_t& nb_identifications;
};

}  // namespace vd
