/*
 * Styles the item labels in two passes over the points that follow the fixed ones, and draws the
 * inertia chart separately. The first pass takes the mean radius and turns each radius into a
 * grade of font and colour; the second lets a coding file replace the colour of row items, so it
 * has to come last. The labels must already be loaded, since they are fetched by point number.
 */
#include "statistics/maps/planisphere_style.h"

#include "platform/numbers.h"
#include "statistics/maps/planisphere_projection.h"
#include "statistics/maps/graticule.h"

#include <algorithm>
#include <string>

namespace vd {

// The bounds are tried from the largest down and the first one passed decides. With m = 3 they are
// 5.01, 3, 2 and 1, so v = 2.5 falls in class 3. The tests are strict: v equal to m is class 3 as
// well, and when all radii are 0 every item is class 5.
PlanisphereGrade planisphere_grade(float v, float m, int t, bool column) {
    // 1.67 is a double, so that bound is a double; the thirds stay in single precision.
    const double far = 1.67 * static_cast<double>(m);
    const float two_thirds = (m + m) / 3.0f;
    const float third = m / 3.0f;
    if (static_cast<double>(v) > far) return {1, true, t + 4.0, column ? std::optional<Color>(rgb(255, 0, 0)) : std::nullopt};
    if (v > m) return {2, false, t + 2.0, column ? std::optional<Color>(rgb(255, 0, 0)) : std::nullopt};
    if (v > two_thirds) return {3, false, t + 2.0, column ? rgb(255, 128, 128) : rgb(128, 128, 128)};
    if (v > third) return {4, false, static_cast<double>(t), column ? rgb(255, 192, 192) : rgb(192, 192, 192)};
    return {5, false, static_cast<double>(t), column ? rgb(255, 224, 192) : rgb(224, 224, 224)};
}

// Codes are compared exactly, so 1.5 has no colour. Codes 3 and 4 count under four_colours alone;
// the other colourings share the first three.
std::optional<Color> coding_color(double code, PlanisphereColouring colouring) {
    if (code == 0) return rgb(0, 0, 0);
    if (code == 1) return rgb(255, 0, 0);
    if (code == 2) return rgb(0, 0, 255);
    if (colouring == PlanisphereColouring::four_colours) {
        if (code == 3) return rgb(255, 0, 255);
        if (code == 4) return rgb(0, 128, 0);
    }
    return std::nullopt;
}

void STYLER_ETIQUETTES_PLANISPHERE(Window& window, const PlanisphereTables& tables, std::int32_t columns,
                                   int t, PlanisphereColouring colouring, const CodingTable& coding) {
    const std::int32_t items = tables.nb_points - planisphere_fixed_points;
    // Without this return the mean below would divide by zero.
    if (items <= 0) return;
    float sum = 0;
    for (std::int32_t i = planisphere_fixed_points + 1; i <= tables.nb_points; ++i)
        sum += tables.points_valeur[static_cast<std::size_t>(i)];
    const float m = sum / static_cast<float>(items);
    const std::int32_t last_column = planisphere_fixed_points + columns;
    for (std::int32_t i = planisphere_fixed_points + 1; i <= tables.nb_points; ++i) {
        const bool column = i <= last_column;
        ControlRef label = window.control("O3_VISU_LB1", i);
        if (column) label.set_transparent(false);
        const PlanisphereGrade grade = planisphere_grade(tables.points_valeur[static_cast<std::size_t>(i)], m, t, column);
        if (grade.bold) label.set_font_bold(true);
        label.set_font_size(grade.font_size);
        if (grade.fore_color) label.set_fore_color(*grade.fore_color);
        // The fit comes after weight and size are set, because both change the room the caption
        // needs.
        fit_label_to_caption(label);
    }
    if (colouring == PlanisphereColouring::none) return;
    for (std::int32_t i = last_column + 1; i <= tables.nb_points; ++i) {
        const auto found = coding.codes.find(tables.points_libelles[static_cast<std::size_t>(i)]);
        if (found == coding.codes.end()) continue;
        // The last entry with a code of the colouring's list decides.
        std::optional<Color> color;
        // A code without colour leaves the earlier choice alone: codes 1, 2, 7 under two_colours
        // end in blue, from the 2.
        for (const double code : found->second)
            if (const auto c = coding_color(code, colouring)) color = c;
        if (color) window.control("O3_VISU_LB1", i).set_fore_color(*color);
    }
}

void TRACER_INERTIES_PLANISPHERE(Window& window, std::span<const float> inertias) {
    ControlRef chart = window.control("O3_PX_INERTIES");
    chart.clear();
    if (inertias.empty()) return;
    chart.set_current(900, 50);
    for (std::size_t k = 0; k < 3; ++k) {
        // Three lines are printed even for fewer percentages; the lacking ones read as 0.
        const double p = k < inertias.size() ? static_cast<double>(inertias[k]) : 0.0;
        std::string text = "F." + format_whole(static_cast<long long>(k) + 1) + " : ";
        append_decimals(text, p, 2);
        text += " %";
        chart.set_current(900, chart.current_y());
        chart.print(text);
    }
    const float maximum = *std::max_element(inertias.begin(), inertias.end());
    // Guards the division below; written as a negation, it also stops on a NaN maximum.
    if (!(maximum > 0)) return;
    // The scale is a whole number, so the tallest bar is only about 1000 high: a maximum of 40
    // gives 25 and 1000, a maximum of 30 gives 33 and 990. Five bars have a pitch of 300, of which
    // 40 is the gap.
    const double scale = round_twips(1000.0 / static_cast<double>(maximum));
    const double pitch = round_twips(1500.0 / static_cast<double>(inertias.size()));
    constexpr Color bar = rgb(250, 100, 100);
    for (std::size_t k = 0; k < inertias.size(); ++k) {
        const double h = round_twips(static_cast<double>(inertias[k]) * scale);
        const double x = 200 + static_cast<double>(k) * pitch;
        chart.draw_box(x, 1200, x + pitch - 40, 1200 - h, bar, true);
    }
}

}  // namespace vd
