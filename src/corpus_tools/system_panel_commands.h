#pragma once
// The file tools of the technical panel ONGLET_SYSTEME of the tagging window, which the window's design
// hides: "CORRIGER UN CARACTERE", "listes", "LEFFF", "MORPHALOU" and "CORPUS_POETES". The panel's
// listing buttons belong to the dictionary filtering commands.

#include "members/form2_members.h"

namespace vd {

class SystemPanelCommands {
public:
    // Adds the five buttons to the panel, beside the three listing buttons, and binds them.
    explicit SystemPanelCommands(Form2Members& form);
    SystemPanelCommands(const SystemPanelCommands&) = delete;
    SystemPanelCommands& operator=(const SystemPanelCommands&) = delete;

    // "CORRIGER UN CARACTERE": the list chosen, its tagged texts backed up then repaired; "Terminé".
    void Command1_Click();
    // "listes": the list chosen; the text of each HTML page <name>.txt into ARCHIVE_BRUT; "Terminé".
    void OS_C11_Click();
    // "LEFFF": a text file chosen; its length in bytes "/" the length its lines make with CR LF.
    void Command2_Click();
    // "MORPHALOU": an XML lexicon chosen; its forms missing from the dictionary into <file>_RESUME.txt.
    void Command3_Click();
    // "CORPUS_POETES": the author corpora of the settings merged into one ARCHIVE_BRUT; "Terminé".
    void Command4_Click();

private:

    Form2Members& form_;
};

}  // namespace vd
