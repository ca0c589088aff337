#include "statistics/maps/graticule.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/maps/planisphere_projection.h"

#include <string>

namespace vd {

namespace {

constexpr Color mark_color = rgb(128, 128, 128);
constexpr double mark_font_size = 8;

// Appends a fixed entry nb_reperes + 1 of the detail view's label table and returns its number.
std::int32_t append_mark(PlanisphereTables& tables, double longitude, double latitude, std::string libelle) {
    const std::int32_t n = tables.nb_reperes + 1;
    // The fixed entries also keep their place in reperes_xy, the shorter of the table's arrays.
    if (n > PlanisphereTables::max_reperes || n > PlanisphereTables::max_reperes_xy)
        throw Failure(std::string("table des repères du planisphère pleine ("_w) +
                      std::to_string(PlanisphereTables::max_reperes_xy) + std::string(" repères fixes)"_w));
    const auto size = static_cast<std::size_t>(tables.nb_reperes) + 1;
    tables.reperes_coord.resize(size);
    tables.reperes_xy.resize(size);
    tables.reperes_ecran.resize(size);
    tables.reperes_libelles.resize(size);
    std::array<double, 13> coord{};
    coord[1] = longitude;
    coord[2] = latitude;
    tables.reperes_coord.push_back(coord);
    tables.reperes_xy.push_back({0, longitude, latitude});
    tables.reperes_ecran.push_back({0, 0, 0});
    tables.reperes_libelles.push_back(std::move(libelle));
    tables.nb_reperes = n;
    return n;
}

// Points 906 to 915, in point order.
struct AxisEnd {
    int longitude;
    int latitude;
    std::string_view text;
};
constexpr AxisEnd axis_ends[] = {{0, -91, "AXE 2"},   {0, 93, "AXE 2"},  {180, -91, "AXE 2"}, {180, 93, "AXE 2"},
                                 {360, -91, "AXE 2"}, {360, 93, "AXE 2"}, {90, -91, "AXE 1"},  {90, 93, "AXE 1"},
                                 {270, -91, "AXE 1"}, {270, 93, "AXE 1"}};

std::string degrees(int value) { return format_whole(value) + std::string("°"_w); }

// Creates the label of entry n, set as the detail view expects it before its first placing.
void load_mark_label(Window& window, const PlanisphereTables& tables, std::int32_t n) {
    ControlRef label = window.load("O3_ZOOM_LB1", n);
    label.set_font_size(mark_font_size);
    label.set_font_bold(false);
    label.set_fore_color(mark_color);
    const auto at = static_cast<std::size_t>(n);
    label.set_auto_size(true);
    label.set_caption(tables.reperes_libelles[at]);
    fit_label_to_caption(label);
    label.set_left(tables.reperes_ecran[at][1]);
    label.set_top(tables.reperes_ecran[at][2]);
}

}  // namespace

void fit_label_to_caption(ControlRef label) {
    const Window& window = label.window();
    label.set_width(window.text_width(label.caption(), label.font()));
    label.set_height(window.text_height(label.font()));
}

void build_planisphere_graticule(Window& window, PlanisphereTables& tables) {
    for (int meridian = 0; meridian <= 4; ++meridian) {
        const int longitude = 90 * meridian;
        for (int latitude = -90; latitude <= 90; ++latitude) {
            const std::int32_t n = tables.add_point(longitude, latitude, ".", 1.0f);
            const PlanispherePosition at = PROJECTION_PLANISPHERE(longitude, latitude);
            ControlRef label = window.load("O3_VISU_LB1", n);
            label.set_left(at.x);
            label.set_top(at.y);
            label.set_caption(tables.points_libelles[static_cast<std::size_t>(n)]);
            fit_label_to_caption(label);
            label.show();
        }
    }

    for (std::int32_t n = graticule_points + 1; n <= planisphere_fixed_points; ++n) {
        const AxisEnd& end = axis_ends[static_cast<std::size_t>(n - graticule_points - 1)];
        tables.add_point(end.longitude, end.latitude, end.text, 0.22f);
        window.load("O3_VISU_LB1", n);
    }
    place_axis_labels(window, tables);
}

void place_axis_labels(Window& window, PlanisphereTables& tables) {
    // The axis ends stand just beyond the poles, each label anchored by its width as it stood on
    // creation, whatever its caption made of it since.
    for (std::int32_t n = graticule_points + 1; n <= planisphere_fixed_points; ++n) {
        const AxisEnd& end = axis_ends[static_cast<std::size_t>(n - graticule_points - 1)];
        tables.points_coord[static_cast<std::size_t>(n)][0] = end.longitude;
        tables.points_coord[static_cast<std::size_t>(n)][1] = end.latitude;
        const PlanispherePosition at = PROJECTION_PLANISPHERE(end.longitude, end.latitude);
        ControlRef label = window.control("O3_VISU_LB1", n);
        label.set_left(planisphere_label_left(at.x, planisphere_label_width_on_creation));
        label.set_top(at.y);
        label.set_caption(end.text);
        fit_label_to_caption(label);
        label.show();
    }
}

void build_detail_marks(Window& window, PlanisphereTables& tables) {
    // Meridians every 15 degrees, a mark every degree of latitude; the 8th mark (latitude -83)
    // carries the meridian's longitude.
    for (int meridian = 0; meridian <= 24; ++meridian) {
        const int longitude = 15 * meridian;
        for (int j = 0; j <= 180; ++j) {
            const std::int32_t n = append_mark(tables, longitude, j - 90, j == 7 ? degrees(longitude) : "+");
            load_mark_label(window, tables, n);
        }
    }
    // Parallels every 15 degrees, a mark every degree of longitude; every 15th mark from the 8th
    // carries the parallel's latitude.
    for (int parallel = 0; parallel <= 12; ++parallel) {
        const int latitude = 15 * (parallel - 6);
        for (int longitude = 0; longitude <= 360; ++longitude) {
            const std::int32_t n =
                append_mark(tables, longitude, latitude, longitude % 15 == 7 ? degrees(latitude) : "+");
            load_mark_label(window, tables, n);
        }
    }
}

}  // namespace vd
