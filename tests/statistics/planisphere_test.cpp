// The planisphere's procedures without a window: reading the projection and coding files, the
// grading and coding colours, the detail projection, the lighting stretches and the metadata table.

#include "platform/failure.h"
#include "platform/text.h"
#include "statistics/maps/planisphere_commands.h"
#include "statistics/maps/planisphere_detail.h"
#include "statistics/maps/planisphere_file.h"
#include "statistics/maps/planisphere_style.h"

#include <gtest/gtest.h>

#include <string>

using namespace vd;

namespace {

// Builds one item line of seven TAB-separated fields: label, longitude, latitude, a fixed 1 and
// three contributions. Coordinates come in as text so that a test can pass a decimal comma or a
// malformed value such as "x".
std::string item_line(std::string_view label, std::string_view lon, std::string_view lat = "0") {
    return std::string(label) + "\t" + std::string(lon) + "\t" + std::string(lat) + "\t1\t0,1\t0,2\t0,3\r\n";
}

// The header's first number is the column count. The item count need not match its two numbers: 12
// + 30 makes 42, yet the file with 40 item lines is accepted.
TEST(PlanisphereFile, HeaderItemsAndInertias) {
    std::string bytes = "&12/30\r\n";
    for (int i = 1; i <= 40; ++i) bytes += item_line("i" + std::to_string(i), "10");
    // The literal is split after \xA4 because a hexadecimal escape takes in every hex digit that
    // follows, so the digits of "12" would become part of it. Three starred lines go in and two
    // inertias come out; the ### line adds none.
    bytes += "***12,345\r\n***4\r\n**1\xA4" "12\r\n###stats\r\n";
    const PlanisphereFile file = read_planisphere_file(bytes, "f.txt");
    EXPECT_EQ(file.columns, 12);
    EXPECT_EQ(file.items.size(), 40u);
    ASSERT_EQ(file.inertias.size(), 2u);
    EXPECT_FLOAT_EQ(file.inertias[0], 12.345f);
    EXPECT_EQ(file.items[0].contributions[2], 0.3);
}

TEST(PlanisphereFile, CoordinatesRoundHalvesToEvenAndLabelsLoseOneBlank) {
    struct Row {
        const char* field;
        int longitude;
    };
    // A half goes to the even neighbour: 12,5 gives 12 but 13,5 gives 14, while 12,501 is past the
    // half and gives 13. The result is not wrapped, so 359,6 stays 360 instead of becoming 0.
    constexpr Row rows[] = {{"12,5", 12}, {"13,5", 14}, {"12,501", 13}, {"359,6", 360}, {"-0,5", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        const auto file = read_planisphere_file("&1/0\r\n" + item_line("a  ", r.field), "f.txt");
        EXPECT_EQ(file.items[0].longitude, r.longitude);
        EXPECT_EQ(file.items[0].label, "a ");
    }
}

TEST(PlanisphereFile, MalformedFilesNameTheFileAndTheLine) {
    struct Row {
        const char* name;
        std::string bytes;
        long line;
        bool no_header;  // the failure says that the "&" header is missing
    };
    // Bytes of no planisphere file: what a random file looks like, a line of it cut at TAB included.
    const std::string random_bytes("\x8F\x03z\tQ\xE7\r\n\x11\x9C&/\t\t\x80\r\n&1/1\r\n");
    const Row rows[] = {
        {"no header", item_line("a", "1"), 1, true},
        {"random bytes", random_bytes, 1, true},
        {"only inertia lines", "***12,5\r\n###1\r\n", 0, true},
        {"fewer item lines than columns", "&3/0\r\n" + item_line("a", "1") + item_line("b", "1"), 3, false},
        {"six fields", "&0/1\r\na\t1\t2\t3\t4\t5\r\n", 2, false},
        {"non-numeric latitude", "&0/1\r\n" + item_line("a", "1", "x"), 2, false},
        {"header without a number", "&x/1\r\n", 1, false},
        {"an empty line is an item line", "&0/1\r\n\r\n" + item_line("a", "1"), 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            read_planisphere_file(r.bytes, "P.txt");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.file(), "P.txt");
            EXPECT_EQ(f.line(), r.line);
            // Compared with the flag in both directions: a row with a header must fail with some
            // other message, not just fail.
            EXPECT_EQ(f.what_failed() == "en-tête de planisphère absent (ligne « & »)"_w, r.no_header) << f.what_failed();
        }
    }
}

TEST(PlanisphereCoding, FileAndColours) {
    // The label "a " loses its blank and joins the later "a", so that one label collects two
    // codes. The decimal comma is read here too: 1,0 is 1.
    const CodingTable table = read_coding_file("a \t1\r\nb\t1,0\r\na\t2\r\n", "C.txt");
    ASSERT_EQ(table.codes.at("a").size(), 2u);
    EXPECT_EQ(table.codes.at("b")[0], 1.0);
    EXPECT_THROW(read_coding_file("a 1\r\n", "C.txt"), Failure);
    try {
        read_coding_file("a\t1\r\nb\tx\r\n", "C.txt");
        ADD_FAILURE();
    } catch (const Failure& f) {
        EXPECT_EQ(f.line(), 2);
    }
    using enum PlanisphereColouring;
    struct Row {
        double code;
        PlanisphereColouring colouring;
        std::optional<Color> color;
    };
    // A code has a colour only if the colouring covers it: 3 is magenta with four colours and has
    // none with two. Codes past 4 or between whole numbers have none either.
    const Row rows[] = {
        {0, four_colours, rgb(0, 0, 0)},      {1, two_colours, rgb(255, 0, 0)},  {2, two_graded, rgb(0, 0, 255)},
        {3, four_colours, rgb(255, 0, 255)},  {4, four_colours, rgb(0, 128, 0)}, {3, two_colours, std::nullopt},
        {4, two_graded, std::nullopt},        {5, four_colours, std::nullopt},   {1.5, four_colours, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(coding_color(r.code, r.colouring), r.color);
    }
}

TEST(PlanisphereGrading, ClassesAtTheirStrictBounds) {
    struct Row {
        const char* name;
        float v;
        int grade;
    };
    // m = 100: 1.67 m = 167, 2m/3 and m/3 in single precision.
    const float m = 100;
    // A value equal to a bound falls in the class below it: 167 is class 2 and 100 is class 3. The
    // thirds are computed in float from m, so that they can land exactly on the bounds; a double
    // or a rounded decimal could fall to either side.
    const Row rows[] = {
        {"beyond 1.67 m", 167.01f, 1}, {"exactly 1.67 m", 167, 2}, {"exactly m", 100, 3},
        {"just over m", 100.001f, 2},  {"exactly 2m/3", (m + m) / 3.0f, 4}, {"exactly m/3", m / 3.0f, 5},
        {"zero", 0, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(planisphere_grade(r.v, m, 6, true).grade_class, r.grade);
    }
    // 200 is above 167, so this is class 1: bold, and four points above the base size of 6 passed
    // in. Class 5 below keeps the base size.
    const PlanisphereGrade far_column = planisphere_grade(200, m, 6, true);
    EXPECT_TRUE(far_column.bold);
    EXPECT_EQ(far_column.font_size, 10);
    EXPECT_EQ(far_column.fore_color, rgb(255, 0, 0));
    // The last argument chooses between colours and greys; in grey, class 1 sets no colour of its
    // own.
    EXPECT_EQ(planisphere_grade(200, m, 6, false).fore_color, std::nullopt);
    // The &H values hold blue in the high byte and red in the low one, the reverse of rgb():
    // &HC0E0FF is blue 192, green 224, red 255, hence rgb(255, 224, 192).
    EXPECT_EQ(planisphere_grade(100, m, 6, true).fore_color, rgb(255, 128, 128));   // &H8080FF
    EXPECT_EQ(planisphere_grade(100, m, 6, false).fore_color, rgb(128, 128, 128));
    EXPECT_EQ(planisphere_grade(50, m, 6, true).fore_color, rgb(255, 192, 192));    // &HC0C0FF
    EXPECT_EQ(planisphere_grade(10, m, 6, true).fore_color, rgb(255, 224, 192));    // &HC0E0FF
    EXPECT_EQ(planisphere_grade(10, m, 6, false).fore_color, rgb(224, 224, 224));
    EXPECT_EQ(planisphere_grade(10, m, 6, false).font_size, 6);
}

// An entry for PROJECTION_DETAIL with the longitude in slot 1 and the latitude in slot 2. The
// other slots start at zero; the call writes its angle to slot 7.
std::array<double, 13> entry(double longitude, double latitude) {
    std::array<double, 13> c{};
    c[1] = longitude;
    c[2] = latitude;
    return c;
}

TEST(PlanisphereDetail, PlacesInTheBand) {
    struct Row {
        const char* name;
        double lon, lat, lambda0, phi0;
        std::optional<std::pair<int, int>> place;  // left, top
    };
    // The centre sits at 7000, 7000 and a degree is worth 150 units: 44 degrees up gives 7000 + 44
    // * 150 = 13600, and 10 degrees west gives 7000 - 1500 = 5500. Both ends of the 45-degree band
    // are excluded, so 44.9 still has a place, at 13735.
    const Row rows[] = {
        {"the centre", 40, 20, 40, 20, std::pair{7000, 7000}},
        {"the centre at a negative latitude", 300, -30, 300, -30, std::pair{7000, 7000}},
        {"the centre at the origin", 0, 0, 0, 0, std::pair{7000, 7000}},
        {"44 degrees above on its meridian", 40, 64, 40, 20, std::pair{7000, 13600}},
        {"44 degrees below on its meridian", 40, -24, 40, 20, std::pair{7000, 400}},
        {"46 degrees above", 40, 66, 40, 20, std::nullopt},
        {"46 degrees below", 40, -26, 40, 20, std::nullopt},
        {"exactly 45 degrees: outside", 0, 45, 0, 0, std::nullopt},
        {"exactly 315 (45 below): outside", 0, -45, 0, 0, std::nullopt},
        {"44.9 degrees: inside", 0, 44.9, 0, 0, std::pair{7000, 13735}},
        {"315.1 degrees: inside", 0, -44.9, 0, 0, std::pair{7000, 265}},
        {"10 degrees east on the equator", 10, 0, 0, 0, std::pair{8500, 7000}},
        {"10 degrees west, through 360", 350, 0, 0, 0, std::pair{5500, 7000}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh, modifiable copy for each row, since the call writes into the array.
        auto c = entry(r.lon, r.lat);
        const auto place = PROJECTION_DETAIL(c, r.lambda0, r.phi0);
        // Must stop the test on a mismatch: the checks below dereference both optionals once place
        // is set.
        ASSERT_EQ(place.has_value(), r.place.has_value());
        if (place) {
            EXPECT_EQ(place->left, r.place->first);
            EXPECT_EQ(place->top, r.place->second);
        }
    }
    // The far half (90 to 270 degrees from the centre, both ends included) turns the angle by 180.
    auto back = entry(180, 0);
    // The opposite point has no place in the band, but its angle is still written to slot 7, and
    // the longitude in slot 1 is left as it was.
    EXPECT_FALSE(PROJECTION_DETAIL(back, 0, 0));
    EXPECT_EQ(back[1], 180);
    EXPECT_EQ(back[7], 180);
    auto edge = entry(90, 30);
    // The returned place is not looked at; what matters is that exactly 90 degrees already counts
    // as the far half.
    PROJECTION_DETAIL(edge, 0, 0);
    EXPECT_NEAR(edge[7], 180 - 90, 1e-9);
}

TEST(PlanisphereLighting, StretchesOfTheThreeModes) {
    const std::string tags7 = "<M f=a >x<M f=b ><M f=c ><PC f=. ><M f=d ><M f=e ><M f=f >";
    // Mode 2 groups tags by the count given: seven tags by three make stretches of 3, 3 and 1. The
    // PC tag counts like the others, the "x" between tags is dropped, and each tag is followed by
    // a blank.
    const auto by3 = lighting_stretches(tags7, 2, 3);
    ASSERT_EQ(by3.size(), 3u);
    EXPECT_EQ(by3[0], "<M f=a > <M f=b > <M f=c > ");
    EXPECT_EQ(by3[2], "<M f=f > ");
    EXPECT_EQ(lighting_stretches(tags7, 2, 1).size(), 7u);
    // A text without tags still yields one stretch, an empty one, rather than an empty list.
    EXPECT_EQ(lighting_stretches("no tag", 2, 3), std::vector<std::string>{""});

    const std::string three_lines = "<M f=a ><PC f=. ><M f=b >\r\n<M f=c >\r\n<M f=d ><PC f=. >\r\n";
    // Mode 0 cuts at line ends and at each PC tag. The stretch before keeps "<PC", the next one
    // starts at the tag's ">", and the " f=. " between them is lost, which is why the last stretch
    // is a lone ">".
    const auto sentences = lighting_stretches(three_lines, 0, 0);
    const std::vector<std::string> expected_sentences = {"<M f=a ><PC", "><M f=b >", "<M f=c >", "<M f=d ><PC", ">"};
    EXPECT_EQ(sentences, expected_sentences);
    // Mode 1 cuts at line ends alone, so PC tags stay whole. The final CRLF opens no extra empty
    // stretch.
    const auto lines = lighting_stretches(three_lines, 1, 0);
    const std::vector<std::string> expected_lines = {"<M f=a ><PC f=. ><M f=b >", "<M f=c >", "<M f=d ><PC f=. >"};
    EXPECT_EQ(lines, expected_lines);
}

TEST(PlanisphereColouring, ColouringMetadata) {
    const std::vector<std::string_view> rows = {"r1", "r2", "r3"};
    // The header's first cell is not a name. Data lines must follow the order of rows; an empty
    // cell, as in r2, and a missing one, as in r3, both read as code 0.
    const ColouringMetadata table = read_metadata_table("x\tsexe\tepoque\r\nr1\t1\t2\r\nr2\t\t1\r\nr3\t0\r\n", "M.txt", rows);
    EXPECT_EQ(table.names, (std::vector<std::string>{"sexe", "epoque"}));
    ASSERT_EQ(table.codes.size(), 3u);
    EXPECT_EQ(table.codes[0], (std::vector<int>{1, 2}));
    EXPECT_EQ(table.codes[1], (std::vector<int>{0, 1}));
    EXPECT_EQ(table.codes[2], (std::vector<int>{0, 0}));
    struct Row {
        const char* name;
        const char* bytes;
        long line;
    };
    const Row bad[] = {
        {"a label that is not row item 2's", "x\ts\r\nr1\t1\r\nr3\t1\r\n", 3},
        {"more lines than row items", "x\ts\r\nr1\t1\r\nr2\t1\r\nr3\t1\r\nr4\t1\r\n", 5},
        {"a code that is not whole", "x\ts\r\nr1\t1,5\r\n", 2},
    };
    for (const Row& r : bad) {
        SCOPED_TRACE(r.name);
        try {
            read_metadata_table(r.bytes, "M.txt", rows);
            ADD_FAILURE();
        } catch (const Failure& f) {
            EXPECT_EQ(f.file(), "M.txt");
            EXPECT_EQ(f.line(), r.line);
        }
    }
}

}  // namespace
