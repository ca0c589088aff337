#pragma once
// Loading the corpus of an opened index, as the metadata panel's "VALIDATION" asks: everything is
// read and checked before the window changes, so that a failure or a cancel leaves the panel as it was.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/corpus_watch.h"
#include "exploration/index/index_dictionaries.h"
#include "exploration/index/open_corpus.h"
#include "platform/file_arena.h"
#include "platform/files.h"

namespace vd {

// What the metadata panel chose: the names ticked for the texts' descriptions, in panel order, and the
// partition criterion (none: no partition).
struct MetadataChoice {
    std::vector<std::string> ticked;
    std::optional<std::string> criterion;
};

// A loaded corpus and the texts of the dictionary tab: pane 0 the frequency lists, pane i (from 1)
// the dictionary of letter i. The texts lie in `dictionaries`, read once, for the panes to copy.
struct LoadedCorpus {
    OpenCorpus corpus;
    std::shared_ptr<const FileArena> dictionaries;
    std::array<std::string_view, dictionary_letters + 1> forms, lemmas;
};

// Asks which part of a date value the partition keeps, the criterion's file (line k: the date of text
// k) given for the cut to be checked against its dates; nothing when the user cancels.
using DateCutQuestion = std::function<std::optional<DateCut>(std::string_view dates)>;

// Loads the corpus of the index folder `dossier_index` (`exemple_date`: a value of its date metadata,
// for the question): its sizes (LONPARTS_M.txt), the descriptions from the ticked metadata, the
// partition by the criterion (a date criterion cut as `ask_date_cut` answers, asked once the sizes and
// the ticked files are read), the short titles (TITRE_COURT, when there is one), the index tables,
// checked against one another (check_index), its per-position record (of the identity its mark gives) and
// the dictionary lists. Nothing when the question is cancelled; a missing or damaged file throws
// vd::Failure, and so does an index of another version (index_mark.h), with what to run to mend it.
// Whether its corpus has changed since "Indexer" is checked by `watch` (the one "&Ouvrir" made), or by a
// watch of its own over the list file beside the index (the index folder's name less "_VRDN_INDEX",
// ".txt"), which the corpus keeps (OpenCorpus::corpus_watch).
std::optional<LoadedCorpus> load_corpus(const FileSystem& files, std::string_view dossier_index,
                                        std::string_view exemple_date, const MetadataChoice& choice,
                                        const DateCutQuestion& ask_date_cut, std::shared_ptr<CorpusWatch> watch = {});

// The watch of the corpus of the index folder `dossier_index`, chosen as the list file `chemin_fichier`,
// whose mark is `mark` (of this version).
std::shared_ptr<CorpusWatch> corpus_watch_of(std::string_view chemin_fichier, std::string_view dossier_index,
                                             const IndexMark& mark);

}  // namespace vd
