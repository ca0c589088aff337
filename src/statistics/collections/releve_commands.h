#pragma once
// The relevés of the statistics window's "&Relevés" menu that share the relevé panel BO1_O1
// ("Lexique", "Grand lexique", "Lexiques_multiples", "Macro-distribution", "Micro-distribution"),
// the panel's own handlers, and "longueur de partitions".

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "members/form3_members.h"
#include "statistics/collections/lexicon_keys.h"
#include "toolkit/user_text.h"

namespace vd {

class ReleveCommands {
public:
    // Adds the panel's controls to the window (whose design holds BO1_O1), binds its menu entries
    // and the panel's events.
    explicit ReleveCommands(Form3Members& form);

    // The menu entries: each records its relevé and shows the panel at the height that uncovers
    // the options it reads.
    void smn_lx_Click();
    void smn_tgl_Click();
    void smn_lexm_Click();
    void smn_mac_Click();
    void smn_mic_Click();
    // "longueur de partitions": LONPARTS.txt of the chosen list, then "Terminé".
    void smn_tpd_Click();

    // An option of the span frame: the whole panel; "oui" puts the focus in the span field.
    void DO1_O1_O1_X3_Click(int index);
    // The span field keeps digits only.
    void DO1_O1_O4_T1_Change();
    // "VALIDATION": records the choices and runs the relevé asked for, then hides the panel.
    void CO1_O1_L1_Click();

    // The panel's choices, as the last "VALIDATION" left them.
    const std::string& mode_releve() const { return mode_releve_; }
    NiveauReleve niveau_releve() const { return niveau_releve_; }
    std::int16_t limite_phrase() const { return limite_phrase_; }
    std::int16_t limite_empan() const { return limite_empan_; }
    std::int32_t empan() const { return empan_; }
    // The post-clitic list of the last "Lexique" relevé when it grouped them; null otherwise.
    const PostClitics* lexicon_postclitics() const { return lexicon_postclitics_ ? &*lexicon_postclitics_ : nullptr; }

private:
    void show_panel(double height, std::string_view mode);
    void run_lexicon();
    void run_large_lexicon();
    void run_multiple_lexicons();
    void MACRO_DISTRIBUTION();
    void MICRO_DISTRIBUTION();
    // The items of an item file (read as the user saved it, UTF-8 or Windows-1252, and counted in
    // `read`): the text before the first TAB of each line.
    std::vector<std::string> read_items(const std::string& path, CharsetTally& read);
    // The duration since `heure_debut` in BO1_P4, and the message "Terminé en " with it, `remarque` on a
    // line of its own when there is one, the result folder `dossier` and what `read` has to say of the
    // item files read in UTF-8.
    void show_end(std::chrono::steady_clock::time_point heure_debut, bool releve_termine, std::string_view dossier,
                  const CharsetTally& read, std::string_view remarque = {});

    Form3Members& form_;
    std::string mode_releve_;
    NiveauReleve niveau_releve_ = NiveauReleve::lower_forms;
    std::int16_t limite_phrase_ = 0;
    std::int16_t limite_empan_ = 0;
    std::int32_t empan_ = 0;
    std::optional<PostClitics> lexicon_postclitics_;
};

}  // namespace vd
