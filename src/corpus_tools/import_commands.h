#pragma once
// The importers of the tagging window's "&Gestion base" menu: "Europresse" (press-database exports),
// "Type : fichier unique à séparateurs" (one file cut by separator lines) and "Type : petit comtois
// (métas déportées)" (HTML pages with metadata tables).

#include <string>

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
    // CORPUS "  Terminé".
    void smn_eur_Click();
    // "Type : fichier unique à séparateurs": the separator asked ("STOP" ends the application), the
    // source file chosen and cut into parts; the message "Terminé en " and the time taken.
    void smn_acr_Click();
    // "Type : petit comtois (métas déportées)": the list of tables chosen and imported; the message
    // "Terminé".
    void smn_pc_Click();

private:
    // Refuses while a session is open; otherwise the list of the open-file dialog, kept in the
    // window's list members. False when the command stops.
    bool choose_list();

    Form2Members& form_;
    // The filter the window's open-file dialog keeps from the last choice these commands made: the
    // source file choice sets none of its own.
    std::string dialog_filter_;
};

}  // namespace vd
