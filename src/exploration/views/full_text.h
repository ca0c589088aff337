#pragma once
// The full-text tab of the home window.

#include "members/form1_members.h"

namespace vd {

// Shows text `texte_affiche` in the full-text tab and brings that tab forward. Does nothing while
// `texte_affiche` is 0 or less or no corpus is open.
void AFFICHER_TEXTE(Form1Members& form);

}  // namespace vd
