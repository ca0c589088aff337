#pragma once
// The commands of the home window's "&Corpus" menu that make and open an exploration index.

#include "members/form1_members.h"

namespace vd {

class IndexCommands {
public:
    // Binds smn_idx.
    explicit IndexCommands(Form1Members& form);
    IndexCommands(const IndexCommands&) = delete;
    IndexCommands& operator=(const IndexCommands&) = delete;

    // "Indexer" (Ctrl+I): asks whether case is told apart, lets the user choose the list file, asks
    // before an existing index is replaced, builds the index from the per-text index files, says
    // "Indexation terminée en " and the time it took, and ends the application.
    void smn_idx_Click();

private:
    Form1Members& form_;
};

}  // namespace vd
