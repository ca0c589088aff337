#pragma once
// "Conversion XML-TXM": every document of a tagged text (from one "<VRDN" to the next) becomes two XML
// files, one in the XML-TXM layout (a word is an element holding its form and interpretations) and one
// in the TEI layout (a word is one element whose analyses are attributes).
//
// The bytes stay Windows-1252, as every file of the workbench, and the declaration says so. Values are
// escaped so that the files are well formed: "&", "<", a ">" after "]]" and, in attribute values, the
// double quote become entity references; the control characters XML 1.0 forbids (all below 32 but TAB,
// CR and LF) and the five bytes Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D) are left out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/string_split.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

// What the journal issue of every document carries besides its journal.
struct ExportSettings {
    std::string source;        // setting source_export
    std::string responsable;   // setting responsable_export
    std::string date_created;  // the day of the run, dd/mm/yyyy
};

// The two files of one document, and what it counted.
struct ExportedDocument {
    std::string txm;
    std::string tei;
    std::int64_t words = 0;  // exported tokens (the last word number D)
};

// Buffers reused from one document to the next, so that a long run allocates once.
struct ExportScratch {
    StringSplit header;
    StringSplit lines;
    LineSplit tokens;
    std::vector<std::string_view> pieces;
};

// Writes the two files of one document into `out` (cleared first). `document` is the text after its
// "<VRDN": the header up to its first ">", then the body.
void export_document(std::string_view document, const ExportSettings& settings, ExportedDocument& out,
                     ExportScratch& scratch);

// A listed text the export could not write, whole or in part, and why.
struct UnwrittenText {
    std::string name;
    std::string reason;  // "nom trop long pour un fichier", or what failed ("écriture impossible ...")
};

// What a whole run did.
struct ExportTotals {
    std::int64_t documents = 0;
    std::int64_t words = 0;
    std::int64_t bytes_read = 0;
    std::int64_t bytes_written = 0;
    std::vector<UnwrittenText> unwritten;  // in list order
    // The folders written, "_2", "_3" ... beside an earlier export's; empty when no document was.
    std::string txm_folder;
    std::string tei_folder;
};

// The export of the tagged texts CORPUS/SORVEN_TT/<name>.txt of a list, in list order, into
// CORPUS/ARCHIVE_XMLTXM and CORPUS/ARCHIVE_XMLTEI as <name>_<d>.txt for the d-th document of a text.
// An earlier export is never replaced: while either folder exists, both take the first suffix "_2",
// "_3" ... that neither holds. Every tagged text is checked present before the first write. A text
// whose name is too long for the disk once "_<d>.txt" is added is checked before any of its files,
// noted in `unwritten`, and the export goes on with the next. The two folders are written as one
// set rooted at CORPUS (ResultFolder): a write that fails (a full disk) stops the export with a Failure,
// and neither folder appears; a kill leaves neither, or a set the next run completes; a run that exports
// no document makes none. `progress(done, total)` is called after
// each text.
ExportTotals export_xml_txm(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste,
                            const ExportSettings& settings,
                            const std::function<void(std::size_t, std::size_t)>& progress = {});

}  // namespace vd
