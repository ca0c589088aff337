#pragma once
// The tagging window's commands on the structure of a corpus and on its lists: "Structure" and
// "Structure synopsis" (press corpora by source and year), "Contrôle doublons" and "filtrage des
// redites" (repeated documents), "Extraire un sous-corpus", "Répertoire-échantillon", "Liste
// d'exclusion" and "Répertoire d'un dossier - titres seuls".

#include "members/form2_members.h"

namespace vd {

class StructureCommands {
public:
    // Binds the eight entries.
    explicit StructureCommands(Form2Members& form);
    StructureCommands(const StructureCommands&) = delete;
    StructureCommands& operator=(const StructureCommands&) = delete;

    // "Structure": the list chosen; CORPUS/STRUCTURE_<stamp> with the texts and words per source and
    // year; the message "<words> mots-<texts> articles en <time>".
    void smn_str_Click();
    // "Structure synopsis": phase 1 on a first list ("Terminé en <time>"), phase 2 on the corpus of a
    // second list ("Terminé").
    void smn_vle_Click();
    // "Contrôle doublons": ARCHIVE_BRUT_NEW and ARCHIVE_BRUT_REJETS; the message "Terminé".
    void smn_ctr2_Click();
    // "filtrage des redites": ARCHIVE_BRUT_FILTRE and REPERTOIRE_NEW.txt; the message "Terminé".
    void smn_filtred_Click();
    // "Extraire un sous-corpus": the folder and the key asked, the files copied; no message.
    void smn_echant_Click();
    // "Répertoire-échantillon": the step asked; REPETOIRE_ECHANTILLON_<step>.txt; "Terminé".
    void smn_repech_Click();
    // "Liste d'exclusion": the threshold asked, the list and the string file chosen; REPERTOIRE_REDUIT.txt
    // and REPERTOIRE_EXCLU.txt; "Terminé".
    void smn_lix_Click();
    // "Répertoire d'un dossier - titres seuls": REPERTOIRE.txt; "Terminé. <n> fichiers", and where the
    // earlier list was kept when it was replaced.
    void smn_rdts_Click();

private:

    Form2Members& form_;
};

}  // namespace vd
