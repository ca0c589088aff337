#pragma once
// Angulations of a planisphere: the great-circle angle between every ordered pair of items of a
// 3-factor projection file, and the comparison of two such angulation files of the same items.

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// The arc cosine of x in radians (0 to pi), by the arctangent form the window has always used; x
// must lie in [-1, 1].
double Arccos(double x);

// The text of ANGULATIONS_3.txt from the projection file `projection` (read from `path`, named in
// failures): its first line skipped, lines beginning with "#" or "*" and empty lines ignored, every
// other line an item (label, TAB, longitude, TAB, latitude, rounded to whole degrees, a half to the
// even one). One line per ordered pair of distinct items: label i, TAB, label j, TAB, the angle in
// degrees, TAB, the longitude difference folded into 0..180 (taken modulo a turn first). Throws
// Failure for a line with fewer than three fields, a non-numeric coordinate or one beyond 32-bit whole
// degrees.
std::string ANGULATIONS_3(std::string_view projection, std::string_view path);

// The two files of "Comparer angulations" and the total of the end message, or the refusal to show.
struct AngulationComparison {
    std::optional<std::string> refusal;
    std::string compar;           // the _COMPAR.txt text
    std::string synthese;         // the _COMPARSYNTHESE.txt text
    std::string message;          // "Terminé. " CR LF "Ecart moyen = " ...
};

// Compares two angulation files line by line (by position), their angles rounded to 2 decimals;
// blocks of `nb_items` - 1 lines make one synthesis line. Refuses files of different line counts
// and a second file without lines. Throws Failure for a line with fewer than three fields, or an
// angle that is not a number or lies beyond a turn either way.
AngulationComparison compare_angulations(long long nb_items, std::string_view file1, std::string_view path1,
                                          std::string_view file2, std::string_view path2);

}  // namespace vd
