#pragma once
// The review token table and its save: the tags of every text of the list in list order, each
// followed by the text after it, as the review sessions change them, and the rewrite of the tagged
// texts with the session's summary and status files.

#include "members/form2_members.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vd {

struct ReviewTable {
    // Parallel vectors: `balises_table[t]` is token t's tag and `intervalles_table[t]` the text after
    // it; `premier_jeton_fichier[f]` is the position of the first token of text f, and
    // `tab_textes[f]` the text that stands before its first token.
    std::vector<std::string> balises_table;
    std::vector<std::string> intervalles_table;
    std::vector<std::size_t> premier_jeton_fichier;
    std::vector<std::string> tab_textes;
    std::string dossier_session;          // folder of the session's report and status files
    std::string texte_bilan;              // the session summary
    std::vector<std::string> statuts_cas;  // status of each case ("0" pending, "1" reviewed)
    long cas_courant = 0;                 // the case in hand, from 1
};

// The session folder the save writes into: dossier_session, or for the compound review when it is
// unset, dossier_liste & "/SORVEN_TT/CONTROLE_COMPOSES"; empty when there is none.
std::string session_folder(const Form2Members& form, const ReviewTable& table);

// Writes the review back: every tagged text of the list rebuilt from the token table, then the
// summary and the mode's status file in the session folder. Throws Failure, before writing anything,
// when the table does not describe every text of the list or a list name is not a plain file name.
void ENREGISTRER_CORPUS_REVISE(Form2Members& form, const ReviewTable& table);

}  // namespace vd
