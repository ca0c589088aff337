#pragma once
// The per-text index folders of a corpus: for every text of a list, the seven files that
// TextIndexer makes from its tagged text, under SORVEN_TT of the corpus folder.

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <utility>

#include "platform/files.h"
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
// Each file is written whole once its text is indexed, so a run that stops leaves the files of earlier
// names complete and those of the name in hand as they were. Throws vd::Failure for a name that is not
// a plain file name (before anything is read or written), a missing "courts_frequents.txt" (before
// anything is written), a missing tagged text (naming it), or a text whose counts pass the limits of the
// index format (naming it and the line).
// The seven index files of one text, written aside (see FileStaging) until their turn.
struct StagedIndexFiles {
    std::array<StagedFile, std::size(index_folders)> files;
};

// Writes aside the seven index files of the text `name`, for their folders below `dossier_sortie`
// (SORVEN_TT).
StagedIndexFiles stage_index_files(const FileStaging& staging, std::string_view dossier_sortie, std::string_view name,
                                   const IndexFiles& files);
// Gives them their names, folder by folder.
void commit_index_files(const FileStaging& staging, StagedIndexFiles& staged);

void INDEXER_TEXTES(const IndexingServices& services, std::string_view lettre_lecteur,
                    std::string_view dossier_liste, const std::vector<std::string>& tab_liste);

}  // namespace vd
