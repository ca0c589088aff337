#pragma once
// The nine result files of an analysis. All are TAB-separated, CR LF, a header line first, numbers
// as number_text.h writes them. "eigen" has one line per factor: "F" and its number, eigenvalue,
// percentage of inertia, cumulative percentage. The eight item files have one line per row or
// column in matrix order: the label followed by one blank, then one value per factor in the order
// of "eigen"; the distance files repeat the item's squared distance on every factor.
//
// Every file is first written under a temporary name beside it; the nine are renamed only once all
// are complete, "eigen" last, so a reader that finds "eigen" finds the other eight whole.

#include "facmap/correspondence.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vd::facmap {

struct ResultPaths {
    std::filesystem::path eigenvalues;
    std::filesystem::path row_coordinates, row_contributions, row_cos2, row_distances;
    std::filesystem::path column_coordinates, column_contributions, column_cos2, column_distances;
};

// Writes the nine files. On failure nothing is renamed, the temporary files are removed, and the
// reason comes back (French, Windows-1252).
std::optional<std::string> write_results(const ResultPaths& paths,
                                         const std::vector<std::string>& row_labels,
                                         const std::vector<std::string>& column_labels,
                                         const Correspondence& ca);

}  // namespace vd::facmap
