/*
 * Appends a point to four parallel vectors, first cutting or padding them to nb_points + 1
 * entries, so that the new entry lands at the index that is its number; on an empty table this
 * also creates slot 0.
 */
#include "statistics/maps/planisphere_tables.h"

namespace vd {

std::int32_t PlanisphereTables::add_point(std::int32_t longitude, std::int32_t latitude,
                                     std::string_view libelle, float valeur,
                                     std::array<double, 4> contributions) {
    const auto size = static_cast<std::size_t>(nb_points) + 1;
    points_coord.resize(size);
    points_valeur.resize(size);
    points_libelles.resize(size);
    points_contributions.resize(size);
    points_coord.push_back({longitude, latitude, 0});
    points_valeur.push_back(valeur);
    points_libelles.emplace_back(libelle);
    points_contributions.push_back(contributions);
    return ++nb_points;
}

}  // namespace vd
