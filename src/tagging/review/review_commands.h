#pragma once
// The review of the tagging window: "Levée simples ambigus", which loads the review token table
// from the reports of the automatic pass, the case panel it drives, and the save question that a
// compound review in progress asks before the application ends. The state of a session lives in
// `ReviewTable` (the corpus) and `ReviewSession` (the case on screen); this class holds the handlers.

#include "members/form2_members.h"
#include "tagging/review/review_session.h"
#include "tagging/review/review_table.h"

#include <string_view>

namespace vd {

class ReviewCommands {
public:
    // Builds the review controls, binds "Levée simples ambigus", and registers the compound-review
    // save question with the application's end, at the window's load.
    explicit ReviewCommands(Form2Members& form);
    ReviewCommands(const ReviewCommands&) = delete;
    ReviewCommands& operator=(const ReviewCommands&) = delete;

    // "Levée simples ambigus": chooses the list, checks the reports of the automatic pass (a missing
    // one ends the application after its message), backs the tagged texts up into
    // SORVEN_TT/AVANT_LEVCON/<stamp>, loads the token table and shows the frame AF3. Refused while
    // a session is open.
    void smn_lev_Click();

    // Shows the case that the session presents: the reading heads, the first 40 rows of the pane with
    // the case's form in red bold, their check boxes, the sort button and the scroll bar.
    void show_case();

    ReviewTable table;
    ReviewSession session;

private:
    ControlRef control(std::string_view name) { return form_.window.control(name); }
    ControlRef control(std::string_view name, int index) { return form_.window.control(name, index); }
    // Draws the rows of the places from `first_place` in the pane and binds the boxes of the 40 screen
    // rows to the occurrences shown there.
    void show_rows(std::size_t first_place);
    // While a compound review is in progress: "O" saves and lets the application end; any other
    // answer, or a cancel, keeps it going.
    EndVote compound_review_question();

    Form2Members& form_;
};

}  // namespace vd
