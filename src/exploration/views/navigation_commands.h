#pragma once
// The home window's commands that bring a view forward: "&Dictionnaire" (the dictionary tab),
// "&Navigation" (the full-text tab) and the timer that hides the map's pointer line.

#include "members/form1_members.h"

namespace vd {

class NavigationCommands {
public:
    // Binds smn_dc, sm_nav and the timer Timer1.
    explicit NavigationCommands(Form1Members& form);
    NavigationCommands(const NavigationCommands&) = delete;
    NavigationCommands& operator=(const NavigationCommands&) = delete;

    void smn_dc_Click();  // "&Dictionnaire": brings the dictionary tab forward
    // "&Navigation" (Ctrl+N): shows the text last shown, or before any, the text of the first
    // occurrence of the current query (text 1 when there is none).
    void sm_nav_Click();
    void Timer1_Timer();  // each tick hides the map's pointer line

private:
    Form1Members& form_;
};

}  // namespace vd
