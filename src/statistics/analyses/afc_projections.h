#pragma once
// The 2-factor and 3-factor projection files made from finalised results: the input of the factor
// maps and of the angulations.

#include "platform/files.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// What the projection panel asks for: the coordinates files chosen (columns, rows) and the extra lines.
struct ProjectionInputs {
    std::optional<std::string> colonnes;  // column coordinates file, when "coord. colonnes" is ticked
    std::optional<std::string> lignes;    // row coordinates file, when "coord. lignes" is ticked
    bool valeurs_propres = false;         // inertia lines
    bool statistiques = false;            // the lines of STATS.txt
};

struct ProjectionResult {
    // A message when no file is written.
    std::optional<std::string> message;
    std::string chemin;  // the projection file
    std::string texte;
    // 2 factors: the contribution class of each item on each axis, for the map panels.
    std::vector<std::array<float, 2>> classes_contribution;
    int nb_colonnes = 0;
};

inline constexpr std::string_view empty_factor_field_message = "L'un des champs de saisie des facteurs est vide.";

// What the user is told once a projection file is written: where it went (`chemin` as shown_path shows it).
std::string projection_written_message(std::string_view chemin);

// A factor number typed in the panel: a whole number from 1, typed blanks at its ends aside (as the
// prompts read numbers); nothing otherwise.
std::optional<int> parse_factor(std::string_view text);
// The message for a factor that is not a whole number from 1 or that a coordinates line lacks.
std::string missing_factor_message();

// The factor numbers as file names carry them: run together while all have one digit ("12"),
// joined by "_" as soon as one has more ("1_12"), so that no two projections share a name.
std::string factor_suffix(const std::vector<int>& factors);

// The path of the contribution file beside a coordinates file: its last 9 characters replaced by
// `contribution_name` ("conco.txt" or "conli.txt").
std::string contribution_path(std::string_view coordinates_path, std::string_view contribution_name);

// Throw Failure naming the file and the line of a value that is not a number, or of a coordinate too
// large for the map's scale (one whose place or distance from the centre passes the largest double).
ProjectionResult PROJECTION_2_FACTEURS(const FileSystem& files, const ProjectionInputs& inputs, int a1, int a2);
ProjectionResult PROJECTION_3_FACTEURS(const FileSystem& files, const ProjectionInputs& inputs, int a1, int a2, int a3);

// Longitude (degrees from the positive direction of the second factor towards the first), latitude
// and distance from the centre of a point of the three-factor space.
struct PlanispherePoint {
    double longitude = 0, latitude = 0, rayon = 0;
};
PlanispherePoint planisphere_point(double x, double y, double z);

}  // namespace vd
