#pragma once
// "Repérage inconnus" of the menu "&Vérification et correction": the questions, the choice of the
// corpus list and of its lexicon, then the detection written into the corpus's folder MANQUANTS.

#include "shell/members/window_members.h"

namespace vd {

class DetectionCommand {
public:
    explicit DetectionCommand(Form2Members& form) : form_(form) {}

    // Refused while a session is open. Asks its questions in their order, but writes nothing before
    // the lexicon is chosen: a cancel or a refused confirmation leaves MANQUANTS untouched.
    void smn_rcf_Click();

private:
    void show_bar();
    Form2Members& form_;
};

}  // namespace vd
