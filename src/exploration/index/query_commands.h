#pragma once
// The query of the home window's panel "Paramètres de la requête": its controls and " ---VALIDER---",
// which runs the query engine over the open corpus and hands the results to the window's members.

#include <functional>
#include <memory>
#include <optional>

#include "exploration/index/index_commands.h"
#include "exploration/index/query_engine.h"
#include "members/form1_members.h"

namespace vd {

class QueryCommands {
public:
    // Builds the query panel's controls in CF_parametres and binds its fields, options and
    // " ---VALIDER---", "Nouvelle &Requête", "Concordance en cours" and "&Statistiques".
    QueryCommands(Form1Members& form, const IndexCommands& index);
    QueryCommands(const QueryCommands&) = delete;
    QueryCommands& operator=(const QueryCommands&) = delete;

    // " ---VALIDER---": EXECUTER_REQUETE with the panel as it stands; shows its messages, records the
    // results in the members and shows what the query asks for.
    void CFP_valide_Click();

    // "Nouvelle &Requête" (Ctrl+R): shows the concordance tab and the query panel, the list fields
    // filled from the current lists; the query does not run.
    void smn_rq_Click();
    // "Concordance en cours": the concordance tab with the last query's lines and counts.
    void smn_ccc_Click();
    // "&Statistiques": the statistics tab.
    void smn_st_Click();

    // A field's text changed: selects the field's option; Enter typed at the end of the single form
    // or of the lemma runs the query (the line end is taken out again).
    void CFP_simple_Change();
    void CFP_multiple_Change();
    void CFP_lemme_Change();
    void CFP_lemlist_Change();
    void CFP_empex_Click();  // shows the span frame while the box is checked
    void CFPE_long_Change();  // says when the span length is no number from 1 to 50

    // Runs once the members hold a query's results (refused queries included): the concordance tab
    // takes over from there.
    std::function<void()> concordance_hook;

    // The panel as the engine reads it.
    QueryPanel read_panel();

private:
    // Records `results` in the window's members and lets the concordance tab take over.
    void hand_over(const std::shared_ptr<QueryResults>& results);

    Form1Members& form_;
    const IndexCommands& index_;
    std::optional<PageGrid> grid_;  // the pages read so far, kept for the run
};

}  // namespace vd
