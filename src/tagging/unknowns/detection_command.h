#pragma once
// "Repérage inconnus" of the menu "&Vérification et correction": the questions, the choice of the
// corpus list and of its lexicon, then the detection written into the corpus's folder MANQUANTS.

#include "members/form2_members.h"

namespace vd {

class DetectionCommand {
public:
    // Binds "Repérage inconnus".
    explicit DetectionCommand(Form2Members& form);

    // Refused while a session is open. Asks its questions in their order, but writes nothing before
    // the lexicon is chosen: a cancel or a refused confirmation leaves MANQUANTS untouched.
    void smn_rcf_Click();

private:
    Form2Members& form_;
};

}  // namespace vd
