#pragma once
// The importers of the tagging window's "&Gestion base" menu: "Europresse" (press-database exports),
// "Type : fichier unique à séparateurs" (one file cut by separator lines), "Type : petit comtois
// (métas déportées)" (HTML pages with metadata tables), "Type : fostir (meta en lignes)" (key-value
// metadata lines), "Tessil" (TEI debates) and "Marsolé" (a fixed conversion); and the labels of the
// hidden frame AF2 "MODALITES DE RELEVES", which cut total files into parts. The last three menu
// entries and the frame are hidden in the window's design: nothing the user sees reaches them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "members/form2_members.h"

namespace vd {

class ImportCommands {
public:
    // Binds "Europresse", "Type : fichier unique à séparateurs" and "Type : petit comtois (métas
    // déportées)".
    explicit ImportCommands(Form2Members& form);
    ImportCommands(const ImportCommands&) = delete;
    ImportCommands& operator=(const ImportCommands&) = delete;

    // "Europresse": the list chosen (its folder is the corpus), the exports imported; the message
    // CORPUS "  Terminé", then what was written or why nothing was.
    void smn_eur_Click();
    // "Type : fichier unique à séparateurs": the separator asked ("STOP" stops the import), the
    // source file chosen and cut into parts; the message "Terminé en " and the time taken.
    void smn_acr_Click();
    // "Type : petit comtois (métas déportées)": the list of tables chosen and imported; the message
    // "Terminé".
    void smn_pc_Click();
    // "Type : fostir (meta en lignes)": the list chosen; ARCHIVE_BRUT/TOTAL.txt made from its sources
    // (beside an earlier one: "TOTAL_2.txt"), A_BARRE filled for each; the message "Terminé !" and the
    // file written.
    void smn_fos_Click();
    // "Tessil": the TEI file chosen, one raw text per debate and REPERTOIRE.txt (earlier ones that change
    // kept in AVANT_TESSIL/<stamp>); the message "Terminé" and what was written.
    void smn_lsl_Click();
    // "Marsolé": ARCHIVE/CORPUS_F.txt of the folder set by dossier_corpus_fixe converted into
    // ARCHIVE_BRUT/CORPUS_F.txt (an earlier one that changes kept in AVANT_CONVERSION/<stamp>); the
    // message "Terminé" and what was written.
    void smn_shbk_Click();

    // The labels of the frame AF2. Each hides the frame first. The splitters keep the earlier raw texts
    // and list that change in AVANT_DECOUPAGE/<stamp>; each ends with a box naming what it wrote.
    void REL_CLAS_Click();      // "CLASSIQUE": parts cut at lines "%%%", named 1, 2 ...
    void REL_GRUVAL_Click();    // "RELEVE GRUVAL": parts cut at lines holding "%%%", named by short titles
    void REL_MONDIPLO_Click();  // "RELEVE MONDE DIPLOMATIQUE": a newspaper archive cut by period
    void REL_EXEMPLE_Click();   // "REL_PDF": NORMAL.txt (or "_2"), the paragraphs joined and the notes gathered
    void REL_MESTRIN_Click() {}  // "RELEVE MESTRIN" does nothing

private:
    // Refuses while a session is open; otherwise the list of the open-file dialog, kept in the
    // window's list members. False when the command stops.
    bool choose_list();
    // The open-file dialog with the filter kept from the last choice; nothing when cancelled.
    std::optional<std::string> choose_file(std::string_view title);
    // Prints, in Picture1, the start time, the time of day and the lines read, glued.
    void print_lines_read(const std::string& heure_debut, long long lines_read);
    void split_total(bool by_short_titles);

    Form2Members& form_;
    // The filter the window's open-file dialog keeps from the last choice these commands made: the
    // source file choice sets none of its own.
    std::string dialog_filter_;
    // What choose_list completed of a set a killed import decided in the list's folder.
    std::size_t completed_earlier_ = 0;
    std::vector<std::string> completed_set_;  // the paths of that set from the list's folder
};

}  // namespace vd
