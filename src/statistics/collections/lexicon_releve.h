#pragma once
// "Lexique": the frequency lexicon of a corpus at one lexical level, gathered from the per-text
// index files of its list, with its memo, in the corpus folder's LEXIQUES.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/lexicon_keys.h"
#include "statistics/collections/releve_progress.h"
#include "toolkit/bucket_lexicon.h"

namespace vd {

struct ReleveLexiqueInput {
    std::string_view dossier_corpus;            // the list's folder
    const std::vector<std::string>& tab_liste;  // the entries, in list order
    NiveauReleve niveau = NiveauReleve::lower_forms;
    const PostClitics* postclitiques = nullptr;  // given when post-clitics are grouped
    std::string_view texte_horodatage;           // the short stamp of the file names
};

struct ReleveLexiqueResult : ReleveResult {
    std::int64_t nb_occurrences = 0;  // N, every occurrence counted
    std::int64_t nb_vocables = 0;     // V: at level 2 the unambiguous lemmas, else every item
    std::int64_t nb_ambigus = 0;      // V2, the ambiguous lemmas (level 2)
    std::vector<std::string> fichiers;  // the files written, in writing order: lexicon, ambiguous lemmas, memo
};

// When SORVEN_TT/LEXINDEX exists (and, at level 2, the words of every entry carry lemmas), reads the
// index file of each entry and writes into LEXIQUES (made when absent) the lexicon of the level
// ("FORMES_MIN_", "FORMES_TYP_", "LEMMES_" or "NP", then the stamp and ".txt"; at level 2 also
// "LEMMES_AMB" with the ambiguous lemmas) and its memo "MEMO_" + stamp + ".txt", written as one set
// (see ResultFolder: all of them or none, even on a full disk or a kill); when one of these names is
// taken, the stamp takes "_2", "_3" ... (see unused_stamp). Items holding "|" go to no lexicon file: at
// level 2 they are the ambiguous lemmas; at the other levels they count in N and V all the same. Throws
// Failure for a missing index file or an unreadable count.
ReleveLexiqueResult RELEVE_LEXIQUE(const FileSystem& files, const ReleveLexiqueInput& input,
                                   ReleveProgress& progress);

// Adds the word lines of one index file (`contents` of the file `nom_fichier`) to `lexicon`: N grows
// by the count of every line with a key, V by each new item.
LexiconCounts CUMULER_LEXIQUE_TEXTE(std::string_view nom_fichier, std::string_view contents, NiveauReleve niveau,
                                    const PostClitics* postclitiques, LexiqueSeaux& lexicon);

}  // namespace vd
