#pragma once
// The query of the home window's panel "Paramètres de la requête": its controls and " ---VALIDER---",
// which runs the query engine over the open corpus and hands the results to the window's members.

#include <memory>
#include <optional>

#include "exploration/index/index_commands.h"
#include "exploration/index/query_engine.h"
#include "members/form1_members.h"

namespace vd {

class QueryCommands {
public:
    // Builds the query panel's controls in CF_parametres and binds CFP_valide.
    QueryCommands(Form1Members& form, const IndexCommands& index);
    QueryCommands(const QueryCommands&) = delete;
    QueryCommands& operator=(const QueryCommands&) = delete;

    // " ---VALIDER---": EXECUTER_REQUETE with the panel as it stands; shows its messages, records the
    // results in the members and shows what the query asks for.
    void CFP_valide_Click();

    // "Nouvelle &Requête" (Ctrl+R): shows the concordance tab and the query panel. (Filling the list
    // fields from the current lists is not done yet.)
    void smn_rq_Click();

    // The panel as the engine reads it.
    QueryPanel read_panel();

private:
    Form1Members& form_;
    const IndexCommands& index_;
    std::optional<PageGrid> grid_;  // the pages read so far, kept for the run
};

}  // namespace vd
