#pragma once
// The correction tools of the menu "&Vérification et correction": the automatic correction, the
// integrations into incor and rescor, the word-by-word correction from a list, the seventeenth-century
// spellings, the accent variants, the two "Mots collés" entries and the census of correctable faults.

#include <optional>
#include <string>

#include "members/form2_members.h"
#include "toolkit/list_choice.h"

namespace vd {

class CorrectionCommands {
public:
    // Binds the nine entries.
    explicit CorrectionCommands(Form2Members& form);

    void smn_crator_Click();  // "Correction automatique"
    void smn_intinc_Click();  // "Intégration à "incor""
    void smn_intres_Click();  // "Intégration d'éléments à "rescor""
    void smn_cormam_Click();  // "Correction mot à mot sur liste"
    void smn_F1L_Click();     // "Graphies 17ème"
    void smn_vac_Click();     // "Variantes d'accents"
    void smn_mocol_Click();   // "Mots collés": glued words
    void smn_respn_Click();   // "Mots collés": ligatures, apostrophes and slashes
    void smn_ctc_Click();     // "Recensement fautes corrigibles"

private:
    // Every command that chooses a corpus list or its folder is refused while a session is open,
    // before its first dialog.

    // The corpus list; nothing on a cancel or a refusal.
    std::optional<ChosenList> choose_list();

    // The folder of a file chosen in "Localiser le répertoire" whose lines are not used (a list of
    // unknown forms serves); nothing on a cancel.
    std::optional<std::string> choose_folder();

    Form2Members& form_;
};

}  // namespace vd
