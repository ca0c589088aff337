// The two "Intégration" commands of "&Dictionnaires", chosen in the tagging window's menu as a user would,
// with scripted dialogs, on a resource folder laid out in a scratch folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_app.h"
#include "platform/text.h"
#include "resource_folder_support.h"

namespace vd::testing {
namespace {

using ::testing::HasSubstr;

constexpr std::string_view stamp = "20240102_030405";  // the fixed clock's time stamp

class DictionaryCommands : public HeadlessApp {
protected:
    // The resource folder on drive c, laid out from fixture folder `name`.
    void prepare(std::string_view name) {
        fixture_ = dicos_fixtures / name;
        kelmo_res = drive('c', true) / "KELMORAN" / "kelmo_res";
        make_resource_folder(kelmo_res, fixture_ / "kelmo_res");
        start();
        ASSERT_TRUE(choose(app_->form1().window, "smn_svn"));  // "Accès à SorVen"
    }

    // Copies a fixture file beside the resource folder and returns its path, as the dialog gives it.
    std::string input_file(std::string_view name) {
        const fs::path copy = root_ / "apports" / name;
        fs::create_directories(copy.parent_path());
        fs::copy_file(fixture_ / name, copy, fs::copy_options::overwrite_existing);
        return copy.string();
    }

    void choose_menu(std::string_view entry) { ASSERT_TRUE(choose(app_->form2().window, entry)); }
    // The last box shown, empty when none was.
    std::string last_message() const { return dialogs_.messages().empty() ? "" : dialogs_.messages().back(); }

    std::vector<std::string> report_lines() {
        std::vector<std::string> lines;
        for (const DrawItem& item : app_->form2().window.control("Picture4").display_list())
            if (item.kind == DrawItem::Kind::text) lines.push_back(item.text);
        return lines;
    }

    fs::path fixture_;
    fs::path kelmo_res;
};

TEST_F(DictionaryCommands, SimpleFormsAreMergedBackedUpAndReported) {
    prepare("simple_forms");
    const std::string apports = input_file("APPORTS.txt");
    dialogs_.choose_file(apports);
    choose_menu("smn_ifs");

    ASSERT_EQ(dialogs_.records().size(), 2u);  // the dialog, then the box naming what was written
    EXPECT_EQ(dialogs_.records()[0].text, "Localiser le fichier d'apports");
    EXPECT_EQ(dialogs_.records()[0].filter, "Text files (*.TXT)|*.TXT");
    EXPECT_EQ(app_->form2().chemin_fichier, apports);

    const fs::path dico = kelmo_res / "dico";
    expect_folder(dico / "sorven", fixture_ / "expected" / "dico" / "sorven", simple_bucket_names());
    expect_folder(dico / ("sorven_" + std::string(stamp)), fixture_ / "kelmo_res" / "dico" / "sorven",
                  simple_bucket_names());
    const std::string remarks = "apports_remarques_" + std::string(stamp) + ".txt";
    // The line of 3m.txt that the loader refuses leaves the dictionary for LIGNES_REFUSEES.txt.
    expect_folder(dico, fixture_ / "expected" / "dico", {remarks, "LIGNES_REFUSEES.txt"});
    EXPECT_TRUE(fs::is_directory(dico / "sorven_accents"));
    EXPECT_TRUE(fs::is_empty(dico / "sorven_accents"));
    EXPECT_EQ(last_message(), "Termin\xE9\r\nFichiers \xE9" "crits dans " + dico.string() + " : sorven, sorven_" +
                                              std::string(stamp) + ", LIGNES_REFUSEES.txt, " + remarks);

    EXPECT_EQ(report_lines(), (std::vector<std::string>{
                                  std::string("Terminé en 1 secondes"_w),
                                  std::string("3 ajouts, avec 5 interprétations, à partir de 13propositions"_w)}));
    EXPECT_TRUE(app_->form2().window.control("Picture4").visible());
}

// A second run in the same second backs the dictionary up beside the first backup, never over it.
TEST_F(DictionaryCommands, SimpleFormsOfTheSameSecondKeepEachBackup) {
    prepare("simple_forms");
    const std::string apports = input_file("APPORTS.txt");
    dialogs_.choose_file(apports);
    choose_menu("smn_ifs");
    dialogs_.choose_file(apports);
    choose_menu("smn_ifs");

    const fs::path dico = kelmo_res / "dico";
    expect_folder(dico / ("sorven_" + std::string(stamp)), fixture_ / "kelmo_res" / "dico" / "sorven",
                  simple_bucket_names());
    expect_folder(dico / ("sorven_" + std::string(stamp) + "_2"), fixture_ / "expected" / "dico" / "sorven",
                  simple_bucket_names());

    // Contributions that change nothing and draw no remark (an empty file) write nothing, no backup
    // either, and the box says so.
    const fs::path empty = fs::path(apports).parent_path() / "VIDE.txt";
    ASSERT_TRUE(write_bytes(empty, ""));
    dialogs_.choose_file(empty.string());
    EXPECT_EQ(writes_of(app_->form2().window, "smn_ifs"), std::vector<std::string>{});
    EXPECT_EQ(last_message(), std::string("Terminé\r\nLe dictionnaire n'a pas changé : rien n'a été écrit."_w));
}

TEST_F(DictionaryCommands, SimpleFormsLeaveEverythingAsItWasWhenTheyCannotRun) {
    prepare("simple_forms");
    const std::string apports = input_file("APPORTS.txt");

    // A cancelled dialog stops the command at once, without a message.
    const auto before = tree();
    dialogs_.choose_file_cancel();
    choose_menu("smn_ifs");
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(dialogs_.messages().empty());

    // A missing bucket file is found before anything is written.
    fs::remove(kelmo_res / "dico" / "sorven" / "7g.txt");
    const auto without_bucket = tree();
    dialogs_.choose_file(apports);
    choose_menu("smn_ifs");
    EXPECT_EQ(tree(), without_bucket);
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{"Erreur : fichier absent (fichier c:/KELMORAN/kelmo_res/dico/sorven/7g.txt)"});
    EXPECT_EQ(read_bytes(kelmo_res / "dico" / "sorven" / "4c.txt"),
              read_bytes(fixture_ / "kelmo_res" / "dico" / "sorven" / "4c.txt"));
}

TEST_F(DictionaryCommands, CompoundsAreInsertedInTheirHalvesAndTheirComponentsListed) {
    prepare("compounds");
    const std::string sequences = input_file("SEQUENCES.txt");
    dialogs_.choose_file(sequences);
    choose_menu("smn_icp");

    ASSERT_EQ(dialogs_.records().size(), 2u);
    EXPECT_EQ(dialogs_.records()[0].text, "Fichier de séquences nouvelles"_w);
    EXPECT_EQ(dialogs_.records()[0].filter, "Text files (*.TXT)|*.TXT");

    const fs::path comp = kelmo_res / "dico" / "comp";
    const fs::path expected = fixture_ / "expected";
    for (const char* half : {"amb", "namb"}) {
        expect_folder(comp / half, expected / "dico" / "comp" / half, compound_bucket_names());
        expect_folder(comp / "svg" / (half + ("_" + std::string(stamp))), expected / "dico" / "comp" / "svg" / half,
                      compound_bucket_names());
    }
    expect_folder(comp, expected / "dico" / "comp", {"apports_rejetés.txt"});  // names reach the disk in UTF-8
    EXPECT_EQ(last_message(),
              "Termin\xE9\r\nFichiers \xE9" "crits dans " + comp.string() + " : amb, namb, svg/amb_" + std::string(stamp) +
                  ", svg/namb_" + std::string(stamp) + ", apports_rejet\xE9s.txt\r\nFichiers \xE9" "crits dans " +
                  (kelmo_res / "utilitaires").string() + " : COMPOSANTS.txt, COMPOSANTS_" + std::string(stamp) + ".txt");
    expect_folder(kelmo_res / "utilitaires", expected / "utilitaires", {"COMPOSANTS.txt"});
    EXPECT_EQ(report_lines(), (std::vector<std::string>{"5 ambigus dont 3 apports", "4 non-ambigus dont 3 apports"}));
    EXPECT_TRUE(app_->form2().window.control("Picture4").visible());

    // The compound tables hold the dictionary as written.
    const CompoundTables& composes = app_->form2().dictionaries.composes;
    EXPECT_EQ(composes.size(CompoundHalf::amb), 5u);
    EXPECT_EQ(composes.size(CompoundHalf::namb), 4u);

    // A second run with the same file adds nothing: the halves stand as it would write them, so nothing
    // is rewritten and no backup is made.
    dialogs_.choose_file(sequences);
    EXPECT_EQ(writes_of(app_->form2().window, "smn_icp"), std::vector<std::string>{});
    EXPECT_EQ(last_message(), std::string("Terminé\r\nLe dictionnaire des composés n'a pas changé : rien n'a été écrit."_w));
    EXPECT_EQ(report_lines(), (std::vector<std::string>{"5 ambigus dont 3 apports", "4 non-ambigus dont 3 apports",
                                                         "5 ambigus dont 0 apport", "4 non-ambigus dont 0 apport"}));
}

TEST_F(DictionaryCommands, MalformedSequenceFilesStopTheCompoundsBeforeAnythingIsWritten) {
    struct Row {
        std::string_view name;
        std::string_view second_line;
        std::string_view message;
    };
    const Row rows[] = {
        {"no TAB", "a b,.A", "ligne sans tabulation"},
        {"no dot after the last comma", "a b,c d\t1", "analyse de composé sans point"_w},
        {"no comma", "a b.A\t1", "ligne de composé sans virgule"_w},
        {"code out of range", "a b,.A\t3", "code de séquence autre que 0, 1 ou 2"_w},
        {"code not a number", "a b,.A\tamb", "code de séquence autre que 0, 1 ou 2"_w},
        {"nine words", "a b c d e f g h i,.A\t1", "séquence de plus de huit mots"_w},
    };
    prepare("compounds");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path file = root_ / "apports" / "BAD.txt";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "en fait,en fait.A\t2\r\n" << r.second_line << "\r\n";
        const auto before = tree();
        dialogs_ = ScriptedDialogs{};
        dialogs_.choose_file(file.string());
        choose_menu("smn_icp");
        EXPECT_EQ(tree(), before);
        ASSERT_EQ(dialogs_.messages().size(), 1u);
        EXPECT_THAT(dialogs_.messages()[0], HasSubstr(std::string(r.message) + " (fichier " + file.string() + ", ligne 2)"));
    }
}

TEST_F(DictionaryCommands, AMalformedCompoundBucketLineIsNamed) {
    prepare("compounds");
    std::ofstream(kelmo_res / "dico" / "comp" / "namb" / "4c.txt", std::ios::binary) << "c d e f,.A\r\nc d e f\r\n";
    const std::string sequences = input_file("SEQUENCES.txt");
    dialogs_.choose_file(sequences);
    EXPECT_EQ(writes_of(app_->form2().window, "smn_icp"), std::vector<std::string>{});
    EXPECT_EQ(dialogs_.messages(),
              std::vector<std::string>{std::string("Erreur : ligne de composé sans virgule"_w) +
                                       " (fichier c:/KELMORAN/kelmo_res/dico/comp/namb/4c.txt, ligne 2)"});
}

}  // namespace
}  // namespace vd::testing
