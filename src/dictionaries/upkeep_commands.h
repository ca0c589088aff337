#pragma once
// The upkeep commands of the menu "&Dictionnaires" of the tagging window: the corpus dictionaries,
// whole-line upkeep and analysis removals of the simple-form dictionary, its statistics and checks,
// the compound upkeep and the extractions.
//
// A command that rewrites a dictionary asks its inputs first (a cancel does nothing), reads and checks
// them and every bucket before it writes anything, then gives the new buckets, the records of its run
// (beside an earlier run's, never over them) and the backup of the dictionary (in a folder of its own,
// never over an earlier backup) their bytes as one set (see DictionarySet and dictionary_rewrite.h). A
// run that would leave the dictionary as it is writes no backup and no bucket. Every command ends with a
// box that names what it wrote, or says that it wrote nothing and why.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionaries/compound_dictionary.h"
#include "dictionaries/dictionary_backup.h"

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
    // "Suppression de lignes" of one compound half, kept whole first in dico/comp/svg/<half>_<stamp>.
    void smn_supcomp_Click();
    // "Passer de comp amb à nomb": the lines of AMBIGUS.txt leave amb, kept first in
    // dico/comp/svg/amb_<stamp>.
    void smn_pcan_Click();
    // "Composants": utilitaires/COMPOSANTS.txt, lower-cased, the list it replaces kept as
    // COMPOSANTS_<stamp>.txt.
    void smn_cps_Click();
    // The four extractions into dico/.
    void smn_exlf_Click();
    void smn_extracat_Click();
    void smn_catamb_Click();
    void smn_extrafo_Click();

private:
    // What a rewrite of the simple-form dictionary from a chosen file gives: the new buckets, the logs
    // it writes into dico (file name and text), the lines it refused, and its report: lines printed in
    // Picture4 under the start and end times, or a message when `message` is not empty.
    struct DictionaryRewrite {
        BucketTexts buckets;
        std::vector<std::pair<std::string_view, std::string>> logs;
        std::string refused;  // the lines the loader refuses: LIGNES_REFUSEES.txt when there are any
        std::vector<std::string> report;
        std::string message;
    };
    using RewriteFromFile = std::function<DictionaryRewrite(const BucketTexts& dico, const std::string& input)>;

    // Lets the user choose the input file in the dialog titled `title`, reads it and the dictionary,
    // computes the rewrite (which checks everything before a write), writes the backup of the
    // dictionary, the records and the new buckets as one set (nothing of it when the dictionary would
    // not change, see stage_dictionary_rewrite), and reports. True when the dictionary was rewritten;
    // false when it was not, or when the dialog was cancelled (nothing done).
    // `brought_folder`, when given, is made with the set of a run that changes the dictionary.
    bool rewrite_from_chosen_file(std::string_view title, const RewriteFromFile& rewrite, const std::string& brought_folder = {});

    Form2Members& form_;
    CompoundTables& composes;
};

}  // namespace vd
