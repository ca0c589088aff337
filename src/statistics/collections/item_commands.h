#pragma once
// The smaller tools of the statistics window's "&Relevés" menu: the item selection and its panel
// BO1_O2, the descriptor lists, the sums of lexicons and of matrices, the extraction of a table,
// the lexicon filter, the counts of a list, the statistics by part of speech and the proper-noun
// sort.

#include "members/form3_members.h"

namespace vd {

class ItemCommands {
public:
    // Adds the selection panel to the window (whose design holds BO1_O2) and binds the menu
    // entries and the panel's events.
    explicit ItemCommands(Form3Members& form);

    // "Sélection d'items": shows the panel, the number field ready for typing.
    void smn_sl_Click();
    // The five options of the list and category frames form one group.
    void PARAX_OPT_Click(int index);
    // Enter in the number field runs the selection.
    void PARAL_DIM_Change();
    // "VALIDATION": the selection, then "TERMINÉ" in the result box.
    void PARLISTE_VAL_Click();

    void smn_lds_Click();     // "liste_descripteurs"
    void smn_adlex_Click();   // "additionner_lexiques"
    void smn_admat_Click();   // "Additionner 2 matrices"
    void smn_extra_Click();   // "extraction d'un tableau"
    void smn_fillex_Click();  // "Filtrage du lexique par chaîne"
    void smn_rdesl_Click();   // "Retrouver des effectifs sur liste"
    void smn_stapos_Click();  // "Statistiques par pos"
    void smn_sqc_Click();     // "Structure quant corpus": computes nothing, and says so
    void smn_trin_Click();    // "Tri noms propres"

private:
    // Reads the panel and runs the selection; false when a dialog was cancelled.
    bool VALIDER_SELECTION();

    Form3Members& form_;
};

}  // namespace vd
