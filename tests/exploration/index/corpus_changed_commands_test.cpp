// An index answers only for the corpus it was made from: through the windows, as a user meets it, each
// change of the corpus since "Indexer" is named by "&Ouvrir" and by every answer, and metadata edited in
// the index is refused; a corpus as it was says nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exploration/index/index_builder.h"
#include "platform/text.h"
#include "support/headless_app.h"

using namespace vd;
using namespace vd::testing;
namespace fs = std::filesystem;

namespace {

const std::string changed_notice("le corpus a changé depuis « Indexer » : relancez « Indexer »"_w);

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
        app_->run([&] { home.control("CFP_simple").set_text(typed); });
        click(home, "CFP_valide");
        return messages_since(before);
    }
    std::int32_t count() const { return app_->form1().nb_occurrences; }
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
    EXPECT_EQ(messages_since(shown), std::vector<std::string>{changed_notice});
    EXPECT_EQ(validate(), std::vector<std::string>{});
    EXPECT_EQ(ask("mot1"), std::vector<std::string>{changed_notice});
}
