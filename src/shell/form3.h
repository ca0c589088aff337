#pragma once
// The statistics window.

#include "members/form3_members.h"
#include "statistics/analyses/afc_commands.h"
#include "statistics/analyses/analysis_commands.h"
#include "statistics/collections/item_commands.h"
#include "statistics/collections/releve_commands.h"
#include "statistics/collections/sequence_commands.h"
#include "statistics/maps/map_commands.h"
#include "statistics/analyses/angulation_commands.h"
#include "statistics/analyses/distance_commands.h"
#include "statistics/maps/planisphere_commands.h"
#include "statistics/maps/two_factor_commands.h"

namespace vd {

class Application;

class Form3 : public Form3Members {
public:
    Form3(Application& app, Services& services, Dispatcher& dispatcher);

    // Run by the home window's load: the start-up share, the window's size and panel layout, the
    // planisphere graticule and the marks of its detail view, and "Lexiques_multiples" switched off
    // for good.
    void Form_Load();
    // Closing the statistics window ends the application.
    void Form_Unload();

    void smn_xpl_Click();  // "Accès exploration"
    void smn_svn_Click();  // "Accès SorVen"
    void smn_cl_Click();   // "Quitter": the quit question

    // The command objects of the window's subsystems; each binds its own entries and controls.
    MapCommands maps{*this};
    ReleveCommands releves{*this};
    ItemCommands items{*this};
    AnalysisCommands analyses{*this};
    AfcCommands afc{*this};
    AngulationCommands angulations{*this};
    DistanceCommands distances{*this};
    PlanisphereCommands planisphere{*this, maps.planisphere};
    TwoFactorMapCommands two_factor_map{*this};
    SequenceCommands sequences{*this, releves};

private:
    // Shows the collections and computations panel and hides the two map panels.
    void show_collections_panel();

    Application& app_;
};

}  // namespace vd
