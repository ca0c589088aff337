/*
 * Turns the lines of a projection file and a coding file into checked tables, then computes from
 * them what the map shows: label places, colours, chart bars, the caption and the detail square.
 * Both readers stop at the first bad line with a Failure that carries the path and the line, so a
 * caller gets a whole table or none. Colouring works only because a coding entry is filed under
 * the same letter class by which a label later looks it up. No state is kept between calls and no
 * control is touched.
 */
#include "statistics/maps/two_factor_map.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/maps/coding_lines.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

constexpr std::string_view malformed = "ligne mal formée"_w;
// Stays below the 32-bit maximum of 2147483647, which leaves room to add a label's size to a
// position.
constexpr double coordinate_limit = 2.0e9;

// Throws in every case, so the code after a failed check can read its optionals without testing
// them again. Lines count from 1.
[[noreturn]] void fail(const std::string& path, std::size_t line) {
    throw Failure(std::string(malformed), path, static_cast<long>(line));
}

// Capitals folded to small letters, as a comparison without regard to case takes them.
std::string folded(std::string_view text) {
    std::string out(text);
    fold_capitals(out);
    return out;
}

// Black is a real result, for code 0, so an unknown code has to give nothing instead of a default
// colour.
std::optional<Color> color_of_code(std::int32_t code) {
    switch (code) {
        case 0: return colors::black;
        case 1: return rgb(255, 0, 0);
        case 2: return rgb(0, 0, 255);
        case 3: return rgb(255, 0, 255);
        case 4: return rgb(0, 128, 0);
        default: return std::nullopt;
    }
}

}  // namespace

ProjectionMap read_projection_map(const std::vector<std::string>& lines, const std::string& path) {
    ProjectionMap map;
    if (lines.empty()) fail(path, 1);
    const std::string_view first = lines[0];
    // Only the text before the first "/" is read: "12/30" gives 12 columns, and what follows the
    // slash is ignored.
    const std::size_t slash = first.find('/');
    if (slash == std::string_view::npos) fail(path, 1);
    const auto columns = parse_whole(first.substr(0, slash));
    // Zero is accepted; the bounds make the narrowing cast below exact.
    if (!columns || *columns < 0 || *columns > 2147483647) fail(path, 1);
    map.nb_colonnes = static_cast<std::int32_t>(*columns);

    constexpr std::string_view currency = "¤"_w;
    int axes = 0;
    StringSplit fields;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        // Empty lines are skipped but still counted, so a failure names the line's true place in
        // the file.
        const std::size_t number = k + 1;
        if (line.empty()) continue;
        // This test must come before the two-star one: a "***" line also starts with "**" and
        // would be taken for an axis line.
        if (line.starts_with("***")) {
            const auto p = parse_number(line.substr(3));
            if (!p) fail(path, number);
            map.inertia.push_back(*p);
        } else if (line.starts_with("**")) {
            const std::string_view rest = line.substr(2);
            // The sign is one byte in Windows-1252, so the percentage starts at mark + 1: "**2¤14"
            // gives factor 2 and 14 %.
            const std::size_t mark = rest.find(currency);
            if (mark == std::string_view::npos) fail(path, number);
            const auto factor = parse_whole(rest.substr(0, mark));
            const auto percentage = parse_number(rest.substr(mark + 1));
            if (!factor || !percentage || std::abs(*factor) > 2147483647) fail(path, number);
            // The first axis line is the horizontal axis, the second the vertical one. A later
            // line is not stored but must still be well formed, since the checks above have
            // already run.
            if (axes < 2) {
                map.facteurs[static_cast<std::size_t>(axes)] = static_cast<std::int32_t>(*factor);
                map.pourcentages[static_cast<std::size_t>(axes)] = static_cast<float>(*percentage);
            }
            ++axes;
        } else if (line.starts_with("###")) {
            continue;
        } else {
            split_string(line, "\t", true, fields);
            // Fields past the fifth are ignored.
            if (fields.size() < 5) fail(path, number);
            MapItem item;
            item.libelle = std::string(fields[0]);
            const auto x = parse_number(fields[1]);
            const auto y = parse_number(fields[2]);
            const auto c1 = parse_number(fields[3]);
            const auto c2 = parse_number(fields[4]);
            // A position the 32-bit places of a label cannot hold is no position of the map frame.
            if (!x || !y || !c1 || !c2 || std::abs(*x) > coordinate_limit || std::abs(*y) > coordinate_limit)
                fail(path, number);
            // A position read into a whole-number field is rounded, halves to even.
            item.x = round_half_even(*x);
            item.y = round_half_even(*y);
            item.classes = {static_cast<float>(*c1), static_cast<float>(*c2)};
            map.items.push_back(std::move(item));
        }
    }
    return map;
}

MapCodingTable read_coding_table(const std::vector<std::string>& lines, const std::string& path) {
    MapCodingTable table;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (line.empty()) continue;
        const CodingLine coding = coding_line(line, path, static_cast<long>(k + 1));
        const std::string_view item = coding.item;
        const auto code = parse_whole(coding.code);
        if (!code || std::abs(*code) > 2147483647) fail(path, k + 1);
        // The class computed here is the index that coding_color and coding_matches compute from a
        // label. Both sides must use the same key function, or entries would sit in lists that
        // their labels never search.
        const auto c = static_cast<std::size_t>(CLE_INITIALE_LONGUEUR(item).classe_lettre);
        // The folded text is stored with the entry, so that looking up a label folds only the
        // label.
        table[c].push_back({std::string(item), static_cast<std::int32_t>(*code), folded(item)});
    }
    return table;
}

// An empty item occurs in any text, so it gives true.
bool contains_ignoring_case(std::string_view text, std::string_view item) {
    return folded(text).find(folded(item)) != std::string::npos;
}

std::optional<Color> coding_color(const MapCodingTable& table, std::string_view libelle) {
    // Only the label's own letter class is searched: an entry of another class does not match,
    // even where its text occurs in the label.
    const auto& entries = table[static_cast<std::size_t>(CLE_INITIALE_LONGUEUR(libelle).classe_lettre)];
    std::optional<Color> color;
    const std::string text = folded(libelle);
    // Every matching entry sets the colour in turn, so the last one in file order wins; a code that
    // names no colour leaves what an earlier entry set.
    for (const CodingEntry& entry : entries) {
        if (text.find(entry.folded) == std::string::npos) continue;
        if (const auto c = color_of_code(entry.code)) color = c;
    }
    return color;
}

// The entry's code plays no part, so an entry whose code names no colour still counts as a match.
bool coding_matches(const MapCodingTable& table, std::string_view libelle) {
    const auto& entries = table[static_cast<std::size_t>(CLE_INITIALE_LONGUEUR(libelle).classe_lettre)];
    const std::string text = folded(libelle);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const CodingEntry& e) { return text.find(e.folded) != std::string::npos; });
}

// With x = 100 and width 300 the centred left is -50 and becomes 0. With x = 9900 and width 12000
// it is 3900, the right end would be 15900, and the label moves back to 3000.
double label_left(double x, double width) {
    double left = round_half_even(x - width / 2);
    if (left < 0) left = 0;
    // 15000, not the frame's 10000: a label may run past the frame's right edge, which cuts it.
    if (left + width > 15000) left = 15000 - width;
    return left;
}

double label_top(double y, double height) { return round_half_even(y - height / 2); }

// For percentages 50, 30 and 20 the scale is 2000 / 50 = 40 and the pitch 3500 / 3, rounded to
// 1167. The first bar runs from x = 200 to 1327 and from y = 2500 up to 500; the second starts at
// 1367 and rises to 1300. The 40 twips taken off the pitch are the gap between bars.
InertiaChart inertia_chart(const std::vector<double>& inertia) {
    InertiaChart chart;
    const std::size_t n = inertia.size();
    if (n == 0) return chart;
    double maximum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // The text stops at ten factors, while the maximum and the bars below take in the whole
        // list.
        if (k < 10) chart.lines.push_back("Facteur " + format_whole(static_cast<long long>(k + 1)) + " : " +
                                          format_decimals(inertia[k], 2) + " %");
        maximum = std::max(maximum, inertia[k]);
    }
    // Guards the division below; the text lines already built are still returned.
    if (maximum <= 0) return chart;
    const double scale = round_half_even(2000 / maximum);
    const double pitch = round_half_even(3500.0 / static_cast<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
        const double h = round_half_even(inertia[k] * scale);
        const double x = 200 + static_cast<double>(k) * pitch;
        chart.bars.push_back({x, 2500, x + pitch - 40, 2500 - h});
    }
    return chart;
}

// A factor the file does not name appears as 0, the map's start value.
std::string axes_caption(const ProjectionMap& map) {
    std::string out("Axe horizontal : facteur n° "_w);
    append_whole(out, map.facteurs[0]);
    out += "; % d'inertie : ";
    append_single(out, map.pourcentages[0]);
    out += ". __ Axe vertical : facteur n° "_w;
    append_whole(out, map.facteurs[1]);
    out += "; % d'inertie : ";
    append_single(out, map.pourcentages[1]);
    return out;
}

std::optional<std::int32_t> list_item(std::string_view list_text, std::size_t caret, int list_index,
                                      std::int32_t nb_colonnes, std::int32_t nb_items) {
    const auto line_ends = [](std::string_view text) {
        std::int32_t count = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++count;
        return count;
    };
    // Line breaks before the caret give the line: in "A", CR LF, "B", CR LF, a caret at byte 3 has
    // one break before it, so n = 2. A caret past the end is brought back to the end of the text.
    const std::int32_t n = 1 + line_ends(list_text.substr(0, std::min(caret, list_text.size())));
    // Every item's line ends with CR LF: the line after the last one names no item.
    if (n > line_ends(list_text)) return std::nullopt;
    const std::int32_t k = (list_index == 1 && nb_colonnes > 0 ? nb_colonnes : 0) + n;
    if (k > nb_items) return std::nullopt;
    return k;
}

DetailSquare detail_square(double cx, double cy) {
    constexpr std::int32_t half = 666, extent = 10000, middle = 5000;
    DetailSquare s;
    const auto whole = [](double v) { return static_cast<std::int32_t>(round_half_even(v)); };
    s.carre_x_max = whole(cx + half);
    s.carre_x_min = whole(cx - half);
    s.carre_y_min = whole(cy - half);
    s.carre_y_max = whole(cy + half);
    // Moved, never cut: the square keeps its side and lies wholly inside the frame.
    const auto shift = [](std::int32_t& lo, std::int32_t& hi) {
        if (lo < 0) {
            // hi must move before lo is set to 0, as lo holds the distance. For cx = 300 the sides
            // -366 and 966 become 0 and 1332.
            hi -= lo;
            lo = 0;
        } else if (hi > extent) {
            lo -= hi - extent;
            hi = extent;
        }
    };
    shift(s.carre_x_min, s.carre_x_max);
    shift(s.carre_y_min, s.carre_y_max);
    // The box goes to the quarter opposite the centre (not the shifted square).
    if (cx < middle) {
        // The connector leaves the side of the shifted square that faces the box. The box is 4000
        // twips wide, so it is met at its near edge: 5500 here, or 500 + 4000 = 4500 in the other
        // case.
        s.box_left = 5500;
        s.connector_x1 = s.carre_x_max;
        s.connector_x2 = 5500;
    } else {
        s.box_left = 500;
        s.connector_x1 = s.carre_x_min;
        s.connector_x2 = 4500;
    }
    if (cy < middle) {
        s.box_top = 5500;
        s.connector_y1 = s.carre_y_max;
        s.connector_y2 = 5500;
    } else {
        s.box_top = 500;
        s.connector_y1 = s.carre_y_min;
        s.connector_y2 = 4500;
    }
    return s;
}

}  // namespace vd
