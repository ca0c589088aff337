#pragma once
// The double clicks that tie the views together: on a word of the full text (its form and lemma join
// the current lists and fill the query panel), and on a line of a cooccurrent pane (the crossed
// contexts of that cooccurrent, shown in the full text from the first).

#include <optional>

#include "exploration/index/index_commands.h"
#include "exploration/index/query_engine.h"
#include "members/form1_members.h"

namespace vd {

// The word or compound cell of text `texte` under caret offset `c` of its display text (from 0): the
// last one whose k= offset satisfies k - 1 <= c. Offsets grow along a text, so a binary search over
// the text's pages finds it reading a few of them into `grid`. Nothing when no word lies at or before c.
std::optional<GridCell> word_under_caret(PageGrid& grid, std::int32_t texte, std::int64_t c);

class DoubleClicks {
public:
    // Binds the double clicks of RTB_TX and RTB1.
    DoubleClicks(Form1Members& form, const IndexCommands& index);
    DoubleClicks(const DoubleClicks&) = delete;
    DoubleClicks& operator=(const DoubleClicks&) = delete;

    void RTB_TX_DblClick();
    void RTB1_DblClick(int index);

private:
    Form1Members& form_;
    const IndexCommands& index_;
    // The pages of the shown texts read so far, read from the first double click on.
    PageGrid& grid();
    std::optional<PageGrid> grid_;
};

}  // namespace vd
