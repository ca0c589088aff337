// The concordance tab after queries of the panel: lines, scroll bar, sort toggle, line click and
// saved concordances.

#include <algorithm>

#include "exploration_window.h"

using namespace vd;
using namespace vd::testing;

namespace {

// Text 1: forty "chat", each after a word of its own and followed by "chien" (thirty-nine times) or
// a full stop; text 2 holds "maison" and "a/b".
CorpusTexts forty_cats() {
    CorpusTexts texts(2);
    for (int i = 0; i < 40; ++i) {
        const std::string word{'m', static_cast<char>('a' + (i * 7) % 26), static_cast<char>('a' + i / 26)};
        for (const std::string& form : {word, std::string("chat"), std::string(i < 39 ? "chien" : ".")})
            texts[0].push_back(form);
    }
    texts[1] = {"la", "maison", "a/b", "."};
    return texts;
}

class ConcordanceTab : public ExplorationWindow {
protected:
    void SetUp() override {
        ExplorationWindow::SetUp();
        open_corpus(forty_cats());
    }
    fs::path saved_folder() const { return index_folder() / "SAUVEGARDES/CONCORDANCES"; }
    // The lines of the concordance saved under `name` and the clock's stamp (with `taken` its "_2",
    // "_3" ... for a later save within the same second).
    std::vector<std::string> saved(std::string_view name = "chat", std::string_view taken = "") {
        return lines_of(disk_content(saved_folder() / (std::string(name) + "_20240102_030405" + std::string(taken) + ".txt")));
    }
    std::vector<std::string> pane_lines() { return lines_of(control("CFA_conc", 0).text()); }
    void scroll(int value) { input([&] { control("VSC3").set_value(value); }); }
    void save() { ASSERT_TRUE(click(home(), "CFA_LB1")); }
    std::size_t saved_count() const {
        if (!fs::exists(saved_folder())) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(saved_folder()), fs::directory_iterator()));
    }
    // Whether the lines follow the left order (the left contexts read backwards) or the right one.
    static bool left_sorted(const std::vector<std::string>& lines) {
        return std::is_sorted(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            return std::string(a.rbegin() + 77, a.rend()) < std::string(b.rbegin() + 77, b.rend());
        });
    }
    static bool right_sorted(const std::vector<std::string>& lines) {
        return std::is_sorted(lines.begin(), lines.end(),
                              [](const std::string& a, const std::string& b) { return a.substr(60) < b.substr(60); });
    }
};

TEST_F(ConcordanceTab, FortyLinesScrollToggleAndSave) {
    query("chat");
    ControlRef pane = control("CFA_conc", 0);
    std::vector<std::string> lines = pane_lines();
    ASSERT_EQ(lines.size(), 39u);
    // Red occurrences in one column, nothing else coloured.
    std::vector<FormatRun> red;
    for (const FormatRun& run : pane.runs())
        if (run.format.color != colors::black) red.push_back(run);
    ASSERT_EQ(red.size(), 39u);
    for (std::size_t k = 0; k < red.size(); ++k) {
        EXPECT_EQ(red[k].start, k * 139 + 60);
        EXPECT_EQ(red[k].length, 4u);
        EXPECT_EQ(red[k].format.color, rgb(255, 0, 0));
        EXPECT_EQ(lines[k].size(), 137u);
        EXPECT_EQ(lines[k].substr(60, 5), "chat ");
    }
    EXPECT_EQ(pane.sel_length(), 0u);
    EXPECT_EQ(pane.font().name, "Courier New");
    ControlRef bar = control("VSC3");
    EXPECT_TRUE(bar.visible());
    EXPECT_TRUE(bar.enabled());
    EXPECT_EQ(bar.max(), 1);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(control("ONGLET_STAT").caption(), "STATISTIQUES pour la requête : chat. 40 occurrence(s)"_w);
    EXPECT_EQ(control("CF_info").text(),
              "La requête en cours présente \r\n40 occurrence(s), ainsi réparties :\r\nchat 40\r\n"_w);
    EXPECT_TRUE(control("CF_affichage").visible());
    EXPECT_EQ(control("TRB").caption(), "TRI DROIT");
    EXPECT_EQ(form().occ_courante, 1);

    // Scrolled to its end, the concordance is saved whole, from line 1, in the left order.
    scroll(1);
    save();
    const std::vector<std::string> left_order = saved();
    ASSERT_EQ(left_order.size(), 40u);
    EXPECT_TRUE(left_sorted(left_order));
    EXPECT_FALSE(right_sorted(left_order));
    EXPECT_EQ(pane_lines(), std::vector<std::string>(left_order.begin() + 1, left_order.end()));

    // One click: the right order from the top, the caption naming the next order; saved again within
    // the same second, the save takes "_2" and the first stays.
    ASSERT_TRUE(click(home(), "TRB"));
    EXPECT_EQ(control("TRB").caption(), "TRI A GAUCHE");
    EXPECT_EQ(bar.value(), 0);
    save();
    EXPECT_EQ(saved_count(), 2u);
    EXPECT_EQ(saved(), left_order);
    const std::vector<std::string> right_order = saved("chat", "_2");
    EXPECT_TRUE(right_sorted(right_order));
    EXPECT_EQ(pane_lines(), std::vector<std::string>(right_order.begin(), right_order.begin() + 39));
    // A second click: the left order again.
    ASSERT_TRUE(click(home(), "TRB"));
    EXPECT_EQ(control("TRB").caption(), "TRI A DROITE");
    save();
    EXPECT_EQ(saved("chat", "_3"), left_order);
    EXPECT_EQ(saved_count(), 3u);

    // A new query after scrolling starts at the top.
    scroll(1);
    query("chat");
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(pane_lines(), std::vector<std::string>(left_order.begin(), left_order.begin() + 39));
}

TEST_F(ConcordanceTab, ThirtyNineLinesInTheRightOrderAndTheLineClick) {
    query("chat");
    ASSERT_TRUE(click(home(), "TRB"));
    query("chien");
    std::vector<std::string> lines = pane_lines();
    ASSERT_EQ(lines.size(), 39u);
    EXPECT_TRUE(right_sorted(lines));
    EXPECT_FALSE(control("VSC3").visible());
    EXPECT_FALSE(control("VSC3").enabled());

    // The line clicked opens the occurrence shown on it.
    const auto open_line = [&](std::size_t caret, int button) {
        input([&] {
            ControlRef pane = control("CFA_conc", 0);
            pane.select(caret, 0);
            home().user_mouse(pane.id(), EventKind::mouse_up, button, 0, 100, 100);
        });
    };
    const auto occurrence_of = [&](const std::string& line) {
        const QueryResults& r = results();
        for (std::int32_t i = 1; i <= r.nb_occurrences; ++i)
            if (r.tab_contexte_gauche[static_cast<std::size_t>(i)] + r.tab_contexte_droit[static_cast<std::size_t>(i)] == line) return i;
        return 0;
    };
    open_line(5 * 139 + 3, mouse_buttons::right);
    EXPECT_EQ(form().texte_affiche, 0);
    open_line(5 * 139 + 3, mouse_buttons::left);
    const std::int32_t i = occurrence_of(lines[5]);
    ASSERT_GT(i, 0);
    EXPECT_EQ(form().texte_affiche, 1);
    EXPECT_EQ(form().occ_courante, results().rang_occ[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(control("ONGLET_PLEINTEXTE").visible());
    EXPECT_EQ(control("OPT_T1").text(), counter_text("occurrence n° "_w, form().occ_courante));
    ControlRef text = control("RTB_TX");
    EXPECT_EQ(text.sel_start(), static_cast<std::size_t>(results().tab_position_occ[static_cast<std::size_t>(i)] - 1));
    EXPECT_TRUE(text.format_at(text.sel_start()).underline);

    // With the bar at 10, the first line on the screen is line 11.
    query("chat");
    scroll(10);
    const std::string eleventh = pane_lines()[0];
    open_line(0, mouse_buttons::left);
    const std::int32_t j = occurrence_of(eleventh);
    ASSERT_GT(j, 0);
    EXPECT_EQ(form().occ_courante, results().rang_occ[static_cast<std::size_t>(j)]);
}

TEST_F(ConcordanceTab, AQueryThatBuildsNoneLeavesTheTabInert) {
    query("chat");
    scroll(1);
    query("chat", false);
    EXPECT_EQ(control("CFA_conc", 0).text(), "");
    EXPECT_FALSE(control("VSC3").visible());
    ASSERT_TRUE(choose(home(), "smn_ccc"));
    ASSERT_TRUE(click(home(), "TRB"));
    EXPECT_EQ(control("TRB").caption(), "TRI DROIT");
    save();
    EXPECT_EQ(saved_count(), 0u);
    input([&] {
        ControlRef pane = control("CFA_conc", 0);
        home().user_mouse(pane.id(), EventKind::mouse_up, mouse_buttons::left, 0, 10, 10);
    });
    EXPECT_EQ(form().texte_affiche, 0);
    EXPECT_TRUE(control("CF_affichage").visible());
    EXPECT_EQ(control("CFA_conc", 0).text(), "");
    EXPECT_FALSE(control("CF_parametres").visible());

    // A query found nowhere empties it too.
    query("chat");
    query("zzz");
    EXPECT_EQ(control("CFA_conc", 0).text(), "");
}

TEST_F(ConcordanceTab, AListIsNamedListeAndAFormWithASlashMakesOneFileName) {
    press(home(), "Ctrl+R");
    input([&] {
        control("CFP_simple").set_text("");
        control("CFP_multiple").set_text("maison\r\nchien");
    });
    ASSERT_TRUE(click(home(), "CFP_valide"));
    EXPECT_EQ(control("ONGLET_STAT").caption(), "STATISTIQUES pour la requête : LISTE. 40 occurrence(s)"_w);
    // A saved concordance is named after the query typed, not after the form of its first occurrence.
    save();
    EXPECT_EQ(saved("maison_LISTE").size(), 40u);
    press(home(), "Ctrl+R");
    input([&] { control("CFP_lemme").set_text("chat_SM"); });
    ASSERT_TRUE(click(home(), "CFP_valide"));
    save();
    EXPECT_EQ(saved("chat_SM").size(), 40u);
    query("a/b");
    ASSERT_EQ(pane_lines().size(), 1u);
    save();
    EXPECT_EQ(saved("a_b").size(), 1u);
    EXPECT_EQ(saved_count(), 3u);
}

}  // namespace
