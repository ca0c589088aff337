// The two-factor map without a window: reading the projection and coding files, placing a label,
// the coding colours, the inertia chart, the axes caption, the item of a list line and the detail
// square.

#include "platform/failure.h"
#include "platform/text.h"
#include "statistics/maps/two_factor_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vd;

namespace {

constexpr std::string_view currency_mark = "¤"_w;
const std::string currency(currency_mark);

TEST(TwoFactorMapFiles, ProjectionFileAsTheProjectionWritesIt) {
    const std::vector<std::string> lines = {
        "2/1", "paris \t2309\t3936\t0\t2", "", "*lyon\t100\t9900,5\t1\t0", "##x\t1\t2\t2\t1",
        "**1" + currency + "65,0149475311626", "**2" + currency + "18,8", "**3" + currency + "9",
        "***65,0149475311626", "***18,8", "###127"};
    const ProjectionMap map = read_projection_map(lines, "p.txt");
    EXPECT_EQ(map.nb_colonnes, 2);
    ASSERT_EQ(map.items.size(), 3u);
    EXPECT_EQ(map.items[0].libelle, "paris ");
    EXPECT_EQ(map.items[0].x, 2309);
    EXPECT_EQ(map.items[0].classes[1], 2.0f);
    // A single star or "##" opens an item line; 9900,5 rounds to the even 9900.
    EXPECT_EQ(map.items[1].libelle, "*lyon");
    EXPECT_EQ(map.items[1].y, 9900);
    EXPECT_EQ(map.items[2].libelle, "##x");
    // A third "**" line changes nothing.
    EXPECT_EQ(map.facteurs[0], 1);
    EXPECT_EQ(map.facteurs[1], 2);
    EXPECT_EQ(map.inertia, (std::vector<double>{65.0149475311626, 18.8}));
    EXPECT_EQ(axes_caption(map),
              std::string("Axe horizontal : facteur n° 1; % d'inertie : 65,01495. __ Axe vertical : facteur n° 2; % d'inertie : 18,8"_w));
    // Without "**" lines both factors and percentages read 0.
    EXPECT_EQ(axes_caption(read_projection_map({"0/12"}, "p.txt")),
              std::string("Axe horizontal : facteur n° 0; % d'inertie : 0. __ Axe vertical : facteur n° 0; % d'inertie : 0"_w));
}

TEST(TwoFactorMapFiles, MalformedLinesNameTheFileAndLine) {
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        long line;
    };
    const Row rows[] = {
        {"no slash", {"12", "a\t1\t2\t0\t0"}, 1},
        {"empty file", {}, 1},
        {"four fields", {"1/0", "a\t1\t2\t0"}, 2},
        {"x not a number", {"1/0", "", "a\tx\t2\t0\t0"}, 3},
        {"class not a number", {"1/0", "a\t1\t2\t0\tdeux"}, 2},
        {"y beyond the places of a label", {"1/0", "a\t1\t3000000000\t0\t0"}, 2},
        {"axis without mark", {"1/0", "**1 23"}, 2},
        {"inertia not a number", {"1/0", "***abc"}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            read_projection_map(r.lines, "d:/afc/p.txt");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.file(), "d:/afc/p.txt");
            EXPECT_EQ(f.line(), r.line);
        }
    }
    for (const auto& lines : {std::vector<std::string>{"paris 1"}, std::vector<std::string>{"", "paris\t1,5"}}) {
        try {
            read_coding_table(lines, "c.txt");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.line(), static_cast<long>(lines.size()));
        }
    }
}

TEST(TwoFactorMapFiles, CodingColoursByLetterClassLastMatchWins) {
    const MapCodingTable table = read_coding_table({"pa \t3", "paris\t1", "", "\t2", "lyon\t9", "LILLE\t4", "lil\t7"}, "c.txt");
    // "pa " lost its final blank; the empty item falls in class 0.
    EXPECT_EQ(table[16].size(), 2u);
    EXPECT_EQ(table[16][0].item, "pa");
    EXPECT_EQ(table[0].size(), 1u);
    struct Row {
        const char* libelle;
        std::optional<Color> color;
    };
    const Row rows[] = {
        {"Paris", rgb(255, 0, 0)},       // pa then paris: the later entry wins
        {"PAPA", rgb(255, 0, 255)},      // pa only
        {"Espagne", std::nullopt},       // holds "pa", but its letter class is not that of "pa"
        {"1er", rgb(0, 0, 255)},         // the empty entry matches whatever does not begin with a letter
        {"lyon", std::nullopt},          // a code that names no colour
        {"Lille", rgb(0, 128, 0)},       // "lil" with code 7 leaves the colour of "LILLE"
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.libelle);
        EXPECT_EQ(coding_color(table, r.libelle), r.color);
    }
    EXPECT_TRUE(coding_matches(table, "paris"));
    EXPECT_FALSE(coding_matches(table, "Espagne"));
    EXPECT_TRUE(contains_ignoring_case(std::string("ÉTÉ"_w), std::string("été"_w)));
}

TEST(TwoFactorMapGeometry, LabelPlaces) {
    struct Row {
        double x, width, left;
    };
    const Row rows[] = {{100, 400, 0}, {14900, 400, 14600}, {9900, 600, 9600}, {5000, 45, 4978}, {5000, 43, 4978}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_EQ(label_left(r.x, r.width), r.left);
    }
    EXPECT_EQ(label_top(-100, 162), -181);
}

TEST(TwoFactorMapGeometry, InertiaChart) {
    EXPECT_TRUE(inertia_chart({}).lines.empty());
    const InertiaChart one = inertia_chart({23.456, 10.5});
    EXPECT_EQ(one.lines, (std::vector<std::string>{"Facteur 1 : 23,46 %", "Facteur 2 : 10,5 %"}));
    ASSERT_EQ(one.bars.size(), 2u);
    // scale Round(2000 / 23,456) = 85; pitch 1750; heights 1994 and 892 (892,5 to even).
    EXPECT_EQ(one.bars[0].x1, 200);
    EXPECT_EQ(one.bars[0].x2, 1910);
    EXPECT_EQ(one.bars[0].y2, 2500 - 1994);
    EXPECT_EQ(one.bars[1].x1, 1950);
    EXPECT_EQ(one.bars[1].y2, 2500 - 892);

    std::vector<double> twelve;
    for (int k = 12; k >= 1; --k) twelve.push_back(k);
    const InertiaChart many = inertia_chart(twelve);
    EXPECT_EQ(many.lines.size(), 10u);
    EXPECT_EQ(many.lines[9], "Facteur 10 : 3 %");
    ASSERT_EQ(many.bars.size(), 12u);
    EXPECT_EQ(many.bars[1].x1 - many.bars[0].x1, 292);
    EXPECT_EQ(many.bars[0].x2 - many.bars[0].x1, 252);

    const InertiaChart zero = inertia_chart({0, 0});
    EXPECT_EQ(zero.lines.size(), 2u);
    EXPECT_TRUE(zero.bars.empty());
}

TEST(TwoFactorMapGeometry, ItemOfTheCaretsLine) {
    const std::string list = "a\r\nbb\r\ncc\r\n";
    struct Row {
        std::size_t caret;
        int index;
        std::int32_t nb_colonnes;
        std::optional<std::int32_t> item;
    };
    const Row rows[] = {
        {7, 0, 5, 3}, {8, 0, 5, 3}, {9, 0, 5, 3},  // third line: start, middle, end
        {7, 1, 5, 8},                              // the row list starts after the 5 columns
        {0, 1, 0, 1},                              // no column: the row list counts from 1
        {11, 0, 5, std::nullopt},                  // the empty line after the final CR LF
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caret);
        EXPECT_EQ(list_item(list, r.caret, r.index, r.nb_colonnes, 10), r.item);
    }
    EXPECT_EQ(list_item("", 0, 0, 0, 10), std::nullopt);
    EXPECT_EQ(list_item("", 0, 1, 10, 10), std::nullopt);
}

TEST(TwoFactorMapGeometry, DetailSquare) {
    const DetailSquare corner = detail_square(300, 9900);
    EXPECT_EQ(corner.carre_x_min, 0);
    EXPECT_EQ(corner.carre_x_max, 1332);
    EXPECT_EQ(corner.carre_y_min, 8668);
    EXPECT_EQ(corner.carre_y_max, 10000);
    EXPECT_EQ(corner.box_left, 5500);
    EXPECT_EQ(corner.box_top, 500);
    EXPECT_EQ(corner.connector_x1, 1332);
    EXPECT_EQ(corner.connector_y1, 8668);
    EXPECT_EQ(corner.connector_x2, 5500);
    EXPECT_EQ(corner.connector_y2, 4500);

    const DetailSquare middle = detail_square(5000, 5000);
    EXPECT_EQ(middle.carre_x_min, 4334);
    EXPECT_EQ(middle.carre_y_max, 5666);
    EXPECT_EQ(middle.box_left, 500);
    EXPECT_EQ(middle.box_top, 500);
    // A corner on a side is outside.
    EXPECT_FALSE(middle.holds(4334, 5000));
    EXPECT_TRUE(middle.holds(4335, 5665));

    const DetailSquare left_of_middle = detail_square(4900, 200.5);
    EXPECT_EQ(left_of_middle.box_left, 5500);
    EXPECT_EQ(left_of_middle.carre_x_max, 5566);
    EXPECT_EQ(left_of_middle.carre_y_min, 0);
    EXPECT_EQ(left_of_middle.carre_y_max, 1332);
}

}  // namespace
