// The filtering commands chosen in the tagging window's menu (and the system panel's buttons through their
// handlers), with scripted dialogs, on a small resource folder laid out in a scratch folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "resource_folder_support.h"
#include "shell/application.h"
#include "shell/form2.h"
#include "support/headless_app.h"

namespace vd::testing {
namespace {

const std::string stamp = "20240102_030405";  // the fixed clock's time stamp

class FilteringCommandsTest : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        config_ = root_ / "config";

        kelmo_res = drive('c', true) / "KELMORAN" / "kelmo_res";
        fs::create_directories(root_ / "overlay");
        make_resource_folder(kelmo_res, root_ / "overlay");
        start();
        ASSERT_TRUE(choose(app_->form1().window, "smn_svn"));
    }

    fs::path res(const std::string& relative) const { return kelmo_res / relative; }
    std::string read(const fs::path& path) const { return read_bytes(path); }
    void put(const fs::path& path, std::string_view bytes) const { ASSERT_TRUE(vd::testing::write_bytes(path, bytes)); }
    std::string input(const std::string& name, std::string_view bytes) const {
        const fs::path path = root_ / "corpus" / name;
        put(path, bytes);
        return path.string();
    }
    void settings(std::string_view text) const { put(config_ / "virdalon" / "settings.txt", text); }
    void menu(std::string_view entry) { ASSERT_TRUE(choose(app_->form2().window, entry)); }
    std::string last_message() const { return dialogs_.messages().empty() ? "" : dialogs_.messages().back(); }
    // The line of a box that names `names` written in the folder `relative` of the resource folder.
    std::string written_in(const std::string& relative, const std::string& names) const {
        return "Fichiers \xE9" "crits dans " + res(relative).string() + " : " + names;
    }

    fs::path kelmo_res, config_;
};

TEST_F(FilteringCommandsTest, FilteringMakesItsFolderThenBacksUpThePreviousBuckets) {
    put(res("dico/sorven/4c.txt"), "chat,.SM:s\r\n\r\nchou,.SM:s/.A\r\n");
    dialogs_.choose_file(input("LEX.txt", "chat\t12\r\nChou\t5\r\n"));
    menu("smn_fpc");
    EXPECT_EQ(last_message(), "Termin\xE9\r\n" + written_in("dico", "FILTRAGE"));
    EXPECT_FALSE(fs::exists(res("dico/FILTRAGE_" + stamp)));
    expect_folder(res("dico/FILTRAGE"), root_ / "no_such_folder", {"1a.txt", "15t.txt"});
    EXPECT_EQ(read(res("dico/FILTRAGE/4c.txt")), "chat\t12\r\nchou\t0\r\n");

    // Two more runs in the same second: two backups, the second under "_2", never over the first.
    const std::string first_run = read(res("dico/FILTRAGE/4c.txt"));
    dialogs_.choose_file(input("LEX.txt", "chou\t3\r\n"));
    menu("smn_fpc");
    EXPECT_EQ(read(res("dico/FILTRAGE/4c.txt")), "chat\t0\r\nchou\t3\r\n");
    EXPECT_EQ(last_message(), "Termin\xE9\r\n" + written_in("dico", "FILTRAGE, FILTRAGE_" + stamp));
    expect_folder(res("dico/FILTRAGE_" + stamp), root_ / "no_such_folder", {"1a.txt", "15t.txt"});
    EXPECT_EQ(read(res("dico/FILTRAGE_" + stamp + "/4c.txt")), first_run);
    dialogs_.choose_file(input("LEX.txt", "chat\t1\r\n"));
    menu("smn_fpc");
    EXPECT_EQ(read(res("dico/FILTRAGE_" + stamp + "_2/4c.txt")), "chat\t0\r\nchou\t3\r\n");
    // The same lexicon again gives every bucket the bytes it holds: nothing is backed up or written.
    dialogs_.choose_file(input("LEX.txt", "chat\t1\r\n"));
    EXPECT_EQ(writes_of(app_->form2().window, "smn_fpc"), std::vector<std::string>{});
    EXPECT_EQ(last_message(), std::string("Terminé\r\nLe filtrage n'a pas changé : rien n'a été écrit."_w));

    // A cancel writes nothing.
    dialogs_.choose_file_cancel();
    menu("smn_fpc");
    EXPECT_FALSE(fs::exists(res("dico/FILTRAGE_" + stamp + "_3")));
}

TEST_F(FilteringCommandsTest, NgramsMakesItsFoldersAndReportsItsTotal) {
    for (const std::string& name : simple_bucket_names()) put(res("dico/FILTRAGE/" + name), "");
    put(res("dico/FILTRAGE/5a.txt"), "abcde\t2\r\nabxyz\t1\r\n");
    menu("smn_ngr");
    EXPECT_EQ(last_message(), "Termin\xE9 en 1 secondes :5\r\nFichiers \xE9" "crits dans " + kelmo_res.string() +
                                  " : n-grams, n-grams_50.txt, filtres");
    EXPECT_EQ(read(res("n-grams/4a.txt")), "abcd\t!!!\r\n");
    EXPECT_EQ(read(res("n-grams/15t.txt")), "");
    EXPECT_FALSE(fs::exists(res("n-grams/2a.txt")));
    EXPECT_EQ(read(res("filtres/5a.txt")), "abcde\t2\r\n");
    EXPECT_EQ(read(res("filtres/15t.txt")), "");
    EXPECT_FALSE(fs::exists(res("filtres/4a.txt")));
    EXPECT_EQ(read(res("n-grams_50.txt")), "");
    // Made again from the same buckets, the tables stand as they are: nothing is rewritten.
    EXPECT_EQ(writes_of(app_->form2().window, "smn_ngr"), std::vector<std::string>{});
    EXPECT_EQ(last_message(), std::string("Terminé en 1 secondes :5\r\nLes n-grammes n'ont pas changé : rien n'a été écrit."_w));
}

TEST_F(FilteringCommandsTest, ForeignWordsAreIntegratedIntoThe165ListsAfterTheirBackup) {
    for (int l = 1; l <= 15; ++l)
        for (int nn = 1; nn <= 11; ++nn)
            put(res("utilitaires/ETRANGERS/" + std::to_string(l) + "_" + (nn < 10 ? "0" : "") + std::to_string(nn) + ".txt"), "");
    put(res("utilitaires/ETRANGERS/7_05.txt"), "abcdefg\r\n\r\n");
    dialogs_.choose_file(input("ETRANGERS.txt", "05_tokyoto\r\n01_abcdefghijklmnopqr\r\n"));
    menu("smn_imé"_w);
    EXPECT_EQ(last_message(), std::string("Terminé en 1 secondes; 2 intégrations.\r\n"_w) +
                                  written_in("utilitaires", "ETRANGERS, ETRANGERS_" + stamp));
    EXPECT_EQ(read(res("utilitaires/ETRANGERS/7_05.txt")), "abcdefg\r\n\r\ntokyoto\r\n");
    EXPECT_EQ(read(res("utilitaires/ETRANGERS/15_01.txt")), "abcdefghijklmnopqr\r\n");
    // The 165 lists as they were, kept under the time stamp.
    const fs::path backup = res("utilitaires/ETRANGERS_" + stamp);
    EXPECT_EQ(std::distance(fs::directory_iterator(backup), fs::directory_iterator()), 165);
    EXPECT_EQ(read(backup / "7_05.txt"), "abcdefg\r\n\r\n");
    EXPECT_EQ(read(backup / "15_01.txt"), "");

    // A bad line stops the command before any list is written, or backed up.
    const auto before = tree();
    dialogs_.choose_file(input("ETRANGERS.txt", "05_kyoto\r\n12_abc\r\n"));
    menu("smn_imé"_w);
    EXPECT_EQ(last_message(), "Erreur : " + std::string("numéro de langue hors de 01 à 11"_w) + " (fichier " +
                                  (root_ / "corpus" / "ETRANGERS.txt").string() + ", ligne 2)");
    EXPECT_EQ(tree(), before);

    // A second run in the same second keeps its own backup, never over the first.
    dialogs_.choose_file(input("ETRANGERS.txt", "05_kyoto\r\n"));
    menu("smn_imé"_w);
    EXPECT_EQ(read(backup / "7_05.txt"), "abcdefg\r\n\r\n");
    EXPECT_EQ(read(res("utilitaires/ETRANGERS_" + stamp + "_2/7_05.txt")), "abcdefg\r\n\r\ntokyoto\r\n");
    EXPECT_EQ(read(res("utilitaires/ETRANGERS/5_05.txt")), "kyoto\r\n");

    // The same file again adds nothing, says so, and leaves the lists and their backups as they were.
    const auto integrated = tree();
    dialogs_.choose_file(input("ETRANGERS.txt", "05_kyoto\r\n"));
    menu("smn_imé"_w);
    EXPECT_EQ(last_message(), std::string("Terminé en 1 secondes; 0 intégration. 1 mot déjà listé, non ajouté : kyoto\r\n"
                                          "Les listes de mots étrangers n'ont pas changé : rien n'a été écrit."_w));
    EXPECT_EQ(tree(), integrated);
}

TEST_F(FilteringCommandsTest, FormsAndProperNounsFoundInTheReferenceLexicons) {
    const fs::path lexiques = root_ / "LEXIQUES";
    put(lexiques / "DEFI_2.txt", "maison\t40\r\nParis\t9\r\n");
    put(lexiques / "DEFI_5.txt", "maison\t7\r\ntoit\t3\r\n");  // DEFI_3, 4, 6 to 8 missing: skipped
    put(res("dico/EXTRAIT_FC_NON.txt"), "zzz\r\nmaison\r\ntoit\r\nParis\r\n");
    put(res("dico/EXTRAIT_NP_NON.txt"), "Paris\r\nLyon\r\n");
    put(res("dico/EXTRAIT_NP_OUI.txt"), "Rome\t2\r\n");

    menu("smn_efnp");  // no setting yet: the user is told which key to set
    EXPECT_NE(last_message().find("dossier_lexiques_reference"), std::string::npos);

    settings("dossier_lexiques_reference=" + lexiques.string() + "\n");
    menu("smn_efnp");
    // Each list is kept as it was beside it; a list made by the run has nothing to keep.
    EXPECT_EQ(last_message(), std::string("Terminé en 1 secondes\r\n"_w) +
                                  written_in("dico", "EXTRAIT_FC_OUI.txt, EXTRAIT_FC_NON.txt, EXTRAIT_FC_NON_" + stamp +
                                                         ".txt, EXTRAIT_NP_OUI.txt, EXTRAIT_NP_OUI_" + stamp +
                                                         ".txt, EXTRAIT_NP_NON.txt, EXTRAIT_NP_NON_" + stamp + ".txt"));
    EXPECT_EQ(read(res("dico/EXTRAIT_FC_NON_" + stamp + ".txt")), "zzz\r\nmaison\r\ntoit\r\nParis\r\n");
    EXPECT_EQ(read(res("dico/EXTRAIT_FC_OUI.txt")), "maison\t40\r\nParis\t9\r\ntoit\t3\r\n");
    EXPECT_EQ(read(res("dico/EXTRAIT_FC_NON.txt")), "zzz\r\n");
    EXPECT_EQ(read(res("dico/EXTRAIT_NP_OUI.txt")), "Rome\t2\r\nParis\t9\r\n");
    EXPECT_EQ(read(res("dico/EXTRAIT_NP_NON.txt")), "Lyon\r\n");

    // Run again, the lexicons find nothing new: the lists stand as they are.
    EXPECT_EQ(writes_of(app_->form2().window, "smn_efnp"), std::vector<std::string>{});
    EXPECT_EQ(last_message(),
              std::string("Terminé en 1 secondes\r\nLes listes EXTRAIT_FC et EXTRAIT_NP n'ont pas changé : rien n'a été écrit."_w));
    // A second run adds new finds after the former lines.
    put(res("dico/EXTRAIT_FC_NON.txt"), "zzz\r\ntoit\r\n");
    menu("smn_efnp");
    EXPECT_EQ(read(res("dico/EXTRAIT_FC_OUI.txt")), "maison\t40\r\nParis\t9\r\ntoit\t3\r\ntoit\t3\r\n");
    EXPECT_EQ(read(res("dico/EXTRAIT_FC_OUI_" + stamp + ".txt")), "maison\t40\r\nParis\t9\r\ntoit\t3\r\n");

    settings("dossier_lexiques_reference=" + (root_ / "corpus").string() + "\n");
    fs::create_directories(root_ / "corpus");
    menu("smn_efnp");
    EXPECT_EQ(last_message().rfind("Erreur : aucun des lexiques", 0), 0u);
}

TEST_F(FilteringCommandsTest, SystemPanelListings) {
    put(res("dico/sorven/5p.txt"), "porte,.SF:s/r.V:1s\r\nparis,.N\r\n");
    put(res("dico/sorven/6p.txt"), "portes,1.SF:p\r\n");
    put(res("dico/sorven/4n.txt"), "nice,.N/.A\r\n");
    const fs::path lemmes = root_ / "out" / "LEMMES.txt";
    const fs::path controle = root_ / "out" / "CONTROLE.txt";
    fs::create_directories(root_ / "out");
    settings("fichier_lemmes=" + lemmes.string() + "\nfichier_controle_ambigus=" + controle.string() + "\n");

    Form2& form = app_->form2();
    for (const auto handler : {&FilteringCommands::Command5_Click, &FilteringCommands::OS_C12_Click}) {
        fs::remove(lemmes);
        dialogs_.choose_file(input("FILTRE.txt", "porte\t7\r\nportes\t2\r\nParis\t5"));
        app_->run([&] { (form.filtering.*handler)(); });
        EXPECT_EQ(last_message(), std::string("Terminé"_w));
        EXPECT_EQ(read(lemmes), "Nice_N\t0\r\nnice_A\t0\r\nParis_N\t5\r\nporte_SF\t9\r\nporter_V\t7\r\n");
    }
    const std::size_t messages = dialogs_.messages().size();
    app_->run([&] { form.filtering.OS_C10_Click(); });
    EXPECT_EQ(read(controle), "porte\tporte_SF\ts\r\nporte\tporter_V\t1s\r\n");
    EXPECT_EQ(dialogs_.messages().size(), messages);  // no message

    // The three buttons stand, hidden, on the system panel.
    for (const char* name : {"Command5", "OS_C12", "OS_C10"}) EXPECT_TRUE(form.window.find(name).has_value()) << name;
    EXPECT_EQ(form.window.control("Command5").caption(), "FILTRAGE LEMMES");
}

}  // namespace
}  // namespace vd::testing
