#pragma once
// The review of the tagging window: the token table the review sessions work on, and the save
// question that a compound review in progress asks before the application ends.

#include "members/form2_members.h"
#include "tagging/review/review_table.h"

namespace vd {

class ReviewCommands {
public:
    // Registers the compound-review save question with the application's end, at the window's load.
    explicit ReviewCommands(Form2Members& form);
    ReviewCommands(const ReviewCommands&) = delete;
    ReviewCommands& operator=(const ReviewCommands&) = delete;

    ReviewTable table;

private:
    // While a compound review is in progress: "O" saves and lets the application end; any other
    // answer, or a cancel, keeps it going.
    EndVote compound_review_question();

    Form2Members& form_;
};

}  // namespace vd
