#pragma once
// The two tables of the statistics window's planisphere: its points and the labels of its detail
// view. The window's load fills their fixed part (the graticule and the marks); the factor-map
// display appends its items after them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct PlanisphereTables {
    // Planisphere points, numbered from 1 like the labels O3_VISU_LB1 that show them (slot 0 stands
    // for the design template and holds nothing). The vectors hold entries 0 to nb_points; their
    // size is bounded by memory only.
    std::int32_t nb_points = 0;
    std::vector<std::array<std::int32_t, 3>> points_coord;  // [n][0] longitude, [n][1] latitude, whole degrees
    std::vector<float> points_valeur;
    std::vector<std::string> points_libelles;
    // [n][0..2]: an item's contributions to the first, second and third displayed axis.
    std::vector<std::array<double, 4>> points_contributions;
    // Appends point nb_points + 1 and returns its number. Entries above nb_points are dropped
    // first, so a display that sets nb_points back to the fixed points appends right after them.
    std::int32_t add_point(std::int32_t longitude, std::int32_t latitude, std::string_view libelle,
                           float valeur, std::array<double, 4> contributions = {});

    // Label table of the planisphere's detail view, numbered from 1 like the labels O3_ZOOM_LB1
    // (slot 0 holds nothing). nb_reperes counts the entries whose label is loaded; the vectors
    // may hold item entries beyond it. reperes_xy keeps the fixed graticule entries only. The
    // item entries that follow the fixed ones are bounded by memory only.
    static constexpr std::int32_t max_reperes = 15000;
    static constexpr std::int32_t max_reperes_xy = 10000;
    std::int32_t nb_reperes = 0;
    std::vector<std::array<double, 13>> reperes_coord;  // [n][1] longitude, [n][2] latitude, degrees
    std::vector<std::array<double, 3>> reperes_xy;      // [n][1] longitude, [n][2] latitude, degrees
    std::vector<std::array<std::int32_t, 3>> reperes_ecran;  // [n][1] Left, [n][2] Top in twips; 0: not placed
    std::vector<std::string> reperes_libelles;
};

}  // namespace vd
