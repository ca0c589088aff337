#pragma once
// The preparation of a correspondence analysis: reading and checking the matrix chosen by "AFC", the
// item lists, the table's statistics, the transposed matrix, and the command line of facmap.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSystem;

struct AfcPreparation {
    // The row labels and the column labels, one a line (written only when the checks pass).
    std::string item_lignes;
    std::string item_colonnes;
    // A check failed (the cells, a zero row or column, a table too small to analyse): its message; the
    // launch stops there.
    std::optional<std::string> stop_message;
    // When the checks pass: the three lines of STATS.txt (N, chi-square, degrees of freedom) and, for a
    // matrix with more columns than rows, its transposed text.
    std::string stats;
    std::optional<std::string> transposed;
    std::int64_t nb_lignes = 0;
    std::int64_t nb_colonnes = 0;
};

// Reads and checks the matrix text. Every row must have one cell per column label; cells are read as
// numbers (decimal comma or point) rounded to whole counts, halves to the even neighbour.
AfcPreparation prepare_afc(std::string_view matrix_text);

// The path facmap's matrix goes to when the chosen one must be transposed: "x.txt" gives
// "x_TRANSPOSEE.txt".
std::string transposed_matrix_path(std::string_view matrix_path);

// Where a launch over the matrix `matrix_path` writes: its folder (the matrix path less its last four
// characters) and, when the matrix must be transposed, the transposed matrix beside it
// (transposed_matrix_path). A second launch over the same matrix leaves the first one's results as
// they are: while a launch's files or facmap's stand under either name, both take "_2", "_3" ...
// together ("MACRO_BRUT_2", "MACRO_BRUT_TRANSPOSEE_2.txt"). A folder holding other results only (an
// extraction beside the matrix) is not taken. Makes nothing.
struct AfcLaunchPaths {
    std::string folder;  // without a separator at its end
    std::string transposed;
};
AfcLaunchPaths afc_launch_paths(const FileSystem& files, std::string_view matrix_path);

// The ten arguments of facmap: the nine result paths in `result_folder` (ending with a separator),
// then the matrix path.
std::vector<std::string> facmap_arguments(std::string_view result_folder, std::string_view matrix_path);

}  // namespace vd
