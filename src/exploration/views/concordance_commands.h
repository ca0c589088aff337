#pragma once
// The concordance tab of the home window: the lines of the last query that built a concordance,
// 39 on the screen with red occurrences in one column, the sort toggle TRB, the scroll bar VSC3,
// the line click that opens the full text, the save "  SAUVEGARDER LA CONCORDANCE" and the count
// pane CF_info.

#include <cstdint>
#include <memory>
#include <vector>

#include "exploration/index/index_commands.h"
#include "exploration/index/query_commands.h"
#include "exploration/views/concordance.h"
#include "members/form1_members.h"

namespace vd {

class ConcordanceCommands {
public:
    // Builds the tab's controls and binds TRB, VSC3, CFA_conc and CFA_LB1; takes over the end of
    // every query of the panel.
    ConcordanceCommands(Form1Members& form, const IndexCommands& index, QueryCommands& query);
    ConcordanceCommands(const ConcordanceCommands&) = delete;
    ConcordanceCommands& operator=(const ConcordanceCommands&) = delete;

    // After a query: a query that recorded its contexts gets its concordance sorted and shown; any
    // other empties the pane, and the tab's controls then do nothing until a query builds one. A refused
    // query also gives the statistics tab its caption back, which named the query before.
    void query_done();

    // Draws the concordance from its first line, names the query in the statistics tab's caption
    // and fills CF_info.
    void AFFICHER_CONCORDANCE();
    void TRB_Click();    // switches between the left and the right order
    void VSC3_Change();  // draws the 39 lines from the scroll bar's line
    // A mouse button released over the pane: the left button opens the full text at the occurrence
    // of the caret's line.
    void CFA_conc_MouseUp(int button);
    // Writes every line, in the order shown, to SAUVEGARDES/CONCORDANCES in the index folder.
    void CFA_LB1_Click();

    bool built() const { return built_ != nullptr; }
    std::int16_t tri_conc_droit() const { return tri_conc_droit_; }

private:
    const std::vector<std::int32_t>& current_order() const;
    // Puts lines first..last of the current order in the pane with their occurrences in red.
    void draw(std::int32_t first, std::int32_t last);
    // Switches the scroll bar on (maximum N - 39) when the lines do not fit the screen, else off.
    void set_scroll_range();

    Form1Members& form_;
    const IndexCommands& index_;
    std::shared_ptr<const QueryResults> built_;  // the query whose concordance is shown, if any
    ConcordanceOrders orders_;
    std::int16_t tri_conc_droit_ = 0;
    std::int32_t nb_lignes_conc = 0;
    std::string statistics_caption_;  // the statistics tab's caption in the window's design
};

}  // namespace vd
