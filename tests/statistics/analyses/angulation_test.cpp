// Angulations of a planisphere and the colour files: pairs and their order, folded longitudes, the
// angles at the equator and at the poles, the rounding of coordinates, the comparison blocks, and the
// colour codes by specificity and by angular zone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "statistics/analyses/angulation.h"
#include "statistics/analyses/colour_files.h"

using namespace vd;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A projection file: a first line that looks like an item, then `items` as item lines, with lines
// of the statistics kinds in between.
std::string projection(const std::string& items) {
    return "skip\t1\t2\r\n#1\tvaleur\r\n" + items + "***\tstats\r\n###\r\n";
}

}  // namespace

TEST(Arccos, BoundsAndMiddle) {
    EXPECT_EQ(Arccos(1.0), 0.0);
    EXPECT_EQ(Arccos(-1.0), 4.0 * std::atan(1.0));
    EXPECT_DOUBLE_EQ(Arccos(0.0), 2.0 * std::atan(1.0));
    EXPECT_NEAR(Arccos(0.5), std::acos(0.5), 1e-15);
}

TEST(Angulations, PairsInOrderWithFoldedLongitudes) {
    const std::string texte = ANGULATIONS_3(projection("a \t-170\t0\r\nb\t170\t0\r\nc\t0\t0\r\n"), "P.txt");
    const std::vector<std::string> expected = {
        "a \tb\t20\t20",   "a \tc\t170\t170", "b\ta \t20\t20",
        "b\tc\t170\t170", "c\ta \t170\t170", "c\tb\t170\t170",
    };
    EXPECT_EQ(lines_of(texte), expected);
}

TEST(Angulations, LongitudeDifferenceFoldsWhateverTheTurn) {
    // A planisphere writes longitudes from 0 to 360, a hand-made file may write them from -180 or past
    // a turn: the difference is taken modulo a turn before it is folded.
    struct Row {
        std::string_view name, items, last_field;
    };
    const Row rows[] = {
        {"from -180 and from 0", "a\t-170\t0\r\nb\t225\t0\r\n", "\t35"},
        {"past a turn", "a\t0\t0\r\nb\t400\t0\r\n", "\t40"},
        {"two turns apart", "a\t-720\t0\r\nb\t725\t0\r\n", "\t5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const std::string& line : lines_of(ANGULATIONS_3(projection(std::string(r.items)), "P.txt")))
            EXPECT_TRUE(line.ends_with(r.last_field)) << line;
    }
}

TEST(Angulations, CoordinateBeyondWholeDegreesNamesFileAndLine) {
    try {
        ANGULATIONS_3("x\r\na\t1\t2\r\nb\t3000000000\t2\r\n", "P.txt");
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "P.txt");
        EXPECT_EQ(f.line(), 3);
    }
}

TEST(Angulations, AnglesOfKnownPlaces) {
    struct Row {
        std::string_view name, items, first_line;
    };
    const Row rows[] = {
        {"equator, 90 apart", "a\t0\t0\r\nb\t90\t0\r\n", "a\tb\t90\t90"},
        {"the two poles", "a\t0\t90\r\nb\t0\t-90\r\n", "a\tb\t180\t0"},
        {"one place", "a\t0\t0\r\nb\t0\t0\r\n", "a\tb\t0\t0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(lines_of(ANGULATIONS_3(projection(std::string(r.items)), "P.txt")).at(0), r.first_line);
    }
    // 12,5 is taken as 12 and 13,5 as 14 (halves to the even whole number): 2 degrees apart on the
    // equator, which the arctangent form gives to 13 digits.
    const std::string line = lines_of(ANGULATIONS_3(projection("a\t12,5\t0\r\nb\t13,5\t0\r\n"), "P.txt")).at(0);
    ASSERT_TRUE(line.starts_with("a\tb\t") && line.ends_with("\t2"));
    EXPECT_NEAR(*parse_number(line.substr(4, line.size() - 6)), 2.0, 1e-12);
}

TEST(Angulations, MalformedItemLineNamesFileAndLine) {
    try {
        ANGULATIONS_3("x\r\na\t1\t2\r\nb\tnord\t2\r\n", "P.txt");
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "P.txt");
        EXPECT_EQ(f.line(), 3);
    }
}

namespace {

// An angulation file of `n` lines with angle 10 + k (file 1) or 10 + 2k (file 2), items i1.. by block.
std::string angulations(int n, int step) {
    std::string text;
    for (int k = 1; k <= n; ++k)
        text += "i" + std::to_string((k - 1) / 3 + 1) + "\tj" + std::to_string(k) + "\t" + std::to_string(10 + step * k) +
                ",004\t5\r\n";
    return text;
}

}  // namespace

TEST(CompareAngulations, BlocksAndMean) {
    // List of 4: blocks of 3 lines. Differences k (rounded angles 10+k and 10+2k).
    const AngulationComparison twelve = compare_angulations(4, angulations(12, 1), "A1.txt", angulations(12, 2), "A2.txt");
    ASSERT_FALSE(twelve.refusal);
    EXPECT_EQ(lines_of(twelve.compar).at(0), "i1\tj1\t11\t12\t1");
    EXPECT_EQ(lines_of(twelve.synthese), (std::vector<std::string>{"i1\t2", "i2\t5", "i3\t8", "i4\t11"}));
    EXPECT_EQ(twelve.message, "Termin\xE9. \r\nEcart moyen = 6,5");

    // A 13th line is compared and counted, but its block is never closed.
    const AngulationComparison thirteen = compare_angulations(4, angulations(13, 1), "A1.txt", angulations(13, 2), "A2.txt");
    EXPECT_EQ(lines_of(thirteen.compar).size(), 13u);
    EXPECT_EQ(lines_of(thirteen.synthese).size(), 4u);
    EXPECT_EQ(thirteen.message, "Termin\xE9. \r\nEcart moyen = 7");

    // A list of one item closes no block.
    const AngulationComparison one = compare_angulations(1, angulations(3, 1), "A1.txt", angulations(3, 2), "A2.txt");
    EXPECT_EQ(one.synthese, "");
    EXPECT_EQ(lines_of(one.compar).size(), 3u);
}

TEST(CompareAngulations, AnAngleBeyondATurnNamesFileAndLine) {
    // Differences and sums of such angles would pass the numbers a result file holds.
    for (const char* angle : {"1E+308", "-360,5"}) {
        SCOPED_TRACE(angle);
        const std::string second = "i1\tj1\t10\t5\r\ni1\tj2\t" + std::string(angle) + "\t5\r\ni2\tj3\t10\t5\r\n";
        try {
            compare_angulations(4, angulations(3, 1), "A1.txt", second, "A2.txt");
            FAIL() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.file(), "A2.txt");
            EXPECT_EQ(f.line(), 2);
        }
    }
    // A whole turn is still an angle.
    EXPECT_FALSE(compare_angulations(4, angulations(1, 1), "A1.txt", "i1\tj1\t-360\t5\r\n", "A2.txt").refusal);
}

TEST(CompareAngulations, RefusesUnequalOrEmptyFiles) {
    const AngulationComparison unequal = compare_angulations(4, angulations(12, 1), "A1.txt", angulations(13, 2), "A2.txt");
    ASSERT_TRUE(unequal.refusal);
    EXPECT_NE(unequal.refusal->find("(12 et 13)"), std::string::npos);
    const AngulationComparison empty = compare_angulations(4, "", "A1.txt", "", "A2.txt");
    ASSERT_TRUE(empty.refusal);
    EXPECT_NE(empty.refusal->find("aucune ligne"), std::string::npos);
}

TEST(SpecifColoration, ChosenColumnsAndThreshold) {
    const std::string table =
        "\tA\tB\tC\r\n"
        "egal\t3,5\t0\t3,5\r\n"     // ties: the first chosen column
        "second\t2,5\t9\t4\r\n"     // B is not chosen
        "sous\t1,5\t0\t1,9\r\n"     // below the threshold
        "seuil\t2\t0\t2\r\n"        // equal to the threshold: not above
        "neg\t-3\t0\t-1\r\n"        // negative
        "\r\n";
    const std::vector<std::string> labels = {"A", "C"};
    const ColourFile two = specif_coloration(table, "E.txt", labels, 2.0f);
    ASSERT_FALSE(two.refusal);
    EXPECT_EQ(two.texte, "egal\t1\r\nsecond\t2\r\n");
    // Negative deviations stay uncoloured even below a negative threshold.
    EXPECT_EQ(specif_coloration(table, "E.txt", labels, -5.0f).texte,
              "egal\t1\r\nsecond\t2\r\nsous\t2\r\nseuil\t1\r\n");
    // A label typed twice selects the same column twice; the first wins the tie.
    const std::vector<std::string> twice = {"C", "C"};
    EXPECT_EQ(specif_coloration(table, "E.txt", twice, 2.0f).texte, "egal\t1\r\nsecond\t1\r\n");
}

TEST(SpecifColoration, UnmatchedLabelIsNamed) {
    const std::vector<std::string> labels = {"A", "Z"};
    const ColourFile r = specif_coloration("\tA\r\nx\t3\r\n", "E.txt", labels, 0.0f);
    ASSERT_TRUE(r.refusal);
    EXPECT_NE(r.refusal->find("La colonne Z "), std::string::npos);
}

TEST(ZoneAngulation, ZonesAroundThePivot) {
    const std::string angles = "mot \tx\t12,5\t3\r\nmot \ty\t30\t3\r\nmot \tz\t60\t3\r\nautre \tmot \t1\t1\r\n";
    EXPECT_EQ(zone_angulation(angles, "A.txt", "mot ", 30, 0), "x\t1\r\n");
    EXPECT_EQ(zone_angulation(angles, "A.txt", "mot ", 30, 60), "x\t1\r\ny\t2\r\n");
    EXPECT_EQ(zone_angulation(angles, "A.txt", "mot ", 30, 20), "x\t1\r\n");  // z2 below z1
    // Labels written without their trailing blank match no pivot.
    EXPECT_EQ(zone_angulation("mot\tx\t1\t1\r\n", "A.txt", "mot ", 30, 60), "");
}
