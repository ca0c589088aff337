#pragma once
// The menu command "Passe automatique" of the tagging window: the list choice, the checks and messages,
// the pass over the list's tagged texts with its progress drawn in the window's progress boxes, and the
// summary of the pass in the picture box Picture4.

#include <cstdint>

#include "members/form2_members.h"

namespace vd {

class AutomaticPassCommand {
public:
    // Binds "Passe automatique".
    explicit AutomaticPassCommand(Form2Members& form);
    AutomaticPassCommand(const AutomaticPassCommand&) = delete;
    AutomaticPassCommand& operator=(const AutomaticPassCommand&) = delete;

    // "Passe automatique" (smn_aup).
    void smn_aup_Click();

    // The counts of the last run, shown in its summary.
    std::int64_t nb_etiquetages_univoques = 0;
    std::int64_t nb_etiquetages_pluriels = 0;
    std::int64_t nb_identifications = 0;

private:
    Form2Members& form_;
};

}  // namespace vd
