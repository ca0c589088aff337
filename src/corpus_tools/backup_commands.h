#pragma once
// "Sauvegarde" and its panel ONGLISTE: one check box per folder that can be backed up, and the label
// "POURSUIVRE" that runs the incremental backup of the ticked folders.

#include "members/form2_members.h"

namespace vd {

class BackupCommands {
public:
    // Adds the panel's controls and binds "Sauvegarde" and "POURSUIVRE".
    explicit BackupCommands(Form2Members& form);
    BackupCommands(const BackupCommands&) = delete;
    BackupCommands& operator=(const BackupCommands&) = delete;

    // Loads one check box per sub-folder of the setting `racine_sauvegarde` and one, ticked, for
    // `dossier_documents`, 250 twips apart, in place of those of an earlier click; shows the panel.
    void smn_svg_Click();
    // Asks the target drive, copies the files changed since the last run under the ticked folders and
    // shows "Terminé. <n> fichiers. <time>".
    void ONGLISTE_LB_Click();

    // The number of check boxes loaded by the last "Sauvegarde".
    int nb_liste = 0;

private:
    Form2Members& form_;
};

}  // namespace vd
