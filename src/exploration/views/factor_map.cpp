/*
 * Turns the text lines of a map file into items and axis lines, and computes where labels, dots
 * and the zoom rectangle go. A label is first placed on the whole map; the overview dot and the
 * zoomed position are both derived from that rounded place, not from the x and y of the file.
 * Nothing is kept between calls.
 */
#include "exploration/views/factor_map.h"

#include "platform/numbers.h"
#include "platform/text.h"

#include <cmath>
#include <optional>

namespace vd {

namespace {

// Coordinates must fit the 32-bit places of the labels once rounded.
constexpr double coordinate_limit = 2.0e9;

std::optional<double> coordinate(std::string_view text) {
    const std::optional<double> v = parse_number(text);
    if (!v || std::fabs(*v) > coordinate_limit) return std::nullopt;
    return v;
}

bool digits_only(std::string_view label) {
    for (char c : label)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

MapFile read_map_file(const std::vector<std::string>& lines) {
    static constexpr std::string_view separator = "¤"_w;
    MapFile map;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (line.starts_with("**") && !line.starts_with("***")) {
            const std::string_view rest = std::string_view(line).substr(2);
            const std::size_t cut = rest.find(separator);
            MapAxisLine axis;
            // "**1¤23.5" gives facteur "1" and inertie "23.5". Without the separator the whole
            // rest is the facteur and the inertie stays empty.
            axis.facteur = std::string(rest.substr(0, cut));
            if (cut != std::string_view::npos) axis.inertie = std::string(rest.substr(cut + separator.size()));
            map.axes.push_back(std::move(axis));
            continue;
        }
        if (line[0] == '*' || line[0] == '#') continue;
        // Label, x, y; the contribution classes of a projection file follow y and are not read.
        const std::size_t tab1 = line.find('\t');
        if (tab1 == std::string::npos) continue;
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) continue;
        const std::size_t tab3 = line.find('\t', tab2 + 1);
        const std::string_view view(line);
        const std::optional<double> x = coordinate(view.substr(tab1 + 1, tab2 - tab1 - 1));
        const std::optional<double> y =
            coordinate(tab3 == std::string::npos ? view.substr(tab2 + 1) : view.substr(tab2 + 1, tab3 - tab2 - 1));
        if (!x || !y) continue;
        map.items.push_back({line.substr(0, tab1), *x, *y});
    }
    return map;
}

// Labels "1", "2", "mot", "3" give 2: the count stops at the first other label, so the later "3"
// is a row.
std::int32_t column_item_count(const std::vector<MapItemLine>& items) {
    std::int32_t c = 0;
    while (static_cast<std::size_t>(c) < items.size() && digits_only(items[static_cast<std::size_t>(c)].label)) ++c;
    return c;
}

std::string axis_caption(const std::vector<MapAxisLine>& axes) {
    std::string caption;
    for (std::size_t a = 0; a < axes.size(); ++a) {
        caption += a == 0 ? "Axe horizontal. Facteur " : "Axe vertical. Facteur ";
        caption += axes[a].facteur;
        caption += ". Inertie = ";
        caption += axes[a].inertie;
        caption += a == 0 ? "%. --- " : "%.";
    }
    return caption;
}

MapPlace whole_map_place(double x, double y, double width) {
    // The edges are tested on the rounded left. With a width of 600, x 5000 gives 4700 and x 100
    // gives -200, moved to 0; x 9900 gives 9600, which would end at 10200, so left becomes 9200
    // and the label ends at 9800.
    double left = round_half_even(x - width / 2);
    if (left < 0) left = 0;
    else if (left + width > map_side) left = round_half_even(map_side - (width + 200));
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(round_half_even(y))};
}

MapPlace overview_place(MapPlace whole) {
    // 10000 twips of the map onto the 1500 of the overview.
    constexpr double shrink = 6.67;
    // A whole left of 4700 gives 704.6, so 705; 10000 gives 1499, still inside the overview.
    return {static_cast<std::int32_t>(round_half_even(whole.left / shrink)),
            static_cast<std::int32_t>(round_half_even(whole.top / shrink))};
}

float zoomed_coordinate(std::int32_t whole, int step) {
    // Step 9 starts the view at 4050, so a whole left of 4700 lands at 650 * 6 = 3900. Places
    // before the start come out negative.
    return static_cast<float>((static_cast<double>(whole) - 450.0 * step) * 6.0);
}

std::vector<OverviewLine> overview_rectangle(int h, int v) {
    // Steps 5 and 9 give a square from (300, 540) to (600, 840); the last step, 19, ends at 1440
    // of the 1500.
    const double x = 60.0 * h, y = 60.0 * v;
    return {{x, y, x + 300, y}, {x, y + 300, x + 300, y + 300}, {x, y, x, y + 300}, {x + 300, y, x + 300, y + 300}};
}

bool is_lemma_label(std::string_view label) {
    // "aller_VER" and "mot_" are lemmas, "mot_Ver" and "VER" are forms.
    const std::size_t last = label.rfind('_');
    if (last == std::string_view::npos) return false;
    for (char c : label.substr(last + 1))
        if (c < 'A' || c > 'Z') return false;
    return true;
}

}  // namespace vd
