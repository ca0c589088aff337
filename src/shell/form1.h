#pragma once
// The home and exploration window.

#include "exploration/index/index_commands.h"
#include "shell/members/window_members.h"

namespace vd {

class Application;

class Form1 : public Form1Members {
public:
    Form1(Application& app, Services& services, Dispatcher& dispatcher);

    // Start of the application: finds the resource folder (or says it is missing and ends the
    // application), sizes the three windows, which loads the two others hidden, shows itself and
    // switches off the menus that wait for a corpus.
    void Form_Load();
    // Closing the home window ends the application.
    void Form_Unload();

    void smn_stt_Click();  // "Accès aux fonctions statistiques" (F1)
    void smn_svn_Click();  // "Accès à Sor&Ven" (F2)
    void smn_cl_Click();   // "&Fermer": the quit question
    void mn_hl_Click();    // "&?": the help message

    void smn_dc_Click();   // "&Dictionnaire": brings the dictionary tab forward
    // "&Navigation" (Ctrl+N): shows the text last shown, or before any, the text of the first
    // occurrence of the current query (text 1 when there is none).
    void sm_nav_Click();
    void Timer1_Timer();   // each tick hides the map's pointer line

private:
    Application& app_;
    IndexCommands index_{*this};
};

}  // namespace vd
