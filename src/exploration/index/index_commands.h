#pragma once
// The commands of the home window's "&Corpus" menu that make and open an exploration index:
// "Indexer", "&Ouvrir" and the metadata panel's "VALIDATION", which loads the opened corpus.

#include <memory>
#include <optional>
#include <string>

#include "exploration/index/corpus_loading.h"
#include "exploration/index/index_replacement.h"
#include "exploration/index/open_corpus.h"
#include "platform/failure.h"
#include "members/form1_members.h"

namespace vd {

struct Services;

// Shows the refusal of an index found damaged (`failure`, which names damaged_index_message()) and stops
// the command: its file shown as every box shows one ("~/…"), then what to do, "&Ouvrir" being off for the
// rest of the run (one corpus a run). Rethrows any other failure as it is.
[[noreturn]] void refuse_damaged_index(const Services& services, const Failure& failure);

class IndexCommands {
public:
    // Builds the metadata panel's controls and binds smn_idx, smn_op and NIVEAU_VAL_NEW.
    explicit IndexCommands(Form1Members& form);
    IndexCommands(const IndexCommands&) = delete;
    IndexCommands& operator=(const IndexCommands&) = delete;

    // "Indexer" (Ctrl+I): asks whether case is told apart, lets the user choose the list file, settles
    // what a stopped run left beside its index (settle_before_opening), asks before an existing index
    // is replaced (any answer but "O" stops there, the index kept), and whether to go on when per-text
    // index files are older than their tagged texts ("N" stops there), builds the index from the
    // per-text index files, says "Indexation terminée en " and the time it took once the new index has
    // its name, and ends the application. The old index is removed by a process of its own, which goes
    // on after the workbench ends.
    void smn_idx_Click();
    // "&Ouvrir" (Ctrl+O): the list file of an indexed corpus; settles what a stopped run of "Indexer"
    // left beside its index (settle_before_opening); when the index lacks a folder, says so and stops;
    // when it is of another version than this build's (index_mark.h), says what it is and what to run
    // ("relancez « Indexer »") and stops; says when its corpus has changed since "Indexer" (the list, a
    // tagged text, a per-text file: corpus_watch.h); otherwise shows the metadata panel, one row per
    // metadata name.
    void smn_op_Click();
    // "VALIDATION": loads the opened corpus with the metadata ticked for the descriptions and the
    // partition criterion chosen, fills the dictionary tab and switches the exploration menus on.
    void NIVEAU_VAL_NEW_Click();

    // The open corpus (empty until "VALIDATION" has loaded one).
    const OpenCorpus& corpus() const { return corpus_; }
    // The open corpus's files looked at now (cheaply: corpus_watch.h): the notice that they have changed
    // since "Indexer", naming the cure; empty while they have not, or before a corpus is loaded.
    std::string corpus_notice() const;

private:
    // The names ticked and the criterion chosen in the metadata panel.
    MetadataChoice panel_choice();
    // Which part of the date values `dates` (the criterion's file) the partition keeps; nothing when
    // cancelled; an answer it cannot read, or a cut past the end of a date of the corpus, stops the
    // command after its message.
    std::optional<DateCut> ask_date_cut(std::string_view dates);
    // Hides the panel, switches the exploration menus on, fills the dictionary tab and the text chooser.
    void show_loaded(const LoadedCorpus& loaded);

    Form1Members& form_;
    std::string dossier_index;
    std::string exemple_date;
    OpenCorpus corpus_;
    // Whether the corpus of the index opened has changed since "Indexer": made by "&Ouvrir", kept by the
    // corpus loaded.
    std::shared_ptr<CorpusWatch> watch_;
    // What "Indexer" and "&Ouvrir" set aside, removed apart from the workbench.
    FolderRemoval removal_;
};

}  // namespace vd
