// The macro-distribution charts as display lists, the bar under a press and the saved tables.

#include "exploration/views/distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/controls/window.h"

namespace vd {
namespace {

// n texts of equal share with the given counts (slot 0 unused).
struct Units {
    std::vector<double> parts;
    std::vector<std::int32_t> occ;
    std::vector<std::string> labels;
    DistributionUnits view() const {
        DistributionUnits u;
        u.count = static_cast<std::int32_t>(parts.size()) - 1;
        u.parts = parts;
        u.occ = occ;
        u.labels = labels;
        return u;
    }
};

Units equal_units(std::vector<std::int32_t> counts) {
    Units u;
    const auto n = counts.size();
    u.parts.assign(n + 1, 1.0 / static_cast<double>(n));
    u.parts[0] = 0;
    u.occ = {0};
    u.occ.insert(u.occ.end(), counts.begin(), counts.end());
    u.labels.assign(n + 1, "");
    for (std::size_t i = 1; i <= n; ++i) u.labels[i] = "v" + std::to_string(i);
    return u;
}

std::int32_t total(const Units& u) {
    std::int32_t t = 0;
    for (auto o : u.occ) t += o;
    return t;
}

class Charts : public ::testing::Test {
protected:
    Window window{"Form1"};
    ControlRef frame = window.add(ControlKind::frame, "CS_F1");
    ControlRef picture1 = window.add(ControlKind::picture_box, "Picture1", frame.id());
    ControlRef picture2 = window.add(ControlKind::picture_box, "Picture2", frame.id());
    MacroDistribution state;

    void draw(const Units& texts, const Units& values) {
        HISTOGRAMMES_MACRO(texts.view(), values.view(), total(texts), picture1, picture2, frame, state);
    }
    static std::vector<const DrawItem*> of_kind(ControlRef p, DrawItem::Kind kind) {
        std::vector<const DrawItem*> out;
        for (const DrawItem& d : p.display_list())
            if (d.kind == kind) out.push_back(&d);
        return out;
    }
};

TEST_F(Charts, PitchesGridLinesAndWidthsFollowTheNumberOfTexts) {
    struct Row {
        int n;
        std::int32_t pitch;
        std::size_t grid_lines;
    };
    const Row rows[] = {{2, 3000, 0}, {12, 500, 2}, {39, 154, 8}, {40, 300, 8}, {48, 250, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        std::vector<std::int32_t> counts(static_cast<std::size_t>(r.n), 1);
        counts[0] = 3;
        draw(equal_units(counts), equal_units({1}));
        EXPECT_EQ(state.largeur_barre_textes, r.pitch);
        const double right = r.pitch * r.n + 500.0;
        EXPECT_EQ(picture1.width(), right + 800);
        EXPECT_EQ(frame.width(), std::max(right + 1600, 8000.0));
        // Five level lines, then the vertical grid.
        const auto lines = of_kind(picture1, DrawItem::Kind::line);
        ASSERT_EQ(lines.size(), 5 + r.grid_lines);
        EXPECT_EQ(lines[0]->y1, 1300);
        EXPECT_EQ(lines[4]->y1, 500);
        EXPECT_EQ(lines[0]->x2, right);
        for (std::size_t k = 1; k <= r.grid_lines; ++k) {
            EXPECT_EQ(lines[4 + k]->x1, 200 + 5.0 * k * r.pitch);
            EXPECT_EQ(lines[4 + k]->y1, 300);
            EXPECT_EQ(lines[4 + k]->y2, 2700);
        }
    }
}

TEST_F(Charts, BarsRiseOrHangByTheDeviationAndTheStoredDeviationIsRoundedHalvesToEven) {
    // Two texts of shares 0.5: N = 2 * o1 ... chosen through the shares to give z exactly.
    // z = (o - e) / s with e = N p, s = sqrt(e (1 - p)). With N = 100 and p = 0.2: e = 20, s = 4.
    Units u;
    u.parts = {0, 0.2, 0.2, 0.2, 0.2, 0.2};
    u.occ = {0, 30, 26, 18, 26, 0};  // z = 2.5, 1.5, -0.5, 1.5, -5
    draw(u, equal_units({1}));
    EXPECT_EQ(state.tab_ecarts_textes[1], 2);
    EXPECT_EQ(state.tab_ecarts_textes[2], 2);
    EXPECT_EQ(state.tab_ecarts_textes[3], 0);  // -0.5 to the even 0
    EXPECT_EQ(state.tab_ecarts_textes[5], -5);
    const auto bars = of_kind(picture1, DrawItem::Kind::filled_box);
    ASSERT_EQ(bars.size(), 5u);
    const std::int32_t d = state.largeur_barre_textes;  // Round(6000 / 5) = 1200
    EXPECT_EQ(d, 1200);
    EXPECT_EQ(bars[0]->x1, 200);
    EXPECT_EQ(bars[0]->x2, 200 + d - 40);
    EXPECT_EQ(bars[0]->y1, 1500);
    EXPECT_EQ(bars[0]->y2, 1500 - 250);  // rises 250 twips
    EXPECT_EQ(bars[0]->color, rgb(200, 0, 0));
    EXPECT_EQ(bars[2]->y2, 1500 + 50);
    // A text without occurrence hangs below in the pale colour.
    EXPECT_EQ(bars[4]->y2, 1500 + 500);
    EXPECT_EQ(bars[4]->color, rgb(250, 200, 200));
    // The count in red bold 10, which stays on the box for the marks of the next chart.
    const DrawItem& count = picture1.display_list().back();
    EXPECT_EQ(count.text, "100 occ.");
    EXPECT_EQ(count.color, 255u);
    EXPECT_TRUE(count.font.bold);
    EXPECT_EQ(count.font.size, 10);
    EXPECT_EQ(count.x1, picture1.width() - 900);
    draw(u, equal_units({1}));
    for (const DrawItem& d2 : picture1.display_list())
        if (d2.kind == DrawItem::Kind::text && d2.text == "+2") {
            EXPECT_TRUE(d2.font.bold);
            EXPECT_EQ(d2.color, 0u);
            EXPECT_EQ(d2.x1, 1200 * 5 + 500 + 100);
            EXPECT_EQ(d2.y1, 1200);
        }
}

TEST_F(Charts, OneTextClearsTheTextChartAndFiveHundredLeaveItUntouched) {
    draw(equal_units({2, 1}), equal_units({3}));
    ASSERT_FALSE(picture1.display_list().empty());
    draw(equal_units(std::vector<std::int32_t>(500, 1)), equal_units({500}));
    EXPECT_FALSE(picture1.display_list().empty());  // kept from the 2-text chart
    EXPECT_EQ(state.largeur_barre_textes, 3000);
    draw(equal_units({3}), equal_units({3}));
    EXPECT_TRUE(picture1.display_list().empty());
    EXPECT_FALSE(state.textes_dessines);
    // The partition chart is drawn all the same: one value of share 1 has z = 0 and no bar.
    EXPECT_TRUE(picture2.visible());
    EXPECT_EQ(state.largeur_barre_valeurs, 5000);
    EXPECT_EQ(state.tab_ecarts_valeurs[1], 0.0f);
    EXPECT_TRUE(of_kind(picture2, DrawItem::Kind::filled_box).empty());
    EXPECT_EQ(picture2.display_list().back().text, "3 occ.");
}

TEST(BarUnder, PressesInsideAndOutsideTheBars) {
    EXPECT_EQ(bar_under(200, 500, 12), 1);
    EXPECT_EQ(bar_under(699, 500, 12), 1);
    EXPECT_EQ(bar_under(700, 500, 12), 2);
    EXPECT_EQ(bar_under(199, 500, 12), 0);    // left of the first bar
    EXPECT_EQ(bar_under(6200, 500, 12), 0);   // right of the last
    EXPECT_EQ(bar_under(6199, 500, 12), 12);
    EXPECT_EQ(bar_under(300, 0, 12), 0);      // no chart drawn
}

TEST(DistributionTable, ThreeTextsOneValueAndUnroundedDeviations) {
    Units texts = equal_units({0, 2, 5});
    const std::string table = distribution_table(texts.view(), 7, true);
    // e = 7/3 and s = sqrt(e * 2/3) for each text.
    EXPECT_EQ(table, "\t1\t2\t3\r\nbrut\t0\t2\t5\r\ner\t-1,87082869338697\t-0,267261241912424\t2,1380899352994\r\n");

    Units one = equal_units({4});
    one.labels[1] = "2001";
    EXPECT_EQ(distribution_table(one.view(), 4, false), "\t2001\r\nbrut\t4\r\ner\t0\r\n");
}

}  // namespace
}  // namespace vd
