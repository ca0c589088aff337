#pragma once
// The tagging window.

#include "corpus_tools/backup_commands.h"
#include "corpus_tools/file_tools_commands.h"
#include "corpus_tools/import_commands.h"
#include "corpus_tools/structure_commands.h"
#include "corpus_tools/system_panel_commands.h"
#include "dictionaries/dictionary_maintenance.h"
#include "dictionaries/filtering_commands.h"
#include "dictionaries/upkeep_commands.h"
#include "members/form2_members.h"
#include "tagging/autotag/automatic_pass_command.h"
#include "tagging/autotag/compound_identification.h"
#include "tagging/autotag/compound_marking.h"
#include "tagging/review/exploration_aid_commands.h"
#include "tagging/review/review_commands.h"
#include "tagging/segmentation/segmentation_commands.h"
#include "tagging/unknowns/correction_commands.h"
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
    // Closing the tagging window ends the application, after the save questions of the sessions
    // in progress (which may keep the window open).
    void Form_Unload();

    void smn_xpl_Click();  // "Accès exploration"
    void smn_stt_Click();  // "Accès statistiques"
    void smn_cl_Click();   // "_Quitter": the quit question

    // The command objects of the window's subsystems; each binds its own entries and controls.
    SegmentationCommands segmentation{*this};
    AutomaticPassCommand automatic_pass{*this};
    CompoundMarking compound_marking{*this};
    CompoundIdentification compound_identification{*this};
    // Dictionary maintenance: the commands of "&Dictionnaires" and the compound tables they share.
    DictionaryMaintenance dictionaries{*this};
    // Dictionary upkeep: corpus dictionaries, removals, statistics, extractions.
    DictionaryUpkeep upkeep{*this, dictionaries.composes};
    FilteringCommands filtering{*this};  // filtering, n-grams, foreign words, lexicon look-ups
    ReviewCommands review{*this};
    ExplorationAidCommands exploration_aids{*this, automatic_pass.nb_identifications};  // frame AF1
    ImportCommands imports{*this};  // the importers of "&Gestion base"
    StructureCommands structure{*this};  // corpus structure, repeated documents, sub-corpora and lists
    DetectionCommand unknown_detection{*this};
    IdentificationCommands identification{*this};
    CorrectionCommands corrections{*this};  // the correction tools of "&Vérification et correction"
    BackupCommands backup{*this};  // "Sauvegarde" and its panel ONGLISTE
    SystemPanelCommands system_panel{*this};  // the file tools of the hidden panel ONGLET_SYSTEME
    FileToolsCommands file_tools{*this};  // XML export, catalogues, conversions, reshaping, Taltac table

private:
    Application& app_;
};

}  // namespace vd
