#pragma once
// The upkeep commands of the menu "&Dictionnaires" of the tagging window: the corpus dictionaries,
// whole-line upkeep and analysis removals of the simple-form dictionary, its statistics and checks,
// the compound upkeep and the extractions.
//
// A command that rewrites a dictionary asks its inputs first (a cancel does nothing), reads and checks
// them and every bucket before it writes anything, then backs the dictionary up into a folder of its
// own (never over an earlier backup) before it rewrites the first bucket.

#include "dictionaries/compound_dictionary.h"

namespace vd {

struct Form2Members;

class DictionaryUpkeep {
public:
    // Binds the fifteen entries; `composes` are the compound tables the integration keeps.
    DictionaryUpkeep(Form2Members& form, CompoundTables& composes);
    DictionaryUpkeep(const DictionaryUpkeep&) = delete;
    DictionaryUpkeep& operator=(const DictionaryUpkeep&) = delete;

    // "Dictionnaire du corpus" (simple forms): the DICO_SORVEN folder beside a contribution file.
    void smn_dcf_Click();
    // "Intégration en lignes constituées (experte)": ready-made lines of new forms.
    void smn_ilc_Click();
    // "Fusionner un autre dictionnaire": the lines of dico/sorven_2 whose form is new.
    void smn_fusdic_Click();
    // "Suppression lignes de dict.": listed whole lines.
    void smn_spd_Click();
    // "Suppression de lemmes": every analysis of the listed lemma keys.
    void smn_spl_Click();
    // "Suppression participes passés indument fléchis".
    void smn_suppfl_Click();
    // "Statistiques du dictionnaire": dico/STATISTIQUES_DICO_<stamp>.txt.
    void smn_std_Click();
    // "Lemmes sans occurrences (filtre)": with the frequency file of the setting fichier_filtrage.
    void smn_lmsocc_Click();
    // "Dictionnaire du corpus" (compounds): DICOMP_CORPUS beside a file of new sequences.
    void smn_cdc_Click();
    // "Suppression de lignes" of one compound half.
    void smn_supcomp_Click();
    // "Passer de comp amb à nomb": the lines of AMBIGUS.txt leave amb.
    void smn_pcan_Click();
    // "Composants": utilitaires/COMPOSANTS.txt, lower-cased.
    void smn_cps_Click();
    // The four extractions into dico/.
    void smn_exlf_Click();
    void smn_extracat_Click();
    void smn_catamb_Click();
    void smn_extrafo_Click();

private:
    Form2Members& form_;
    CompoundTables& composes_;
};

}  // namespace vd
