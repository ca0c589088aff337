#pragma once
// The lower frame CS_F2 of the statistics tab: the four cooccurrent panes of the last query, the
// order switches of the two full lists, and the marks that the cooccurrent forms leave on the items
// of the factor map (also written to SAUVEGARDES/marque_afc_datata.txt of the index folder, but for an
// index kept behind a link at its own name, which is said once).

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "exploration/index/index_commands.h"
#include "exploration/views/cooccurrent_lists.h"
#include "members/form1_members.h"

namespace vd {

class CooccurrentCommands {
public:
    // Builds CS_F2 in the statistics tab and binds the order switches.
    CooccurrentCommands(Form1Members& form, const IndexCommands& index);
    CooccurrentCommands(const CooccurrentCommands&) = delete;
    CooccurrentCommands& operator=(const CooccurrentCommands&) = delete;

    // After a query: the panes emptied and CS_F2 hidden, then the lists made when the query asked for
    // a micro-distribution and found occurrences, and CS_F2 shown when it asked for one.
    void after_query();

    void Label7_Click(int index);  // 3 and 5: the other order of the forms' / lemmas' full list

    std::string cooccurrents_formes_alpha, cooccurrents_formes_num;
    std::string cooccurrents_lemmes_alpha, cooccurrents_lemmes_num;

private:
    void LISTES_COOCCURRENTS();
    // The corpus frequency of a cooccurrent form: the index forms that lower-case to it, summed.
    std::int64_t form_frequency(std::string_view form);
    // Whether the index folder is a symbolic link (FileSystem::own_folder_exists refuses it).
    static bool index_behind_link(const FileSystem& files, const std::string& dossier_index);

    Form1Members& form_;
    const IndexCommands& index_;
    std::optional<LoweredFormFrequencies> lowered_forms_;
    const void* lowered_for_ = nullptr;  // the tables it reads
    std::string lowered_folder_;
    bool told_index_link_ = false;  // that the map marks are not kept behind a linked index, once a session
};

}  // namespace vd
