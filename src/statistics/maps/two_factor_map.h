#pragma once
// The two-factor map's files and geometry, without a window: the projection file (_PROJ) and the
// coding file (COLOR_) read and checked whole, the placing of a label, the colour a coding table
// gives an item, the inertia chart, the axes caption, the item of a list line and the detail square.
// Positions are twips in the 10000 x 10000 map frame; texts are Windows-1252.

#include "platform/controls/color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct MapItem {
    std::string libelle;
    double x = 0, y = 0;                  // whole twips, as the file gives them
    std::array<float, 2> classes{0, 0};  // contribution class on the horizontal and vertical axis
};

struct ProjectionMap {
    std::int32_t nb_colonnes = 0;      // items 1 to nb_colonnes are the column items
    std::vector<MapItem> items;        // in file order
    std::vector<double> inertia;       // the "***" lines, in factor order
    std::array<std::int32_t, 2> facteurs{0, 0};  // displayed factors; 0 when the file names none
    std::array<float, 2> pourcentages{0, 0};
};

// Reads a _PROJ file's lines. Empty lines are skipped; "###" lines are statistics; a third "**"
// line changes nothing. Throws Failure with `path` and the line for a line 1 without "/", an item
// line with fewer than five fields, a non-numeric x, y or class or a position beyond 2e9 twips either
// way (beyond the 32-bit places of a label), or a "**" line that is not a
// factor number, "¤" and a percentage.
ProjectionMap read_projection_map(const std::vector<std::string>& lines, const std::string& path);

struct CodingEntry {
    std::string item;
    std::int32_t code = 0;
    std::string folded;  // the item with its capitals folded, for the comparison without regard to case
};
// Entries by letter class (0 to 20), each class in file order.
using MapCodingTable = std::array<std::vector<CodingEntry>, 21>;

// Reads a COLOR_ file's lines: the item text before the first TAB (one final blank dropped), the
// whole-number code after it. Empty lines are skipped. Throws Failure with `path` and the line for a
// line without TAB or whose code is not a whole number.
MapCodingTable read_coding_table(const std::vector<std::string>& lines, const std::string& path);

// Whether `item` occurs within `text`, letter case aside.
bool contains_ignoring_case(std::string_view text, std::string_view item);
// The text colour that the last matching entry of the item's letter class gives it; nothing when
// none matches or the last match's code names no colour (0 black, 1 red, 2 blue, 3 magenta,
// 4 green).
std::optional<Color> coding_color(const MapCodingTable& table, std::string_view libelle);
// Whether an entry of the item's letter class occurs within it.
bool coding_matches(const MapCodingTable& table, std::string_view libelle);

// Left of a label of `width` centred on x: never below 0, and kept left of 15000.
double label_left(double x, double width);
// Top of a label of `height` centred on y, unbounded.
double label_top(double y, double height);

// The inertia chart: up to ten text lines, and a bar per factor on the line y = 2500.
struct InertiaChart {
    std::vector<std::string> lines;  // "Facteur 1 : 23,46 %"
    struct Bar {
        double x1, y1, x2, y2;
    };
    std::vector<Bar> bars;  // none when the largest percentage is 0 or less
};
InertiaChart inertia_chart(const std::vector<double>& inertia);
inline constexpr Color chart_bar_color = rgb(250, 100, 100);

// "Axe horizontal : facteur n° 1; % d'inertie : 65,01495. __ Axe vertical : ..."
std::string axes_caption(const ProjectionMap& map);

// The item (from 1) of the list line that holds the caret at byte `caret` of `list_text`: line n
// of the column list (index 0) is item n, of the row list item nb_colonnes + n. Nothing for the
// line after the final CR LF or in an empty list.
std::optional<std::int32_t> list_item(std::string_view list_text, std::size_t caret, int list_index,
                                      std::int32_t nb_colonnes, std::int32_t nb_items);

// The detail square around (cx, cy), moved into the frame, with the place of its box and connector.
struct DetailSquare {
    std::int32_t carre_x_min = 0, carre_y_min = 0, carre_x_max = 0, carre_y_max = 0;
    double box_left = 0, box_top = 0;
    double connector_x1 = 0, connector_y1 = 0, connector_x2 = 0, connector_y2 = 0;
    // Whether a label's top-left corner lies strictly inside the square.
    bool holds(double left, double top) const {
        return carre_y_min < top && top < carre_y_max && carre_x_min < left && left < carre_x_max;
    }
};
DetailSquare detail_square(double cx, double cy);
inline constexpr int detail_spread = 3;

}  // namespace vd
