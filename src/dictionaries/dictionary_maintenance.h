#pragma once
// The dictionary maintenance of the tagging window: the commands of its menu "&Dictionnaires" that
// inflect lists of lemmas and integrate contributions into the resource dictionaries.

#include "dictionaries/compound_dictionary.h"

namespace vd {

struct Form2Members;

class DictionaryMaintenance {
public:
    // Binds "Fléchisseur" and the two "Intégration" entries; the window's load completes what a dictionary
    // command killed after deciding its files left in the resource folder, and in the folders of the
    // corpus dictionaries noted there (see DictionarySet), before any command reads a dictionary.
    explicit DictionaryMaintenance(Form2Members& form);
    DictionaryMaintenance(const DictionaryMaintenance&) = delete;
    DictionaryMaintenance& operator=(const DictionaryMaintenance&) = delete;

    // "Fléchisseur": reads the inflection tables, asks for a list of lemmas and writes its "_FLEX.txt" and
    // "_FLEXMA.txt" files beside it, as one pair that never replaces an earlier one ("_FLEX_2.txt" ...);
    // "TERMINE" goes to Picture4 and a box names the pair. A cancelled dialog does nothing more.
    void smn_flx_Click();
    // "Intégration" of the simple forms: asks for a contribution file and integrates it into dico/sorven;
    // the counts and the time taken go to the report box Picture4, and a box names what was written. A
    // cancelled dialog does nothing.
    void smn_ifs_Click();
    // "Intégration" of the compounds: asks for a file of new sequences and integrates it into dico/comp,
    // then rewrites COMPOSANTS.txt when it changes; the counts go to Picture4, and a box names what was
    // written. A cancelled dialog does nothing.
    void smn_icp_Click();

    // The compound tables: the dictionary as the last compound command left it, for the commands that
    // work on it as it stands.
    CompoundTables composes;

private:
    void settle_resource_folder();

    Form2Members& form_;
};

}  // namespace vd
