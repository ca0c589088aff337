#pragma once
// The angulation and colour commands of the statistics window's "&Analyses" menu: "Angulation P3",
// "Comparer angulations", "Spécif pour coloration" and "Zone d'angulation".

#include <optional>
#include <string>
#include <string_view>

#include "members/form3_members.h"

namespace vd {

class AngulationCommands {
public:
    // Binds the menu entries.
    explicit AngulationCommands(Form3Members& form);

    void smn_angP3_Click();  // "Angulation P3": ANGULATIONS_3.txt beside the projection file
    void smn_cpag_Click();   // "Comparer angulations": _COMPAR and _COMPARSYNTHESE beside the first file
    void smn_spc_Click();    // "Spécif pour coloration": COLOR_<stamp>.txt beside the deviations
    void smn_zag_Click();    // "Zone d'angulation": COLOR_<pivot> .txt beside the angulation file

private:
    std::optional<std::string> choose_file(std::string_view title);

    Form3Members& form_;
};

}  // namespace vd
