#pragma once
// The home and exploration window.

#include "exploration/index/index_commands.h"
#include "exploration/index/query_commands.h"
#include "exploration/views/concordance_commands.h"
#include "exploration/views/full_text.h"
#include "exploration/views/navigation_commands.h"
#include "exploration/views/factor_map_commands.h"
#include "exploration/views/extraction_commands.h"
#include "exploration/views/cooccurrent_commands.h"
#include "exploration/views/current_lists.h"
#include "exploration/views/dictionary_tab.h"
#include "exploration/views/distribution_commands.h"
#include "exploration/views/double_click.h"
#include "members/form1_members.h"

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

    // The command objects of the window's subsystems; each binds its own entries and controls.
    NavigationCommands navigation{*this};
    IndexCommands index{*this};
    QueryCommands query{*this, index};
    FactorMapCommands factor_map{*this};
    ExtractionCommands extraction{*this};
    DistributionCommands distribution{*this, index};
    CooccurrentCommands cooccurrents{*this, index};
    DictionaryTab dictionary{*this};
    CurrentLists current_lists{*this};
    DoubleClicks double_clicks{*this, index};
    ConcordanceCommands concordance{*this, index, query};
    FullTextCommands full_text{*this, index};

private:
    Application& app_;
};

}  // namespace vd
