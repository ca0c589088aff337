/*
 * Checks the plain functions behind the factor map, with no window open. Lines of text go through
 * read_map_file to become items and axes, whose labels, coordinates and captions the other
 * functions work on. Tables of rows pin down the edge cases: digit-only columns, label placement
 * and rounding, overview and zoom scaling, and telling lemmas from forms. The tests share no
 * state, so they can run in any order.
 */
#include "exploration/views/factor_map.h"

#include <gtest/gtest.h>

#include "platform/text.h"

#include <string>
#include <vector>

using namespace vd;

namespace {

TEST(FactorMapFile, LineKindsItemsAndAxes) {
    static constexpr std::string_view first_axis = "**1¤42,5"_w;
    static constexpr std::string_view second_axis = "**2¤17,25"_w;
    const std::vector<std::string> lines = {
        "4/6",                              // first line of a projection file: no TAB
        "12\t100\t120,5",
        "",
        "*une ligne",
        "#commentaire",
        "***65,01",
        std::string(first_axis),
        "maison \t2309\t3936\t0\t2",        // a projection item: the classes are not read
        "sans tabulation",
        "une\ttabulation",
        "x\tdeux\t3",
        "y\t1\t3 4",
        "trop\t1\t3E12",
        "\t5000\t5000",                     // an empty label is an item
        std::string(second_axis),
        "**3",
    };
    const MapFile map = read_map_file(lines);
    // An item needs a label and two numeric fields split by tabs. Lines with fewer tabs, "deux",
    // "3 4" or "3E12" are dropped without ending the read, while fields after the second number
    // are ignored.
    ASSERT_EQ(map.items.size(), 3u);
    EXPECT_EQ(map.items[0].label, "12");
    EXPECT_EQ(map.items[0].x, 100);
    // The decimal comma is accepted in coordinates: "120,5" reads as 120.5.
    EXPECT_EQ(map.items[0].y, 120.5);
    EXPECT_EQ(map.items[1].label, "maison ");
    EXPECT_EQ(map.items[1].x, 2309);
    EXPECT_EQ(map.items[1].y, 3936);
    EXPECT_EQ(map.items[2].label, "");
    // The "***" line yields no axis; only the three "**" lines do.
    ASSERT_EQ(map.axes.size(), 3u);
    EXPECT_EQ(map.axes[0].facteur, "1");
    EXPECT_EQ(map.axes[0].inertie, "42,5");
    EXPECT_EQ(map.axes[2].facteur, "3");
    EXPECT_EQ(map.axes[2].inertie, "");
    // The first axis is captioned horizontal and every later one vertical. The separator follows
    // only the first, and a missing inertia leaves a bare "%".
    EXPECT_EQ(axis_caption(map.axes),
              "Axe horizontal. Facteur 1. Inertie = 42,5%. --- Axe vertical. Facteur 2. Inertie = 17,25%."
              "Axe vertical. Facteur 3. Inertie = %.");
    EXPECT_EQ(axis_caption({}), "");
}

TEST(FactorMapFile, ColumnItemsComeFirstAndAreDigitsOnly) {
    struct Row {
        const char* name;
        std::vector<std::string> labels;
        std::int32_t columns;
    };
    const Row rows[] = {
        {"3 after a word is a row", {"12", "7", "maison", "3"}, 2},
        {"a word first", {"maison", "1", "2"}, 0},
        {"an empty label counts as digits", {"", "1", "a"}, 2},
        {"all digits", {"1", "2"}, 2},
        {"no item", {}, 0},
        {"a sign is no digit", {"-1", "2"}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<MapItemLine> items;
        for (const std::string& label : r.labels) items.push_back({label, 0, 0});
        // Counting stops at the first label holding a non-digit, so "12", "7", "maison", "3" gives
        // 2.
        EXPECT_EQ(column_item_count(items), r.columns);
    }
}

TEST(FactorMapPlaces, WholeMapOverviewAndZoom) {
    struct Row {
        const char* name;
        double x, y, width;
        MapPlace place;
    };
    // A label is centred on x, then kept inside the map. At 9900 with width 600 it would end at
    // 10200, so it goes to 10000 - 600 - 200 = 9200. Halves round to even: 4977.5 and 4978.5 both
    // give 4978.
    const Row rows[] = {
        {"past the left edge", 100, 10, 600, {0, 10}},
        {"past the right edge: 200 before it", 9900, 10, 600, {9200, 10}},
        {"a half to the even neighbour", 5000, 10, 45, {4978, 10}},
        {"a half below", 5000, 10, 43, {4978, 10}},
        {"y 120,5", 5000, 120.5, 0, {5000, 120}},
        {"y 121,5", 5000, 121.5, 0, {5000, 122}},
        {"y unbounded", 5000, 12000, 0, {5000, 12000}},
        {"exactly at the right edge", 9700, 0, 600, {9400, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(whole_map_place(r.x, r.y, r.width), r.place);
    }
    EXPECT_EQ(overview_place({9200, 10000}), (MapPlace{1379, 1499}));
    EXPECT_EQ(overview_place({4978, 0}), (MapPlace{746, 0}));

    // A right press at (5200, 3100) gives the steps h 10, v 6.
    EXPECT_EQ(zoomed_coordinate(5000, 10), 3000.0f);
    // Each step shifts the map by 450 before the sixfold enlargement: (3000 - 6 * 450) * 6 = 1800.
    EXPECT_EQ(zoomed_coordinate(3000, 6), 1800.0f);
    EXPECT_EQ(zoomed_coordinate(100, 19), -50700.0f);
    const std::vector<OverviewLine> sides = overview_rectangle(10, 6);
    ASSERT_EQ(sides.size(), 4u);
    // Sides come in the order top, bottom, left, right. Each step is 60 wide and the square
    // measures 300, so step 10 spans 600 to 900.
    const double expected[4][4] = {{600, 360, 900, 360}, {600, 660, 900, 660}, {600, 360, 600, 660}, {900, 360, 900, 660}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sides[static_cast<std::size_t>(i)].x1, expected[i][0]);
        EXPECT_EQ(sides[static_cast<std::size_t>(i)].y1, expected[i][1]);
        EXPECT_EQ(sides[static_cast<std::size_t>(i)].x2, expected[i][2]);
        EXPECT_EQ(sides[static_cast<std::size_t>(i)].y2, expected[i][3]);
    }
}

TEST(FactorMapItems, LemmaOrForm) {
    static constexpr std::string_view accented = "été_É"_w;
    struct Row {
        std::string label;
        bool lemma;
    };
    // In these rows a lemma has nothing but unaccented capitals, or nothing at all, after its last
    // underscore.
    const Row rows[] = {
        {"maison_SF", true},  {"maison", false},          {"porte_avion", false},
        {std::string(accented), false}, {"bout_", true}, {"porte_avion_SM", true},
        {"a_S1", false},      {"_", true},                {"", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(is_lemma_label(r.label), r.lemma);
    }
}

}  // namespace
