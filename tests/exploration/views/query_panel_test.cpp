// The handlers of the query panel "Paramètres de la requête" and the commands of "&Exploration"
// that switch the concordance tab.

#include "exploration_window.h"

using namespace vd;
using namespace vd::testing;

namespace {

class QueryPanelHandlers : public ExplorationWindow {
protected:
    void SetUp() override {
        ExplorationWindow::SetUp();
        open_corpus({{"la", "maison", "du", "chat", "."}});
        QueryCommands& q = form().query;
        std::function<void()> shown = q.concordance_hook;
        q.concordance_hook = [this, shown] {
            ++runs_;
            shown();
        };
        press(home(), "Ctrl+R");
    }
    int selected_option() {
        for (int i = 0; i < 4; ++i)
            if (control("CFP_OPTX", i).value() == 1) return i;
        return -1;
    }
    void type(std::string_view field, std::string_view text) {
        input([&] { home().user_type(control(field).id(), text); });
    }
    int runs_ = 0;
};

TEST_F(QueryPanelHandlers, EnterAtTheEndOfASingleFieldRunsTheQueryOnce) {
    EXPECT_EQ(control("CFPE_long").text(), "15");
    EXPECT_TRUE(control("CFP_empan").visible());
    type("CFP_simple", "maison\r");
    EXPECT_EQ(control("CFP_simple").text(), "maison");
    EXPECT_EQ(selected_option(), 0);
    EXPECT_EQ(runs_, 1);
    EXPECT_EQ(results().nb_occurrences, 1);

    press(home(), "Ctrl+R");
    type("CFP_lemme", "chat_SM\r");
    EXPECT_EQ(control("CFP_lemme").text(), "chat_SM");
    EXPECT_EQ(selected_option(), 2);
    EXPECT_EQ(runs_, 2);

    // In a list, Enter only adds a line; a paste selects the list's option.
    press(home(), "Ctrl+R");
    type("CFP_multiple", "chat\r");
    EXPECT_EQ(runs_, 2);
    EXPECT_EQ(selected_option(), 1);
    ASSERT_TRUE(click(home(), "CFP_OPTX", 0));
    input([&] { control("CFP_multiple").set_sel_text("maison\r\n"); });
    EXPECT_EQ(selected_option(), 1);
    type("CFP_lemlist", "x");
    EXPECT_EQ(selected_option(), 3);
}

TEST_F(QueryPanelHandlers, SpanLengthMessagesAndFrame) {
    struct Row { std::string_view typed, message; };
    const std::string_view too_long = "0Ce champ ne peut contenir qu'un nombre de 1 à 50"_w;
    const std::string_view not_digits = "1Ce champ ne peut contenir qu'un nombre de 1 à 50"_w;
    const std::string_view out_of_range = "2Ce champ ne peut contenir qu'un nombre de 1 à 50"_w;
    const Row rows[] = {{"123", too_long}, {"1a", not_digits}, {"51", out_of_range}, {"0", out_of_range},
                        {"50", ""}, {"5", ""}, {"", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        const std::size_t before = dialogs_.messages().size();
        input([&] { control("CFPE_long").set_text(row.typed); });
        EXPECT_EQ(control("CFPE_long").text(), row.typed);
        const std::vector<std::string> shown = dialogs_.messages();
        if (row.message.empty()) {
            EXPECT_EQ(shown.size(), before);
        } else {
            ASSERT_EQ(shown.size(), before + 1);
            EXPECT_EQ(shown.back(), row.message);
        }
    }
    ASSERT_TRUE(click(home(), "CFP_empex"));
    EXPECT_FALSE(control("CFP_empan").visible());
    ASSERT_TRUE(click(home(), "CFP_empex"));
    EXPECT_TRUE(control("CFP_empan").visible());
}

TEST_F(QueryPanelHandlers, NewQueryTakesTheCurrentListsAndValidationHidesTheMessage) {
    form().liste_formes_en_cours = "maison\r\nchat\r\n";
    form().liste_lemmes_en_cours = "chat_SM\r\n";
    ASSERT_EQ(press(home(), "Ctrl+R"), Window::KeyOutcome::menu_chosen);
    EXPECT_EQ(control("CFP_multiple").text(), "maison\r\nchat\r\n");
    EXPECT_EQ(control("CFP_lemlist").text(), "chat_SM\r\n");
    EXPECT_EQ(selected_option(), 3);
    EXPECT_EQ(home().focused(), control("CFP_multiple").id());
    EXPECT_TRUE(control("CF_parametres").visible());
    EXPECT_FALSE(control("CF_affichage").visible());
    EXPECT_EQ(runs_, 0);

    // A query found nowhere leaves its message; the next validation hides it before running.
    ASSERT_TRUE(click(home(), "CFP_OPTX", 0));
    input([&] { control("CFP_simple").set_text("zzz"); });
    ASSERT_TRUE(click(home(), "CFP_valide"));
    EXPECT_TRUE(control("ONGLET_CONC_LB1").visible());
    input([&] { control("CFP_simple").set_text("maison"); });
    ASSERT_TRUE(click(home(), "CFP_valide"));
    EXPECT_FALSE(control("ONGLET_CONC_LB1").visible());

    // "&Statistiques" and "Concordance en cours" switch the tab.
    ASSERT_TRUE(choose(home(), "smn_st"));
    EXPECT_TRUE(control("ONGLET_STAT").visible());
    EXPECT_FALSE(control("ONGLET_CONC").visible());
    ASSERT_TRUE(choose(home(), "smn_ccc"));
    EXPECT_TRUE(control("ONGLET_CONC").visible());
    EXPECT_TRUE(control("CF_info").visible());
    EXPECT_FALSE(control("ONGLET_STAT").visible());
    EXPECT_EQ(control("CFA_conc", 0).text().substr(60, 6), "maison");
}

class UntaggedIndex : public ExplorationWindow {};

TEST_F(UntaggedIndex, LemmaQueriesAndLemmaPanesSayTheIndexHoldsNoLemma) {
    // An index made before the texts were tagged: its words carry no lemma.
    open_corpus({{"la", "maison", "du", "chat", "."}}, {}, false);
    const std::string notice(no_lemma_message());
    press(home(), "Ctrl+R");
    ASSERT_TRUE(click(home(), "CFP_OPTX", 2));
    input([&] { control("CFP_lemme").set_text("chat_SM"); });
    ASSERT_TRUE(click(home(), "CFP_valide"));
    EXPECT_EQ(dialogs_.messages().back(), notice);
    EXPECT_FALSE(control("ONGLET_CONC_LB1").visible());
    EXPECT_TRUE(control("CF_parametres").visible());

    // A form is found, its cooccurrent forms listed, and the lemma panes say why they list none.
    const std::size_t before = dialogs_.messages().size();
    query("maison");
    EXPECT_EQ(dialogs_.messages().size(), before);
    EXPECT_EQ(results().nb_occurrences, 1);
    EXPECT_NE(control("RTB1", 1).text().find("chat"), std::string::npos);
    EXPECT_EQ(control("RTB1", 2).text(), notice);
    EXPECT_EQ(control("RTB1", 3).text(), notice);
}

}  // namespace

namespace {

class IndexAnswers : public ExplorationWindow {
protected:
    // One text of 1,000 units: "le chat dort" first, "chien" at 901 (page 5), full stops elsewhere.
    void open_long_text() {
        std::vector<std::string> words(1000, ".");
        words[0] = "le";
        words[1] = "chat";
        words[2] = "dort";
        words[900] = "chien";
        open_corpus({words});
    }
};

// A query that the index refuses as damaged empties the panes that described the query before, and the
// statistics tab loses its caption naming it: they would read as the answer to the query refused.
TEST_F(IndexAnswers, AQueryRefusedByADamagedIndexEmptiesThePanesOfTheQueryBefore) {
    open_long_text();
    query("chat");
    ASSERT_EQ(results().nb_occurrences, 1);
    ASSERT_NE(control("CF_info").text(), "");
    ASSERT_NE(control("ONGLET_STAT").caption(), "Résultats stats"_w);
    ASSERT_NE(control("RTB1", 1).text().find("dort"), std::string::npos);
    fs::remove(index_folder() / "TEXTE_ETIQUETE/5.txt");
    query("chien");
    ASSERT_FALSE(dialogs_.messages().empty());
    EXPECT_TRUE(dialogs_.messages().back().starts_with("Erreur : index endommagé : relancez « Indexer »"_w))
        << dialogs_.messages().back();
    EXPECT_EQ(form().nb_occurrences, 0);
    EXPECT_EQ(control("CF_info").text(), "");
    EXPECT_EQ(control("CFA_conc", 0).text(), "");
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(control("RTB1", i).text(), "") << i;
    EXPECT_EQ(control("ONGLET_STAT").caption(), "Résultats stats"_w);
    EXPECT_TRUE(control("CF_parametres").visible());
}

// An index kept on another disk behind a link at its own name answers its queries whole; the map marks,
// which nothing writes through the link, are said to be left out once a session, in words, and the later
// queries answer without a box.
TEST_F(IndexAnswers, ALinkedIndexSaysOnceThatTheMapMarksAreNotKept) {
    open_corpus({{"le", "chat", "dort", "."}, {"un", "chat", "."}});
    const fs::path disk = root_ / "drive_d/DISQUE/LISTE_VRDN_INDEX";
    fs::create_directories(disk.parent_path());
    fs::rename(index_folder(), disk);
    fs::create_directory_symlink(disk, index_folder());
    const std::size_t before = dialogs_.messages().size();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        query("chat");
        EXPECT_EQ(results().nb_occurrences, 2);
        EXPECT_NE(control("RTB1", 1).text().find("dort"), std::string::npos);
    }
    const std::vector<std::string> messages = dialogs_.messages();
    EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end()),
              std::vector<std::string>{std::string("Les marques de carte ne sont pas enregistrées : l'index est un lien"_w)});
    EXPECT_FALSE(fs::exists(disk / "SAUVEGARDES/marque_afc_datata.txt"));
}

}  // namespace
