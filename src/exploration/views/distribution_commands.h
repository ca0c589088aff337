#pragma once
// The upper frame CS_F1 of the statistics tab: the two macro-distribution charts of the last query,
// the figures of a bar while the left button is held on it, a text opened by a right press on its
// bar, and the two "ENREGISTRER" labels that save the figures under SAUVEGARDES/DISTRIBUTIONS.

#include "exploration/index/index_commands.h"
#include "exploration/views/distribution.h"
#include "members/form1_members.h"

namespace vd {

// What "ENREGISTRER" says after a query that left no figures (refused, or nothing found).
std::string_view no_result_to_save_message();

class DistributionCommands {
public:
    // Builds CS_F1 in the statistics tab and binds its pictures and labels.
    DistributionCommands(Form1Members& form, const IndexCommands& index);
    DistributionCommands(const DistributionCommands&) = delete;
    DistributionCommands& operator=(const DistributionCommands&) = delete;

    // After a query: draws both charts when it asked for a macro-distribution and found occurrences.
    void after_query();

    void Picture1_MouseDown(int button, double x);
    void Picture1_MouseUp();
    void Picture2_MouseDown(int button, double x);
    void Picture2_MouseUp();
    // Index 2 saves the per-text table, 3 the per-value table; the titles 0 and 1 do nothing.
    void Label11_Click(int index);

    const MacroDistribution& state() const { return state_; }

private:
    DistributionUnits text_units() const;
    DistributionUnits value_units() const;

    Form1Members& form_;
    const IndexCommands& index_;
    MacroDistribution state_;
};

}  // namespace vd
