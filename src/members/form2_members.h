#pragma once
// The members that the subsystems of the tagging window share: the list in hand, the review mode
// and the open session that every command checks.

#include "members/window_members.h"

#include <string>

namespace vd {

struct Form2Members : WindowMembers, ListMembers {
    Form2Members(const WindowDesign& design, Services& services, Dispatcher& dispatcher)
        : WindowMembers(design, services, dispatcher) {}

    // The review in progress. While it is "levcon_comp" (the review of ambiguous compounds) the end
    // of the application asks the compound-review save question; a command that saves and ends the
    // application itself clears it first.
    std::string mode_revision;

    // Whether an interactive session (a review, an identification) is open in the window. While one is,
    // the commands that would choose another list or rewrite the tagged texts are refused.
    bool session_open = false;
    // Shows the refusal "Une session est en cours : ..." and returns true when a session is open; returns
    // false, showing nothing, otherwise. Such commands call it first.
    bool refuse_during_session();
    // Refuses during a session; otherwise lets the user choose a list file (`CHARGER_LISTE`) and keeps
    // it in chemin_fichier, dossier_liste and tab_liste. False when the command stops there.
    bool choose_list();

    // The accented letters the one-letter correction search tries: "àâéèêîôç" and "œ"; set by the
    // window's load.
    std::string lettres_accentuees;
};

}  // namespace vd
