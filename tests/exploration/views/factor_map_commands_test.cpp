#include "exploration/views/factor_map_commands.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "shell/application.h"
#include "support/headless_app.h"

#include <string>

using namespace vd;

namespace {

// The home window started over a resource folder on c, with maps written on d. Label widths come
// from a table of their own, so that a map can hold a label of any width.
class MapTab : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        start();
        // As loading a corpus does.
        window().menu("mn_afc").set_enabled(true);
        TextMetrics metrics;
        metrics.width = [](std::string_view text, const Font&) {
            if (text == "large") return 600.0;
            if (text == "n") return 45.0;
            return 10.0 * static_cast<double>(text.size());
        };
        metrics.height = [](const Font& font) { return font.size * 20; };
        window().set_text_metrics(metrics);
    }

    Form1& form() { return app_->form1(); }
    Window& window() { return form().window; }
    FactorMapCommands& map() { return form().factor_map; }
    ControlRef item(int k) { return window().control("AFC_LB_IT", k); }

    // Writes the map file d:/CARTES/<name> from its lines and loads it through "Charger une carte".
    void load(const std::string& name, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        write("drive_d/CARTES/" + name, bytes);
        dialogs_.choose_file("d:/CARTES/" + name);
        app_->run([&] { map().smn_chg_Click(); });
    }
};

TEST_F(MapTab, PlacesLabelsByTheirWidthsAndTheirDotsInTheOverview) {
    load("bords.txt", {"large\t100\t10", "large\t9900\t20", "n\t5000\t30"});
    EXPECT_EQ(form().nb_items_carte, 3);
    const double lefts[] = {0, 9200, 4978};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(item(k).left(), lefts[k - 1]);
        EXPECT_EQ(item(k).top(), 10 * k);
        EXPECT_TRUE(item(k).visible());
        EXPECT_EQ(map().tab_positions_carte[static_cast<std::size_t>(k)], (MapPlace{static_cast<std::int32_t>(lefts[k - 1]), 10 * k}));
    }
    EXPECT_EQ(item(1).width(), 600);
    EXPECT_EQ(window().control("AFC_LB_ZOOM", 2).left(), 1379);
    EXPECT_EQ(window().control("AFC_LB_ZOOM", 2).top(), 3);
    // Words only: no column item, no column title.
    EXPECT_EQ(map().nb_colonnes_carte, 0);
    EXPECT_FALSE(window().control("AFC_LB_TIT", 0).visible());
    EXPECT_EQ(window().control("AFC_LB_TIT", 1).caption(), "3 lignes");
}

TEST_F(MapTab, HighlightsKeepOrChangeTheBackStyle) {
    load("carte.txt", {"1\t2000\t2000", "2\t8000\t8000", "maison\t7000\t2500", "rue\t3000\t3000"});
    // Columns open blue on opaque white; rows keep the template's black on a transparent back.
    EXPECT_EQ(item(1).fore_color(), rgb(0, 0, 255));
    EXPECT_FALSE(item(1).transparent());
    EXPECT_TRUE(item(3).transparent());
    EXPECT_EQ(item(3).fore_color(), colors::black);

    ASSERT_TRUE(click(window(), "AFC_LB_LI", 1));
    EXPECT_EQ(item(3).back_color(), rgb(255, 255, 0));
    EXPECT_FALSE(item(3).transparent());
    ASSERT_TRUE(click(window(), "AFC_LB_LI", 1));
    EXPECT_EQ(item(3).back_color(), colors::white);
    EXPECT_TRUE(item(3).transparent());

    // "Ra&fraîchir carte" leaves the columns opaque; "RAFRAICHIR" makes every item transparent,
    // so a column chosen afterwards is yellow behind a transparent back.
    ASSERT_TRUE(click(window(), "AFC_LB_COL", 1));
    ASSERT_TRUE(click(window(), "AFC_LB_LI", 2));
    ASSERT_TRUE(choose(window(), "smn_rfc"));
    EXPECT_EQ(item(1).back_color(), colors::white);
    EXPECT_FALSE(item(1).transparent());
    EXPECT_EQ(item(4).back_color(), colors::white);
    EXPECT_TRUE(item(4).transparent());
    ASSERT_TRUE(click(window(), "AFC_RAF"));
    EXPECT_TRUE(item(1).transparent());
    ASSERT_TRUE(click(window(), "AFC_LB_COL", 2));
    EXPECT_EQ(item(2).back_color(), rgb(255, 255, 0));
    EXPECT_TRUE(item(2).transparent());
    EXPECT_TRUE(window().control("Line3").visible());
}

TEST_F(MapTab, ItemClicksFeedTheCurrentListsOnce) {
    static constexpr std::string_view accented_line = "été_É\t6500\t7000"_w;
    static constexpr std::string_view forms = "maison\r\nporte_avion\r\nété_É\r\n"_w;
    load("carte.txt", {"1\t2000\t2000", "maison_SF\t3000\t6000", "maison\t7000\t2500", "porte_avion\t2500\t8500",
                       std::string(accented_line), "bout_\t5185\t3000"});
    for (int k : {1, 2, 2, 3, 4, 5, 6, 3}) ASSERT_TRUE(click(window(), "AFC_LB_IT", k));
    EXPECT_EQ(form().liste_lemmes_en_cours, "maison_SF\r\nbout_\r\n");
    EXPECT_EQ(form().liste_formes_en_cours, std::string(forms));
    EXPECT_EQ(window().control("CFP_lemme").text(), "bout_");
    EXPECT_EQ(window().control("CFP_simple").text(), "maison");
    // The map stays in front: the query is not run.
    EXPECT_TRUE(window().control("ONGLET_AFC").visible());
    EXPECT_FALSE(window().control("ONGLET_CONC").visible());
}

TEST_F(MapTab, EachLoadOpensTheMapWholeAndACancelLeavesNoItem) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i) lines.push_back(std::to_string(100 + i) + "\t5000\t5000");
    for (int i = 1; i <= 55; ++i) lines.push_back("r" + std::to_string(i) + "\t5000\t5000");
    load("grande.txt", lines);
    window().control("VSC1").set_value(10);
    window().control("VSC2").set_value(5);
    EXPECT_EQ(window().control("AFC_LB_LI", 1).caption(), "r6");
    // A press at the bottom-right corner asks for a 20th step that the bars lack: the last is taken.
    app_->run([&] { window().user_mouse(*window().find("AF_F1"), EventKind::mouse_down, mouse_buttons::right, 0, 9999, 9999); });
    EXPECT_EQ(map().carte_zoomee, 1);
    EXPECT_EQ(window().control("HSC1").value(), 19);
    EXPECT_EQ(item(1).left(), (map().tab_positions_carte[1].left - 450 * 19) * 6);
    EXPECT_EQ(item(1).font().size, 10);

    load("petite.txt", {"a\t5000\t4000", "b\t100\t100"});
    EXPECT_EQ(map().carte_zoomee, 0);
    EXPECT_FALSE(window().control("Frame22").visible());
    EXPECT_FALSE(window().control("HSC1").visible());
    EXPECT_EQ(map().decalage_colonnes_carte, 0);
    EXPECT_EQ(map().decalage_lignes_carte, 0);
    EXPECT_EQ(window().control("AFC_LB_LI", 1).caption(), "a");
    EXPECT_EQ(item(1).left(), 4995);
    EXPECT_EQ(item(1).font().size, 8.25);
    EXPECT_FALSE(window().find("AFC_LB_IT", 3).has_value());

    // A cancelled load: the labels are gone and the count says so; nothing asked a second time.
    dialogs_.choose_file_cancel();
    app_->run([&] { map().smn_chg_Click(); });
    EXPECT_EQ(form().nb_items_carte, 0);
    EXPECT_TRUE(form().tab_items_carte.empty());
    EXPECT_FALSE(window().find("AFC_LB_IT", 1).has_value());
    EXPECT_FALSE(window().find("AFC_LB_ZOOM", 1).has_value());
    EXPECT_FALSE(window().control("AFC_LB_LI", 1).visible());
    EXPECT_EQ(dialogs_.pending_files(), 0u);
    // Every handler that walks the items is harmless on no map.
    ASSERT_TRUE(choose(window(), "smn_rfc"));
    app_->run([&] { map().AF_F1_MouseDown(mouse_buttons::right, 0, 100, 100); });
    app_->run([&] { map().AFC_LB_COL_Click(1); });
    app_->run([&] { map().AFC_LB_LI_Click(1); });
    app_->run([&] { map().AFC_LB_IT_Click(1); });
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(MapTab, AMapWithoutItemsIsAskedForASecondTime) {
    write("drive_d/CARTES/vide.txt", "***1\r\n");
    dialogs_.choose_file("d:/CARTES/vide.txt");
    dialogs_.choose_file_cancel();
    app_->run([&] { map().smn_chg_Click(); });
    EXPECT_EQ(dialogs_.pending_files(), 0u);
    EXPECT_FALSE(window().menu("smn_rfc").enabled());
    EXPECT_TRUE(window().control("ONGLET_AFC").visible());
}

}  // namespace
