#pragma once
// "additionner_lexiques" and "Additionner 2 matrices": totals of results computed apart.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

struct CharsetTally;

struct LexiconSum {
    std::string texte;            // the total lexicon, sorted as every lexicon
    std::int64_t nb_occurrences;  // N, every frequency read
    std::int64_t nb_vocables;     // V, the distinct items
};

// Adds up the partial lexicons `partiels_folder`/<entry>.txt (item TAB frequency, in any order). The
// user places them there, made by the workbench or by another tool: each is read as a file from the
// user (read_user_text, its set added to `read` when given), so that "cœur" saved in UTF-8 and in
// Windows-1252 is one item. Items of total 0 or less are dropped from the text but counted in V.
// Throws Failure naming the file and line of a line without a TAB or with a frequency that is not a
// 32-bit whole number, and naming a missing file.
LexiconSum sum_lexicons(const FileSystem& files, std::string_view partiels_folder,
                        const std::vector<std::string>& tab_liste, CharsetTally* read = nullptr);

// Adds the matrices of `paths` cell by cell: each cell becomes the nearest whole number (halves to
// even) to the cell read plus the total so far. Labels are those of the first matrix. Throws
// Failure naming the file (and line) when a matrix has not the row and column counts of the first,
// a row not one cell per column, or a cell is not a number; returns the total matrix's text.
std::string add_matrices(const FileSystem& files, const std::vector<std::string>& paths);

}  // namespace vd
