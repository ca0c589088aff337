// The planisphere panel driven through the statistics window: display, contributions, detail view
// and rotation, popups, lighting, colouring, list clicks and refresh.

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/maps/graticule.h"
#include "statistics/maps/planisphere_projection.h"
#include "support/headless_app.h"

#include <string>

using namespace vd;

namespace {

// One item line of a projection file. The numbers are kept as text so that a test can write them
// as the file holds them, decimal comma included ("0,31"); the defaults give equal radii and no
// contribution.
struct Item {
    std::string label;
    std::string lon = "10", lat = "0", radius = "1";
    std::string c1 = "0", c2 = "0", c3 = "0";
};

// Writes the header "&columns/rows", then seven TAB-separated fields per item, then the tail as it
// stands. The counts are not checked against the items, so a test can announce 30 rows and supply
// 28.
std::string projection(int columns, int rows, const std::vector<Item>& items, const std::string& tail = "") {
    std::string bytes = "&" + std::to_string(columns) + "/" + std::to_string(rows) + "\r\n";
    for (const Item& i : items)
        bytes += i.label + "\t" + i.lon + "\t" + i.lat + "\t" + i.radius + "\t" + i.c1 + "\t" + i.c2 + "\t" + i.c3 + "\r\n";
    return bytes + tail;
}

// Numbers from 1. Points 1 to 915 belong to the map itself, so item k becomes point 915 + k: "i2"
// is label 917.
std::vector<Item> numbered(int count, const std::string& prefix = "i") {
    std::vector<Item> items;
    for (int k = 1; k <= count; ++k) items.push_back({prefix + std::to_string(k)});
    return items;
}

class PlanisphereTest : public vd::testing::HeadlessApp {
protected:
    // The base set-up must come first, as it builds the application that the drives and the form
    // belong to. form_ only points into that application, and the window is shown through run like
    // every other direct action on it.
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('d', true);
        drive('c', false);
        form_ = &start().form3();
        run([&] { form_->window.show(); });
    }
    void run(const std::function<void()>& f) { app_->run(f); }
    Window& w() { return form_->window; }
    PlanisphereCommands& p() { return form_->planisphere; }
    PlanisphereTables& t() { return form_->maps.planisphere; }
    ControlRef label(int i) { return w().control("O3_VISU_LB1", i); }

    // "Visualisation 3 Facteurs" then "VALIDATION" on `bytes` written as c:/afc/P.txt, under the
    // colouring `option` (0 none) with `coding` as the coding file.
    void display(const std::string& bytes, int option = 0, const std::string& coding = "") {
        write("drive_c/afc/P.txt", bytes);
        ASSERT_TRUE(choose(w(), "smn_v3"));
        run([&] { w().control("O3_FPC_OPT", option).set_value(1); });
        if (option != 0) {
            write("drive_c/afc/COLOR_x.txt", coding);
            dialogs_.choose_file("c:/afc/COLOR_x.txt");
        }
        // Queued after the coding file because the command asks for the coding file first; the
        // other order would hand each reader the wrong file.
        dialogs_.choose_file("c:/afc/P.txt");
        ASSERT_TRUE(click(w(), "PARAP_VAL_3"));
        // Both queued files must have been asked for. One left over would answer the first file
        // dialog of the next command.
        ASSERT_EQ(dialogs_.pending_files(), 0u);
    }
    std::string last_message() {
        const auto m = dialogs_.messages();
        return m.empty() ? "" : m.back();
    }

    Form3* form_ = nullptr;
};

TEST_F(PlanisphereTest, DisplayOfTwelveColumnsOverFortyLines) {
    // Forty items under a header that announces 12 columns and 30 rows: the first 12 are columns
    // and the remaining 28 count as the rows, whatever the header says. The last point is 915 + 40
    // = 955.
    std::vector<Item> items = numbered(40);
    items[0] = {"origine ", "0", "0"};
    items[1] = {"est", "360", "0"};
    items[2] = {"nord", "45", "60"};
    display(projection(12, 30, items, "***12,345\r\n**1\xA4" "3\r\n###x\r\n"));
    EXPECT_TRUE(w().control("O3_F_VISUCADRE").visible());
    EXPECT_TRUE(w().control("O3_TABORD").visible());
    EXPECT_FALSE(w().control("O3_F_PARAM").visible());
    EXPECT_TRUE(w().control("O3_F_CONTRIB").visible());
    EXPECT_TRUE(w().control("O3_RFC", 0).enabled());
    EXPECT_EQ(p().nb_colonnes_planisphere, 12);
    EXPECT_EQ(p().nb_lignes_planisphere, 28);
    EXPECT_DOUBLE_EQ(p().contribution_moyenne_colonnes, 1.0 / 12);
    EXPECT_DOUBLE_EQ(p().contribution_moyenne_lignes, 1.0 / 28);
    EXPECT_EQ(t().nb_points, 955);
    EXPECT_EQ(w().upper_bound("O3_VISU_LB1"), 955);
    // Columns 916 to 927 in the first list, rows 928 to 955 in the second.
    const std::string columns = w().control("O3_RTBX", 0).text();
    EXPECT_TRUE(columns.starts_with("origine\r\nest\r\nnord\r\ni4\r\n"));
    EXPECT_TRUE(columns.ends_with("i12\r\n"));
    EXPECT_EQ(w().control("O3_RTBX", 1).text().substr(0, 5), "i13\r\n");

    // Placed with the size of the caption in the template's font, before the grading enlarges it.
    const Font font = w().control("O3_VISU_LB1", 0).font();
    const double height = w().text_height(font);
    ControlRef origin = label(916);
    EXPECT_EQ(origin.caption(), "origine");
    // On the equator x is 250 + 50 per degree of longitude, and a caption is shifted left by its
    // width times (x - 250) / 18000. At longitude 0 the shift is nothing; at 360 x is 18250 and
    // the shift is the whole width, so captions stay within the map at both edges.
    EXPECT_EQ(origin.left(), 250);
    EXPECT_EQ(origin.top(), round_twips(4705 - height / 2));
    EXPECT_EQ(label(917).left(), 18250 - w().text_width("est", font));
    // At latitude 60 the parallel is shorter and longitude 45 falls at x = 3850, so the shift is
    // 3600 / 18000, a fifth of the width. Latitude grows downwards by 50 twips per degree: 4705 +
    // 60 x 50 = 7705.
    EXPECT_EQ(label(918).left(), 3850 - round_twips(w().text_width("nord", font) * 3600 / 18000));
    EXPECT_EQ(label(918).top(), round_twips(7705 - height / 2));
    // The width follows the enlarged font although the position was computed with the template's,
    // so the two must be measured with different fonts.
    EXPECT_EQ(label(918).width(), w().text_width("nord", label(918).font()));
    EXPECT_GT(label(918).font().size, font.size);
    EXPECT_EQ(w().control("O3_Line1", 1).get().y1, 305);
    EXPECT_EQ(w().control("O3_Line1", 2).get().y2, 9305);

    // A second, smaller display leaves nothing of the first beyond its own points.
    display(projection(0, 2, numbered(2, "r")));
    EXPECT_EQ(t().nb_points, 917);
    EXPECT_EQ(w().upper_bound("O3_VISU_LB1"), 917);
    EXPECT_EQ(w().control("O3_RTBX", 0).text(), "");
    EXPECT_EQ(w().control("O3_RTBX", 1).text(), "r1\r\nr2\r\n");
    EXPECT_EQ(p().contribution_moyenne_colonnes, 1.0 / 12);  // an empty group keeps its mean
    // This file has no lines of inertia, so the chart left by the first display must be emptied.
    EXPECT_TRUE(w().control("O3_PX_INERTIES").display_list().empty());
}

// Each way out of the command is tried in turn over one standing map of two items (points 916 and
// 917), which must be the same at the end.
TEST_F(PlanisphereTest, CancelsAndMalformedFilesKeepTheEarlierMap) {
    display(projection(1, 1, numbered(2)));
    const std::uint64_t before = w().revision();
    ASSERT_TRUE(choose(w(), "smn_v3"));
    dialogs_.choose_file_cancel();
    ASSERT_TRUE(click(w(), "PARAP_VAL_3"));
    // The header announces three columns but a single item follows, which the reader refuses with
    // a message naming the file.
    write("drive_c/afc/BAD.txt", "&3/0\r\na\t1\t1\t1\t1\t1\t1\r\n");
    dialogs_.choose_file("c:/afc/BAD.txt");
    ASSERT_TRUE(click(w(), "PARAP_VAL_3"));
    EXPECT_NE(last_message().find("BAD.txt"), std::string::npos);
    // With a colouring option on, the coding file is the first one asked for, so this cancel falls
    // on it and not on the projection.
    run([&] { w().control("O3_FPC_OPT", 1).set_value(1); });
    dialogs_.choose_file_cancel();  // the coding file
    ASSERT_TRUE(click(w(), "PARAP_VAL_3"));
    run([&] { w().control("O3_PARAPO", 1).set_text("0"); });
    ASSERT_TRUE(click(w(), "PARAP_VAL_3"));
    EXPECT_NE(last_message().find("Erreur"), std::string::npos);
    // A moving revision shows only that the window reacted to the clicks; the points and captions
    // below tell whether the map itself was kept.
    EXPECT_GT(w().revision(), before);
    EXPECT_EQ(t().nb_points, 917);
    EXPECT_EQ(label(917).caption(), "i2");
    EXPECT_EQ(dialogs_.pending_files(), 0u);
}

TEST_F(PlanisphereTest, GradingAndCodingColours) {
    // Equal radii: every item at the mean.
    std::vector<Item> items = {{"col"}, {"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"E"}};
    // Code 1 is red, 2 blue, 3 magenta and 4 green. For an item on several lines the last known
    // code holds: a has 1 then 2 and ends blue, b has 2 then 5 and stays blue because 5 is
    // ignored. "1,0" reads as 1. Items match with their case, so E finds no line and keeps the
    // grey. The column is coded 1 but is not recoloured.
    display(projection(1, 6, items), 1, "col\t1\r\na\t1\r\na\t2\r\nb\t2\r\nb\t5\r\nc\t1,0\r\nd\t4\r\ne\t3\r\n");
    EXPECT_FALSE(label(916).transparent());
    EXPECT_EQ(label(916).fore_color(), rgb(255, 128, 128));  // a column keeps its grading colour
    EXPECT_EQ(label(916).font().size, 8);
    const Color expected[] = {rgb(0, 0, 255), rgb(0, 0, 255), rgb(255, 0, 0), rgb(0, 128, 0), rgb(255, 0, 255),
                              rgb(128, 128, 128)};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(label(917 + k).transparent());
        EXPECT_EQ(label(917 + k).fore_color(), expected[k]);
        EXPECT_EQ(label(917 + k).font().size, 8);
    }
    // Under "2 couleurs" codes 3 and 4 change nothing.
    display(projection(1, 6, items), 2, "d\t4\r\ne\t3\r\n");
    EXPECT_EQ(label(920).fore_color(), rgb(128, 128, 128));
    EXPECT_EQ(label(921).fore_color(), rgb(128, 128, 128));
}

TEST_F(PlanisphereTest, InertiaChart) {
    std::string tail;
    // Ten inertias with the maximum, 25, in fourth place, so that the scale cannot come from the
    // first value. 12,354 shows the rounding to two decimals in the caption.
    for (int k = 0; k < 10; ++k) tail += k == 0 ? "***12,354\r\n" : k == 3 ? "***25\r\n" : "***12,5\r\n";
    display(projection(0, 1, numbered(1)), 0, "");
    display(projection(0, 1, numbered(1), tail));
    std::vector<std::string> texts;
    std::vector<DrawItem> boxes;
    for (const DrawItem& d : w().control("O3_PX_INERTIES").display_list()) {
        if (d.kind == DrawItem::Kind::text) texts.push_back(d.text);
        if (d.kind == DrawItem::Kind::filled_box) boxes.push_back(d);
    }
    // Only the first three factors get a caption, while each of the ten gets a bar.
    EXPECT_EQ(texts, (std::vector<std::string>{"F.1 : 12,35 %", "F.2 : 12,5 %", "F.3 : 12,5 %"}));
    ASSERT_EQ(boxes.size(), 10u);
    // Maximum 25: scale 40, pitch 150; 12,5 gives a bar 500 twips high.
    EXPECT_EQ(boxes[1].x1, 350);
    EXPECT_EQ(boxes[1].x2, 460);
    EXPECT_EQ(boxes[1].y1, 1200);
    EXPECT_EQ(boxes[1].y2, 700);
    EXPECT_EQ(boxes[3].y2, 200);

    display(projection(0, 1, numbered(1), "***7\r\n"));
    texts.clear();
    boxes.clear();
    for (const DrawItem& d : w().control("O3_PX_INERTIES").display_list()) {
        if (d.kind == DrawItem::Kind::text) texts.push_back(d.text);
        if (d.kind == DrawItem::Kind::filled_box) boxes.push_back(d);
    }
    // Factors the file does not give are captioned 0 % but draw no bar. The single bar has the
    // full pitch: 1500 - 40 = 1460.
    EXPECT_EQ(texts, (std::vector<std::string>{"F.1 : 7 %", "F.2 : 0 %", "F.3 : 0 %"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x2 - boxes[0].x1, 1460);
}

TEST_F(PlanisphereTest, ContributionsPerAxis) {
    // Ten columns and two rows give means of 1/10 and 1/2. Each item is held against the mean of
    // its own group, with strict limits at 1.5 and 3 times that mean.
    std::vector<Item> items = numbered(12);
    items[0].c1 = "0,31";   // > 3 x 1/10
    items[1].c1 = "0,2";    // > 1.5 x 1/10
    items[2].c1 = "0,15";   // not above 1.5 x 1/10
    items[3].c1 = "0,3";    // exactly three times: moderate
    items[9].c1 = "0,31";   // the last column, against the column mean
    items[10].c1 = "0,31";  // the first row, against the row mean 1/2
    items[11].c2 = "0,9";
    display(projection(10, 2, items));
    ASSERT_TRUE(click(w(), "O3_CONTRIB_LB", 0));
    EXPECT_EQ(label(916).back_color(), rgb(255, 128, 255));
    EXPECT_FALSE(label(916).transparent());
    EXPECT_EQ(label(917).back_color(), rgb(255, 192, 255));
    EXPECT_TRUE(label(918).transparent());  // and no longer the white of the columns
    EXPECT_EQ(label(919).back_color(), rgb(255, 192, 255));
    EXPECT_FALSE(label(925).transparent());
    // The first row has the same 0,31 as two strongly marked columns, but its limit is 1.5 x 1/2 =
    // 0,75, so it stays unmarked.
    EXPECT_TRUE(label(926).transparent());
    EXPECT_TRUE(label(1).transparent());
    // Choosing another axis clears the marks of the previous one. On this axis only the last row
    // stands out: 0,9 lies between 0,75 and 1,5, hence the moderate colour.
    ASSERT_TRUE(click(w(), "O3_CONTRIB_LB", 1));
    EXPECT_TRUE(label(916).transparent());
    EXPECT_EQ(label(927).back_color(), rgb(255, 192, 255));
}

TEST_F(PlanisphereTest, DetailViewAndRotation) {
    // Two items share the caption "same" at distant places, which shows that re-centring looks an
    // item up by its caption and not by the mark clicked.
    std::vector<Item> items = {{"a", "40", "20"}, {"same", "41", "21"}, {"b", "200", "0"}, {"same", "100", "-30"}};
    display(projection(2, 2, items));
    run([&] { w().user_double_click(label(916).id()); });
    EXPECT_TRUE(w().control("O3_F_ZOOMCADRE").visible());
    EXPECT_FALSE(w().control("O3_F_VISUCADRE").visible());
    EXPECT_EQ(w().control("O3_F_ZOOMCADRE").width(), 20000);
    // a and the first "same" are placed; b and the second "same" lie outside the band.
    EXPECT_EQ(t().nb_reperes, detail_fixed_marks + 2);
    EXPECT_EQ(w().control("O3_ZOOM_LB1", 9219).caption(), "a");
    // The clicked item sits at (7000, 7000), the centre of the detail view, and item marks are
    // numbered after the fixed ones.
    EXPECT_EQ(w().control("O3_ZOOM_LB1", 9219).left(), 7000);
    EXPECT_EQ(w().control("O3_ZOOM_LB1", 9219).top(), 7000);
    EXPECT_EQ(w().control("O3_ZOOM_LB1", 9219).fore_color(), label(916).fore_color());
    EXPECT_EQ(w().control("O3_ZOOM_RTB").text(), "a\r\nsame\r\n");
    // Counts the fixed marks left visible. The limits are loose on purpose of the check: some of
    // the graticule must show, but less than half of it, as the rest lies outside the band.
    int shown = 0;
    for (int j = 1; j <= detail_fixed_marks; ++j) shown += w().control("O3_ZOOM_LB1", j).visible();
    EXPECT_GT(shown, 500);
    EXPECT_LT(shown, detail_fixed_marks / 2);

    // Re-centring on a shared caption takes the later item (100, -30).
    run([&] { w().user_double_click(w().control("O3_ZOOM_LB1", 9220).id()); });
    // The marks of the previous centre must be unloaded, or labels would remain beyond nb_reperes.
    EXPECT_EQ(w().upper_bound("O3_ZOOM_LB1"), t().nb_reperes);
    ASSERT_GE(t().nb_reperes, detail_fixed_marks + 1);
    bool centred = false;
    // Searches all item marks, since the place of the central item among them depends on which
    // others fall inside the band.
    for (int j = detail_fixed_marks + 1; j <= t().nb_reperes; ++j) {
        const ControlRef l = w().control("O3_ZOOM_LB1", j);
        if (l.caption() == "same" && l.left() == 7000 && l.top() == 7000) centred = true;
    }
    EXPECT_TRUE(centred);
    // A "+" mark centres on longitude 0, latitude 0: no item there is central.
    run([&] { w().user_double_click(w().control("O3_ZOOM_LB1", 1).id()); });
    EXPECT_EQ(w().upper_bound("O3_ZOOM_LB1"), t().nb_reperes);
    // Closing drops the item marks but keeps the fixed ones, ready for the next opening, and
    // brings the whole map and its tabs back.
    ASSERT_TRUE(click(w(), "O3_F_ZOOM_LB"));
    EXPECT_EQ(t().nb_reperes, detail_fixed_marks);
    EXPECT_EQ(w().upper_bound("O3_ZOOM_LB1"), detail_fixed_marks);
    EXPECT_TRUE(w().control("O3_F_VISUCADRE").visible());
    EXPECT_TRUE(w().control("O3_TABORD").visible());

    // A graticule dot opens on (0, 0).
    run([&] { w().user_double_click(label(500).id()); });
    EXPECT_EQ(w().control("O3_ZOOM_LB1", 1 + 90).left(), 7000);  // meridian 0 at latitude 0
    EXPECT_EQ(w().control("O3_ZOOM_LB1", 1 + 90).top(), 7000);
    // "Visualisation 3 Facteurs" closes the view first.
    ASSERT_TRUE(choose(w(), "smn_v3"));
    EXPECT_FALSE(w().control("O3_F_ZOOMCADRE").visible());
    EXPECT_EQ(t().nb_reperes, detail_fixed_marks);

    // Rotation: 270 -> 360, 300 -> 30, 360 -> 90; dots stay, Tops stay.
    display(projection(0, 3, {{"x", "270", "10"}, {"y", "300"}, {"z", "360"}}));
    const double top = label(916).top();
    const double dot_left = label(815).left();
    ASSERT_TRUE(click(w(), "O3_FVC_ROT_LB", 0));
    EXPECT_EQ(t().points_coord[916][0], 360);
    EXPECT_EQ(t().points_coord[917][0], 30);
    EXPECT_EQ(t().points_coord[918][0], 90);
    // Point 906 is an axis label at longitude 0. It turns with the items, unlike the dots of the
    // graticule.
    EXPECT_EQ(t().points_coord[906][0], 90);
    EXPECT_EQ(label(916).top(), top);
    EXPECT_EQ(label(815).left(), dot_left);
    // The new Left must agree with the projection of the turned coordinates and with the label's
    // present width, by the same shift as on display.
    const PlanispherePosition at = PROJECTION_PLANISPHERE(360, 10);
    EXPECT_EQ(label(916).left(), round_twips(planisphere_label_left(at.x, label(916).width())));
    // A display puts the axis labels back.
    display(projection(0, 1, numbered(1)));
    EXPECT_EQ(t().points_coord[906][0], 0);
    EXPECT_EQ(t().points_coord[915][0], 270);
    // Axis labels are put back with the width they had on creation, so that is the width to
    // compute with here.
    EXPECT_EQ(label(906).left(), planisphere_label_left(PROJECTION_PLANISPHERE(0, -91).x, planisphere_label_width_on_creation));
}

TEST_F(PlanisphereTest, CrowdedLabelPopups) {
    display(projection(0, 5, numbered(5)));
    const double width = label(916).width();
    // The labels are moved by hand to sit on either side of each limit. i2 is one twip inside both
    // limits of i1, i3 is exactly one width away and i4 exactly 200 twips above, so only i2 joins
    // i1 in the list.
    run([&] {
        label(916).move(3000, 5999);
        label(917).move(3000 + width - 1, 5999 + 199);
        label(918).move(3000 + width, 5999);    // one width away: not listed
        label(919).move(3000, 5999 - 200);      // 200 twips away: not listed
        label(920).move(12000, 6000);
    });
    const auto release = [&](int index, int button) {
        run([&] { w().user_mouse(label(index).id(), EventKind::mouse_up, button, 0, 0, 0); });
    };
    ControlRef box = w().control("O3F_TB");
    // Only the right button opens the box; the left one must leave it hidden.
    release(916, mouse_buttons::left);
    EXPECT_FALSE(box.visible());
    release(916, mouse_buttons::right);
    EXPECT_TRUE(box.visible());
    EXPECT_EQ(box.text(), "i1\r\ni2\r\n");
    EXPECT_EQ(box.height(), 500);
    // The box goes 500 twips below and right of a label near the top left, and 500 above and left
    // of one further on. A Top of 5999 still counts as high, 6000 does not: 5999 + 500 here, 6000
    // - 500 for i5 below.
    EXPECT_EQ(box.top(), 5999 + 500);
    EXPECT_EQ(box.left(), 3500);
    EXPECT_EQ(box.width(), 1455);
    release(920, mouse_buttons::right);
    EXPECT_EQ(box.text(), "i5\r\n");
    EXPECT_EQ(box.top(), 5500);
    EXPECT_EQ(box.left(), 11500);
    // Moving the mouse over the box is what dismisses it.
    run([&] { w().user_mouse(box.id(), EventKind::mouse_move, 0, 0, 0, 0); });
    EXPECT_FALSE(box.visible());
    // A dot with no item near lists nothing.
    release(1, mouse_buttons::right);
    EXPECT_FALSE(box.visible());

    // The detail view's box: thresholds 4000 and 7000; hidden when the view re-centres.
    run([&] { w().user_double_click(label(916).id()); });
    ControlRef zoom_box = w().control("O3F_ZOOMTB");
    run([&] { w().user_mouse(w().control("O3_ZOOM_LB1", 9219).id(), EventKind::mouse_up, 2, 0, 0, 0); });
    EXPECT_TRUE(zoom_box.visible());
    // The central mark is at (7000, 7000), on or past both thresholds, so the box goes 500 up and
    // left. Moved to (6999, 3999) it is just short of both, and the box goes to 7499 and 4499.
    EXPECT_EQ(zoom_box.top(), 6500);
    EXPECT_EQ(zoom_box.left(), 6500);
    run([&] {
        w().control("O3_ZOOM_LB1", 9219).move(6999, 3999);
        w().user_mouse(w().control("O3_ZOOM_LB1", 9219).id(), EventKind::mouse_up, 2, 0, 0, 0);
    });
    EXPECT_EQ(zoom_box.top(), 4499);
    EXPECT_EQ(zoom_box.left(), 7499);
    run([&] { w().user_double_click(w().control("O3_ZOOM_LB1", 9219).id()); });
    EXPECT_FALSE(zoom_box.visible());
}

TEST_F(PlanisphereTest, LightingByAText) {
    // Items: Paris twice (the lower point is lit), paris, b, c.
    display(projection(1, 4, {{"Paris"}, {"paris"}, {"b"}, {"Paris"}, {"c"}}));
    // Seven tags in stretches of three, punctuation counted as a tag: Paris b full stop, then c x
    // b, then c alone.
    write("drive_c/t/T.txt", "<M f=Paris ><M f=b ><PC f=. ><M f=c ><M f=x ><M f=b ><M f=c >\r\n");
    dialogs_.choose_file("c:/t/T.txt");
    dialogs_.answer("2");
    dialogs_.answer("3");
    // The first click asks the questions and clears the labels without lighting anything. Each
    // later click lights the next stretch in place of the last one, and the click after the final
    // stretch ends the run with "Fini".
    ASSERT_TRUE(click(w(), "Command1"));
    EXPECT_TRUE(p().eclairage_actif);
    EXPECT_TRUE(label(917).transparent());
    ASSERT_TRUE(click(w(), "Command1"));  // Paris, b, the full stop
    EXPECT_FALSE(label(916).transparent());
    EXPECT_EQ(label(916).back_color(), rgb(255, 128, 128));
    // Words match with their case, so "paris" stays dark. Of the two points captioned Paris, 916
    // is lit and 919 is not.
    EXPECT_TRUE(label(917).transparent());
    EXPECT_FALSE(label(918).transparent());
    EXPECT_TRUE(label(919).transparent());
    for (int dot = 1; dot <= 905; ++dot) ASSERT_TRUE(label(dot).transparent());
    ASSERT_TRUE(click(w(), "Command1"));  // c, x, b
    EXPECT_TRUE(label(916).transparent());
    EXPECT_FALSE(label(920).transparent());
    ASSERT_TRUE(click(w(), "Command1"));  // c
    EXPECT_TRUE(label(918).transparent());
    ASSERT_TRUE(click(w(), "Command1"));
    EXPECT_EQ(last_message(), "Fini 3   3");
    EXPECT_FALSE(p().eclairage_actif);
    EXPECT_TRUE(label(920).transparent());

    // Modes 0 and 1 keep the stretches of every line; a wrong mode opens nothing.
    write("drive_c/t/L.txt", "<M f=b ><PC f=. ><M f=c >\r\n<M f=Paris >\r\n<M f=c >\r\n");
    dialogs_.choose_file("c:/t/L.txt");
    dialogs_.answer("0");
    ASSERT_TRUE(click(w(), "Command1"));
    // Mode 0 cuts at punctuation as well as at line ends, so the first line gives two stretches
    // and the file four; mode 1 gives one per line, three in all. The loops click once more than
    // that to reach the end message.
    EXPECT_EQ(p().troncons.size(), 4u);
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(click(w(), "Command1"));
    EXPECT_EQ(last_message(), "Fini 4   4");
    dialogs_.choose_file("c:/t/L.txt");
    dialogs_.answer("1");
    ASSERT_TRUE(click(w(), "Command1"));
    EXPECT_EQ(p().troncons.size(), 3u);
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(click(w(), "Command1"));
    EXPECT_EQ(last_message(), "Fini 3   3");
    // Any other mode is asked again, naming the three; a cancel then sets nothing up.
    dialogs_.choose_file("c:/t/L.txt");
    for (const char* answer : {"5", "x", "1.0"}) dialogs_.answer(answer);
    dialogs_.answer_cancel();
    // The prompts so far are counted so that the comparison below concerns only the new ones:
    // three refused answers and the cancelled one make four identical questions. "1.0" is refused
    // although it equals 1.
    const std::size_t asked = dialogs_.prompts().size();
    ASSERT_TRUE(click(w(), "Command1"));
    EXPECT_EQ(last_message(), "Réponse non prévue : répondez par 0, 1 ou 2."_w);
    EXPECT_EQ(dialogs_.prompts(), [&] {
        std::vector<std::string> prompts = dialogs_.prompts();
        prompts.resize(asked);
        prompts.insert(prompts.end(), 4, "Mode de subdivision ?");
        return prompts;
    }());
    EXPECT_FALSE(p().eclairage_actif);
    dialogs_.choose_file("c:/t/L.txt");
    dialogs_.answer("2");
    // A stretch length of 0 is refused, since such stretches would never advance through the text;
    // nothing is set up.
    dialogs_.answer("0");
    ASSERT_TRUE(click(w(), "Command1"));
    EXPECT_FALSE(p().eclairage_actif);
    dialogs_.choose_file_cancel();
    ASSERT_TRUE(click(w(), "Command1"));
    EXPECT_FALSE(p().eclairage_actif);
    EXPECT_EQ(dialogs_.pending_answers(), 0u);
}

TEST_F(PlanisphereTest, ColouringByMetadata) {
    display(projection(1, 6, {{"col"}, {"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}, {"r6"}}));
    // Queues the answers, runs the command and requires all of them to have been used, so each
    // call also checks how many questions were asked.
    const auto colour = [&](std::vector<std::string> answers) {
        for (std::string& a : answers) dialogs_.answer(a);
        ASSERT_TRUE(click(w(), "O3_COLOR"));
        ASSERT_EQ(dialogs_.pending_answers(), 0u);
    };
    // Without its file the command asks nothing.
    colour({});
    EXPECT_NE(last_message().find("METADONNEES_COLORATION.txt"), std::string::npos);
    write("drive_c/afc/METADONNEES_COLORATION.txt",
          "x\tsexe\tepoque\r\nr1\t2\t0\r\nr2\t1\t\r\nr3\t0\t2\r\nr4\t0\t1\r\nr5\t1\t2\r\nr6\r\n");
    // The first metadata alone gives cyan, the second alone red, strong for 2 and pale for 1. r5
    // has 1 and 2 and takes a colour of its own for the pair. Zero or an empty field counts as no
    // value, and r6, with no fields, is left unmarked.
    colour({"sexe", "O", "epoque"});
    const Color expected[] = {rgb(0, 255, 255), rgb(192, 255, 255), rgb(255, 128, 128), rgb(255, 192, 192),
                              rgb(255, 128, 255)};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(label(917 + k).transparent());
        EXPECT_EQ(label(917 + k).back_color(), expected[k]);
    }
    EXPECT_TRUE(label(922).transparent());
    EXPECT_FALSE(label(916).transparent());  // the column keeps its white
    // "n", or the default "N": only the first metadata; a typo is asked again.
    colour({"sexe", "n"});
    EXPECT_TRUE(label(919).transparent());
    EXPECT_EQ(label(921).back_color(), rgb(192, 255, 255));
    // "oui" is refused and the question put again; the empty answer then takes the default, N.
    colour({"sexe", "oui", ""});
    EXPECT_EQ(dialogs_.messages().back(), "Réponse non prévue : répondez par O ou N."_w);
    EXPECT_TRUE(label(919).transparent());
    // An unknown name: the message for it, the second question all the same, then nothing changes.
    colour({"age", "O", "sexe"});
    const auto messages = dialogs_.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "Cette métadonnée n'est pas accessible dans votre fichier"_w);
    EXPECT_EQ(messages.back(), "Saisie erronée. Recommencez."_w);
    EXPECT_EQ(label(921).back_color(), rgb(192, 255, 255));
    // " o " is a yes; names typed with blanks around them name their columns.
    colour({" sexe\xA0", " o ", "epoque\t"});
    EXPECT_FALSE(label(919).transparent());
    EXPECT_EQ(label(917).back_color(), rgb(0, 255, 255));
    // A label that is not the row item of its line.
    write("drive_c/afc/METADONNEES_COLORATION.txt", "x\tsexe\r\nr2\t1\r\n");
    ASSERT_TRUE(click(w(), "O3_COLOR"));
    EXPECT_NE(last_message().find("METADONNEES_COLORATION.txt"), std::string::npos);
}

TEST_F(PlanisphereTest, ListClicksAndRefresh) {
    // Columns i1 to i30 are points 916 to 945 and rows i31 to i35 are 946 to 950.
    display(projection(30, 5, numbered(35)));
    EXPECT_FALSE(label(916).transparent());
    run([&] {
        ControlRef rows = w().control("O3_RTBX", 1);
        // The caret tells which line was clicked. i34 is the fourth line of the row list, hence
        // point 946 + 3 = 949.
        rows.set_sel_start(rows.text().find("i34"));
        w().raise(EventKind::click, rows.id());
    });
    EXPECT_FALSE(label(949).transparent());
    EXPECT_EQ(label(949).back_color(), rgb(0, 255, 0));
    run([&] {
        ControlRef columns = w().control("O3_RTBX", 0);
        columns.set_sel_start(2);
        w().raise(EventKind::click, columns.id());
        ControlRef rows = w().control("O3_RTBX", 1);
        rows.set_sel_start(rows.text().size());  // the empty line after the last item
        w().raise(EventKind::click, rows.id());
    });
    EXPECT_EQ(label(916).back_color(), rgb(0, 255, 0));
    EXPECT_TRUE(label(950).transparent());
    // Refreshing clears the green of the list clicks and the white of the columns alike, over
    // dots, axis labels and items.
    ASSERT_TRUE(click(w(), "O3_RFC", 0));
    for (int i = 1; i <= t().nb_points; ++i) ASSERT_TRUE(label(i).transparent());
}

}  // namespace
