// The two-factor map driven through the statistics window: "VALIDATION" with its three colourings,
// a cancel and a malformed file that leave the earlier map, the item lists, "Axe 1" / "Axe 2",
// "RAFRAICHIR GRAPHE", and the detail square of the right button with "MASQUER".

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/color.h"
#include "platform/text.h"
#include "shell/form3.h"
#include "support/headless_app.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Five column items, four row items. With the headless metrics a character of the design font is
// 61 twips wide and a line 162 high.
std::string projection() {
    constexpr std::string_view mark_text = "¤"_w;
    const std::string mark(mark_text);
    return "5/4\r\nParis\t2309\t3936\t0\t0\r\nLyon\t100\t7672\t0\t2\r\nLille\t14900\t3983\t1\t0\r\n"
           "Nantes\t9015\t4825\t2\t0\r\nEspagne\t5000\t5000\t2\t1\r\nchat\t2002\t3434\t0\t0\r\n"
           "chien\t4915\t7899\t0\t2\r\nmaison\t3151\t9900\t1\t1\r\nrue\t700\t9300\t0\t0\r\n**1" + mark +
           "65,01\r\n**2" + mark + "18,8\r\n***65,01\r\n***18,8\r\n***16,19\r\n###127\r\n";
}

class TwoFactorMapTest : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        write("drive_d/afc/coli_PROJ12.txt", projection());
        write("drive_d/afc/COLOR_villes.txt", "pa\t3\r\nparis \t1\r\nchi\t4\r\n");
        HeadlessApp::start();
        w().show();
        choose(w(), "smn_v2");
    }
    Form3& form3() { return app_->form3(); }
    Window& w() { return form3().window; }
    TwoFactorMapCommands& map() { return form3().two_factor_map; }
    ControlRef item(int i) { return w().control("DO2_O2_O1_L1", i); }
    // Chooses the colouring (0 "Aucune", 1 "4 Couleurs", 2 "Mise en gras") and validates.
    void validate(int colouring, bool coding = true) {
        w().control("O2_FPC_OPT", colouring).set_value(1);
        if (colouring > 0 && coding) dialogs_.choose_file("d:/afc/COLOR_villes.txt");
        dialogs_.choose_file("d:/afc/coli_PROJ12.txt");
        choose(w(), "smn_v2");
        click(w(), "PARAP_VAL_2");
    }
    void mouse(std::string_view control, int index, EventKind kind, int button, double x, double y) {
        app_->run([&] { w().user_mouse(*w().find(control, index), kind, button, 0, x, y); });
    }
    // Puts the caret at `caret` in list `index` and releases the button there.
    void list_click(int index, std::size_t caret) {
        w().control("CO2_O2_R1", index).set_sel_start(caret);
        mouse("CO2_O2_R1", index, EventKind::mouse_up, mouse_buttons::left, 100, 100);
    }
    std::vector<std::string> printed(std::string_view control) {
        std::vector<std::string> texts;
        for (const DrawItem& d : w().control(control).display_list())
            if (d.kind == DrawItem::Kind::text) texts.push_back(d.text);
        return texts;
    }
};

TEST_F(TwoFactorMapTest, AucuneDrawsTheMap) {
    validate(0);
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(map().nb_etiquettes_carte, 9);
    EXPECT_EQ(form3().nb_colonnes, 5);
    EXPECT_EQ(form3().mode_projection, "1");
    ASSERT_EQ(form3().classes_contribution.size(), 9u);
    EXPECT_EQ(form3().classes_contribution[3][0], 2.0f);
    // "Paris" is 305 wide: Left 2309 - 152,5 = 2156,5, to the even 2156; Top 3936 - 81.
    EXPECT_EQ(item(1).left(), 2156);
    EXPECT_EQ(item(1).top(), 3855);
    EXPECT_EQ(item(2).left(), 0);                // x = 100
    EXPECT_EQ(item(3).left(), 15000 - 305);      // x = 14900, kept left of 15000
    EXPECT_EQ(item(1).fore_color(), rgb(255, 0, 0));
    EXPECT_TRUE(item(1).font().bold);
    EXPECT_EQ(item(6).fore_color(), colors::black);
    EXPECT_FALSE(item(6).font().bold);
    EXPECT_TRUE(item(6).visible());
    EXPECT_EQ(w().control("CO2_O2_R1", 0).text(), "Paris\r\nLyon\r\nLille\r\nNantes\r\nEspagne\r\n");
    EXPECT_EQ(w().control("CO2_O2_R1", 1).text(), "chat\r\nchien\r\nmaison\r\nrue\r\n");
    ControlRef horizontal = w().control("DO2_O2_O1_Z1");
    EXPECT_TRUE(horizontal.visible());
    EXPECT_EQ(horizontal.get().y1, 5000);
    EXPECT_EQ(horizontal.get().x2, 10000);
    EXPECT_EQ(printed("DO2_O2_O2_P1"),
              (std::vector<std::string>{"Facteur 1 : 65,01 %", "Facteur 2 : 18,8 %", "Facteur 3 : 16,19 %"}));
    const auto& drawing = w().control("DO2_O2_O2_P1").display_list();
    EXPECT_EQ(drawing.front().x1, 1500);
    EXPECT_EQ(drawing.front().y1, 200);
    EXPECT_EQ(drawing.back().kind, DrawItem::Kind::filled_box);
    EXPECT_EQ(drawing.back().color, rgb(250, 100, 100));
    EXPECT_EQ(w().control("BO2_O2").caption(),
              std::string("Axe horizontal : facteur n° 1; % d'inertie : 65,01. __ Axe vertical : facteur n° 2; % d'inertie : 18,8"_w));
    EXPECT_FALSE(w().control("BO2_01").visible());
    EXPECT_TRUE(w().control("BO2_O2").visible());
    EXPECT_TRUE(w().control("CO2_O2_R1", 0).visible());
    EXPECT_TRUE(w().control("CO2_O2_L1").enabled());
    // The detail view stays closed until the first right press.
    EXPECT_FALSE(w().control("DO2_O2_O1_P1").visible());
}

TEST_F(TwoFactorMapTest, FontSizeAndBoldApplyAfterPlacing) {
    w().control("PARAP_PO", 0).set_text("12");
    w().control("PARAP_FO").set_value(1);
    validate(0);
    // Placed as with the design size, then grown to the right and downward.
    EXPECT_EQ(item(1).left(), 2156);
    EXPECT_EQ(item(1).top(), 3855);
    EXPECT_EQ(item(1).font().size, 12);
    EXPECT_EQ(item(1).width(), 5 * 108);
    EXPECT_TRUE(item(6).font().bold);

    w().control("PARAP_PO", 0).set_text("0");
    choose(w(), "smn_v2");
    EXPECT_TRUE(click(w(), "PARAP_VAL_2"));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_NE(dialogs_.messages()[0].find("corps"), std::string::npos);
    EXPECT_EQ(item(1).font().size, 12);
}

TEST_F(TwoFactorMapTest, CodingColoursAndBold) {
    validate(1);
    validate(1);
    EXPECT_EQ(form3().mode_projection, "2");
    // The table holds the file's entries once, whatever the number of validations.
    EXPECT_EQ(map().codage[16].size(), 2u);
    EXPECT_EQ(item(1).fore_color(), rgb(255, 0, 0));    // Paris: "pa", then "paris" wins
    EXPECT_EQ(item(5).fore_color(), colors::black);     // Espagne: another letter class
    EXPECT_EQ(item(7).fore_color(), rgb(0, 128, 0));    // chien
    EXPECT_EQ(item(6).fore_color(), colors::black);     // chat
    EXPECT_EQ(item(2).fore_color(), colors::black);     // a column, bold but not red
    EXPECT_TRUE(item(2).font().bold);

    validate(2);
    EXPECT_EQ(form3().mode_projection, "3");
    EXPECT_EQ(item(7).fore_color(), colors::black);
    EXPECT_TRUE(item(7).font().bold);    // chien: an entry matches
    EXPECT_FALSE(item(6).font().bold);   // chat: none
}

TEST_F(TwoFactorMapTest, CancelOrMalformedFileLeavesTheEarlierMap) {
    validate(0);
    const std::string caption = w().control("BO2_O2").caption();
    w().control("O2_FPC_OPT", 1).set_value(1);
    const auto validate_again = [&] {
        choose(w(), "smn_v2");
        EXPECT_TRUE(click(w(), "PARAP_VAL_2"));
    };
    dialogs_.choose_file_cancel();
    validate_again();
    dialogs_.choose_file("d:/afc/COLOR_villes.txt");
    dialogs_.choose_file_cancel();
    validate_again();
    write("drive_d/afc/bad_PROJ.txt", "1/1\r\na\t1\t2\t0\t0\r\nb\t1\r\n");
    dialogs_.choose_file("d:/afc/COLOR_villes.txt");
    dialogs_.choose_file("d:/afc/bad_PROJ.txt");
    validate_again();
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_NE(dialogs_.messages()[0].find("bad_PROJ.txt"), std::string::npos);
    EXPECT_NE(dialogs_.messages()[0].find("3"), std::string::npos);
    EXPECT_EQ(map().nb_etiquettes_carte, 9);
    EXPECT_EQ(item(9).caption(), "rue");
    EXPECT_EQ(item(1).fore_color(), rgb(255, 0, 0));
    EXPECT_EQ(w().control("BO2_O2").caption(), caption);

    // A map without column items: every item in the row list, the column list hidden.
    write("drive_d/afc/rows_PROJ.txt", "0/2\r\nx\t10\t10\t0\t0\r\ny\t20\t20\t0\t0\r\n");
    w().control("O2_FPC_OPT", 0).set_value(1);
    dialogs_.choose_file("d:/afc/rows_PROJ.txt");
    validate_again();
    EXPECT_EQ(map().nb_etiquettes_carte, 2);
    EXPECT_FALSE(w().find("DO2_O2_O1_L1", 3).has_value());
    EXPECT_FALSE(item(1).font().bold);
    EXPECT_FALSE(w().control("CO2_O2_R1", 0).visible());
    EXPECT_EQ(w().control("CO2_O2_R1", 1).text(), "x\r\ny\r\n");
    EXPECT_TRUE(printed("DO2_O2_O2_P1").empty());
}

TEST_F(TwoFactorMapTest, ListsAxesAndRefresh) {
    validate(0);
    list_click(0, 14);   // "Paris\r\nLyon\r\nL|ille": line 3 of the columns
    list_click(1, 15);   // "chat\r\nchien\r\nm|aison": line 3 of the rows, item 8
    list_click(1, 28);   // after the final CR LF: nothing
    for (int i : {3, 8}) {
        EXPECT_FALSE(item(i).transparent());
        EXPECT_EQ(item(i).back_color(), rgb(0, 255, 0));
    }
    EXPECT_TRUE(item(9).transparent());

    click(w(), "DO2_O2_O3_L1", 0);
    EXPECT_EQ(item(3).back_color(), rgb(255, 128, 255));   // class 1 on axis 1
    EXPECT_FALSE(item(3).transparent());
    EXPECT_EQ(item(4).back_color(), rgb(192, 0, 192));     // class 2
    EXPECT_TRUE(item(1).transparent());
    EXPECT_TRUE(item(7).transparent());                      // class 0 on axis 1
    EXPECT_FALSE(item(8).transparent());                     // class 1, no more green
    EXPECT_EQ(item(8).back_color(), rgb(255, 128, 255));

    click(w(), "DO2_O2_O3_L1", 1);
    EXPECT_TRUE(item(4).transparent());   // class 2 on axis 1, 0 on axis 2
    EXPECT_FALSE(item(2).transparent());
    EXPECT_EQ(item(2).back_color(), rgb(192, 0, 192));

    click(w(), "CO2_O2_L1");
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(item(i).transparent());
    EXPECT_EQ(item(1).fore_color(), rgb(255, 0, 0));
}

TEST_F(TwoFactorMapTest, DetailSquareOfTheRightButton) {
    // With no map the square and the connector are drawn and the box is shown empty.
    app_->run([&] { map().CO2_O2_O1_MouseDown(mouse_buttons::right, 5000, 5000); });
    EXPECT_TRUE(w().control("DO2_O2_O1_P1").visible());
    EXPECT_TRUE(printed("DO2_O2_O1_P1").empty());
    EXPECT_EQ(w().control("DO2_O2_O1_P1").left(), 500);
    EXPECT_EQ(w().control("DO2_O2_O1_P1").width(), 4000);

    validate(0);
    mouse("CO2_O2_O1", -1, EventKind::mouse_down, mouse_buttons::right, 300, 9900);
    EXPECT_EQ(map().carre_x_min, 0);
    EXPECT_EQ(map().carre_y_min, 8668);
    ControlRef box = w().control("DO2_O2_O1_P1");
    EXPECT_EQ(box.left(), 5500);
    EXPECT_EQ(box.top(), 500);
    // "rue" at (608, 9219) is inside; "Lyon" at Left 0 lies on the left side.
    EXPECT_EQ(printed("DO2_O2_O1_P1"), std::vector<std::string>{"rue"});
    EXPECT_EQ(box.display_list()[0].x1, 608 * 3);
    EXPECT_EQ(box.display_list()[0].y1, (9219 - 8668) * 3);
    ControlRef connector = w().control("DO2_O2_O1_Z3");
    EXPECT_TRUE(connector.visible());
    EXPECT_EQ(connector.get().x1, 1332);
    EXPECT_EQ(connector.get().y1, 8668);
    EXPECT_EQ(connector.get().x2, 5500);
    EXPECT_EQ(connector.get().y2, 4500);
    ControlRef top_side = w().control("DO2_O2_O1_Z4", 2);
    EXPECT_EQ(top_side.get().x1, 1332);
    EXPECT_EQ(top_side.get().x2, 0);
    EXPECT_EQ(top_side.get().y1, 8668);

    // Pressed on "Lyon" (Left 0, Top 7591): its own corner is on the shifted square's side.
    mouse("DO2_O2_O1_L1", 2, EventKind::mouse_down, mouse_buttons::right, 3, 3);
    EXPECT_EQ(map().carre_y_min, 6925);
    EXPECT_EQ(map().carre_x_max, 1332);
    EXPECT_TRUE(printed("DO2_O2_O1_P1").empty());
    EXPECT_EQ(box.top(), 500);

    // The left button changes nothing, on the frame or on a label.
    mouse("CO2_O2_O1", -1, EventKind::mouse_down, mouse_buttons::left, 9000, 1000);
    mouse("DO2_O2_O1_L1", 1, EventKind::mouse_down, mouse_buttons::left, 3, 3);
    EXPECT_EQ(map().carre_y_min, 6925);

    click(w(), "EO2_O2_O1_O1_L1");
    EXPECT_FALSE(box.visible());
    EXPECT_FALSE(connector.visible());
    for (int s = 0; s <= 3; ++s) EXPECT_FALSE(w().control("DO2_O2_O1_Z4", s).visible());
    EXPECT_EQ(map().carre_y_min, 6925);
}

}  // namespace
