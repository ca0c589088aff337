#pragma once
// The per-text index folders of a corpus: for every text of a list, the seven files that
// TextIndexer makes from its tagged text, under SORVEN_TT of the corpus folder.

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unordered_set>
#include <utility>

#include "platform/files.h"
#include "toolkit/result_folder.h"
#include "toolkit/spare_buffers.h"
#include "tagging/segmentation/progress.h"
#include "tagging/segmentation/text_indexer.h"

namespace vd {

struct IndexingServices {
    const FileSystem& files;
    ProgressBoxes& progress;
    unsigned threads = 1;  // the texts are indexed on this many threads, written in list order
};

// Indexes the tagged texts SORVEN_TT/<name>.txt of the corpus folder `dossier_liste` for every name of
// `tab_liste` (plain file names without ".txt"), in list order, into SORVEN_TT/<folder>/<name>.txt for
// the seven index folders, which are created when missing (even for an empty list). The short frequent
// forms come from the resource folder of drive `lettre_lecteur`.
//
// The files of every text take their places together once every text is indexed (a ResultFolder
// rooted at SORVEN_TT), so that a full disk leaves every index file as it was, and says that nothing
// was written. Throws vd::Failure for a name that is not a plain file name (before anything is read or
// written), a missing "courts_frequents.txt" (before anything is written), a missing tagged text
// (naming it), or a text whose counts pass the limits of the index format (naming it and the line):
// for the last two, the files of the texts before it take their places, as a run text by text left
// them, and the failure names the texts done and not done.
//
// The seven index files of one text, given to `result` (rooted at SORVEN_TT) under their folders.
void write_index_files(ResultFolder& result, std::string_view name, const IndexFiles& files);
// The seven index folders, made with the result even when no file goes into one.
void make_index_folders(ResultFolder& result);

// The names of a list met for the first time (letter case aside, as file names): a text listed twice
// gives the same files at each turn, which take the spelling of its first.
class FirstTurns {
public:
    // Whether `name` is met for the first time.
    bool take(std::string_view name) { return seen_.insert(folded_name(name)).second; }

private:
    std::unordered_set<std::string> seen_;
};

void INDEXER_TEXTES(const IndexingServices& services, std::string_view lettre_lecteur,
                    std::string_view dossier_liste, const std::vector<std::string>& tab_liste);

}  // namespace vd
