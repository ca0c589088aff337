// The views of the home window driven on the indexed three-file corpus: the presses on the text
// chart, the map marks of the cooccurrent lists and their file, the double click on a cooccurrent,
// the full-text double click and the dictionary line double click.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "exploration/index/index_builder.h"
#include "exploration/index/query_engine.h"
#include "exploration/views/distribution_commands.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "platform/text.h"
#include "shell/application.h"
#include "toolkit/time_texts.h"
#include "support/bytes.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

class HomeViews : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "d/CORPUS");
        fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_index/drive", root_ / "c", fs::copy_options::recursive);
        const fs::path fixture = fs::path(VIRDALON_FIXTURES) / "corpus_explo";
        fs::copy(fixture / "SORVEN_TT", root_ / "d/CORPUS/SORVEN_TT", fs::copy_options::recursive);
        fs::copy(fixture / "REPERTOIRE.txt", root_ / "d/CORPUS/REPERTOIRE.txt");
        drives_.map('c', root_ / "c");
        drives_.map('d', root_ / "d");
        files_ = std::make_unique<FileSystem>(drives_);
        services_ = std::make_unique<Services>(Services{*files_, dialogs_, clock_, clipboard_, processes_, settings_});
        app_ = std::make_unique<Application>(*services_);
        app_->start();
        // The per-text index files come from "Réindexer", the exploration index from its builder.
        dialogs_.choose_file("d:/CORPUS/REPERTOIRE.txt");
        Window& tagging = app_->form2().window;
        tagging.show();
        app_->run([&] { ASSERT_TRUE(tagging.user_choose(*tagging.find_menu("smn_idx"))); });
        tagging.hide();
        const std::vector<std::string> names{"ALPHA", "BETA", "GAMMA"};
        build_exploration_index(*files_, {(root_ / "d/CORPUS").string(), names}, index_folder().string(), true);
        dialogs_.choose_file("d:/CORPUS/REPERTOIRE.txt");
        app_->run([&] { home().user_key(*parse_shortcut("Ctrl+O")); });
        click("PART_CRIT_OPT", 10);
        click("NIVEAU_VAL_NEW");
        ASSERT_EQ(form().nb_textes, 7);
    }

    fs::path index_folder() const { return root_ / "d/CORPUS/REPERTOIRE_VRDN_INDEX"; }
    Form1& form() { return app_->form1(); }
    Window& home() { return form().window; }
    void click(std::string_view name, int index = -1) {
        app_->run([&] { home().user_click(index < 0 ? home().control(name).id() : home().control(name, index).id()); });
    }
    void double_click(std::string_view name, int index, std::size_t caret) {
        app_->run([&] {
            ControlRef pane = home().control(name, index);
            pane.set_sel_start(caret);
            home().raise(EventKind::double_click, pane.id());
        });
    }
    // A query on the single form `form` with both distributions.
    void query(std::string_view word, bool concordance = false) {
        form().query.smn_rq_Click();
        home().control("CFP_OPTX", 0).set_value(1);
        home().control("CFP_simple").set_text(word);
        home().control("CFP_CB", 0).set_value(concordance ? 1 : 0);  // without: the statistics tab shows
        home().control("CFP_CB", 1).set_value(1);
        home().control("CFP_CB", 2).set_value(1);
        click("CFP_valide");
    }
    void press(int button, double x) {
        app_->run([&] {
            Event e;
            e.kind = EventKind::mouse_down;
            e.control = home().control("Picture1").id();
            e.button = button;
            e.x = x;
            e.y = 1500;
            home().raise(e);
        });
    }
    std::string disk(const fs::path& path) const { return vd::testing::read_bytes(path); }

    fs::path root_;
    DriveTable drives_;
    ScriptedDialogs dialogs_;
    FixedClock clock_;
    MemoryClipboard clipboard_;
    RecordingProcessStarter processes_;
    Settings settings_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Application> app_;
};

TEST_F(HomeViews, RightPressesOnTextBars) {
    query("chat");
    // Seven texts: pitch Round(6000 / 7) = 857. Text 1 holds 31 of the 33 occurrences, text 2 none.
    form().occ_courante = 9;
    press(2, 200 + 857 + 10);
    EXPECT_EQ(form().texte_affiche, 2);
    // No occurrence in text 2: the press leaves the current occurrence, then the full-text drawing
    // makes it the last one before text 2 (31, the last of text 1), so "next" leads past it.
    EXPECT_EQ(form().occ_courante, 31);
    ASSERT_TRUE(form().full_text_request.has_value());
    EXPECT_EQ(form().full_text_request->texte, 2);
    EXPECT_TRUE(home().control("ONGLET_PLEINTEXTE").visible());
    press(2, 200 + 4 * 857 + 10);  // text 5: its first occurrence in the display order
    EXPECT_EQ(form().texte_affiche, 5);
    EXPECT_EQ(form().occ_courante, 32);
    // Outside the bars nothing happens.
    press(2, 100);
    press(1, 200 + 7 * 857 + 10);
    EXPECT_EQ(form().texte_affiche, 5);
    EXPECT_FALSE(home().control("Label3").visible());
}

// A query that asks for the charts and has nothing to draw, its forms too frequent for the index to
// record their places ("les") or absent from the corpus, leaves no chart of the query before it.
TEST_F(HomeViews, AQueryWithNothingToChartClearsTheChartsOfTheQueryBefore) {
    for (const char* nothing : {"les", "licorne"}) {
        SCOPED_TRACE(nothing);
        query("chat");
        ASSERT_FALSE(home().control("Picture1").display_list().empty());
        ASSERT_EQ(home().control("Picture1").display_list().back().text, "33 occ.");
        query(nothing);
        EXPECT_TRUE(home().control("Picture1").display_list().empty());
        EXPECT_TRUE(home().control("Picture2").display_list().empty());
        press(1, 200 + 10);  // no bar left to press
        EXPECT_FALSE(home().control("Label3").visible());
    }
}

// A refused query leaves no chart of the query before it either, and the query panel as it was: shown,
// its field and options as typed.
TEST_F(HomeViews, ARefusedQueryClearsTheChartsAndKeepsThePanel) {
    struct Row {
        const char* name;
        int option;
        const char* field;
        const char* texte;
        const char* message;  // UTF-8: the one message the query gives
    };
    const Row rows[] = {
        {"a lemma without its category", 2, "CFP_lemme", "chat",
         "Vous devez saisir un lemme avec son suffixe catégoriel précédé de l'underscore"},
        {"a truncated lemma", 2, "CFP_lemme", "chat*_SM", "Aucune troncature n'est admise pour la saisie d'un lemme"},
        {"a truncated word as a lemma", 2, "CFP_lemme", "cha*", "Aucune troncature n'est admise pour la saisie d'un lemme"},
        {"an empty field", 0, "CFP_simple", "", "Vous n'avez rien saisi dans le champ coché."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        query("chat");
        ASSERT_FALSE(home().control("Picture1").display_list().empty());
        form().query.smn_rq_Click();
        home().control("CFP_OPTX", row.option).set_value(1);
        home().control(row.field).set_text(row.texte);
        const std::size_t messages = dialogs_.messages().size();
        click("CFP_valide");
        ASSERT_EQ(dialogs_.messages().size(), messages + 1);
        EXPECT_EQ(dialogs_.messages().back(), from_utf8(row.message));
        // Nothing to save: "ENREGISTRER" says so and writes nothing.
        const fs::path saves = index_folder() / "SAUVEGARDES/DISTRIBUTIONS";
        const auto saved = [&] { return fs::exists(saves) ? std::distance(fs::directory_iterator(saves), {}) : std::ptrdiff_t{0}; };
        const auto before = saved();
        click("Label11", 2);
        click("Label11", 3);
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(dialogs_.messages().back(), no_result_to_save_message());
        EXPECT_TRUE(home().control("Picture1").display_list().empty());
        EXPECT_TRUE(home().control("Picture2").display_list().empty());
        EXPECT_TRUE(home().control("CF_parametres").visible());
        EXPECT_EQ(home().control(row.field).text(), row.texte);
        EXPECT_EQ(home().control("CFP_OPTX", row.option).value(), 1);
        EXPECT_EQ(home().control("CFP_CB", 1).value(), 1);
    }
}

// Saved tables within the same second take "_2" rather than replace the first.
TEST_F(HomeViews, TablesSavedTwiceInOneSecondKeepBoth) {
    query("chat");
    click("Label11", 2);
    click("Label11", 2);
    const fs::path folder = index_folder() / "SAUVEGARDES/DISTRIBUTIONS";
    const std::string stamp = "chat_A_" + HORODATAGE(clock_);
    EXPECT_TRUE(fs::exists(folder / (stamp + ".txt")));
    EXPECT_TRUE(fs::exists(folder / (stamp + "_2.txt")));
    EXPECT_EQ(disk(folder / (stamp + ".txt")), disk(folder / (stamp + "_2.txt")));
}

TEST_F(HomeViews, MapItemsMarkedByCooccurrentFormsAndTheMarksFile) {
    // A map of three items whose labels the map tab would have loaded.
    Window& w = home();
    if (!w.find("AFC_LB_IT", 0)) w.add_element(ControlKind::label, "AFC_LB_IT", 0, w.control("ONGLET_AFC").id());
    for (int q = 1; q <= 3; ++q)
        if (!w.find("AFC_LB_IT", q)) w.load("AFC_LB_IT", q);
    form().nb_items_carte = 3;
    form().tab_items_carte = {"", "xavier", "dort", "dort"};
    w.control("AFC_LB_IT", 1).set_fore_color(rgb(255, 0, 0));  // a mark left by an earlier query
    w.control("AFC_LB_IT", 1).set_transparent(false);
    query("chat");
    // "dort" (z = 6.61) marks the first item labelled so, in red; "xavier" (count 1) none.
    EXPECT_EQ(w.control("AFC_LB_IT", 2).fore_color(), 255u);
    EXPECT_FALSE(w.control("AFC_LB_IT", 2).transparent());
    EXPECT_EQ(w.control("AFC_LB_IT", 3).fore_color(), 0u);
    EXPECT_EQ(w.control("AFC_LB_IT", 1).fore_color(), 0u);
    EXPECT_TRUE(w.control("AFC_LB_IT", 1).transparent());
    EXPECT_EQ(disk(index_folder() / "SAUVEGARDES/marque_afc_datata.txt"), "0\r\n1\r\n0\r\n");
    form().nb_items_carte = 0;
    query("chats");
    EXPECT_EQ(disk(index_folder() / "SAUVEGARDES/marque_afc_datata.txt"), "");
}

// The user may keep the index on another disk behind a link at its name, and a corpus folder can arrive
// holding a link named SAUVEGARDES: queries read through the link, and each save under the index (a
// distribution table, a concordance, and the map marks a query writes through a link named SAUVEGARDES)
// is refused with a message naming the link; nothing is written where it points. Behind a link at the
// index's name, the map marks are said once to be left out, and the later queries answer without a box.
TEST_F(HomeViews, SavesUnderTheIndexThroughALinkAreRefused) {
    struct Row {
        const char* name;
        fs::path linked;  // the folder replaced by a link to it, moved to d:/DISQUE
        const char* shown;
    };
    const Row rows[] = {
        {"a link at the index's name", index_folder(), "d:/CORPUS/REPERTOIRE_VRDN_INDEX"},
        {"a link named SAUVEGARDES", index_folder() / "SAUVEGARDES", "d:/CORPUS/REPERTOIRE_VRDN_INDEX/SAUVEGARDES"},
    };
    const fs::path disk = root_ / "d/DISQUE";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path moved = disk / row.linked.filename();
        fs::create_directories(disk);
        fs::rename(row.linked, moved);
        fs::create_directory_symlink(moved, row.linked);
        const auto before = vd::testing::contents_under(disk);
        const std::string refusal = "Erreur : lien symbolique refus\xE9 \xE0 la place d'un dossier (lien " +
                                    std::string(row.shown) + ")";
        const auto refused = [&](const char* what, const std::function<void()>& act) {
            SCOPED_TRACE(what);
            const std::size_t messages = dialogs_.messages().size();
            act();
            ASSERT_EQ(dialogs_.messages().size(), messages + 1);
            EXPECT_EQ(dialogs_.messages().back(), refusal);
        };
        const bool index_linked = row.linked == index_folder();
        if (index_linked) {
            const std::size_t messages = dialogs_.messages().size();
            query("chat");
            ASSERT_EQ(dialogs_.messages().size(), messages + 1);
            EXPECT_EQ(dialogs_.messages().back(), "Les marques de carte ne sont pas enregistrées : l'index est un lien"_w);
        } else {
            refused("the map marks of a query", [&] { query("chat"); });
        }
        ASSERT_TRUE(form().resultats_requete);
        EXPECT_GT(form().resultats_requete->nb_occurrences, 0);
        EXPECT_FALSE(home().control("Picture1").display_list().empty());
        refused("a distribution table", [&] { click("Label11", 2); });
        if (index_linked) {
            const std::size_t messages = dialogs_.messages().size();
            query("chat", true);
            EXPECT_EQ(dialogs_.messages().size(), messages);
        } else {
            refused("the map marks of a query with its concordance", [&] { query("chat", true); });
        }
        EXPECT_FALSE(home().control("CFA_conc", 0).text().empty());
        refused("a concordance", [&] { click("CFA_LB1"); });
        EXPECT_EQ(vd::testing::contents_under(disk), before);
        fs::remove(row.linked);
        fs::rename(moved, row.linked);
    }
}

TEST_F(HomeViews, DoubleClickOnACooccurrentLoadsItsCrossedContexts) {
    query("chat");
    // Pane 1 (count order) begins "dort   31"; pane 2 (frequent lemmas) "5,42 TAB 61 TAB dormir_V".
    double_click("RTB1", 1, 2);
    EXPECT_EQ(form().nb_contextes_croises, 31);
    ASSERT_EQ(form().tab_contextes_croises.size(), 32u);
    EXPECT_EQ(form().tab_contextes_croises[1].texte, 1);
    EXPECT_EQ(form().tab_contextes_croises[1].position, 9);  // "Le chat dort": dort at k = 9
    EXPECT_EQ(form().tab_contextes_croises[31].longueur, 4);
    EXPECT_EQ(form().tab_contextes_croises[1].occurrence, 1);
    EXPECT_EQ(form().cooc_courante, 1);
    EXPECT_EQ(form().texte_affiche, 1);
    EXPECT_TRUE(home().control("ONGLET_PLEINTEXTE").visible());
    EXPECT_FALSE(home().control("ONGLET_STAT").visible());

    home().control("ONGLET_STAT").show();
    const std::string lemmas = home().control("RTB1", 2).text();
    double_click("RTB1", 2, lemmas.find("dormir_V"));
    EXPECT_EQ(form().nb_contextes_croises, 61);
    EXPECT_EQ(form().tab_contextes_croises[1].longueur, 4);  // "dort"
    EXPECT_EQ(form().tab_contextes_croises[2].longueur, 7);  // "dorment"

    // Past the last line: no item, nothing changes, no tab switches.
    home().control("ONGLET_PLEINTEXTE").hide();
    double_click("RTB1", 1, home().control("RTB1", 1).text().size());
    double_click("RTB1", 3, home().control("RTB1", 3).text().size());
    EXPECT_EQ(form().nb_contextes_croises, 61);
    EXPECT_FALSE(home().control("ONGLET_PLEINTEXTE").visible());
}

TEST_F(HomeViews, FullTextDoubleClickFillsTheListsAndThePanel) {
    // No text shown yet: nothing.
    double_click("RTB_TX", -1, 0);
    EXPECT_EQ(form().liste_formes_en_cours, "");
    form().texte_affiche = 1;
    home().control("RTB_TX").set_text(std::string(200, ' '));
    for (int twice = 0; twice < 2; ++twice) double_click("RTB_TX", -1, 13);  // the "." after "Le chat dort"
    EXPECT_EQ(form().liste_formes_en_cours, "dort\r\n");
    EXPECT_EQ(form().liste_lemmes_en_cours, "dormir_V\r\n");
    EXPECT_EQ(home().control("CFP_simple").text(), "dort");
    EXPECT_EQ(home().control("CFP_lemme").text(), "dormir_V");
    EXPECT_EQ(home().control("CFP_multiple").text(), "dort\r\n");
    EXPECT_EQ(home().control("CFP_OPTX", 0).value(), 1);
    EXPECT_TRUE(home().control("ONGLET_CONC").visible());
    EXPECT_TRUE(home().control("CF_parametres").visible());
    EXPECT_TRUE(home().menu("smn_st").enabled());
    // A text reached without any query: its pages are read for the double click.
    form().texte_affiche = 7;
    double_click("RTB_TX", -1, 0);
    EXPECT_EQ(form().liste_formes_en_cours.find("dort\r\n"), 0u);
    EXPECT_GT(form().liste_formes_en_cours.size(), 6u);
}

TEST_F(HomeViews, DictionaryLineDoubleClickPreparesAQueryOnItsEntry) {
    form().liste_formes_en_cours = "chat\r\n";
    const std::string pane = home().control("RTBDIC_F", 4).text();  // "56 TAB dorment", "31 TAB dort"
    form().navigation.smn_dc_Click();
    click("DICLAB_F", 4);
    app_->run([&] {
        ControlRef p = home().control("RTBDIC_F", 4);
        p.set_sel_start(pane.find("dort\r"));
        home().user_double_click(p.id());
    });
    EXPECT_EQ(form().liste_formes_en_cours, "dort\r\n");
    EXPECT_EQ(home().control("CFP_simple").text(), "dort");
    EXPECT_TRUE(home().control("CF_parametres").visible());
    EXPECT_FALSE(home().control("ONGLET_DICO").visible());

    // Below the last line there is no entry: neither the click nor the double click does anything.
    form().navigation.smn_dc_Click();
    app_->run([&] {
        ControlRef p = home().control("RTBDIC_F", 4);
        p.set_sel_start(pane.size());
        home().user_double_click(p.id());
    });
    EXPECT_EQ(form().liste_formes_en_cours, "dort\r\n");
    EXPECT_EQ(home().control("CFP_simple").text(), "dort");
    EXPECT_TRUE(home().control("ONGLET_DICO").visible());
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST_F(HomeViews, SavedTablesNameTheQueryAsOneFileName) {
    query("chat");
    // A label holding separators (a list, a sequence, a form with "/") stays one file of the folder.
    auto results = std::make_shared<QueryResults>(*form().resultats_requete);
    results->libelle_requete = "chat/chien\\loup:x";
    form().resultats_requete = results;
    click("Label11", 2);
    click("Label11", 3);  // no partition: the table has no unit
    const fs::path folder = index_folder() / "SAUVEGARDES/DISTRIBUTIONS";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    // Nothing in the window shows the tables: each save says where it went.
    const std::vector<std::string> messages = dialogs_.messages();
    ASSERT_GE(messages.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(messages[messages.size() - 2 + i],
                  std::string("Table de distribution sauvegardée dans "_w) + from_utf8((folder / names[i]).generic_string()));
    EXPECT_TRUE(names[0].starts_with("chat_chien_loup_x_A_")) << names[0];
    EXPECT_TRUE(names[1].starts_with("chat_chien_loup_x_B_")) << names[1];
    const std::string table = disk(folder / names[0]);
    EXPECT_TRUE(table.starts_with("\t1\t2\t3\t4\t5\t6\t7\r\nbrut\t31\t0\t0\t0\t1\t1\t0\r\ner\t")) << table;
    EXPECT_EQ(disk(folder / names[1]), "\r\nbrut\r\ner\r\n");
}

}  // namespace
}  // namespace vd
