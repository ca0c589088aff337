#pragma once
// Text files reshaped for the line-by-line readers of the workbench: bare line feeds made into CR LF,
// the texts of a list joined into one file, very long lines cut into lines under 120,000 characters.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

// "Gros fichiers sans lignes": every line feed becomes CR LF, all else is kept (a CR LF already there
// becomes CR CR LF, since only the line feed separates lines). The whole file is re-lined.
std::string reline_line_feeds(std::string_view bytes);

// "Concaténer des fichiers": the texts of a list (CORPUS/<name>.txt) joined into CORPUS/CONCAT.txt,
// exactly one line end between two texts (their own, or CR LF added) and none at the end. Every text
// is checked present before the write. An earlier CONCAT.txt stays: the new one goes beside it under
// "_2", "_3" ... Returns the path written.
std::string concatenate_texts(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste);

// The long-line cutter's result: the rewritten text, its trace, and whether a line needed a tenth pass
// (then the text is not to be written).
struct LineCut {
    std::string text;
    std::string trace;
    bool failed = false;
};

// Lines of 120,000 characters or more are cut in passes: the first 119,999 characters, cut after their
// last blank, make one line (so that every line written is under 120,000 characters) and the rest goes
// back to the line; a rest under 120,000 characters ends the line. The trace gets "A <pass>" and the piece's length for a cut, "B <pass>" and the rest's
// length for the end, then after each pass the length of the text so far. A tenth pass fails.
LineCut cut_long_lines(std::string_view bytes);

// The cut line length and the pass that fails.
inline constexpr std::size_t long_line_length = 120000;
inline constexpr int failing_pass = 10;

}  // namespace vd
