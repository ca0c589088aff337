// The files the factor maps read. The first byte chooses the reader the rest of the input is given to:
// 0 the two-factor projection file (_PROJ), 1 its coding file (COLOR_), 2 the map file of the home
// window's map tab, 3 the planisphere's projection file, 4 the planisphere's coding file. What a
// reader accepts then goes through what the map does with it: label places, the detail square around
// a label, the inertia chart and captions, colours by code.

#include "exploration/views/factor_map.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "statistics/maps/planisphere_file.h"
#include "statistics/maps/planisphere_projection.h"
#include "statistics/maps/planisphere_style.h"
#include "statistics/maps/two_factor_map.h"

#include <cmath>

using namespace vd;

namespace {

// Copies each line into its own string, since the readers called on the result take whole strings
// while split_lines yields views.
std::vector<std::string> lines_of(std::string_view input) {
    std::vector<std::string_view> views;
    split_lines(input, views);
    return {views.begin(), views.end()};
}

bool finite(double v) { return std::isfinite(v); }

// The caret is the quotient of the first byte by 5, so it runs from 0 to 51; it is brought within
// the text's length only where it is used.
void two_factor_projection(std::string_view input, unsigned caret) {
    const std::vector<std::string> lines = lines_of(input);
    ProjectionMap map;
    try {
        map = read_projection_map(lines, "_PROJ.txt");
    } catch (const Failure&) {
        // A file refused with Failure is a valid outcome and ends the run quietly. An exception of
        // an unrelated type passes this handler and leaves the entry point.
        return;
    }
    fuzz::check(map.nb_colonnes >= 0, "a column count is not negative");
    // Labels placed as the map places them (a fixed text size), then the detail square a right click on
    // each label opens.
    constexpr double width = 600, height = 195;
    std::string columns, rows;
    for (std::size_t i = 0; i < map.items.size(); ++i) {
        const MapItem& item = map.items[i];
        // Finiteness is tested as well as rounding because an infinity equals its own rounding and
        // would pass as a whole number.
        fuzz::check(finite(item.x) && finite(item.y) && item.x == std::round(item.x) && item.y == std::round(item.y),
                    "positions are whole twips");
        const double left = label_left(item.x, width);
        const double top = label_top(item.y, height);
        fuzz::check(left >= 0 && left + width <= 15000, "a label starts inside the frame and ends before 15000");
        const DetailSquare square = detail_square(left, top);
        fuzz::check(square.carre_x_max - square.carre_x_min == 1332 && square.carre_y_max - square.carre_y_min == 1332,
                    "the detail square keeps its side");
        // With the side fixed at 1332, carre_x_min can be at most 8668, while a label may start as
        // far right as 14400. A square near or past an edge must therefore be shifted inside the
        // frame, not clipped.
        fuzz::check(square.carre_x_min >= 0 && square.carre_x_max <= 10000 && square.carre_y_min >= 0 &&
                        square.carre_y_max <= 10000,
                    "the detail square lies inside the frame");
        (static_cast<std::int32_t>(i) < map.nb_colonnes ? columns : rows).append(item.libelle).append("\r\n");
    }
    const InertiaChart chart = inertia_chart(map.inertia);
    fuzz::check(chart.lines.size() <= 10, "at most ten lines of inertia");
    for (const InertiaChart::Bar& bar : chart.bars)
        fuzz::check(finite(bar.x1) && finite(bar.x2) && finite(bar.y1) && finite(bar.y2), "bars are drawn at finite places");
    fuzz::check(axes_caption(map).starts_with("Axe horizontal"), "the axes caption");
    const auto count = static_cast<std::int32_t>(map.items.size());
    for (int list = 0; list < 2; ++list) {
        const std::string& text = list == 0 ? columns : rows;
        // The modulus is size + 1 so that the caret may also stand after the last character, and
        // so that an empty text gives 0 instead of a division by zero. With a text of 4
        // characters, caret 51 becomes 51 % 5 = 1. An empty result is accepted; a number counts
        // from 1 and is held to the items of the whole map.
        if (const auto k = list_item(text, caret % (text.size() + 1), list, map.nb_colonnes, count))
            fuzz::check(*k >= 1 && *k <= count, "a list line names an item of the map");
    }
}

void two_factor_coding(std::string_view input) {
    const std::vector<std::string> lines = lines_of(input);
    MapCodingTable table;
    try {
        table = read_coding_table(lines, "COLOR_.txt");
    } catch (const Failure&) {
        return;
    }
    for (const std::string& line : lines) {
        // Without a tab, find gives npos and substr keeps the whole line as the item.
        const std::string_view item = std::string_view(line).substr(0, line.find('\t'));
        if (line.empty()) continue;
        // An item listed finds itself, the typed blanks at its ends aside.
        fuzz::check(coding_matches(table, trim_typed_blanks(item)), "a coded item matches");
        // The colour is dropped: the call only exercises the lookup, here with the raw line, tab
        // and code included.
        coding_color(table, line);
    }
}

// Unlike the other readers' functions, this one catches no Failure, so one thrown by read_map_file
// would leave the entry point.
void home_map(std::string_view input) {
    const MapFile map = read_map_file(lines_of(input));
    const std::int32_t columns = column_item_count(map.items);
    fuzz::check(columns >= 0 && static_cast<std::size_t>(columns) <= map.items.size(), "column items are items");
    axis_caption(map.axes);
    for (const MapItemLine& item : map.items) {
        const MapPlace whole = whole_map_place(item.x, item.y, 600);
        const MapPlace overview = overview_place(whole);
        // The increment of 19 makes two passes, step 0 and step 19; 38 then ends the loop.
        for (int step = 0; step < 20; step += 19) zoomed_coordinate(whole.left, step);
        // Magnitudes are compared so that a place left of or above the origin counts as shrunk
        // when it moves towards 0. Equality is allowed, as 0 cannot shrink.
        fuzz::check(std::abs(overview.left) <= std::abs(whole.left) && std::abs(overview.top) <= std::abs(whole.top),
                    "the overview shrinks the map");
        is_lemma_label(item.label);
    }
}

void planisphere(std::string_view input) {
    PlanisphereFile file;
    try {
        file = read_planisphere_file(input, "_PLANISPH_.txt");
    } catch (const Failure&) {
        return;
    }
    // The sign is tested first, because a negative count cast to size_t would turn into a huge
    // number.
    fuzz::check(file.columns >= 0 && file.items.size() >= static_cast<std::size_t>(file.columns),
                "no fewer items than columns");
    float mean = 0;
    for (const PlanisphereItem& item : file.items) mean += item.radius;
    // With no items the mean stays 0 and the division by zero is skipped.
    if (!file.items.empty()) mean /= static_cast<float>(file.items.size());
    for (std::size_t i = 0; i < file.items.size(); ++i) {
        const PlanisphereItem& item = file.items[i];
        const PlanispherePosition at = PROJECTION_PLANISPHERE(item.longitude, item.latitude);
        round_twips(planisphere_label_left(at.x, 900));
        round_twips(at.y - 100);
        planisphere_grade(item.radius, mean, 8, static_cast<std::int32_t>(i) < file.columns);
    }
}

void planisphere_coding(std::string_view input) {
    CodingTable table;
    try {
        table = read_coding_file(input, "COLOR_.txt");
    } catch (const Failure&) {
        return;
    }
    for (const auto& [item, codes] : table.codes) {
        fuzz::check(!codes.empty(), "an item listed has a code");
        // Each code is tried under the colourings numbered 1 to 3, whatever the file holds.
        for (const double code : codes)
            for (int c = 1; c <= 3; ++c) coding_color(code, static_cast<PlanisphereColouring>(c));
    }
}

}  // namespace

VD_FUZZ_ENTRY(factor_map_files) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    // The remainder picks the reader and the quotient serves as the caret: byte 12 gives 12 % 5 =
    // 2, the home map, and byte 255 gives reader 0 with caret 51.
    switch (choice % 5) {
        case 0: two_factor_projection(input, choice / 5); break;
        case 1: two_factor_coding(input); break;
        case 2: home_map(input); break;
        case 3: planisphere(input); break;
        default: planisphere_coding(input); break;
    }
    return 0;
}
