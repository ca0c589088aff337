#pragma once
// The word-sequence commands of the statistics window's "&Relevés" menu: "Séquences de mots",
// "Quantifier occurrences expression", Recherche type "un autre X", and the month-by-month search
// "séquences_1", "seq_provi", "séquences_2".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "members/form3_members.h"
#include "platform/text.h"
#include "statistics/collections/releve_commands.h"

namespace vd {

class SequenceCommands {
public:
    // Binds the menu entries. The relevé commands give the level and the post-clitic grouping that
    // "séquences_1" follows.
    SequenceCommands(Form3Members& form, const ReleveCommands& releves);

    void smn_sgr_Click();    // "Séquences de mots"
    void smn_qtoc_Click();   // "Quantifier occurrences expression"
    void smn_rcplt_Click();  // Recherche type "un autre X"
    void smn_sqq_Click();    // "séquences_1"
    void smn_sqpr_Click();   // "seq_provi"
    void smn_sqq2_Click();   // "séquences_2"

private:
    // "Seuil d'occurrence ?" read as a whole number from `lowest` to `highest`; nothing when cancelled.
    std::optional<std::int32_t> ask_threshold(std::int32_t lowest, std::int32_t highest);
    // The key typed for an expression search (see vd::ask_key), checked as the file name it gives
    // (room: what the file name adds to it); nothing when cancelled, empty or too long, said first.
    std::optional<std::string> ask_key(std::size_t room);

    Form3Members& form_;
    const ReleveCommands& releve_commands_;
};

}  // namespace vd
