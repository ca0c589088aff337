#pragma once
// The distances between texts of the statistics window's "&Analyses" menu: "Distance Jaccard",
// "Distance kzn" and "Distance Labbé" (hidden in the window, reached through its handler), for one
// pair of files or for every pair of entries of a corpus list.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "members/form3_members.h"

namespace vd {

enum class DistanceKind { jaccard, kzn, labbe };

class DistanceCommands {
public:
    // Binds the menu entries.
    explicit DistanceCommands(Form3Members& form);

    void smn_disja_Click();  // "Distance Jaccard": JACCARD_<stamp>.txt in the corpus folder
    void smn_dkzn_Click();   // "Distance kzn": distance<stamp>.txt in the corpus folder
    void smn_lab_Click();    // "Distance Labbé": LABBE_<stamp>.txt in the corpus folder

private:
    // The dialogue the three commands share.
    void run(DistanceKind kind);
    // Nothing when the command stopped (a cancel or a refusal shown); else where the end message's
    // elapsed time starts: the time the work took, counted back from now, the dialogs left out.
    std::optional<std::chrono::steady_clock::time_point> pair_mode(DistanceKind kind);
    std::optional<std::chrono::steady_clock::time_point> corpus_mode(DistanceKind kind);

    Form3Members& form_;
    std::string written_;  // the file a corpus's distances went to, for the end message
};

}  // namespace vd
