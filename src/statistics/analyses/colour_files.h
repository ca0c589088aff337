#pragma once
// Colour files COLOR_: lines of item, TAB, a small whole-number code, which the factor-map panels
// read to colour their items. Two writers: the column of highest standardised deviation, and the
// angular zones around a pivot item.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct ColourFile {
    std::optional<std::string> refusal;  // shown instead of writing anything
    std::string texte;
};

// "Spécif pour coloration": each row of the table of deviations `table` (matrix layout, read from
// `path`) gets the number (from 1) of the chosen column, among `labels` in order, where its deviation
// is highest, strictly above both `seuil` and 0 (single precision; the first chosen column wins
// ties); rows without one, and empty lines, get no line. A label matching no header cell is refused by name; the last
// of several matching cells is its column. Throws Failure for a row lacking a chosen column's field
// or holding a non-numeric deviation there.
ColourFile specif_coloration(std::string_view table, std::string_view path, const std::vector<std::string>& labels,
                             float seuil);

// "Zone d'angulation": the lines of the angulation file `angles` (read from `path`) whose first
// field equals `pivot` exactly give their second field the code 1 when the angle is below `z1`, else
// 2 when `z2` is 1 or more and the angle is below `z2`. Throws Failure for a pivot line without an
// angle or with a non-numeric one.
std::string zone_angulation(std::string_view angles, std::string_view path, std::string_view pivot, int z1, int z2);

}  // namespace vd
