/*
 * Turns a longitude and latitude into a place in the detail view by measuring, from the chosen
 * centre, one angle along the view's height and one across its width. Only the height decides
 * whether an entry is in view.
 */
#include "statistics/maps/planisphere_detail.h"

#include "platform/numbers.h"
#include "statistics/maps/planisphere_projection.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

const double pi = 4 * std::atan(1.0);
double radians(double degrees) { return degrees * pi / 180; }
double degrees(double radians) { return radians * 180 / pi; }
// Rounding leaves the products of cosines a hair outside [0, 1]; a root of such a value is 0.
double root(double value) { return std::sqrt(std::max(0.0, value)); }

}  // namespace

std::optional<DetailPlace> PROJECTION_DETAIL(std::array<double, 13>& c, double lambda0, double phi0) {
    double lambda = c[1] - lambda0;
    if (lambda < 0) lambda += 360;
    c[1] = lambda;
    const double phi = c[2];
    c[0] = std::cos(radians(std::abs(phi)));
    const double a = lambda < 90 ? lambda : lambda < 270 ? lambda - 180 : 360 - lambda;
    c[3] = c[0] * std::cos(radians(a));
    c[4] = root(1 - c[0] * c[0]);
    c[5] = root(c[0] * c[0] - c[3] * c[3]);
    // On the meridians 90 degrees from the centre c[3] can reach 0; the angle is then set to 90
    // instead of dividing.
    const double e = c[3] > 0 ? degrees(std::atan(c[4] / c[3])) : 90;
    const bool far = lambda >= 90 && lambda <= 270;
    if (!far) c[7] = phi > 0 ? e : 360 - e;
    else c[7] = phi > 0 ? 180 - e : 180 + e;
    c[8] = c[7] - phi0;
    if (c[8] > 360) c[8] -= 360;
    else if (c[8] < 0) c[8] += 360;
    c[9] = root(1 - c[5] * c[5]);
    c[10] = c[9] > 0 ? degrees(std::atan(c[5] / c[9])) : 90;
    if (!(c[8] < 45 || c[8] > 315)) return std::nullopt;
    // An entry at the centre has c[8] = 0 and c[10] = 0, so both edges come to 45 * 150 + 250 =
    // 7000.
    const double top = c[8] > 315 ? (c[8] - 315) * 150 + 250 : (c[8] + 45) * 150 + 250;
    const double left = lambda < 180 ? (c[10] + 45) * 150 + 250 : (45 - c[10]) * 150 + 250;
    return DetailPlace{static_cast<std::int32_t>(round_twips(left)), static_cast<std::int32_t>(round_twips(top))};
}

}  // namespace vd
