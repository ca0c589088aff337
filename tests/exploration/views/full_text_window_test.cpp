// The full-text tab: highlights of the occurrences and crossed contexts, the counters, the three
// groups of arrows and the text chooser.

#include "exploration/views/text_arrows.h"
#include "exploration_window.h"
#include "support/bytes.h"

namespace vd {
bool operator==(const FormatRun& a, const FormatRun& b) {
    return a.start == b.start && a.length == b.length && a.format == b.format;
}
void PrintTo(const FormatRun& r, std::ostream* os) {
    *os << "{" << r.start << "," << r.length << " color=" << r.format.color << (r.format.bold ? " bold" : "")
        << (r.format.underline ? " underline" : "") << "}";
}
}  // namespace vd

using namespace vd;
using namespace vd::testing;

namespace {

// Text 1 without "chat", text 2 with three (offsets 3, 14 and 22 in the pane), text 3 with one.
CorpusTexts three_texts() {
    return {{"le", "chien", "."}, {"un", "chat", "et", "le", "chat", "du", "chat", "."}, {"chat", "noir", "."}};
}

class FullTextTab : public ExplorationWindow {
protected:
    ControlRef pane() { return control("RTB_TX"); }
    bool arrow(int i) { return control("AVANCE", i).enabled(); }
    std::vector<bool> arrows(const ArrowGroup& group) {
        return {arrow(group[0]), arrow(group[1]), arrow(group[2]), arrow(group[3])};
    }
    void press_arrow(int i) { ASSERT_TRUE(click(home(), "AVANCE", i)) << "arrow " << i; }
    // The runs that are not plain black text.
    std::vector<FormatRun> marked() {
        std::vector<FormatRun> runs;
        for (const FormatRun& run : pane().runs())
            if (run.format != RunFormat{}) runs.push_back(run);
        return runs;
    }
    static FormatRun run(std::size_t start, std::size_t length, Color color, bool underline = false) {
        return {start, length, RunFormat{color, true, false, underline}};
    }
    void choose_title(int item) { input([&] { control("OPT_Combo1").set_list_index(item); }); }
};

constexpr Color blue = rgb(0, 0, 255);
constexpr Color red = rgb(255, 0, 0);
const std::vector<bool> all_on{true, true, true, true}, all_off{false, false, false, false};
const std::vector<bool> forwards_only{true, true, false, false}, backwards_only{false, false, true, true};

TEST_F(FullTextTab, OccurrencesCountersAndArrows) {
    open_corpus(three_texts());
    query("chat");
    ASSERT_EQ(press(home(), "Ctrl+N"), Window::KeyOutcome::menu_chosen);
    // The first occurrence's text, its three occurrences bold blue, the first underlined and selected.
    EXPECT_EQ(form().texte_affiche, 2);
    EXPECT_EQ(pane().text(), "un chat et le chat du chat .\r\n");
    EXPECT_EQ(marked(), (std::vector<FormatRun>{run(3, 4, blue, true), run(14, 4, blue), run(22, 4, blue)}));
    EXPECT_EQ(pane().sel_start(), 3u);
    EXPECT_EQ(pane().sel_length(), 4u);
    EXPECT_EQ(control("OPT_T1").text(), "occurrence n° 1"_w);
    EXPECT_EQ(control("OPT_F1_L1").caption(), "2.");
    EXPECT_TRUE(control("ONGLET_PLEINTEXTE").visible());
    EXPECT_FALSE(control("ONGLET_CONC").visible());
    EXPECT_EQ(arrows(text_arrows), all_on);
    EXPECT_EQ(arrows(occurrence_arrows), forwards_only);

    // The first text has none: no highlight, no occurrence before it, the backward text arrows off.
    press_arrow(3);
    EXPECT_EQ(form().texte_affiche, 1);
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(control("OPT_T1").text(), "Pas d'occurrence dans ce texte");
    EXPECT_EQ(form().occ_courante, 0);
    EXPECT_EQ(arrows(text_arrows), forwards_only);
    EXPECT_EQ(arrows(occurrence_arrows), forwards_only);
    EXPECT_FALSE(control("AVANCE", 2).visible());  // an arrow switched off is hidden

    // The next occurrence from there is the first; the next text arrow makes the first current too.
    press_arrow(5);
    EXPECT_EQ(form().texte_affiche, 2);
    EXPECT_EQ(control("OPT_T1").text(), "occurrence n° 1"_w);
    press_arrow(3);
    press_arrow(0);
    EXPECT_EQ(form().occ_courante, 1);
    EXPECT_EQ(pane().sel_start(), 3u);

    // From the last occurrence of text 2, the next one is in text 3; then the forward arrows are off.
    press_arrow(5);
    press_arrow(5);
    EXPECT_EQ(pane().sel_start(), 22u);
    EXPECT_EQ(marked()[2], run(22, 4, blue, true));
    press_arrow(5);
    EXPECT_EQ(form().texte_affiche, 3);
    EXPECT_EQ(marked(), (std::vector<FormatRun>{run(0, 4, blue, true)}));
    EXPECT_EQ(control("OPT_T1").text(), "occurrence n° 4"_w);
    EXPECT_EQ(arrows(occurrence_arrows), backwards_only);
    EXPECT_EQ(arrows(text_arrows), backwards_only);
    press_arrow(8);
    EXPECT_EQ(form().texte_affiche, 2);
    press_arrow(6);
    EXPECT_EQ(form().occ_courante, 4);

    // A query of one occurrence: its four arrows off.
    query("noir");
    ASSERT_EQ(press(home(), "Ctrl+N"), Window::KeyOutcome::menu_chosen);
    press_arrow(3);
    press_arrow(1);
    EXPECT_EQ(form().occ_courante, 1);
    EXPECT_EQ(arrows(occurrence_arrows), all_off);
}

// A sequence whose rarest item has more than 10,000 places but which is found once is highlighted: the
// limit goes by the occurrences found.
TEST_F(FullTextTab, ASequenceFoundOnceIsHighlightedWhateverItsRarestItemCounts) {
    std::vector<std::string> words(10'001, "mot");
    words.insert(words.end(), 10'001, "chat");
    open_corpus({words});
    query("mot chat");
    ASSERT_EQ(results().nb_occurrences, 1);
    ASSERT_EQ(press(home(), "Ctrl+N"), Window::KeyOutcome::menu_chosen);
    EXPECT_EQ(marked(), (std::vector<FormatRun>{run(4 * 10'000, 8, blue, true)}));
    EXPECT_EQ(control("OPT_T1").text(), "occurrence n° 1"_w);
}

TEST_F(FullTextTab, CrossedContextsUnderTheOccurrencesAndDroppedByTheArrows) {
    open_corpus(three_texts());
    query("chat");
    input([&] {
        Form1& f = form();
        // "et" (offset 9) in the window of occurrence 1; a context over occurrence 2; the current one first.
        f.tab_contextes_croises = {{}, {2, 9, 2, 1}, {2, 15, 4, 2}};
        f.nb_contextes_croises = 2;
        f.cooc_courante = 1;
        f.texte_affiche = 2;
        f.premiere_occ = 0;
        AFFICHER_TEXTE(f);
    });
    EXPECT_EQ(marked(), (std::vector<FormatRun>{run(3, 4, blue, true), run(8, 2, red, true), run(14, 4, blue, false),
                                                run(22, 4, blue)}));
    EXPECT_EQ(pane().sel_start(), 8u);
    EXPECT_TRUE(control("OPT_F4").visible());
    EXPECT_TRUE(control("OPT_T2").enabled());
    EXPECT_EQ(arrows(cooccurrence_arrows), forwards_only);

    press_arrow(9);
    EXPECT_EQ(control("OPT_T2").text(), "co-occurrence n° 2"_w);
    EXPECT_EQ(arrows(cooccurrence_arrows), backwards_only);
    press_arrow(12);
    EXPECT_EQ(control("OPT_T2").text(), "co-occurrence n° 1"_w);
    EXPECT_EQ(form().texte_affiche, 2);

    // An occurrence arrow forgets them.
    press_arrow(5);
    EXPECT_FALSE(control("OPT_F4").visible());
    EXPECT_FALSE(control("OPT_T2").enabled());
    for (const FormatRun& r : marked()) EXPECT_EQ(r.format.color, blue);
}

TEST_F(FullTextTab, ArrowsAndPanesSayWhereTheyLead) {
    open_corpus(three_texts());
    const std::pair<int, std::string_view> hints[] = {
        {5, "occurrence suivante"}, {6, "dernière occurrence"}, {7, "occurrence précédente"},
        {8, "première occurrence"}, {9, "co-occurrence suivante"}, {12, "première co-occurrence"}};
    for (const auto& [arrow, hint] : hints) EXPECT_EQ(to_utf8(home().control("AVANCE", arrow).tool_tip()), hint);
    EXPECT_EQ(home().control("CFA_conc", 0).tool_tip(), "Cliquer sur une ligne (bouton gauche) pour aller au plein texte.");
    EXPECT_EQ(to_utf8(home().control("RTB1", 2).tool_tip()), "Cliquez sur un item pour afficher les contextes croisés.");
}

TEST_F(FullTextTab, TheChooserShowsTheFirstTextOfATitle) {
    open_corpus(three_texts(), "A\r\nA\r\nB\r\n");
    ASSERT_EQ(control("OPT_Combo1").item_count(), 2);
    EXPECT_EQ(control("OPT_Combo1").text(), "TABLE");
    query("chat");
    choose_title(0);
    EXPECT_EQ(form().texte_affiche, 1);
    EXPECT_EQ(control("OPT_Combo1").text(), "TABLE");
    EXPECT_EQ(arrows(text_arrows), forwards_only);
    choose_title(1);
    EXPECT_EQ(form().texte_affiche, 3);
    EXPECT_EQ(control("OPT_T1").text(), "occurrence n° 4"_w);
    EXPECT_EQ(arrows(text_arrows), backwards_only);
    choose_title(1);
    EXPECT_EQ(form().texte_affiche, 3);

    // Text 0 changes nothing.
    const std::uint64_t before = home().revision();
    input([&] {
        form().texte_affiche = 0;
        AFFICHER_TEXTE(form());
    });
    EXPECT_EQ(home().revision(), before);
}

TEST_F(FullTextTab, OneTextAndAQueryWithoutDisplayOrder) {
    std::vector<std::string> words(10'001, "mot");
    words.push_back("chat");
    open_corpus({words});
    query("mot", false);
    ASSERT_EQ(results().nb_occurrences, 10'001);
    ASSERT_EQ(press(home(), "Ctrl+N"), Window::KeyOutcome::menu_chosen);
    EXPECT_EQ(form().texte_affiche, 1);
    EXPECT_EQ(form().occ_courante, 0);
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(arrows(occurrence_arrows), all_off);
    EXPECT_EQ(arrows(text_arrows), all_off);

    // The chooser leaves the backward arrows on; they lead nowhere.
    choose_title(0);
    EXPECT_EQ(arrows(text_arrows), backwards_only);
    press_arrow(2);
    EXPECT_EQ(form().texte_affiche, 1);
    EXPECT_EQ(pane().text().substr(0, 8), "mot mot ");
}

// A display text cut short (its last words lost) is refused as a damaged tagged page is, with the
// file, rather than shown without its words; the tab stays as it was.
TEST_F(FullTextTab, ADisplayTextCutShortIsRefused) {
    open_corpus(three_texts());
    const fs::path cut = index_folder() / "TEXTE_AFFICHE/3.txt";
    std::string text = read_bytes(cut);
    text.resize(text.size() - 4);  // "chat noir" and no full stop
    write_bytes(cut, text);
    form().texte_affiche = 3;
    input([&] { AFFICHER_TEXTE(form()); });
    ASSERT_FALSE(dialogs_.messages().empty());
    EXPECT_EQ(dialogs_.messages().back(),
              "Erreur : index endommagé : relancez « Indexer » (fichier d:/CORPUS/LISTE_VRDN_INDEX/TEXTE_AFFICHE/3.txt)"_w);
    EXPECT_FALSE(control("ONGLET_PLEINTEXTE").visible());
    EXPECT_EQ(pane().text(), "");
}

}  // namespace
