// The folder catalogues, the character-set conversions, the reshaping of files and "Extraction
// Taltac", run on the headless tagging window: visible entries through the menu, hidden ones and the
// uncalled long-line cutter through their handlers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "corpus_tools/charset_conversions.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "support/headless_app.h"
#include "toolkit/shown_path.h"

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

class FileToolsTest : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        start();
        ASSERT_EQ(press(app_->form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    }

    Window& window() { return app_->form2().window; }
    FileToolsCommands& tools() { return app_->form2().file_tools; }
    Outcome run(void (FileToolsCommands::*handler)()) {
        return app_->run([&] { (tools().*handler)(); });
    }
    std::string last_message() const { return dialogs_.messages().empty() ? "" : to_utf8(dialogs_.messages().back()); }
    std::string picture_text(std::string_view name) {
        std::string all;
        for (const DrawItem& item : window().control(name).display_list())
            if (item.kind == DrawItem::Kind::text) all += item.text + "|";
        return all;
    }
    // The last line of a box that names the file written, as the box shows it.
    std::string names_file(std::string_view path) {
        return "\r\n" + to_utf8(written_file(app_->form2().services.files, path));
    }
    std::string names_folder(std::string_view folder) {
        return "\r\n" + to_utf8(written_in_folder(app_->form2().services.files, folder));
    }
};

// --- Catalogues -------------------------------------------------------------------------------

// A folder A holding a file, B and C; B holding D; a file in each of B, C and D.
TEST_F(FileToolsTest, CataloguesOfAFolderItsTreeAndItsSubFolders) {
    write("drive_d/X/liste.txt", "A\r\n");
    write("drive_d/X/A/a1.txt", "abc");
    write("drive_d/X/A/B/b.txt", "12345");
    write("drive_d/X/A/C/c.txt", "");
    write("drive_d/X/A/B/D/d.txt", "xy");

    // The dialog gives a native path: the catalogue writes it in the drive-letter form.
    dialogs_.choose_file((root_ / "drive_d/X/liste.txt").string());
    ASSERT_TRUE(choose(window(), "smn_catados"));
    EXPECT_EQ(last_message(), "Terminé. 1 fichier" + names_file("d:/X/LISTE_FICHIERS.txt"));
    EXPECT_EQ(disk("drive_d/X/LISTE_FICHIERS.txt"), "d:\\X\\A\\a1.txt\t3\r\n");

    dialogs_.choose_file("d:/X/liste.txt");
    ASSERT_TRUE(choose(window(), "smn_catdos2"));
    EXPECT_EQ(last_message(), "Terminé. 4 fichiers. 1 secondes" + names_file("d:/X/A_CATALOGUE.txt"));
    EXPECT_EQ(disk("drive_d/X/A_CATALOGUE.txt"),
              "d:\\X\\A\\a1.txt\t3\r\nd:\\X\\A\\B\\b.txt\t5\r\nd:\\X\\A\\C\\c.txt\t0\r\nd:\\X\\A\\B\\D\\d.txt\t2\r\n");

    write("drive_d/X/A/liste.txt", "C\r\n");
    dialogs_.choose_file("d:/X/A/liste.txt");
    ASSERT_TRUE(choose(window(), "smn_catdos"));
    EXPECT_EQ(last_message(), "Terminé. 3 dossiers. 1 secondes" + names_file("d:/X/A/CATALOGUE_DOSSIERS.txt"));
    EXPECT_EQ(disk("drive_d/X/A/CATALOGUE_DOSSIERS.txt"), "B\r\nC\r\nB\\D\r\n");

    // A folder without files, a folder without sub-folders.
    fs::create_directories(root_ / "drive_d/X/A/C/vide");
    write("drive_d/X/A/C/liste_c.txt", "vide\r\n");
    dialogs_.choose_file("d:/X/A/C/liste_c.txt");
    ASSERT_TRUE(choose(window(), "smn_catados"));
    EXPECT_EQ(last_message(), "Terminé. 0 fichier" + names_file("d:/X/A/C/LISTE_FICHIERS.txt"));
    EXPECT_EQ(disk("drive_d/X/A/C/LISTE_FICHIERS.txt"), "");
    write("drive_d/X/A/C/vide/l.txt", "x\r\n");
    dialogs_.choose_file("d:/X/A/C/vide/l.txt");
    ASSERT_TRUE(choose(window(), "smn_catdos"));
    EXPECT_EQ(last_message(), "Terminé. 0 dossier. 1 secondes" + names_file("d:/X/A/C/vide/CATALOGUE_DOSSIERS.txt"));
    EXPECT_EQ(disk("drive_d/X/A/C/vide/CATALOGUE_DOSSIERS.txt"), "");

    // A list naming a missing folder: a failure, no catalogue.
    write("drive_d/Y/liste.txt", "absent\r\n");
    dialogs_.choose_file("d:/Y/liste.txt");
    ASSERT_TRUE(choose(window(), "smn_catdos2"));
    EXPECT_NE(last_message().find("dossier absent"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "drive_d/Y/absent_CATALOGUE.txt"));
}

// Each tool run again over the same file or list leaves its earlier result as it was and writes beside
// it under "_2", then "_3"; every box, the first run's too, names the file taken (a tool whose end has no
// words of its own shows that name alone).
TEST_F(FileToolsTest, ARunAgainWritesBesideTheEarlierResult) {
    write("drive_c/KELMORAN/kelmo_res/utilitaires/CORR_CYRILLIQUE_192-255.txt", "65\r\n");
    write("drive_d/X/liste.txt", "A\r\n");
    write("drive_d/X/A/a1.txt", "abc");
    write("drive_d/X/A/B/b.txt", "12345");
    write("drive_d/X/texte.txt", "t\n\xC0");
    write("drive_d/X/liste_concat.txt", "texte\r\n");
    struct Row {
        std::string_view menu, chosen, plain, second, third, box;  // box: how the first run's box begins
    };
    const Row rows[] = {
        {"smn_catados", "d:/X/liste.txt", "LISTE_FICHIERS.txt", "LISTE_FICHIERS_2.txt", "LISTE_FICHIERS_3.txt", "Terminé. 1 fichier"},
        {"smn_catdos2", "d:/X/liste.txt", "A_CATALOGUE.txt", "A_CATALOGUE_2.txt", "A_CATALOGUE_3.txt", "Terminé. 2 fichiers. "},
        {"smn_catdos", "d:/X/liste.txt", "CATALOGUE_DOSSIERS.txt", "CATALOGUE_DOSSIERS_2.txt", "CATALOGUE_DOSSIERS_3.txt",
         "Terminé. 2 dossiers. "},
        {"smn_utf8", "d:/X/texte.txt", "texte_ANSI.txt", "texte_ANSI_2.txt", "texte_ANSI_3.txt", "Terminé en "},
        {"smn_trrus", "d:/X/texte.txt", "texte_TRUS.txt", "texte_TRUS_2.txt", "texte_TRUS_3.txt", "Fichier écrit : "},
        {"smn_gfsl", "d:/X/texte.txt", "texte_REMIS.txt", "texte_REMIS_2.txt", "texte_REMIS_3.txt", "Terminé"},
        {"smn_concat", "d:/X/liste_concat.txt", "CONCAT.txt", "CONCAT_2.txt", "CONCAT_3.txt", "Fichier écrit : "},
    };
    const FileSystem& files = app_->form2().services.files;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.menu);
        const std::size_t shown = dialogs_.messages().size();
        dialogs_.choose_file(std::string(r.chosen));
        ASSERT_TRUE(choose(window(), r.menu));
        const std::string first = disk("drive_d/X/" + std::string(r.plain));
        EXPECT_EQ(dialogs_.messages().size(), shown + 1);
        EXPECT_TRUE(last_message().starts_with(r.box)) << last_message();
        for (const std::string_view taken : {r.plain, r.second, r.third}) {
            if (taken != r.plain) {
                const auto before = vd::testing::files_under(root_ / "drive_d/X");
                dialogs_.choose_file(std::string(r.chosen));
                ASSERT_TRUE(choose(window(), r.menu));
                const auto after = vd::testing::files_under(root_ / "drive_d/X");
                for (const auto& [path, bytes] : before) EXPECT_EQ(after.at(path), bytes) << path;
                EXPECT_EQ(after.size(), before.size() + 1);
                ASSERT_TRUE(after.contains(std::string(taken)));
                EXPECT_EQ(after.at(std::string(taken)), first);
            }
            EXPECT_TRUE(last_message().ends_with("Fichier écrit : " +
                                                 to_utf8(shown_path(files, "d:/X/" + std::string(taken)))))
                << last_message();
        }
    }
}

// --- Conversions ------------------------------------------------------------------------------

TEST_F(FileToolsTest, Utf8FileConvertedLineByLine) {
    write("drive_d/U/agences.txt", "\xEF\xBB\xBF\xC3\x89t\xC3\xA9\r\n\xC5\x93uf \xE2\x82\xAC\nfin");
    dialogs_.choose_file("d:/U/agences.txt");
    ASSERT_TRUE(choose(window(), "smn_utf8"));
    EXPECT_EQ(last_message(), "Terminé en 1 secondes" + names_file("d:/U/agences_ANSI.txt"));
    EXPECT_EQ(dialogs_.records().front().text, "Appeler le fichier d'agences");
    EXPECT_EQ(disk("drive_d/U/agences_ANSI.txt"), "\xC9t\xE9\r\n\x9Cuf \x80\r\nfin\r\n");
}

// Both conversions read their files as every file from the user: the set decided on the whole file, a
// byte-order mark at its start dropped whichever set it is read in, the end message naming what was not
// UTF-8. The same words saved each way give the same converted file.
TEST_F(FileToolsTest, ConversionsReadEachFileAsAFileFromTheUser) {
    constexpr std::string_view converted = "\xC9t\xE9 \x80\r\n\x9Cuf\r\n";
    struct Row {
        const char* name;
        std::string_view bytes, note;
    };
    const Row rows[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF\xC3\x89t\xC3\xA9 \xE2\x82\xAC\r\n\xC5\x93uf", ""},
        {"Windows-1252 with a byte-order mark", "\xEF\xBB\xBF\xC9t\xE9 \x80\r\n\x9Cuf", "\r\n1 fichier lu en Windows-1252"},
        {"Windows-1252", "\xC9t\xE9 \x80\r\n\x9Cuf\r\n", "\r\n1 fichier lu en Windows-1252"},
        {"UTF-8 with a letter typed in Windows-1252", "\xEF\xBB\xBF\xC3\x89t\xE9 \xE2\x82\xAC\r\n\xC5\x93uf\r\n",
         "\r\n1 octet hors UTF-8 lu en Windows-1252"},
    };
    write("drive_d/K/REPERTOIRE.txt", "n1\r\n");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        write("drive_d/U/agences.txt", std::string(r.bytes));
        dialogs_.choose_file("d:/U/agences.txt");
        ASSERT_TRUE(choose(window(), "smn_utf8"));
        EXPECT_EQ(last_message(), "Terminé en 1 secondes" + to_utf8(r.note) + names_file("d:/U/agences_ANSI.txt"));
        EXPECT_EQ(disk("drive_d/U/agences_ANSI.txt"), converted);
        fs::remove(root_ / "drive_d/U/agences_ANSI.txt");  // the next row's result takes the plain name

        write("drive_d/K/ARCHIVE_U8/n1.txt", std::string(r.bytes));
        dialogs_.answer("txt");
        dialogs_.choose_file("d:/K/REPERTOIRE.txt");
        EXPECT_EQ(run(&FileToolsCommands::smn_UTF_Click), Outcome::completed);
        EXPECT_EQ(last_message(), "Terminé en 1 secondes" + to_utf8(r.note) + names_folder("d:/K/ARCHIVE"));
        EXPECT_EQ(disk("drive_d/K/ARCHIVE/n1.txt"), converted);
    }
}

TEST_F(FileToolsTest, Utf8FolderConvertedOrTheCommandStops) {
    write("drive_d/K/REPERTOIRE.txt", "n1\r\nn2\r\n");
    write("drive_d/K/ARCHIVE_U8/n1.txt", "caf\xC3\xA9\r\n");
    write("drive_d/K/ARCHIVE_U8/n2.txt", "a\r\nb");
    write("drive_d/K/ARCHIVE/n1.txt", "ancien");
    dialogs_.answer("txt");
    dialogs_.choose_file("d:/K/REPERTOIRE.txt");
    EXPECT_EQ(run(&FileToolsCommands::smn_UTF_Click), Outcome::completed);
    EXPECT_EQ(dialogs_.prompts().back(), "Suffixes : htm, html, txt ?");
    EXPECT_EQ(dialogs_.records().front().default_answer, "txt");
    EXPECT_EQ(last_message(), "Terminé en 1 secondes" + names_folder("d:/K/ARCHIVE"));
    EXPECT_EQ(disk("drive_d/K/ARCHIVE/n1.txt"), "caf\xE9\r\n");
    EXPECT_EQ(disk("drive_d/K/ARCHIVE/n2.txt"), "a\r\nb\r\n");

    fs::remove_all(root_ / "drive_d/K/ARCHIVE_U8");
    dialogs_.answer("txt");
    dialogs_.choose_file("d:/K/REPERTOIRE.txt");
    EXPECT_EQ(run(&FileToolsCommands::smn_UTF_Click), Outcome::stopped);
    EXPECT_EQ(last_message(), "Vous n'avez pas correctement renommé votre dossier ARCHIVE en ARCHIVE_U8. "
                              "Vérifiez et relancez Sorven.");
}

TEST_F(FileToolsTest, CyrillicTransliteratedByTheResourceTable) {
    const std::string table = "drive_c/KELMORAN/kelmo_res/utilitaires/CORR_CYRILLIQUE_192-255.txt";
    write(table, "65\r\n66\r\n86\r\n71\r\n68\r\n69\r\n90/104\r\n90\r\n115/104\r\n");
    write("drive_d/R/texte.txt", "Ab 1,\r\n\xC8\xC0\xC6\xE0.\r\n");
    dialogs_.choose_file("d:/R/texte.txt");
    ASSERT_TRUE(choose(window(), "smn_trrus"));
    // 200 (line 9) is "sh", 192 "A", 198 "Zh"; 224 has no line and is left out.
    EXPECT_EQ(disk("drive_d/R/texte_TRUS.txt"), "Ab 1,\r\nshAZh.\r\n");
    // The file dialog, then the box: no words of its own at the end, the file written named.
    ASSERT_GE(dialogs_.records().size(), 2u);
    EXPECT_EQ(dialogs_.records()[dialogs_.records().size() - 2].filter, "Text files (*.TXT)|*.TXT");
    EXPECT_EQ("\r\n" + last_message(), names_file("d:/R/texte_TRUS.txt"));

    // A line that is not a code, a 110th line: failures naming the table, and the text not converted.
    fs::remove(root_ / "drive_d/R/texte_TRUS.txt");
    std::string long_table;
    for (int k = 1; k <= 110; ++k) long_table += "65\r\n";
    for (const std::string& bad : {std::string("65\r\nB\r\n"), long_table}) {
        write(table, bad);
        ASSERT_TRUE(choose(window(), "smn_trrus"));
        EXPECT_NE(last_message().find("CORR_CYRILLIQUE_192-255.txt"), std::string::npos);
        EXPECT_FALSE(fs::exists(root_ / "drive_d/R/texte_TRUS.txt"));
    }
    // 109 lines are the most the table holds.
    write(table, long_table.substr(4));
    dialogs_.choose_file("d:/R/texte.txt");
    ASSERT_TRUE(choose(window(), "smn_trrus"));
    EXPECT_EQ(disk("drive_d/R/texte_TRUS.txt"), "Ab 1,\r\nAAAA.\r\n");
}

// The table `make resources` installs: 64 lines, the Cyrillic letters from 192 in Latin letters.
TEST_F(FileToolsTest, ResourceListTransliteratesRussian) {
    const std::string path = std::string(VIRDALON_FIXTURES) + "/../../resources/lists/CORR_CYRILLIQUE_192-255.txt";
    const TransliterationTable table = read_transliteration_table(disk_content(path), path);
    EXPECT_EQ(table[255], "ya");
    // "Москва, Щукин и Ёж" less the Ё the code page holds elsewhere.
    EXPECT_EQ(transliterate("\xCC\xEE\xF1\xEA\xE2\xE0, \xD9\xF3\xEA\xE8\xED \xE8 \xC6", table),
              "Moskva, Shchukin i Zh");
}

// --- Reshaping --------------------------------------------------------------------------------

TEST_F(FileToolsTest, LineFeedsOfAWholeFileBecomeCrLf) {
    struct Row {
        std::string_view name;
        std::string input, output;
    };
    // Past 100,000 characters the file is still re-lined to its end.
    std::string big, big_out;
    for (int i = 0; i < 1500; ++i) {
        big += std::string(99, 'a') + "\n";
        big_out += std::string(99, 'a') + "\r\n";
    }
    const Row rows[] = {
        {"2,500 characters, a line across two blocks", std::string(1500, 'x') + "\n" + std::string(998, 'y') + "\n",
         std::string(1500, 'x') + "\r\n" + std::string(998, 'y') + "\r\n"},
        {"CR LF already there", "a\r\nb", "a\r\r\nb"},
        {"150,000 characters", big, big_out},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        write("drive_d/G/gros.txt", r.input);
        dialogs_.choose_file("d:/G/gros.txt");
        ASSERT_TRUE(choose(window(), "smn_gfsl"));
        EXPECT_EQ(last_message(), "Terminé" + names_file("d:/G/gros_REMIS.txt"));
        EXPECT_EQ(disk("drive_d/G/gros_REMIS.txt"), r.output);
        fs::remove(root_ / "drive_d/G/gros_REMIS.txt");  // the next row's result takes the plain name
    }
}

TEST_F(FileToolsTest, TextsOfAListConcatenated) {
    write("drive_d/C/liste.txt", "A\r\nB\r\nC\r\n");
    write("drive_d/C/A.txt", "a1\r\na2\r\n");
    write("drive_d/C/B.txt", "b");
    write("drive_d/C/C.txt", "c\r\n");
    dialogs_.choose_file("d:/C/liste.txt");
    ASSERT_TRUE(choose(window(), "smn_concat"));
    EXPECT_EQ(disk("drive_d/C/CONCAT.txt"), "a1\r\na2\r\nb\r\nc");
    EXPECT_EQ("\r\n" + last_message(), names_file("d:/C/CONCAT.txt"));

    fs::remove(root_ / "drive_d/C/CONCAT.txt");
    fs::remove(root_ / "drive_d/C/B.txt");
    dialogs_.choose_file("d:/C/liste.txt");
    ASSERT_TRUE(choose(window(), "smn_concat"));
    EXPECT_NE(last_message().find("fichier absent"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "drive_d/C/CONCAT.txt"));
}

TEST_F(FileToolsTest, LongLinesCutAfterABlankWithTheirTrace) {
    std::string line;
    while (line.size() < 250000) line += "abcdef ";
    line.resize(250000);
    write("drive_d/T/long.txt", "court\r\n" + line + "\r\nfin");
    EXPECT_EQ(app_->run([&] { tools().COUPER_LIGNES_LONGUES("d:/T", "long"); }), Outcome::completed);
    // Each 120,000-character block ends inside a word: the piece stops after the blank before it.
    EXPECT_EQ(disk("drive_d/T/long.txt"), "court\r\n" + line.substr(0, 119994) + "\r\n" + line.substr(119994, 119994) +
                                              "\r\n" + line.substr(239988) + "\r\nfin\r\n");
    EXPECT_EQ(disk("drive_c/verif.txt"), "A 1\r\n119994\r\n120003\r\nA 2\r\n119994\r\n239999\r\n"
                                         "B 3\r\n10012\r\n250013\r\n");

    // A blank that is the 120,000th character would end a piece of 120,000 characters: the piece ends
    // at the blank before it, and every line is under 120,000 characters.
    const std::string edge = std::string(119000, 'a') + " " + std::string(998, 'b') + " zz";
    write("drive_d/T/long.txt", edge + "\r\n");
    EXPECT_EQ(app_->run([&] { tools().COUPER_LIGNES_LONGUES("d:/T", "long"); }), Outcome::completed);
    EXPECT_EQ(disk("drive_d/T/long.txt"), edge.substr(0, 119001) + "\r\n" + edge.substr(119001) + "\r\n");

    // A stretch of 120,000 characters without a blank comes back whole to each pass: "Erreur" at the
    // tenth, the text left as it was, the trace where the setting puts it.
    write("config/virdalon/settings.txt", "fichier_trace_verif=d:/trace.txt\n");
    const std::string unbroken = std::string(130000, 'x') + "\r\n";
    write("drive_d/T/long.txt", unbroken);
    EXPECT_EQ(app_->run([&] { tools().COUPER_LIGNES_LONGUES("d:/T", "long"); }), Outcome::stopped);
    EXPECT_EQ(last_message(), "Erreur");
    EXPECT_EQ(disk("drive_d/T/long.txt"), unbroken);
    EXPECT_TRUE(disk("drive_d/trace.txt").starts_with("A 1\r\n0\r\n2\r\nA 2\r\n0\r\n4\r\n"));
    EXPECT_TRUE(disk("drive_d/trace.txt").ends_with("A 9\r\n0\r\n18\r\n"));
}

// --- Extraction Taltac ------------------------------------------------------------------------

TEST_F(FileToolsTest, TaltacTableCountsTheEntriesOfEachBucket) {
    const fs::path sorven = root_ / "drive_c/KELMORAN/kelmo_res/dico/sorven";
    fs::create_directories(sorven);
    for (int length = 1; length <= 15; ++length)
        for (char letter = 'a'; letter <= 't'; ++letter)
            write(fs::relative(sorven, root_) / (std::to_string(length) + letter + ".txt"), "");
    write(fs::relative(sorven, root_) / "1a.txt", "a,.P\r\n\r\n");
    write(fs::relative(sorven, root_) / "2a.txt", "au,.P\r\nai,1voir.V:Pi1\r\n");
    write(fs::relative(sorven, root_) / "5c.txt", "chien,.SM:s\r\n");
    write(fs::relative(sorven, root_) / "15t.txt", "transformations,1.SF:p");
    EXPECT_EQ(run(&FileToolsCommands::smn_ext_Click), Outcome::completed);

    const auto row = [](std::initializer_list<std::pair<int, int>> cells) {
        int counts[21] = {};
        for (const auto& cell : cells) counts[cell.first] = cell.second;
        std::string out;
        for (int c = 1; c <= 20; ++c) out += std::to_string(counts[c]) + "\t";
        return out;
    };
    std::string expected;
    for (int length = 1; length <= 15; ++length) {
        if (length == 1) expected += row({{1, 1}});
        else if (length == 2) expected += row({{1, 2}});
        else if (length == 5) expected += row({{3, 1}});
        else if (length == 15) expected += row({{20, 1}});
        else expected += row({});
        expected += "\r\n";
    }
    expected += "\t" + row({{1, 3}, {3, 1}, {20, 1}});
    EXPECT_EQ(disk("drive_c/KELMORAN/kelmo_res/dico/EXTRACTION_TALTAC.txt"), expected);
    EXPECT_EQ(picture_text("Picture4"), "03:04:0503:04:05|5 entrées.|"_w);
    EXPECT_TRUE(window().control("Picture4").visible());

    fs::remove(sorven / "7k.txt");
    EXPECT_EQ(run(&FileToolsCommands::smn_ext_Click), Outcome::failed);
    EXPECT_NE(last_message().find("7k.txt"), std::string::npos);
}

}  // namespace
