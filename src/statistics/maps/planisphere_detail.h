#pragma once
// The detail view of the planisphere: a square window of the sphere, 90 degrees high, turned so
// that a chosen point sits in its centre, drawn at 150 twips a degree inside the 14000-twip viewing
// square O3_F_ZOOMECRAN.

#include <array>
#include <cstdint>
#include <optional>

namespace vd {

struct DetailPlace {
    std::int32_t left = 0;  // twips in the viewing square
    std::int32_t top = 0;
};

// Projects one entry of the label table: `coord` holds its longitude in [1] and its latitude in [2]
// (degrees) and receives the working values of the view in the other components; λ0, φ0 is the
// centre. The place when the entry lies in the view's band (turned angle under 45 or over 315
// degrees), nothing otherwise.
std::optional<DetailPlace> PROJECTION_DETAIL(std::array<double, 13>& coord, double lambda0, double phi0);

}  // namespace vd
