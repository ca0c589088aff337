#pragma once
// The automatic pass over the tagged texts of a list, as functions of explicit inputs: the dictionary
// application (each text copied to the backup folder, then rewritten), then the context pass (each text
// rewritten again, then the four reports of the ambiguous words), and the summary lines of the pass.
// Texts are read whole and written whole through a temporary file, so a failure leaves every text either
// as it was or completely rewritten.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tagging/autotag/context_pass.h"
#include "tagging/autotag/context_resources.h"
#include "tagging/autotag/dictionary_application.h"
#include "tagging/autotag/dictionary_table.h"

namespace vd {

class Clock;
class FileSystem;

// What the pass shows while it runs; the tagging window draws it in its progress boxes.
class PassDisplay {
public:
    virtual ~PassDisplay() = default;
    virtual void dictionary_loading() {}
    virtual void recognition_started() {}
    // Text `number` (from 1) of `total` is about to be treated by the dictionary application.
    virtual void text_started(std::size_t number, std::size_t total) { (void)number, (void)total; }
    virtual void context_pass_started() {}
};

// Each of the three works on the texts on `threads` threads and writes, shows and counts in list order,
// so that the files and the counts are those of a run on one thread.

// Rewrites the texts <name>.txt of `dossier_source` with the dictionary's analyses, which take their new
// bytes together with the backup of each text as it was in `dossier_sortie` (a folder under
// `dossier_source`, new or holding none of them; a text met a second time in the list is kept once): a
// full disk leaves every text as it was and no backup, and the failure says that nothing was written.
DictionaryCounts APPLIQUER_DICTIONNAIRE(const FileSystem& files, const DictionaryTable& table,
                                        std::string_view dossier_source, std::string_view dossier_sortie,
                                        const std::vector<std::string>& tab_liste, PassDisplay& display,
                                        unsigned threads = 1);

// Rewrites each text <name>.txt of `dossier_source` by the context pass, in list order, positions counted
// across the list; the texts and the four reports take their new bytes together, in `dossier_source`.
ContextCounts LEVER_AMBIGUITES_CONTEXTE(const FileSystem& files, const ContextResources& resources,
                                        std::string_view dossier_source, const std::vector<std::string>& tab_liste,
                                        PassDisplay& display, unsigned threads = 1);

struct AutomaticPassResult {
    DictionaryCounts dictionary;
    ContextCounts context;
};

// The buffers of rewrite_text_in_one_pass, kept from one text to the next.
struct OnePassBuffers {
    std::string line;
    WrittenLine written;
};

// Appends to `out` what APPLIQUER_DICTIONNAIRE then LEVER_AMBIGUITES_CONTEXTE make of `text`, line by
// line with no text in between: each line that is not empty rewritten by `dictionary`, and that line,
// when not empty, by `context`, which takes its tokens as the dictionary wrote them; the lines joined by
// CR LF, none after the last.
void rewrite_text_in_one_pass(DictionaryApplication& dictionary, ContextPass& context, std::string_view text,
                              OnePassBuffers& buffers, std::string& out);

// Both steps text by text: every text kept as it was in `dossier_sortie` (a second name for the file as it
// was when the file system allows it, else a copy), then each read once, rewritten by both, and staged;
// the texts, their backup and the four reports take their new bytes together. Gives the files and counts of the two steps in turn when the list names no text
// twice (a text named twice is what its first turn wrote when the second reads it: those lists take the
// two steps in turn).
AutomaticPassResult apply_dictionary_and_context(const FileSystem& files, const DictionaryTable& table,
                                                       const ContextResources& resources,
                                                       std::string_view dossier_source,
                                                       std::string_view dossier_sortie,
                                                       const std::vector<std::string>& tab_liste, PassDisplay& display,
                                                       unsigned threads = 1);

// The pass once the list is chosen: `dossier_liste` & "/SORVEN_TT" holds the tagged texts, the backups go
// to its folder AVANT_AUTOMATE_SIMPLES (made with them). Nothing when SORVEN_TT is missing (nothing
// is written then). The dictionary and the context lists are read from the resource folder on drive
// `lettre_lecteur` before any text is touched. Throws vd::Failure, before anything is written, for a list
// name that is not a plain file name.
std::optional<AutomaticPassResult> run_automatic_pass(const FileSystem& files, const Clock& clock,
                                                      std::string_view lettre_lecteur,
                                                      std::string_view dossier_liste,
                                                      const std::vector<std::string>& tab_liste, PassDisplay& display,
                                                      unsigned threads = 1);

// The six lines printed at the end of the pass (the last holds a line break of its own).
std::vector<std::string> pass_summary(const AutomaticPassResult& result, std::string_view texte_duree);

// The refusal of "Passe automatique" and "Composés" for a corpus that has no tagged texts yet (no
// SORVEN_TT beside its list): what is missing and the command that makes it, alone, since the
// resources a general "not built" would point to are the dictionaries, which are not in question. `sorven_tt` is the
// missing folder as the user finds it (shown_path).
std::string not_segmented_message(std::string_view sorven_tt);

}  // namespace vd
