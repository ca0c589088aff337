#pragma once
// "Grand lexique": the frequency lexicon of a corpus too large to sort in one piece. Each entry's
// lexicon is gathered; merge passes then settle batches of items with their totals over the whole
// corpus (a batch closes once the bucket of a line's item holds 5000 items); the settled items are
// cut into frequency ranges of about 100,000 items, one result file "DEFI_<s>.txt" each.
//
// The passes run in memory, but every file is what passes over per-entry files on disk would give:
// a line met after the batch closed waits, in its entry's order, for a later pass.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/lexicon_keys.h"
#include "statistics/collections/releve_progress.h"

namespace vd {

struct LargeLexiconInput {
    std::string_view dossier_corpus;
    const std::vector<std::string>& tab_liste;
    NiveauReleve niveau = NiveauReleve::lower_forms;
    const PostClitics& postclitiques;  // always grouped
    std::string_view texte_horodatage;
};

// Items a bucket holds when a merge pass closes its batch.
inline constexpr std::size_t batch_bucket_limit = 5000;

// The run folder "LEXIQUES/TG_LEXIQUE_" + stamp of the corpus folder.
std::string large_lexicon_folder(std::string_view dossier_corpus, std::string_view texte_horodatage);

// The run folder is large_lexicon_folder, or, when a folder or file has that name (a run of the same
// minute), the same with "_2", "_3" ... When SORVEN_TT/LEXINDEX is missing, or at level 2 when the words
// of some entry carry no lemma, writes nothing. Otherwise writes "DEFI_<s>.txt", "SYNTHESE.txt",
// "MEMO.txt" and "CONTROLE.txt" in the run folder (made with LEXIQUES when missing), which the result
// names, as one set (see ResultFolder): a full disk or a kill leaves the whole folder or none. The
// result counts the ambiguous lemmas set aside and their occurrences.
ReleveResult RELEVE_GRAND_LEXIQUE(const FileSystem& files, const LargeLexiconInput& input, ReleveProgress& progress);

// A "TOTAL_" text read back: its item TAB frequency lines in order (a last line without CR LF
// included), each with its frequency. A line without TAB or whose frequency is not a whole number is a
// Failure naming `file` and the line ("ligne sans tabulation", "effectif illisible", count_lines.h).
struct TotalLine {
    std::string_view text;  // the whole line without its line end
    std::int64_t frequency;
};
std::vector<TotalLine> total_lines(std::string_view total, std::string_view file);

// The files of the run folder, as the relevé writes them: name and contents.
struct LargeLexiconFile {
    std::string name;
    std::string contents;
};
// Phases 1 to 4 over the index files `index_paths` (in list order): the run folder's files at the
// end, "CONTROLE.txt" first, then "SYNTHESE.txt", the "DEFI_" files and "MEMO.txt". `folder`, the run
// folder, names the merge passes' lexicons ("TOTAL_" files, kept in memory) in a failure. The items
// holding "|" (ambiguous lemmas) go to no file: `set_aside`, when given, receives how many and their
// occurrences (its lemmes_ambigus and occurrences_ambigues).
std::vector<LargeLexiconFile> large_lexicon_files(const FileSystem& files, const std::vector<std::string>& index_paths,
                                                  NiveauReleve niveau, const PostClitics& postclitiques,
                                                  std::string_view folder, ReleveProgress& progress,
                                                  ReleveResult* set_aside = nullptr);

}  // namespace vd
