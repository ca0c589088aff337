// An index answers only for the corpus it was made from: through the windows, as a user meets it, each
// change of the corpus since "Indexer" is named by "&Ouvrir" and by every answer, and metadata edited in
// the index is refused; a corpus as it was says nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exploration/index/index_builder.h"
#include "platform/text.h"
#include "support/headless_app.h"

using namespace vd;
using namespace vd::testing;
namespace fs = std::filesystem;

namespace {

// The notice, as it names the cure: "Indexer" alone, or "Réindexer" first while tagged texts are newer than
// their per-text files.
const std::string changed_notice("Le corpus a changé depuis « Indexer » : relancez « Indexer »"_w);
const std::string retagged_notice("Le corpus a changé depuis « Indexer » : relancez « Réindexer » puis « Indexer »"_w);

// Every file under `folder` and the folders themselves an hour old, as a corpus made long ago.
void age_tree(const fs::path& folder) {
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) fs::last_write_time(entry.path(), then);
    fs::last_write_time(folder, then);
}

// The three-file corpus of tests/fixtures/corpus_explo (seven texts, dated) on drive d, its per-text files
// made by "Réindexer", indexed without case distinction, its files an hour old; the resource folder on
// drive c; one thread for the commands.
class CorpusChangedCommands : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        copy_fixture("corpus_index/drive", "c");
        drives_.map('c', root_ / "c");
        fs::create_directories(root_ / "d");
        drives_.map('d', root_ / "d");
        write("config/virdalon/settings.txt", "fils_de_calcul=1\n");
    }

    fs::path corpus() const { return root_ / "d/CORPUS"; }
    fs::path index() const { return corpus() / "REPERTOIRE_VRDN_INDEX"; }

    // The corpus_explo texts in d:/`name`, with their per-text files and index.
    void make_corpus(std::string_view name, const std::function<void(const fs::path&)>& before_reindexing = {}) {
        const fs::path folder = root_ / "d" / name;
        fs::create_directories(folder);
        copy_fixture_tree(fs::path(VIRDALON_FIXTURES) / "corpus_explo/SORVEN_TT", folder / "SORVEN_TT");
        copy_fixture_tree(fs::path(VIRDALON_FIXTURES) / "corpus_explo/REPERTOIRE.txt", folder / "REPERTOIRE.txt");
        if (before_reindexing) before_reindexing(folder);
        index_corpus(folder, "d:/" + std::string(name) + "/REPERTOIRE.txt", {"ALPHA", "BETA", "GAMMA"});
    }

    // "Réindexer" over the list `list` of `folder`, then its index, its files an hour old.
    void index_corpus(const fs::path& folder, const std::string& list, const std::vector<std::string>& names) {
        start();
        press(app_->form1().window, "F2");
        dialogs_.choose_file(list);
        EXPECT_TRUE(choose(app_->form2().window, "smn_idx"));
        age_tree(folder);
        const FileSystem files{DriveTable{}};
        build_exploration_index(files, {folder.string(), names}, (folder / (fs::path(list).stem().string() + "_VRDN_INDEX")).string(),
                                true);
    }

    // The messages shown from now on.
    std::vector<std::string> messages_since(std::size_t before) const {
        const std::vector<std::string> all = dialogs_.messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
    }

    // "&Ouvrir" on the corpus's list: the messages it shows.
    std::vector<std::string> open() {
        const std::size_t before = dialogs_.messages().size();
        dialogs_.choose_file("d:/CORPUS/REPERTOIRE.txt");
        press(app_->form1().window, "Ctrl+O");
        return messages_since(before);
    }
    // "VALIDATION" without criterion: the messages it shows.
    std::vector<std::string> validate() {
        const std::size_t before = dialogs_.messages().size();
        Window& home = app_->form1().window;
        click(home, "PART_CRIT_OPT", 10);
        click(home, "NIVEAU_VAL_NEW");
        return messages_since(before);
    }
    // A query of the form `typed` with a concordance through the query panel: the messages it shows.
    std::vector<std::string> ask(std::string_view typed) {
        const std::size_t before = dialogs_.messages().size();
        Window& home = app_->form1().window;
        press(home, "Ctrl+R");
        click(home, "CFP_OPTX", 0);
        app_->run([&] { home.control("CFP_simple").set_text(typed); });
        click(home, "CFP_valide");
        return messages_since(before);
    }
    std::int32_t count() const { return app_->form1().nb_occurrences; }

    // "Correction mot à mot sur liste" in the tagging window with the corpus's cormam.txt (dort -> ronfle),
    // then back to the home window.
    void correct() {
        copy_fixture("corpus_explo/cormam.txt", "d/CORPUS/cormam.txt");
        press(app_->form1().window, "F2");
        dialogs_.choose_file("d:/CORPUS/cormam.txt");
        dialogs_.choose_file("d:/CORPUS/REPERTOIRE.txt");
        ASSERT_TRUE(choose(app_->form2().window, "smn_cormam"));
        ASSERT_TRUE(dialogs_.messages().back().starts_with("Terminé. 31 corrections."_w)) << dialogs_.messages().back();
        ASSERT_TRUE(choose(app_->form2().window, "smn_xpl"));
    }
    // "Réindexer" in the tagging window.
    void reindex() {
        press(app_->form1().window, "F2");
        dialogs_.choose_file("d:/CORPUS/REPERTOIRE.txt");
        ASSERT_TRUE(choose(app_->form2().window, "smn_idx"));
        ASSERT_TRUE(dialogs_.messages().back().starts_with("Réindexé en "_w)) << dialogs_.messages().back();
        ASSERT_TRUE(choose(app_->form2().window, "smn_xpl"));
    }
    // "Indexer" over the corpus, without case distinction, the index in place replaced; `stale` answers the
    // question about per-text files older than their tagged text, when it is asked. The prompts it asked.
    std::vector<std::string> index_again(std::optional<std::string> stale) {
        const std::size_t before = dialogs_.prompts().size();
        dialogs_.answer("N");
        dialogs_.choose_file("d:/CORPUS/REPERTOIRE.txt");
        dialogs_.answer("O");
        if (stale) dialogs_.answer(*stale);
        press(app_->form1().window, "Ctrl+I");
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
        const std::vector<std::string> all = dialogs_.prompts();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
};

}  // namespace

// Each change of the corpus since "Indexer" opens with the notice, and the answer says it first; its count
// is the index's, the corpus it was made from. Dates exchanged in the index's metadata are refused as a
// damaged index by "VALIDATION", naming the mark.
TEST_F(CorpusChangedCommands, EachChangeIsNamedAtTheOpeningAndOnTheAnswer) {
    const fs::path alpha = corpus() / "SORVEN_TT/ALPHA.txt";
    // A word of another tagging, the size kept.
    const auto retag = [this](const fs::path& text) {
        std::string bytes = disk(text);
        bytes.replace(bytes.find("l=dormir_V"), 10, "l=dormer_V");
        write(text, bytes);
    };
    struct Row {
        const char* name;
        std::function<void()> change;
        bool changed;
    };
    const std::vector<Row> rows = {
        {"untouched", [] {}, false},
        {"a text left out of the list", [&] { write(corpus() / "REPERTOIRE.txt", "ALPHA\r\nGAMMA\r\n"); }, true},
        {"a text added to the list", [&] { write(corpus() / "REPERTOIRE.txt", "ALPHA\r\nBETA\r\nGAMMA\r\nDELTA\r\n"); }, true},
        {"the texts of the list in another order", [&] { write(corpus() / "REPERTOIRE.txt", "BETA\r\nALPHA\r\nGAMMA\r\n"); }, true},
        // A backup of the texts put back with its times: a text of another tagging.
        {"a tagged text restored with an older time", [&] {
             retag(alpha);
             fs::last_write_time(alpha, fs::last_write_time(alpha) - std::chrono::hours(48));
         }, true},
        // Made from the corpus whose first text was retagged, then put back over the index of the corpus
        // as it is.
        {"the index folder of another state of the corpus", [&] {
             make_corpus("AUTRE", [&](const fs::path& other) { retag(other / "SORVEN_TT/ALPHA.txt"); });
             fs::remove_all(index());
             fs::copy(root_ / "d/AUTRE/REPERTOIRE_VRDN_INDEX", index(), fs::copy_options::recursive);
         }, true},
    };
    std::int32_t intact = -1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root_ / "d");
        make_corpus("CORPUS");
        row.change();
        start();
        const std::vector<std::string> notice = row.changed ? std::vector<std::string>{changed_notice} : std::vector<std::string>{};
        EXPECT_EQ(open(), notice);
        EXPECT_EQ(validate(), std::vector<std::string>{});
        EXPECT_EQ(ask("chat"), notice);
        // The index's count, whatever the corpus holds now.
        if (intact < 0) intact = count();
        EXPECT_GT(count(), 0);
        EXPECT_EQ(count(), intact);
        EXPECT_EQ(app_->form1().window.control("CF_info").text().starts_with(changed_notice), row.changed);
    }

    // The dates of the two texts of GAMMA exchanged by hand in the index: refused before any answer.
    fs::remove_all(root_ / "d");
    make_corpus("CORPUS");
    const std::string dates = disk(index() / "METADONNEES_VRDN/DATE.txt");
    ASSERT_TRUE(dates.ends_with("2003\r\n2004\r\n"));
    write(index() / "METADONNEES_VRDN/DATE.txt", dates.substr(0, dates.size() - 12) + "2004\r\n2003\r\n");
    start();
    EXPECT_EQ(open(), std::vector<std::string>{});
    const std::vector<std::string> refused = validate();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].starts_with("Erreur : index endommagé : relancez « Indexer » (fichier "_w)) << refused[0];
    EXPECT_NE(refused[0].find("REPERTOIRE_VRDN_INDEX/index_mark.txt"), std::string::npos) << refused[0];
    EXPECT_FALSE(app_->form1().window.menu("mn_xp").enabled());
}

// A review saved in the tagging window ("Levée simples ambigus", one case applied, the session ended with
// its save) rewrites the tagged text: the index made before opens with the notice, and answers with it.
TEST_F(CorpusChangedCommands, AReviewSavedIsNamedAtTheNextOpening) {
    const fs::path c = root_ / "d/C";
    const fs::path cases = fs::path(VIRDALON_FIXTURES) / "corpus_review_cases";
    fs::create_directories(c / "SORVEN_TT");
    copy_fixture_tree(cases / "textes", c / "SORVEN_TT");
    copy_fixture_tree(cases / "rapports", c / "SORVEN_TT");
    copy_fixture_tree(cases / "AVANT_AUTOMATE_SIMPLES", c / "SORVEN_TT/AVANT_AUTOMATE_SIMPLES");
    copy_fixture_tree(cases / "REPERTOIRE.txt", c / "REPERTOIRE.txt");
    index_corpus(c, "d:/C/REPERTOIRE.txt", {"cas"});
    const std::string before = disk(c / "SORVEN_TT/cas.txt");

    // The review: the first case shown, a reading ticked and applied, then the session ended and saved.
    start();
    press(app_->form1().window, "F2");
    dialogs_.choose_file("d:/C/REPERTOIRE.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_lev"));
    click(app_->form2().window, "AF3O1", 1);
    click(app_->form2().window, "AF3VAL");
    click(app_->form2().window, "B_CX");
    click(app_->form2().window, "BCheck3", 1);
    click(app_->form2().window, "B_CX");
    dialogs_.answer("O");
    click(app_->form2().window, "B_CONC");
    ASSERT_TRUE(app_->ended());
    ASSERT_NE(disk(c / "SORVEN_TT/cas.txt"), before);

    start();
    std::size_t shown = dialogs_.messages().size();
    dialogs_.choose_file("d:/C/REPERTOIRE.txt");
    press(app_->form1().window, "Ctrl+O");
    EXPECT_EQ(messages_since(shown), std::vector<std::string>{retagged_notice});
    EXPECT_EQ(validate(), std::vector<std::string>{});
    EXPECT_EQ(ask("mot1"), std::vector<std::string>{retagged_notice});
}

// The notice's cure gives a right index. "Correction mot à mot sur liste" without "Réindexer" rewrites the
// tagged texts, not their per-text files: the notice names both commands. "Indexer" asks about those files;
// answered "N" it writes nothing; answered "O" it makes the index from them, whose mark calls the corrected
// texts stale: it answers the corpus as it was, and says so at every opening and answer, with the same cure.
// After "Réindexer" the cure is "Indexer" alone, and the index it then makes answers the corrections
// without a word.
TEST_F(CorpusChangedCommands, TheCureTheNoticeNamesMakesARightIndex) {
    make_corpus("CORPUS");
    start();
    EXPECT_EQ(open(), std::vector<std::string>{});
    validate();
    EXPECT_EQ(ask("dort"), std::vector<std::string>{});
    const std::int32_t dort = count();
    ASSERT_EQ(dort, 31);
    correct();

    start();
    EXPECT_EQ(open(), std::vector<std::string>{retagged_notice});
    const std::string mark = disk(index() / "index_mark.txt");
    start();
    const std::vector<std::string> asked = index_again("N");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[2].starts_with("Les fichiers d'index de 3 textes sont plus anciens que leur texte étiqueté"_w)) << asked[2];
    EXPECT_FALSE(app_->ended());
    EXPECT_EQ(disk(index() / "index_mark.txt"), mark);

    start();
    EXPECT_EQ(index_again("O").size(), 3u);
    EXPECT_TRUE(app_->ended());
    EXPECT_NE(disk(index() / "index_mark.txt").find("\r\nstale SORVEN_TT/ALPHA.txt\t"), std::string::npos);
    // The index of the per-text files as they were: the corrected word, the notice with both commands, in
    // every session.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        start();
        EXPECT_EQ(open(), std::vector<std::string>{retagged_notice});
        validate();
        EXPECT_EQ(ask("dort"), std::vector<std::string>{retagged_notice});
        EXPECT_EQ(count(), dort);
        EXPECT_EQ(ask("ronfle"), std::vector<std::string>{retagged_notice});
        EXPECT_EQ(count(), 0);
    }

    start();
    reindex();
    EXPECT_EQ(open(), std::vector<std::string>{changed_notice});
    start();
    EXPECT_EQ(index_again(std::nullopt).size(), 2u);
    EXPECT_TRUE(app_->ended());
    start();
    EXPECT_EQ(open(), std::vector<std::string>{});
    validate();
    EXPECT_EQ(ask("ronfle"), std::vector<std::string>{});
    EXPECT_EQ(count(), dort);
    EXPECT_EQ(ask("dort"), std::vector<std::string>{});
    EXPECT_EQ(count(), 0);
}

// Every view of an index whose corpus changed during the session says so on screen with what it shows, and
// again once the box is closed: the line above "Votre requête n'a aucune occurrence dans le corpus", the
// statistics tab (titled with the query it shows, a lemma by its lemma), the dictionary tab, the full text.
// Before the change, none of them says anything.
TEST_F(CorpusChangedCommands, EveryViewOfTheIndexGivesTheNotice) {
    make_corpus("CORPUS");
    start();
    open();
    validate();
    Window& home = app_->form1().window;
    const auto notice_of = [&](int view) {
        const ControlRef label = home.control("INDEX_NOTICE", view);
        return label.visible() ? label.caption() : std::string();
    };
    const auto views = [&]() {
        // A lemma, the concordance unticked: the statistics tab shows its charts, under the lemma's name
        // (the form field holds the form asked before).
        press(home, "Ctrl+R");
        EXPECT_TRUE(click(home, "CFP_CB", 0));
        EXPECT_TRUE(click(home, "CFP_OPTX", 2));
        app_->run([&] { home.control("CFP_lemme").set_text("dormir_V"); });
        EXPECT_TRUE(click(home, "CFP_valide"));
        EXPECT_TRUE(home.control("ONGLET_STAT").visible());
        const std::string statistics = notice_of(0);
        EXPECT_TRUE(home.control("ONGLET_STAT").caption().starts_with("STATISTIQUES pour la requête : dormir_V. "_w))
            << home.control("ONGLET_STAT").caption();
        press(home, "Ctrl+R");
        EXPECT_TRUE(click(home, "CFP_CB", 0));
        EXPECT_TRUE(choose(home, "smn_dc"));
        const std::string dictionary = notice_of(1);
        EXPECT_TRUE(choose(home, "sm_nav"));
        EXPECT_TRUE(home.control("ONGLET_PLEINTEXTE").visible());
        return std::vector<std::string>{statistics, dictionary, notice_of(2)};
    };
    EXPECT_EQ(ask("ronfle"), std::vector<std::string>{});
    EXPECT_EQ(home.control("ONGLET_CONC_LB1").caption(), "Votre requête n'a aucune occurrence dans le corpus"_w);
    EXPECT_EQ(views(), std::vector<std::string>(3, ""));

    correct();
    EXPECT_EQ(ask("ronfle"), std::vector<std::string>{retagged_notice});
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(home.control("ONGLET_CONC_LB1").visible());
    EXPECT_EQ(home.control("ONGLET_CONC_LB1").caption(),
              retagged_notice + "\r\n" + std::string("Votre requête n'a aucune occurrence dans le corpus"_w));
    EXPECT_EQ(views(), std::vector<std::string>(3, retagged_notice));
    // Neither the concordance nor the charts asked: the information pane keeps the notice.
    press(home, "Ctrl+R");
    for (int box : {0, 1}) EXPECT_TRUE(click(home, "CFP_CB", box));
    EXPECT_EQ(ask("dort"), std::vector<std::string>{retagged_notice});
    EXPECT_EQ(count(), 31);
    EXPECT_TRUE(home.control("CF_info").visible());
    EXPECT_EQ(home.control("CF_info").text(), retagged_notice);
    press(home, "Ctrl+R");
    for (int box : {0, 1}) EXPECT_TRUE(click(home, "CFP_CB", box));
    // "Réindexer" run meanwhile: each view names what is left to run.
    reindex();
    EXPECT_EQ(ask("dort"), std::vector<std::string>{changed_notice});
    EXPECT_EQ(count(), 31);
    EXPECT_EQ(views(), std::vector<std::string>(3, changed_notice));
}
