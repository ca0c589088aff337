#pragma once
// The projection of the planisphere of the 3-factor map: a longitude (0 to 360) and a latitude
// (-90 to 90, a little beyond for the axis labels) in degrees to a point in twips on the map
// surface O3_F_VISUECRAN. Latitude grows downward on the screen; every meridian is a parabola that
// bends towards the central meridian x = 9250, so the equator spans 250 to 18250 and the poles
// 4300 to 14200. The one projection of the planisphere: the graticule, the items and the rotated
// labels are all placed with it.

namespace vd {

struct PlanispherePosition {
    double x = 0;  // twips from the left edge of the map surface, not rounded
    double y = 0;  // twips from its top edge
};

inline constexpr double planisphere_centre_x = 9250;

PlanispherePosition PROJECTION_PLANISPHERE(double longitude, double latitude);

// The nearest whole twip, a half to the even neighbour (the value as computed, not as its 15
// significant digits read).
double round_twips(double value);

// Left of a label of width `width` that stands for the point at x: its left edge on the point at
// the map's left border, its middle at the centre, its right edge at the right border (the shift
// rounded to a whole number of twips, a half to the even neighbour).
double planisphere_label_left(double x, double width);

}  // namespace vd
