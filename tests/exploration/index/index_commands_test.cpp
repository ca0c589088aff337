#include "exploration/index/index_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exploration/index/index_builder.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "platform/text.h"
#include "shell/application.h"
#include "support/bytes.h"
#include "support/eventually.h"
#include "toolkit/shown_path.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::write_bytes;

namespace {

// A corpus file of four texts of 100, 150, 150 and 0 tokens (one word, "chat", then full stops),
// indexed on drive d; the application started over it with a resource folder on drive c.
class OpeningCommands : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "c/KELMORAN/kelmo_res");
        const fs::path tt = root_ / "d/CORPUS/SORVEN_TT";
        const std::string headers[] = {"<VRDN_ATTR TITRE=Un JOURNAL=La_Gazette Date=2001-05-01 >",
                                       "<VRDN_ATTR JOURNAL=Le_Temps Date=1999-06-02 >",
                                       "<VRDN_ATTR TITRE=Le_vote JOURNAL=La_Gazette Date=2001-06-03 >",
                                       "<VRDN_ATTR JOURNAL=La_Gazette >"};
        const int sizes[] = {100, 150, 150, 0};
        std::string counts, etiq, lexindex, nu;
        for (int t = 0; t < 4; ++t) {
            counts += std::to_string(sizes[t]) + "\r\n";
            etiq += "<---------->\r\n" + headers[t] + "\r\n";
            lexindex += "<---------->\r\n";
            nu += "<---------->\r\n";
            for (int i = 0; i < sizes[t]; ++i)
                etiq += i == 0 && t == 0 ? "<M k=1 f=chat l=chat_SM x=s >" : "<PC k=1 f=. l=PT >";
            if (sizes[t] > 0) etiq += "\r\n";
            if (t == 0) lexindex += "<M f=chat l=chat_SM x=s >\t1\t\"\"\"\r\n";
            nu += "texte\r\n";
        }
        write_bytes(tt / "NB_PARTITIONS/F.txt", counts);
        write_bytes(tt / "TEXTE_ETIQ/F.txt", etiq);
        write_bytes(tt / "LEXINDEX/F.txt", lexindex);
        write_bytes(tt / "TEXTE_NU/F.txt", nu);
        write_bytes(root_ / "d/CORPUS/LISTE.txt", "F\r\n");
        drives_.map('c', root_ / "c");
        drives_.map('d', root_ / "d");
        files_ = std::make_unique<FileSystem>(drives_);
        const std::vector<std::string> names{"F"};
        build_exploration_index(*files_, {(root_ / "d/CORPUS").string(), names}, index_folder().string(), true);
        services_ = std::make_unique<Services>(Services{*files_, dialogs_, clock_, clipboard_, processes_, settings_});
        app_ = std::make_unique<Application>(*services_);
        app_->start();
    }

    fs::path index_folder() const { return root_ / "d/CORPUS/LISTE_VRDN_INDEX"; }
    Window& home() { return app_->form1().window; }
    const OpenCorpus& corpus() { return app_->form1().index.corpus(); }

    void open() {
        dialogs_.choose_file("d:/CORPUS/LISTE.txt");
        app_->run([&] { ASSERT_EQ(home().user_key(*parse_shortcut("Ctrl+O")), Window::KeyOutcome::menu_chosen); });
    }
    // Row `row` of the panel: whose name, tick box and option button.
    ControlRef option(int row) { return home().control("PART_CRIT_OPT", row); }
    void click(std::string_view name, int index = -1) {
        app_->run([&] {
            Window& w = home();
            ASSERT_TRUE(w.user_click(index < 0 ? w.control(name).id() : w.control(name, index).id()));
        });
    }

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

}  // namespace

// "Indexer" over an existing index: the end message counts the indexing, not the time the user takes
// to answer the case question, choose the list and confirm.
TEST_F(OpeningCommands, IndexingIsTimedFromTheLastAnswer) {
    dialogs_.set_sink([&](const DialogRecord& r) {
        if (r.kind != DialogRecord::Kind::message) clock_.advance(std::chrono::seconds(100));
    });
    dialogs_.answer("N");
    dialogs_.choose_file("d:/CORPUS/LISTE.txt");
    dialogs_.answer("O");
    app_->run([&] { app_->form1().index.smn_idx_Click(); });
    EXPECT_EQ(dialogs_.pending_answers(), 0u);
    ASSERT_FALSE(dialogs_.messages().empty());
    const std::string end = dialogs_.messages().back();
    EXPECT_TRUE(end.starts_with("Indexation termin\xE9" "e en 1 secondes\r\nFichiers \xE9" "crits dans ")) << end;
    EXPECT_TRUE(end.ends_with("/d/CORPUS/LISTE_VRDN_INDEX")) << end;
}

TEST_F(OpeningCommands, OpeningShowsOneRowPerNameAndValidationLoadsTheModel) {
    dialogs_.choose_file_cancel();
    app_->run([&] { home().user_key(*parse_shortcut("Ctrl+O")); });
    EXPECT_TRUE(home().menu("smn_op").enabled());
    EXPECT_FALSE(home().control("NIVEAU_DIA").visible());

    open();
    EXPECT_FALSE(home().menu("smn_op").enabled());
    EXPECT_TRUE(home().menu("smn_cl").enabled());
    EXPECT_TRUE(home().control("NIVEAU_DIA").visible());
    EXPECT_EQ(option(1).caption(), "TITRE");
    EXPECT_EQ(option(2).caption(), "JOURNAL");
    EXPECT_EQ(option(3).caption(), "Date");
    EXPECT_TRUE(option(3).visible());
    EXPECT_FALSE(option(4).visible());
    EXPECT_TRUE(option(10).visible());

    click("PART_CRIT_CK2", 1);
    click("PART_CRIT_CK2", 2);
    click("PART_CRIT_OPT", 3);
    dialogs_.answer("6-2");
    click("NIVEAU_VAL_NEW");
    ASSERT_FALSE(app_->ended());
    // The mixed-case "Date" gives its first value as the example of the date question.
    ASSERT_EQ(dialogs_.prompts().size(), 1u);
    EXPECT_NE(dialogs_.prompts()[0].find("Le format de date est : 2001-05-01. Inscrivez"), std::string::npos);

    const OpenCorpus& c = corpus();
    EXPECT_EQ(c.nb_textes, 4);
    EXPECT_EQ(app_->form1().nb_textes, 4);
    EXPECT_EQ(c.tab_tailles_textes, (std::vector<std::int64_t>{0, 100, 150, 150, 0}));
    EXPECT_EQ(c.tab_parts_textes, (std::vector<double>{0, 0.25, 0.375, 0.375, 0}));
    EXPECT_EQ(c.tab_descriptions, (std::vector<std::string>{"", "1. TITRE=Un ||| JOURNAL=La_Gazette",
                                                            "2. TITRE=? ||| JOURNAL=Le_Temps",
                                                            "3. TITRE=Le_vote ||| JOURNAL=La_Gazette",
                                                            "4. TITRE=? ||| JOURNAL=La_Gazette"}));
    // Months, in order of first appearance; text 4 has no date.
    EXPECT_EQ(c.tab_valeurs_partition, (std::vector<std::string>{"", "05", "06", ""}));
    EXPECT_EQ(c.tab_tailles_valeurs, (std::vector<std::int64_t>{0, 100, 300, 0}));
    EXPECT_EQ(c.tab_parts_valeurs, (std::vector<double>{0, 0.25, 0.75, 0}));
    EXPECT_EQ(c.tab_valeur_texte, (std::vector<std::int32_t>{0, 1, 2, 2, 3}));
    EXPECT_EQ(c.liste_textes, (std::vector<std::string>{"1", "2", "3", "4"}));

    // The tables as the index files hold them, with their look-ups.
    const BucketKey chat = CASIER_MOT("chat");
    ASSERT_EQ(c.tables.lexindex.count(chat), 1u);
    EXPECT_EQ(c.tables.lexindex.value(chat, 0).positions, "\"\"\"");
    EXPECT_EQ(c.tables.formes.find(chat, "chat"), 0u);
    EXPECT_EQ(c.tables.formes.value(chat, 0).balises, "<M f=chat l=chat_SM x=s >");
    EXPECT_EQ(c.tables.lemmes.value(chat, 0).balises, "<M f=chat l=chat_SM x=s >");
    ASSERT_EQ(c.tables.categories.size(), 6u);
    EXPECT_EQ(c.tables.categories.key(5), "ms");
    EXPECT_EQ(c.tables.categories.entry(c.tables.categories.find("S")).frequence, 2);

    // The dictionary tab: "chat" under C, the empty letters' tabs switched off.
    EXPECT_EQ(home().control("RTBDIC_F", 0).text(), "1\tchat\r\n");
    EXPECT_EQ(home().control("RTBDIC_F", 3).text(), "1\tchat\r\n");
    EXPECT_EQ(home().control("RTBDIC_L", 3).text(), "1\tchat_SM\r\n");
    EXPECT_TRUE(home().control("DICLAB_F", 3).enabled());
    EXPECT_FALSE(home().control("DICLAB_F", 11).enabled());
    EXPECT_FALSE(home().control("DICLAB_L", 23).enabled());

    EXPECT_FALSE(home().control("NIVEAU_DIA").visible());
    for (const char* menu : {"mn_xp", "mn_ls", "mn_afc"}) EXPECT_TRUE(home().menu(menu).enabled()) << menu;
    EXPECT_EQ(home().control("Text1").text(), "\r\n");
    EXPECT_EQ(home().control("OPT_Combo1").item_count(), 4);
}

TEST_F(OpeningCommands, NoCriterionAndShortTitles) {
    write_bytes(index_folder() / "METADONNEES_VRDN/TITRE_COURT.txt", "Gazette\r\nGazette\r\nTemps\r\nGazette\r\n");
    open();
    click("PART_CRIT_OPT", 10);
    click("NIVEAU_VAL_NEW");
    const OpenCorpus& c = corpus();
    EXPECT_TRUE(dialogs_.prompts().empty());
    EXPECT_EQ(c.nb_valeurs_partition(), 0);
    EXPECT_EQ(c.tab_valeur_texte, (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(c.tab_descriptions[4], "4.");
    EXPECT_EQ(c.liste_textes, (std::vector<std::string>{"Gazette", "Temps", "Gazette"}));
    EXPECT_EQ(home().control("OPT_Combo1").item(1), "Temps");
}

TEST_F(OpeningCommands, WrongDateAnswersStopTheLoading) {
    struct Row {
        std::string_view answer;
        std::string message;
    };
    const Row rows[] = {
        {"1-0", std::string("Le nombre de caractères pertinents ne peut être égal à zéro. Recommencez"_w)},
        {"1/4", "Vous ne devez saisir que des chiffres. Recommencez"},
        {"-4", std::string("Vous devez séparer les deux rubriques de votre réponse par un tiret. Recommencez"_w)},
        // A cut past the end of a date would put its texts in one empty value: refused, naming the first
        // such date, as the statistics window refuses it (a text without a date is no date).
        {"9-3", std::string("La plage 9-3 dépasse la fin de la date « 2001-05-01 » (10 caractères). Recommencez"_w)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        app_ = std::make_unique<Application>(*services_);
        app_->start();
        open();
        click("PART_CRIT_OPT", 3);
        dialogs_.answer(std::string(row.answer));
        click("NIVEAU_VAL_NEW");
        EXPECT_FALSE(app_->ended());
        EXPECT_EQ(dialogs_.messages().back(), row.message);
        // The panel stays up for the right answer.
        EXPECT_TRUE(home().control("NIVEAU_DIA").visible());
    }
}

// An index that lacks a folder, or that another version made, stops the opening with what to run; nothing
// of it is shown and the workbench goes on.
TEST_F(OpeningCommands, AnIncompleteIndexOrOneOfAnotherVersionStopsTheOpening) {
    struct Row {
        const char* name;
        std::function<void()> change;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"a folder missing", [&] { fs::remove_all(index_folder() / "SAUVEGARDES"); },
         std::string("Un dossier d'indexation manque dans 'SORVEN_TT'. Réindexez et recommencez.\r\nDossier absent : "_w) +
             (index_folder() / "SAUVEGARDES").string() +
             std::string(". L'index se fait par « Indexer » (menu « Corpus »), puis « Ouvrir »."_w)},
        {"made before the mark", [&] { fs::remove(index_folder() / "index_mark.txt"); },
         std::string("Cet index a été fait par une version antérieure de VIRDALON : relancez « Indexer » pour l'explorer."_w)},
        {"of a later version", [&] { write_bytes(index_folder() / "index_mark.txt", "virdalon_index 9\r\n"); },
         std::string("Cet index a été fait par une version plus récente de VIRDALON : relancez « Indexer » avec cette "
                     "version-ci pour l'explorer."_w)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path kept = root_ / "kept";
        fs::remove_all(kept);
        fs::copy(index_folder(), kept, fs::copy_options::recursive);
        row.change();
        open();
        EXPECT_FALSE(app_->ended());
        EXPECT_FALSE(home().control("NIVEAU_DIA").visible());
        EXPECT_TRUE(home().menu("smn_op").enabled());
        ASSERT_FALSE(dialogs_.messages().empty());
        EXPECT_EQ(dialogs_.messages().back(), row.message);
        fs::remove_all(index_folder());
        fs::rename(kept, index_folder());
    }
}

// "Indexer" killed after it moved the saved results into the index it built, before the swap: the index
// in place lacks its SAUVEGARDES folder, and the note of the carried saves stands beside it, or not (an
// earlier build left none: issue 115). "&Ouvrir" hands the saves back from the hidden folder, the saved
// concordance and the map marks with them, opens the index, and the hidden folder goes.
TEST_F(OpeningCommands, OpeningSettlesWhatAKilledIndexerLeft) {
    const fs::path corpus_folder = root_ / "d/CORPUS";
    const fs::path built = corpus_folder / ".LISTE_VRDN_INDEX.partiel";
    write_bytes(index_folder() / "SAUVEGARDES/CONCORDANCES/chat_20240105_101112.txt", "concordance\r\n");
    write_bytes(index_folder() / "SAUVEGARDES/marque_afc_datata.txt", "marques\r\n");
    const auto saves = vd::testing::contents_under(index_folder() / "SAUVEGARDES");
    for (const bool noted : {true, false}) {
        SCOPED_TRACE(noted ? "with the note" : "without the note");
        fs::copy(index_folder(), built, fs::copy_options::recursive);
        fs::remove_all(built / "SAUVEGARDES");
        fs::rename(index_folder() / "SAUVEGARDES", built / "SAUVEGARDES");
        // The note "Indexer" makes before it carries the saves away, which tells the saves are the index's own.
        if (noted) fs::create_directory(corpus_folder / ".LISTE_VRDN_INDEX.sauvegardes-portees");
        app_ = std::make_unique<Application>(*services_);
        app_->start();
        const std::size_t shown = dialogs_.messages().size();
        open();
        EXPECT_FALSE(app_->ended());
        EXPECT_EQ(dialogs_.messages().size(), shown);
        EXPECT_TRUE(home().control("NIVEAU_DIA").visible());
        EXPECT_EQ(vd::testing::contents_under(index_folder() / "SAUVEGARDES"), saves);
        const auto hidden_left = [&] {
            for (const auto& entry : fs::directory_iterator(corpus_folder))
                if (entry.path().filename().string().starts_with(".")) return true;
            return false;
        };
        EXPECT_TRUE(vd::testing::eventually([&] { return !hidden_left(); }));
    }
}

TEST_F(OpeningCommands, ACorpusOfNoTokenIsRefusedBeforeAnythingChanges) {
    write_bytes(index_folder() / "LONPARTS_M.txt", "0\r\n0\r\n0\r\n0\r\n");
    open();
    click("NIVEAU_VAL_NEW");
    EXPECT_FALSE(app_->ended());
    ASSERT_FALSE(dialogs_.messages().empty());
    EXPECT_NE(dialogs_.messages().back().find("LONPARTS_M.txt"), std::string::npos) << dialogs_.messages().back();
    EXPECT_TRUE(home().control("NIVEAU_DIA").visible());
    EXPECT_FALSE(home().menu("mn_xp").enabled());
    EXPECT_EQ(corpus().nb_textes, 0);
}

// A user may keep the index on another disk, behind a link at the index's name. "Indexer" refuses the
// link, naming it, before its question and before anything moves: the saves stay where the link points
// (an index, or any folder), the link keeps its name, and "&Ouvrir" then reads the index through it.
TEST_F(OpeningCommands, IndexerRefusesALinkAtTheIndexNameThatOpeningReads) {
    const fs::path disk = root_ / "d/DISQUE";
    fs::create_directories(disk);
    fs::rename(index_folder(), disk / "LISTE_VRDN_INDEX");
    write_bytes(disk / "LISTE_VRDN_INDEX/SAUVEGARDES/CONCORDANCES/chat.txt", "concordance\r\n");
    write_bytes(disk / "AILLEURS/SAUVEGARDES/c.txt", "ailleurs\r\n");
    const std::string refusal =
        "Erreur : lien symbolique refus\xE9 \xE0 la place d'un dossier (lien d:/CORPUS/LISTE_VRDN_INDEX)";
    for (const char* target : {"AILLEURS", "LISTE_VRDN_INDEX"}) {
        SCOPED_TRACE(target);
        fs::remove(index_folder());
        fs::create_directory_symlink(disk / target, index_folder());
        const auto before = vd::testing::contents_under(root_ / "d");
        const std::size_t prompts = dialogs_.prompts().size();
        dialogs_.answer("N");
        dialogs_.choose_file("d:/CORPUS/LISTE.txt");
        app_->run([&] { app_->form1().index.smn_idx_Click(); });
        EXPECT_FALSE(app_->ended());
        EXPECT_EQ(dialogs_.prompts().size(), prompts + 1);  // the case question only
        ASSERT_FALSE(dialogs_.messages().empty());
        EXPECT_EQ(dialogs_.messages().back(), refusal);
        EXPECT_EQ(vd::testing::contents_under(root_ / "d"), before);
    }

    const auto before = vd::testing::contents_under(root_ / "d");
    open();
    click("PART_CRIT_OPT", 10);
    click("NIVEAU_VAL_NEW");
    EXPECT_FALSE(app_->ended());
    EXPECT_EQ(corpus().nb_textes, 4);
    EXPECT_TRUE(home().menu("mn_xp").enabled());
    EXPECT_EQ(vd::testing::contents_under(root_ / "d"), before);
}

// An index whose files are not those its mark names is refused by "VALIDATION" in a box that shows the
// file as every box does, and says how to open another corpus, "&Ouvrir" being off for the run; an index
// older than its texts opens, and "&Ouvrir" says so.
TEST_F(OpeningCommands, ADamagedIndexSaysHowToOpenAnotherAndAnIndexOlderThanItsTextsIsNamed) {
    const std::string other_sizes = "100\r\n250\r\n399\r\n400\r\n";  // the same corpus size, texts cut otherwise
    write_bytes(index_folder() / "LONPARTS_M.txt", other_sizes);
    open();
    EXPECT_TRUE(dialogs_.messages().empty());
    click("NIVEAU_VAL_NEW");
    EXPECT_FALSE(app_->ended());
    ASSERT_FALSE(dialogs_.messages().empty());
    const std::string mark = failure_file_shown(*files_, "d:/CORPUS/LISTE_VRDN_INDEX/index_mark.txt");
    EXPECT_NE(mark.find("LISTE_VRDN_INDEX/index_mark.txt"), std::string::npos) << mark;
    EXPECT_EQ(dialogs_.messages().back(),
              std::string("Erreur : index endommagé : relancez « Indexer » (fichier "_w) + mark +
                  ")\r\n" + std::string("Un seul corpus s'ouvre par session : pour en ouvrir un autre, quittez VIRDALON puis relancez-le."_w));
    EXPECT_FALSE(home().menu("smn_op").enabled());
    EXPECT_FALSE(home().menu("mn_xp").enabled());

    // The same index made again, then its tagged text tagged otherwise.
    const std::vector<std::string> names{"F"};
    fs::remove_all(index_folder());
    build_exploration_index(*files_, {(root_ / "d/CORPUS").string(), names}, index_folder().string(), true);
    const fs::path tagged = root_ / "d/CORPUS/SORVEN_TT/TEXTE_ETIQ/F.txt";
    write_bytes(tagged, vd::testing::read_bytes(tagged) + "\r\n");
    app_ = std::make_unique<Application>(*services_);
    app_->start();
    const std::size_t before = dialogs_.messages().size();
    open();
    ASSERT_EQ(dialogs_.messages().size(), before + 1);
    EXPECT_EQ(dialogs_.messages().back(), "Le corpus a changé depuis « Indexer » : relancez « Indexer »"_w);
    EXPECT_TRUE(home().control("NIVEAU_DIA").visible());
}
