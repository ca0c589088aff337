#pragma once
// The correction tools that rewrite tagged texts: the automatic correction into dated copies, the
// word-by-word correction from a list in place, and the re-cutting of ligatures, apostrophes and
// slashes into SORVEN_TT_NEW. Each checks every tagged text of the list before its first write.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "tagging/segmentation/progress.h"
#include "toolkit/user_text.h"

namespace vd {

// ---- "Correction automatique" ----

struct AutoCorrectionCounts {
    std::int64_t nb_mots_texte = 0;  // word tokens seen
    std::int64_t inconnus = 0;       // unknown tokens
    std::int64_t resolus = 0;        // of them, corrected
    std::int64_t non_resolus = 0;    // of them, marked fz=2
    // What was written, below the corpus folder: the folder of corrected copies and the control list
    // ("SORVEN_TT/CORR_<stamp>", "controle_corrections.txt", "_2" beside an earlier run's).
    std::vector<std::string> written;
};

// The tables the automatic correction reads, loaded once a run.
struct AutoCorrectionTables;

// Copies every text of `tab_liste` from `dossier_liste`/SORVEN_TT into SORVEN_TT/CORR_<texte_horodatage>
// with its unknown word tokens corrected (fz=1) or marked (fz=2) and its empty lines left out, and
// writes controle_corrections.txt into `dossier_liste`, all as one set (see ResultFolder). While an
// earlier run's folder or list holds a name, both take one suffix "_2", "_3" ... (CORR_<stamp>_2 and
// controle_corrections_2.txt). The caller has checked that SORVEN_TT exists.
AutoCorrectionCounts correct_texts_automatically(const FileSystem& files, std::string_view kelmo_res,
                                            std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                                            std::string_view texte_horodatage, ProgressBoxes& progress);

// The tag that stands for a word token corrected into `correction` (elision, post-clitic, two words,
// plain), by the lists of elided forms and post-clitics. A rule whose split names no elided form or
// post-clitic gives way to the next.
std::string corrected_word_tags(std::string_view correction, const std::vector<std::string>& formes_elidees,
                                const std::vector<std::string>& postclitiques);

// The end message of the automatic correction.
std::string auto_correction_message(const AutoCorrectionCounts& counts);

// ---- "Correction mot à mot sur liste" ----

// Rewrites in place the texts of `tab_liste` in `dossier_liste`/SORVEN_TT, each token whose lower-cased
// form the correction list (old form, TAB, replacement) names replaced, the case of the token carried
// over; a token whose form already is the replacement so carried over (case included) is left as it is,
// so that a list run again corrects nothing. The texts as they were are kept in
// SORVEN_TT/AVANT_CORMAM/<long time stamp> ("_2" ... beside an earlier backup of that second), in one set
// with the corrected texts. Returns the number of tokens corrected and the backup folder. The correction
// list is the user's, read as saved (UTF-8 or Windows-1252) and counted in `read` when given; both columns
// are taken without the blanks typed at their ends. Before anything is written, vd::Failure names the
// list and the line of a line without TAB, of an empty replacement ("correction vide"), and of a
// replacement a word of which a tag cannot carry (tag_can_carry_words: a control character, "<", ">",
// "=" or a quote).
struct WordByWordCorrection {
    std::int64_t corrections = 0;
    std::string backup;  // the folder holding the texts as they were; empty when nothing was corrected
};
WordByWordCorrection correct_word_by_word(const FileSystem& files, const Clock& clock, std::string_view liste_corrections,
                                  std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                                  CharsetTally* read = nullptr);

// The tag written in place of `balise`, a token whose form OLD is replaced by `nouveau` (case already
// applied): one word keeps the tag's fields and gains fx=OLD; several words make a <cw> group. A tag
// carries one fx=: a word corrected before keeps the fx= it has (the form its text first had) in the
// place of OLD, and a word brought back to that form carries none.
std::string word_by_word_tag(std::string_view balise, std::string_view old_form, std::string_view nouveau);

// The replacement with the case of `old_form` taken over (pattern 1: first character capital;
// pattern 2: every character capital; otherwise as it is).
std::string case_taken_over(std::string_view old_form, std::string_view replacement);

// ---- "Mots collés" (the last item: ligatures, apostrophes and slashes) ----

// Writes `dossier_liste`/SORVEN_TT_NEW/<name>.txt for every text and CONTROLE.txt, all of them as one
// set (see ResultFolder); while an earlier run's folder or CONTROLE.txt holds a name, both take one
// suffix "_2", "_3" ... (SORVEN_TT_NEW_2 with CONTROLE_2.txt). Returns the two names written.
std::vector<std::string> recut_glued_words(const FileSystem& files, std::string_view dossier_liste, const std::vector<std::string>& tab_liste);

// The rewriting of one word token of form `forme`; nothing when no rule applies.
std::optional<std::string> recut_word_token(std::string_view forme);

}  // namespace vd
