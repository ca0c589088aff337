#pragma once
// The segmenter of the tagging window: the raw texts of a list (ARCHIVE_BRUT/<name>.txt of the corpus
// folder) become its tagged texts (SORVEN_TT/<name>.txt), one tagged line per raw line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "tagging/segmentation/progress.h"
#include "tagging/segmentation/segmentation_tables.h"

namespace vd {

class Clock;
class FileSystem;

struct SegmentationServices {
    const FileSystem& files;
    const Clock& clock;  // the time stamp of the backup folder
    ProgressBoxes& progress;
    unsigned threads = 1;  // the texts are segmented on this many threads, written in list order
};

// Segments the texts `tab_liste` (plain file names without ".txt") of the corpus folder `dossier_liste`.
//
// It loads the word tables from the resource folder of drive `lettre_lecteur` (abbreviations, elided
// forms and post-clitics, prefixes, the simple-form dictionary as known forms, domain extensions) into
// `tables`, keeps the tagged texts of the list that it is about to replace in
// SORVEN_TT/AVANT_SEGMENTATION/<time stamp>/ (one set, whole or absent; no folder when there are
// none), then segments the texts, which take their places together at the end: a new SORVEN_TT is
// written aside and takes its name, an existing one takes the texts as one set. The known forms are
// emptied at the end; the other tables stay loaded.
//
// Throws vd::Failure for a list name that is not a plain file name (before anything is read or
// written), a missing resource file or a malformed dictionary line (before anything is written), a
// missing raw text or a line too long for the token record (naming it; the texts before it take their
// places, nothing of it does), or a full disk (every tagged text as it was; the failure says that
// nothing was written, or, when the backup was made, that the texts did not change).
void SEGMENTER_TEXTES(const SegmentationServices& services, std::string_view lettre_lecteur,
                      std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                      SegmentationTables& tables);

// "&Segmentation": SEGMENTER_TEXTES, then INDEXER_TEXTES over the same list, in one pass: each text is
// indexed from the tokens just tagged, not read back from its tagged text. Every file, drawing and
// failure is what the two in turn give (the indexing's progress is drawn once the texts are written,
// as its own pass drew it), except that a failure of the segmentation part way leaves the index files of
// the texts before it written (the two in turn left them as they were). The tagged texts and their index
// files take their places as one set: a full disk leaves the corpus wholly as it was. Returns how many raw texts' files
// were read in UTF-8, not the Windows-1252 the raw texts are kept in (a file counts once), and the stray
// bytes of their texts read so.
struct SegmentationReading {
    std::int64_t utf8_files = 0;
    std::int64_t stray = 0;
};
SegmentationReading segment_and_index(const SegmentationServices& services, std::string_view lettre_lecteur,
                          std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                          SegmentationTables& tables);

// The tagged text of one raw text (its bytes, lines cut at CR LF, lone CR or lone LF): one line per raw
// line, each ended by CR LF, appended to `out`. `path` names the raw text in a failure.
void segment_text(std::string_view raw, std::string_view path, const SegmentationTables& tables,
                  std::string& out);

class TextIndexer;
struct IndexFiles;

// The same, and its index files made by `indexer` into `index` as TextIndexer::index makes them from
// the tagged text (`tagged_path` names it in the indexer's failures). A vd::Failure of the indexer is
// caught and returned, the tagged text still made whole; a failure of the segmentation is thrown.
// `reading`, when given, tells whether a text of the file was read as UTF-8, and the stray bytes of those
// texts, each taken as its Windows-1252 character.
struct RawFileReading {
    bool utf8 = false;
    std::int64_t stray = 0;
};
std::optional<Failure> segment_and_index_text(std::string_view raw, std::string_view path,
                                              const SegmentationTables& tables, std::string& out,
                                              TextIndexer& indexer, std::string_view tagged_path,
                                              IndexFiles& index, RawFileReading* reading = nullptr);

}  // namespace vd
