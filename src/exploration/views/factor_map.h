#pragma once
// The factor map as the map tab reads it: the map file (items, axis lines), the column/row rule,
// where each item label goes on the whole map, in the overview and in the zoomed view, and the
// form/lemma rule of a clicked item. Pure functions; the tab itself is factor_map_commands.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// Side of the square map surface, in twips.
inline constexpr int map_side = 10000;

struct MapItemLine {
    std::string label;
    double x = 0;  // horizontal centre of the label, twips
    double y = 0;  // top of the label, twips
};

struct MapAxisLine {
    std::string facteur;
    std::string inertie;
};

struct MapFile {
    std::vector<MapItemLine> items;  // in the order of their lines
    std::vector<MapAxisLine> axes;   // the first is the horizontal axis, every later one vertical
};

// Reads the lines of a map file. Empty lines and lines opening with "*" or "#" (other than "**"
// axis lines) are skipped; an item line is label, TAB, x, TAB, y. The projection files of the
// statistics window also load: their first line (rows "/" columns, no TAB) and the fields after y
// are ignored. A line that still gives no two numbers is skipped: the file has no wrong lines.
MapFile read_map_file(const std::vector<std::string>& lines);

// The number of column items: the items labelled with digits only (an empty label counts) that
// come before any other item.
std::int32_t column_item_count(const std::vector<MapItemLine>& items);

// The caption of the axes: "Axe horizontal. Facteur ..." for the first axis line, "Axe vertical.
// Facteur ..." for each later one, all joined; empty without axis lines.
std::string axis_caption(const std::vector<MapAxisLine>& axes);

struct MapPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;

    bool operator==(const MapPlace&) const = default;
};

// Left and Top of an item label `width` twips wide on the whole map: centred on x (halves to
// even), moved to 0 when it would pass the left edge, ending 200 twips before the right edge when
// it would pass it; y rounded, unbounded.
MapPlace whole_map_place(double x, double y, double width);

// The item's dot in the 1500-twip overview.
MapPlace overview_place(MapPlace whole);

// A whole-map coordinate in the view zoomed six times from step `step` (0..19) of its pan bar.
float zoomed_coordinate(std::int32_t whole, int step);

// The overview rectangle of the zoomed region from steps h and v: the four lines (x1, y1, x2, y2)
// top, bottom, left, right.
struct OverviewLine {
    double x1, y1, x2, y2;
};
std::vector<OverviewLine> overview_rectangle(int h, int v);

// Whether a clicked item label is a lemma: it holds "_" and only capitals A to Z follow its last
// "_" (nothing following counts too); otherwise it is a form.
bool is_lemma_label(std::string_view label);

}  // namespace vd
