#include "statistics/maps/planisphere_projection.h"

#include <cmath>

namespace vd {

PlanispherePosition PROJECTION_PLANISPHERE(double longitude, double latitude) {
    const double x = 250 + 50 * longitude;
    const double y = 4705 + 50 * latitude;
    // x + f (9250 - x) / 9000 on both sides of the centre: the products are exact in double
    // precision, so a point of the central meridian stays exactly at 9250.
    const double f = latitude * latitude / 2;
    const double bent = x < planisphere_centre_x ? x + f * (planisphere_centre_x - x) / 9000
                                                 : x - f * (x - planisphere_centre_x) / 9000;
    return {bent, y};
}

double round_twips(double value) {
    // The default rounding mode rounds halves to even.
    return std::nearbyint(value);
}

double planisphere_label_left(double x, double width) {
    return x - round_twips(width * (x - 250) / 18000);
}

}  // namespace vd
