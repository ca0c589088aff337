#pragma once
// The tagging window.

#include "dictionaries/dictionary_maintenance.h"
#include "shell/members/window_members.h"
#include "tagging/autotag/automatic_pass_command.h"
#include "tagging/autotag/compound_identification.h"
#include "tagging/autotag/compound_marking.h"
#include "tagging/segmentation/segmentation_commands.h"
#include "tagging/unknowns/detection_command.h"
#include "tagging/unknowns/identification_commands.h"

namespace vd {

class Application;

class Form2 : public Form2Members {
public:
    Form2(Application& app, Services& services, Dispatcher& dispatcher);

    // Run by the home window's load: the start-up share, the window's size, caption and panel
    // layout, and the registration of its save question with the application's end.
    void Form_Load();
    // Closing the tagging window ends the application, after the compound-review save question
    // when a compound review is in progress (which may keep the window open).
    void Form_Unload();

    void smn_xpl_Click();  // "Accès exploration"
    void smn_stt_Click();  // "Accès statistiques"
    void smn_cl_Click();   // "_Quitter": the quit question
    void smn_aup_Click() { automatic_pass.smn_aup_Click(); }  // "Passe automatique"
    void smn_ifs_Click() { dictionaries.smn_ifs_Click(); }  // "Intégration" of the simple forms
    void smn_icp_Click() { dictionaries.smn_icp_Click(); }  // "Intégration" of the compounds
    void smn_cmp_Click();   // "Composés": compound marking
    void smn_mcid_Click();  // "Identification" of the compounds: the identification session
    void smn_seg_Click() { segmentation.smn_seg_Click(); }  // "&Segmentation"
    void smn_idx_Click() { segmentation.smn_idx_Click(); }  // "Réindexer"

    AutomaticPassCommand automatic_pass{*this};
    // Dictionary maintenance: the commands of "&Dictionnaires" and the compound tables they share.
    DictionaryMaintenance dictionaries;
    CompoundMarking compound_marking;
    CompoundIdentification compound_identification;
    SegmentationCommands segmentation{*this};
    DetectionCommand unknown_detection{*this};
    IdentificationCommands identification{*this};

private:
    EndVote compound_review_question();

    Application& app_;
};

}  // namespace vd
