/*
 * Turns the occurrences of each unit into standardised deviations and draws them as bars above or
 * below a common baseline, 100 units of height for each unit of z. The drawing leaves its pitch
 * and deviations in the caller's state, and bar_under needs that pitch to turn a pointer position
 * back into a unit number, so a chart must be drawn before it is pressed. The saved table does not
 * read that state: it computes the deviations again from the same figures.
 */
#include "exploration/views/distribution.h"

#include <cmath>

#include "platform/numbers.h"

namespace vd {

namespace {

constexpr Color pale_bar = rgb(250, 200, 200);  // a unit without occurrence
constexpr Color full_bar = rgb(200, 0, 0);
constexpr Color red = 255;

// The five level lines of a chart, with their marks: +2 and -2, +5 and -5, +10.
struct Level {
    double y;
    const char* mark;
};
// Ordinates follow y = 1500 - 100 * z, since y grows downwards: +2 is at 1300, -5 at 2000, +10 at
// 500. They must change together with baseline and the bar scale.
constexpr Level levels[] = {{1300, "+2"}, {1700, "-2"}, {1000, "+5"}, {2000, "-5"}, {500, "+10"}};

constexpr double baseline = 1500;
constexpr double chart_left = 200;

std::int32_t whole(double v) { return static_cast<std::int32_t>(round_half_even(v)); }

// Bars, level lines, marks and grid of one chart of `count` units at `pitch`, and its width.
// Returns the width of the picture box.
double draw_bars(ControlRef picture, const std::vector<double>& z, const DistributionUnits& units,
                 std::int32_t pitch) {
    const std::int32_t count = units.count;
    for (std::int32_t i = 1; i <= count; ++i) {
        // The minus sign sends positive deviations upwards: z = 3.2 gives -320, a bar from 1500 to
        // 1180. Slot 0 of z is unused, so z needs count + 1 elements.
        const double height = -round_half_even(100 * z[static_cast<std::size_t>(i)]);
        if (height == 0) continue;  // z = 0 draws no bar
        const double x = chart_left + (i - 1) * static_cast<double>(pitch);
        picture.draw_box(x, baseline, x + pitch - 40, baseline + height,
                         units.occurrences(i) < 1 ? pale_bar : full_bar, true);
    }
    const double right = static_cast<double>(pitch) * count + 500;
    for (const Level& level : levels) {
        picture.draw_line(chart_left, level.y, right, level.y);
        picture.set_current(right + 100, level.y - 100);
        picture.print(level.mark);
    }
    // One line for every fifth unit, the quotient being rounded: 12 units give 2 lines, 13 give 3.
    // Line k stands where the space of bar 5k ends.
    const std::int32_t grid_lines = whole(count / 5.0);
    for (std::int32_t k = 1; k <= grid_lines; ++k) {
        const double x = chart_left + 5.0 * k * pitch;
        picture.draw_line(x, 300, x, 2700);
        picture.set_current(x - 200, 2700);
        picture.print(format_whole(5 * k));
    }
    return right + 800;
}

// The count of occurrences in red bold type of size 10, which stays on the box for later marks.
void print_total(ControlRef picture, std::int32_t total) {
    picture.set_fore_color(red);
    picture.set_font_bold(true);
    picture.set_font_size(10);
    // Placed from the right edge, so the caller sets the width of the box before this call.
    picture.set_current(picture.width() - 900, 80);
    picture.print(format_whole(total) + " occ.");
}

}  // namespace

double standardised_deviation(double part, double observe, double total) {
    const double e = total * part;
    const double s = std::sqrt(e * (1 - part));
    // Written as negations so that a NaN also gives 0; a total of 0 or a share of 1 would
    // otherwise divide by zero. With part 0.25, total 400 and observe 120, e is 100, s about 8.66
    // and z about 2.31.
    if (!(e > 0) || !(s > 0)) return 0;
    return (observe - e) / s;
}

double DistributionUnits::part(std::int32_t u) const {
    return u >= 0 && static_cast<std::size_t>(u) < parts.size() ? parts[static_cast<std::size_t>(u)] : 0.0;
}

std::int32_t DistributionUnits::occurrences(std::int32_t u) const {
    return u >= 0 && static_cast<std::size_t>(u) < occ.size() ? occ[static_cast<std::size_t>(u)] : 0;
}

std::string DistributionUnits::label(std::int32_t u) const {
    return u >= 0 && static_cast<std::size_t>(u) < labels.size() ? labels[static_cast<std::size_t>(u)] : std::string();
}

void HISTOGRAMMES_MACRO(const DistributionUnits& textes, const DistributionUnits& valeurs, std::int32_t total,
                        ControlRef picture1, ControlRef picture2, ControlRef frame, MacroDistribution& state) {
    const std::int32_t n = textes.count;
    if (n < max_texts_charted && n >= 1) {
        const std::int32_t pitch = whole((n < 40 ? 6000.0 : 12000.0) / n);
        state.largeur_barre_textes = pitch;
        picture1.set_fore_color(0);
        picture1.clear();
        // Lowered once the box is cleared, and raised again only after a full drawing: a single
        // text leaves an empty box and no chart to press.
        state.textes_dessines = false;
        if (n >= 2) {
            std::vector<double> z(static_cast<std::size_t>(n) + 1, 0.0);
            // The vector only grows; slots past n may keep older values, which bar_under keeps out
            // of reach by its count.
            if (state.tab_ecarts_textes.size() < z.size()) state.tab_ecarts_textes.resize(z.size(), 0);
            for (std::int32_t i = 1; i <= n; ++i) {
                z[static_cast<std::size_t>(i)] = standardised_deviation(textes.part(i), textes.occurrences(i), total);
                state.tab_ecarts_textes[static_cast<std::size_t>(i)] = whole(z[static_cast<std::size_t>(i)]);
            }
            const double width = draw_bars(picture1, z, textes, pitch);
            picture1.set_width(width);
            frame.set_width(std::max(width + 800, 8000.0));
            print_total(picture1, total);
            state.textes_dessines = true;
        }
    }

    const std::int32_t m = valeurs.count;
    if (m < 1) return;
    picture2.show();
    const std::int32_t pitch = whole((m < 40 ? 5000.0 : 8000.0) / m);
    state.largeur_barre_valeurs = pitch;
    picture2.set_fore_color(0);
    picture2.clear();
    std::vector<double> z(static_cast<std::size_t>(m) + 1, 0.0);
    state.tab_ecarts_valeurs.assign(z.size(), 0.0f);
    for (std::int32_t v = 1; v <= m; ++v) {
        z[static_cast<std::size_t>(v)] = standardised_deviation(valeurs.part(v), valeurs.occurrences(v), total);
        state.tab_ecarts_valeurs[static_cast<std::size_t>(v)] = static_cast<float>(z[static_cast<std::size_t>(v)]);
    }
    picture2.set_width(draw_bars(picture2, z, valeurs, pitch));
    print_total(picture2, total);
    state.valeurs_dessinees = true;
}

// Inverse of the abscissa in draw_bars: at pitch 150, x = 500 gives floor(300 / 150) + 1 = 3, and
// bar 3 does start at 500. The gap after a bar belongs to it. The range is tested on the double,
// before the cast, and a pitch of 0 means that nothing has been drawn.
std::int32_t bar_under(double x, std::int32_t pitch, std::int32_t count) {
    if (pitch <= 0) return 0;
    const double bar = std::floor((x - chart_left) / pitch) + 1;
    return bar >= 1 && bar <= count ? static_cast<std::int32_t>(bar) : 0;
}

// The label line starts with a TAB and no heading, so its fields stand over the figures that
// follow "brut" and "er".
std::string distribution_table(const DistributionUnits& units, std::int32_t total, bool numbered) {
    std::string labels, counts = "brut", deviations = "er";
    for (std::int32_t u = 1; u <= units.count; ++u) {
        labels += '\t';
        if (numbered)
            append_whole(labels, u);
        else
            labels += units.label(u);
        counts += '\t';
        append_whole(counts, units.occurrences(u));
        deviations += '\t';
        append_double(deviations, standardised_deviation(units.part(u), units.occurrences(u), total));
    }
    return labels + "\r\n" + counts + "\r\n" + deviations + "\r\n";
}

}  // namespace vd
