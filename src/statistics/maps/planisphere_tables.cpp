#include "statistics/maps/planisphere_tables.h"

#include "platform/failure.h"
#include "platform/text.h"

namespace vd {

std::int32_t PlanisphereTables::add_point(std::int32_t longitude, std::int32_t latitude,
                                     std::string_view libelle, float valeur) {
    if (nb_points >= max_points)
        throw Failure(std::string("table des points du planisphère pleine ("_w) + std::to_string(max_points) +
                      " points)");
    const auto size = static_cast<std::size_t>(nb_points) + 1;
    points_coord.resize(size);
    points_valeur.resize(size);
    points_libelles.resize(size);
    points_coord.push_back({longitude, latitude, 0});
    points_valeur.push_back(valeur);
    points_libelles.emplace_back(libelle);
    return ++nb_points;
}

}  // namespace vd
