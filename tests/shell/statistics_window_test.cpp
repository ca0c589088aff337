/*
 * Checks the statistics window, Form3, as loading leaves it, and the two planisphere functions
 * that place its map labels. The projection tests work on plain numbers; the window tests share a
 * fixture that starts the headless application and returns Form3. From there they compare the
 * planisphere's tables with the label control arrays built from them, entry n of a table matching
 * control n. The remaining tests cover panel layout, menu choices, the return of the collections
 * panel after a map, and the appending of items behind the fixed points.
 */
#include "platform/failure.h"
#include "platform/text.h"
#include "statistics/maps/graticule.h"
#include "support/headless_app.h"
#include "statistics/maps/planisphere_projection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace vd;

namespace {

// The expected pairs fit x = 9250 + (longitude - 180) * (50 - 22.5 * (latitude / 90)^2) and y =
// 4705 + 50 * latitude. For longitude 270 at latitude 45 that is 9250 + 90 * 44.375 = 13243.75 and
// 4705 + 2250 = 6955. A degree of longitude therefore spans 50 units on the equator but 27.5 at
// the poles.
TEST(PlanisphereProjection, PointsOfTheMap) {
    struct Row {
        const char* name;
        double longitude, latitude;
        double x, y;
    };
    // Latitudes past 90 are accepted and not clamped, because the axis end labels hang there. At
    // 93 the scale is 25.975, so longitude 360 lands at 9250 + 180 * 25.975 = 13925.5.
    constexpr Row rows[] = {
        {"left end of the equator", 0, 0, 250, 4705},
        {"right end of the equator", 360, 0, 18250, 4705},
        {"north pole, left meridian", 0, 90, 4300, 9205},
        {"south pole, left meridian", 0, -90, 4300, 205},
        {"south pole, right meridian", 360, -90, 14200, 205},
        {"centre meridian at the pole", 180, 90, 9250, 9205},
        {"quarter meridian on the equator", 90, 0, 4750, 4705},
        {"meridian 270 at latitude 45", 270, 45, 13243.75, 6955},
        {"beyond the south pole", 0, -91, 4390.5, 155},
        {"beyond the north pole, right", 360, 93, 13925.5, 9355},
        {"item inside the map", 30, -12, 1810, 4105},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const PlanispherePosition at = PROJECTION_PLANISPHERE(r.longitude, r.latitude);
        // x goes through a fraction of the latitude, so a few units in the last place are
        // tolerated; y is a whole multiple of 50 and must match exactly.
        EXPECT_DOUBLE_EQ(at.x, r.x);
        EXPECT_EQ(at.y, r.y);
    }
    // The map is symmetric about its central meridian, which stays straight.
    for (int latitude = -90; latitude <= 90; latitude += 7) {
        SCOPED_TRACE(latitude);
        EXPECT_EQ(PROJECTION_PLANISPHERE(180, latitude).x, planisphere_centre_x);
        // Mirrored meridians lie equally far from 9250, so their x values add up to 18500 whatever
        // the latitude.
        EXPECT_DOUBLE_EQ(PROJECTION_PLANISPHERE(45, latitude).x + PROJECTION_PLANISPHERE(315, latitude).x, 18500);
    }
}

// The label is shifted left by a share of its width that grows from nothing at x = 250 to the full
// width at x = 18250: left = x - round(width * (x - 250) / 18000). Labels at either side thus stay
// inside the map.
TEST(PlanisphereProjection, LabelsHangFromTheirEdgesAtTheSides) {
    struct Row {
        const char* name;
        double x, width, left;
    };
    // Rounding sends halves to the even number. At the centre, width 5 gives a shift of 2.5, taken
    // as 2 (left 9248), and width 7 gives 3.5, taken as 4 (left 9246). In the last row 390 *
    // 4140.5 / 18000 is about 89.7, taken as 90.
    constexpr Row rows[] = {
        {"left border: the left edge on the point", 250, 600, 250},
        {"right border: the right edge on the point", 18250, 600, 17650},
        {"centre: the middle on the point", 9250, 600, 8950},
        {"a half shift goes down to even", 9250, 5, 9248},
        {"a half shift goes up to even", 9250, 7, 9246},
        {"a shift under a half", 4390.5, 390, 4300.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(planisphere_label_left(r.x, r.width), r.left);
    }
}

class StatisticsWindow : public vd::testing::HeadlessApp {
protected:
    // Prepares drive d, then starts the application, so each window test begins from a freshly
    // loaded Form3.
    Form3& start_statistics() {
        drive('d', true);
        return start().form3();
    }
};

TEST_F(StatisticsWindow, GraticulePointsAndTheirLabels) {
    Form3& form = start_statistics();
    Window& w = form.window;
    // The count is 905 graticule points, five meridians of 181 latitudes, plus 10 axis end labels.
    // Points are numbered from 1, so each table holds one entry more than the count, for slot 0.
    ASSERT_EQ(form.maps.planisphere.nb_points, 915);
    ASSERT_EQ(form.maps.planisphere.points_coord.size(), 916u);
    ASSERT_EQ(form.maps.planisphere.points_valeur.size(), 916u);
    ASSERT_EQ(form.maps.planisphere.points_libelles.size(), 916u);
    ASSERT_EQ(w.upper_bound("O3_VISU_LB1"), 915);

    // Point 1 + 181a + b lies on meridian 90a at latitude b - 90.
    struct Row {
        const char* name;
        int n;
        int longitude, latitude;
        double left, top;
    };
    // Reading a row back: 679 = 1 + 181 * 3 + 135, hence meridian 270 and latitude 135 - 90 = 45.
    constexpr Row rows[] = {
        {"first point: left meridian, south pole", 1, 0, -90, 4300, 205},
        {"left meridian on the equator", 91, 0, 0, 250, 4705},
        {"left meridian, north pole", 181, 0, 90, 4300, 9205},
        {"meridian 90 on the equator", 272, 90, 0, 4750, 4705},
        {"meridian 270 at latitude 45", 679, 270, 45, 13243.75, 6955},
        {"right meridian, south pole", 725, 360, -90, 14200, 205},
        {"right meridian on the equator", 815, 360, 0, 18250, 4705},
        {"last graticule point", 905, 360, 90, 14200, 9205},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto n = static_cast<std::size_t>(r.n);
        EXPECT_EQ(form.maps.planisphere.points_coord[n][0], r.longitude);
        EXPECT_EQ(form.maps.planisphere.points_coord[n][1], r.latitude);
        const ControlRef label = w.control("O3_VISU_LB1", r.n);
        // A graticule dot sits with its left edge on the projected x, without the width-based
        // shift of the axis labels: the right meridian on the equator stays at 18250.
        EXPECT_EQ(label.left(), r.left);
        EXPECT_EQ(label.top(), r.top);
    }
    // Goes over the whole graticule, with ASSERT so that a wrong load stops at the first bad point
    // instead of reporting hundreds.
    for (int n = 1; n <= graticule_points; ++n) {
        SCOPED_TRACE(n);
        const ControlRef label = w.control("O3_VISU_LB1", n);
        ASSERT_EQ(form.maps.planisphere.points_libelles[static_cast<std::size_t>(n)], ".");
        ASSERT_EQ(form.maps.planisphere.points_valeur[static_cast<std::size_t>(n)], 1.0f);
        ASSERT_EQ(label.caption(), ".");
        ASSERT_TRUE(label.visible());
        ASSERT_EQ(label.parent(), w.control("O3_F_VISUECRAN").id());
        // The central meridian is straight.
        if (form.maps.planisphere.points_coord[static_cast<std::size_t>(n)][0] == 180) { ASSERT_EQ(label.left(), 9250); }
    }
}

TEST_F(StatisticsWindow, AxisEndLabels) {
    Form3& form = start_statistics();
    Window& w = form.window;
    // This width enters the expected left positions below; if it changed, they would all have to
    // be worked out again.
    ASSERT_EQ(w.control("O3_VISU_LB1", 0).width(), 390);
    // Left = x - round(390 (x - 250) / 18000), worked out by hand from the projection.
    struct Row {
        int n;
        int longitude, latitude;
        std::string_view caption;
        double left, top;
    };
    // Labels come in pairs, latitude -91 then 93, on each meridian. For 907, x = 9250 - 180 *
    // 25.975 = 4574.5 and the shift is 390 * 4324.5 / 18000, about 93.7, taken as 94, which gives
    // 4480.5.
    constexpr Row rows[] = {
        {906, 0, -91, "AXE 2", 4300.5, 155},     {907, 0, 93, "AXE 2", 4480.5, 9355},
        {908, 180, -91, "AXE 2", 9055, 155},     {909, 180, 93, "AXE 2", 9055, 9355},
        {910, 360, -91, "AXE 2", 13809.5, 155},  {911, 360, 93, "AXE 2", 13629.5, 9355},
        {912, 90, -91, "AXE 1", 6678.25, 155},   {913, 90, 93, "AXE 1", 6768.25, 9355},
        {914, 270, -91, "AXE 1", 11431.75, 155}, {915, 270, 93, "AXE 1", 11341.75, 9355},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        const auto n = static_cast<std::size_t>(r.n);
        EXPECT_EQ(form.maps.planisphere.points_coord[n][0], r.longitude);
        EXPECT_EQ(form.maps.planisphere.points_coord[n][1], r.latitude);
        EXPECT_EQ(form.maps.planisphere.points_libelles[n], r.caption);
        EXPECT_EQ(form.maps.planisphere.points_valeur[n], 0.22f);
        const ControlRef label = w.control("O3_VISU_LB1", r.n);
        EXPECT_EQ(label.caption(), r.caption);
        EXPECT_DOUBLE_EQ(label.left(), r.left);
        EXPECT_EQ(label.top(), r.top);
        EXPECT_TRUE(label.visible());
        EXPECT_EQ(label.font().name, "Arial");
    }
}

TEST_F(StatisticsWindow, DetailMarks) {
    Form3& form = start_statistics();
    Window& w = form.window;
    // Marks 1 to 4525 run along 25 meridians, 15 degrees apart, of 181 latitudes each; marks 4526
    // to 9218 run along 13 parallels, also 15 degrees apart, of 361 longitudes each. 4525 + 4693 =
    // 9218, and slot 0 adds one to the table sizes.
    ASSERT_EQ(form.maps.planisphere.nb_reperes, 9218);
    ASSERT_EQ(form.maps.planisphere.reperes_libelles.size(), 9219u);
    ASSERT_EQ(form.maps.planisphere.reperes_coord.size(), 9219u);
    ASSERT_EQ(form.maps.planisphere.reperes_xy.size(), 9219u);
    ASSERT_EQ(form.maps.planisphere.reperes_ecran.size(), 9219u);
    ASSERT_EQ(w.upper_bound("O3_ZOOM_LB1"), 9218);

    struct Row {
        int n;
        std::string_view caption;
        double longitude, latitude;
    };
    // A meridian carries its degrees at latitude -83, its eighth mark; a parallel carries them at
    // longitude 7 and every 15 degrees after, up to 352. Mark 6699 is 4526 + 361 * 6 + 7: the
    // seventh parallel, latitude 0, at longitude 7.
    const Row rows[] = {
        {1, "+", 0, -90},          {8, "0°"_w, 0, -83},        {181, "+", 0, 90},
        {182, "+", 15, -90},       {189, "15°"_w, 15, -83},    {4525, "+", 360, 90},
        {4352, "360°"_w, 360, -83}, {4526, "+", 0, -90},       {4533, "-90°"_w, 7, -90},
        {4548, "-90°"_w, 22, -90}, {6699, "0°"_w, 7, 0},       {6700, "+", 8, 0},
        {9210, "90°"_w, 352, 90},  {9218, "+", 360, 90},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        const auto n = static_cast<std::size_t>(r.n);
        EXPECT_EQ(form.maps.planisphere.reperes_libelles[n], r.caption);
        // Unlike points_coord, which keeps longitude and latitude at 0 and 1, the mark tables keep
        // them at 1 and 2.
        EXPECT_EQ(form.maps.planisphere.reperes_coord[n][1], r.longitude);
        EXPECT_EQ(form.maps.planisphere.reperes_coord[n][2], r.latitude);
        EXPECT_EQ(form.maps.planisphere.reperes_xy[n][1], r.longitude);
        EXPECT_EQ(form.maps.planisphere.reperes_xy[n][2], r.latitude);
    }

    // One degree label per meridian, 24 per parallel; "+" everywhere else.
    auto degree_labels = [&](int first, int count) {
        // A text that is neither a cross nor a degree label adds to neither counter, so the two
        // totals then fall short of the line's length and the comparison fails.
        int labels = 0, crosses = 0;
        for (int n = first; n < first + count; ++n) {
            const std::string& text = form.maps.planisphere.reperes_libelles[static_cast<std::size_t>(n)];
            // The captions are Windows-1252, where the degree sign is the single byte 0xB0. The
            // cast matters: with a signed char the byte would be negative and never equal 0xB0.
            if (text == "+") ++crosses;
            else if (!text.empty() && static_cast<unsigned char>(text.back()) == 0xB0) ++labels;
        }
        return std::pair{labels, crosses};
    };
    for (int meridian = 0; meridian < 25; ++meridian)
        EXPECT_EQ(degree_labels(1 + 181 * meridian, 181), (std::pair{1, 180})) << "meridian " << meridian;
    for (int parallel = 0; parallel < 13; ++parallel)
        EXPECT_EQ(degree_labels(4526 + 361 * parallel, 361), (std::pair{24, 337})) << "parallel " << parallel;

    for (int n = 1; n <= detail_fixed_marks; ++n) {
        SCOPED_TRACE(n);
        const auto at = static_cast<std::size_t>(n);
        // Loading fills in degrees and captions but no screen positions: the detail labels start
        // hidden at 0, 0 with a zeroed screen entry.
        ASSERT_EQ(form.maps.planisphere.reperes_ecran[at], (std::array<std::int32_t, 3>{0, 0, 0}));
        const ControlRef label = w.control("O3_ZOOM_LB1", n);
        ASSERT_EQ(label.caption(), form.maps.planisphere.reperes_libelles[at]);
        ASSERT_FALSE(label.visible());
        ASSERT_EQ(label.left(), 0);
        ASSERT_EQ(label.top(), 0);
        ASSERT_EQ(label.font().size, 8);
        ASSERT_FALSE(label.font().bold);
        ASSERT_EQ(label.fore_color(), rgb(128, 128, 128));
    }
}

TEST_F(StatisticsWindow, MarkCountIsPrintedBeforeAndAfter) {
    Form3& form = start_statistics();
    std::vector<std::string> lines;
    // Only text items are kept, in drawing order, so other drawing in the picture box does not
    // disturb the comparison.
    for (const DrawItem& item : form.window.control("O3_ZOOM_PIC").display_list())
        if (item.kind == DrawItem::Kind::text) lines.push_back(item.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"CHARZOOM = 0", "CHARZOOM = 9218"}));
}

TEST_F(StatisticsWindow, PanelLayout) {
    Form3& form = start_statistics();
    Window& w = form.window;
    EXPECT_EQ(w.width(), 19000);
    EXPECT_EQ(w.height(), 11500);
    struct Row {
        const char* name;
        int index;
        // An empty optional leaves that measure unchecked; an index of -1 marks a control that is
        // not part of an array.
        std::optional<double> left, top, width, height;
    };
    using std::nullopt;
    const Row rows[] = {
        {"BO2_O2", -1, 0, 0, 20000, 10500},
        {"AO1", -1, 0, 0, 19000, 11300},
        {"AO2", -1, 0, 0, 19000, 11300},
        {"AO3", -1, 0, 0, 19000, 11300},
        {"AOP", -1, 7000, nullopt, 3500, 4800},
        {"CO2_O2_L2", 0, 12000, 600, nullopt, nullopt},
        {"CO2_O2_L2", 1, 12000, 3120, nullopt, nullopt},
        {"CO2_O2_R1", 0, 12000, 840, nullopt, nullopt},
        {"CO2_O2_R1", 1, 12000, 3360, nullopt, nullopt},
        {"CO2_O2_O3", -1, 12000, nullopt, nullopt, nullopt},
        {"CO2_O2_O2", -1, 12000, nullopt, nullopt, nullopt},
        {"CO2_O2_O1", -1, 120, 240, 10000, 10000},
        {"BO1_O3", -1, 0, 400, 6495, 3855},
        {"BO1_O1", -1, 400, 400, 3000, nullopt},
        {"BO1_O2", -1, 400, 400, nullopt, nullopt},
        {"BO1_P4", -1, 7000, 400, 3600, 1100},
        {"BO2_01", -1, 0, 0, 3000, 5200},
        {"O3_F_VISUCADRE", -1, 0, 0, 18800, 11800},
        {"O3_F_VISUECRAN", -1, 240, 240, 18500, 11000},
        {"O3_TABORD", -1, nullopt, 9380, nullopt, nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name + (r.index >= 0 ? "(" + std::to_string(r.index) + ")" : std::string()));
        const ControlRef c = r.index >= 0 ? w.control(r.name, r.index) : w.control(r.name);
        if (r.left) { EXPECT_EQ(c.left(), *r.left); }
        if (r.top) { EXPECT_EQ(c.top(), *r.top); }
        if (r.width) { EXPECT_EQ(c.width(), *r.width); }
        if (r.height) { EXPECT_EQ(c.height(), *r.height); }
    }
    for (const char* panel : {"AO1", "AO2", "AO3"}) {
        EXPECT_EQ(w.control(panel).caption(), "") << panel;
        EXPECT_EQ(w.control(panel).border_style(), 0) << panel;
    }
    // The two-factor item labels, loaded later from this template, follow their caption.
    const ControlRef item_template = w.control("DO2_O2_O1_L1", 0);
    // Labels loaded from this template are meant to take on its settings, so auto-sizing and the
    // missing border are checked on element 0, the only one present at this stage.
    EXPECT_TRUE(item_template.get().auto_size);
    EXPECT_EQ(item_template.border_style(), 0);
    EXPECT_EQ(w.upper_bound("DO2_O2_O1_L1"), 0);
    // Only the collections panel is shown; its option panels wait for their commands.
    EXPECT_TRUE(w.control("AO1").visible());
    for (const char* hidden : {"AO2", "AO3", "AOP", "BO1_O1", "BO1_O2", "BO1_O3", "BO1_P4"})
        EXPECT_FALSE(w.control(hidden).visible()) << hidden;
}

TEST_F(StatisticsWindow, MultipleLexiconsCannotBeChosen) {
    Form3& form = start_statistics();
    Window& w = form.window;
    const MenuId multiple = *w.find_menu("smn_lexm");
    EXPECT_FALSE(w.menu_choosable(multiple));
    // The entry is hidden as well as refused, while its neighbours below stay choosable.
    EXPECT_FALSE(w.menu_entry(multiple).visible);
    EXPECT_TRUE(w.menu_choosable(*w.find_menu("smn_adlex")));
    EXPECT_TRUE(w.menu_choosable(*w.find_menu("smn_lx")));
}

TEST_F(StatisticsWindow, ACommandOfTheRelevesOverAMapBringsItsPanelBackInFront) {
    Form3& form = start_statistics();
    Window& w = form.window;
    w.show();
    // Each map hides the collections panel; "Lexique" and "Sélection d'items" then show their
    // panels in it, and "AFC" its result panel: the user must see them.
    struct Row {
        const char* map;
        const char* command;
        const char* panel;
    };
    // The first and last rows expect the same panel, BO1_O1, reached through different commands.
    const Row rows[] = {{"smn_v2", "smn_lx", "BO1_O1"}, {"smn_v3", "smn_sl", "BO1_O2"}, {"smn_v2", "smn_mac", "BO1_O1"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.map) + " " + r.command);
        ASSERT_TRUE(w.user_choose(*w.find_menu(r.map)));
        // Confirms that the map really hid the collections panel; otherwise the command would have
        // nothing to bring back.
        EXPECT_FALSE(w.control("AO1").visible());
        ASSERT_TRUE(w.user_choose(*w.find_menu(r.command)));
        EXPECT_TRUE(w.accepts_input(w.control(r.panel).id()));
        EXPECT_FALSE(w.control("AO2").visible());
        EXPECT_FALSE(w.control("AO3").visible());
        // Hides the panel again so that a later row expecting the same one cannot pass on what an
        // earlier row left open.
        w.control(r.panel).hide();
    }
    // The maps themselves are not brought back by a command of these menus.
    ASSERT_TRUE(w.user_choose(*w.find_menu("smn_v2")));
    EXPECT_TRUE(w.control("AO2").visible());
}

TEST_F(StatisticsWindow, ItemsAreAppendedAfterTheFixedPoints) {
    Form3& form = start_statistics();
    // A display sets the count back to the fixed points, then appends its items after them.
    form.maps.planisphere.add_point(12, 34, "premier", 0.5f);
    // Only the count is moved back; the next add_point then takes slot 916 over from "premier"
    // instead of growing the table to 918 entries.
    form.maps.planisphere.nb_points = planisphere_fixed_points;
    EXPECT_EQ(form.maps.planisphere.add_point(40, -20, "colonne", 0.75f), 916);
    EXPECT_EQ(form.maps.planisphere.points_libelles.size(), 917u);
    EXPECT_EQ(form.maps.planisphere.points_libelles[916], "colonne");
    EXPECT_EQ(form.maps.planisphere.points_coord[916], (std::array<std::int32_t, 3>{40, -20, 0}));
    EXPECT_EQ(form.maps.planisphere.points_libelles[915], "AXE 1");

    // The table is not held to 5,000 points.
    while (form.maps.planisphere.nb_points < 5000) form.maps.planisphere.add_point(0, 0, "x", 1.0f);
    // The loop stops at a count of 5000, so this call is the first past it; it returns the new
    // point's number, and with slot 0 the table holds 5002 entries.
    EXPECT_EQ(form.maps.planisphere.add_point(0, 0, "de plus", 1.0f), 5001);
    EXPECT_EQ(form.maps.planisphere.points_libelles.size(), 5002u);
}

}  // namespace
