// The key-value, TEI and fixed-conversion importers and the labels of the hidden frame "MODALITES DE
// RELEVES", run through their handlers on the headless tagging window (their entries are hidden).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "corpus_tools/europresse_import.h"
#include "corpus_tools/metadata_tables_import.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "support/headless_app.h"
#include "support/killed_save.h"
#include "toolkit/shown_path.h"
#include "toolkit/time_texts.h"

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

class SourceImportCommandsTest : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        copy_fixture("corpus_index/drive", "c");
        write("c/KELMORAN/kelmo_res/utilitaires/noms_de_mois.txt",
              from_utf8("janvier\r\nfévrier\r\nmars\r\navril\r\nmai\r\njuin\r\njuillet\r\naoût\r\nseptembre\r\n"
                        "octobre\r\nnovembre\r\ndécembre\r\nen trop\r\n"));
        fs::create_directories(root_ / "d");
        drives_.map('c', root_ / "c");
        drives_.map('d', root_ / "d");
        start();
        ASSERT_EQ(press(app_->form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    }

    void settings(std::string_view text) { write("config/virdalon/settings.txt", text); }
    ImportCommands& imports() { return app_->form2().imports; }
    Window& window() { return app_->form2().window; }
    Outcome run(void (ImportCommands::*handler)()) {
        return app_->run([&] { (imports().*handler)(); });
    }
    std::string last_message() const { return dialogs_.messages().empty() ? "" : to_utf8(dialogs_.messages().back()); }
    std::string picture_text(std::string_view name) {
        std::string all;
        for (const DrawItem& item : window().control(name).display_list())
            if (item.kind == DrawItem::Kind::text) all += item.text + "|";
        return all;
    }

};

TEST_F(SourceImportCommandsTest, TheFrameIsHiddenWithItsSevenLabelsInDesignOrder) {
    Window& w = window();
    EXPECT_FALSE(w.control("AF2").visible());
    EXPECT_EQ(w.control("AF2").caption(), "MODALITES DE RELEVES");
    const char* names[] = {"REL_EXEMPLE", "REL_CLAS", "REL_MESTRIN", "SOLIVARE", "RETOUR_ACCUEIL", "REL_MONDIPLO", "REL_GRUVAL"};
    const char* captions[] = {"REL_PDF", "CLASSIQUE", "RELEVE MESTRIN", "SOLIVARE", "RETOUR ACCUEIL",
                              "RELEVE MONDE DIPLOMATIQUE", "RELEVE GRUVAL"};
    double top = -1;
    for (int i = 0; i < 7; ++i) {
        ControlRef label = w.control(names[i], i == 4 ? 1 : -1);
        EXPECT_EQ(label.caption(), captions[i]);
        EXPECT_GT(label.top(), top) << names[i];
        top = label.top();
        EXPECT_EQ(label.visible(), i != 5) << names[i];
    }
    EXPECT_EQ(to_utf8(w.control("RETOUR_ACCUEIL", 1).tool_tip()),
              "Agence les parties du corpus et les répertorie en vue de tous les accès ultérieurs.");
    for (const char* entry : {"smn_fos", "smn_lsl", "smn_shbk"}) EXPECT_TRUE(w.find_menu(entry).has_value()) << entry;
}

TEST_F(SourceImportCommandsTest, KeyValueSourcesMakeOneTotalFileWithItsProgress) {
    write("d/FOS/LISTE.txt", "a\r\nb\r\n");
    write("d/FOS/ARCHIVE/a.txt", "Source : Le Courrier\r\nDate : 3 mars 1999\r\nTexte-article : \r\nUn.\r\n");
    write("d/FOS/ARCHIVE/b.txt", "Source : X\r\nDate : 12 juillet 2001\r\nTexte-article :\r\n\r\nDeux.\r\n");
    dialogs_.choose_file("d:/FOS/LISTE.txt");
    EXPECT_EQ(run(&ImportCommands::smn_fos_Click), Outcome::completed);
    EXPECT_EQ(disk("d/FOS/ARCHIVE_BRUT/TOTAL.txt"),
              "<VRDN_ATTR Date=1999_03_03 >\r\nUn.\r\n<VRDN_ATTR Date=2001_07_12 >\r\nDeux.\r\n");
    const FileSystem& files = app_->form2().services.files;
    EXPECT_EQ(last_message(), "Terminé !\r\nFichier écrit : " + to_utf8(shown_path(files, "d:/FOS/ARCHIVE_BRUT/TOTAL.txt")));
    const auto& items = window().control("A_BARRE").display_list();
    ASSERT_EQ(items.size(), 1u);  // cleared before each source, then filled further
    EXPECT_EQ(items[0].kind, DrawItem::Kind::filled_box);
    EXPECT_EQ(items[0].x2, 6732);
    EXPECT_EQ(items[0].y2, 250);
    EXPECT_EQ(items[0].color, rgb(0, 0, 200));

    // A second run keeps the first TOTAL.txt and writes beside it.
    const std::string first_total = disk("d/FOS/ARCHIVE_BRUT/TOTAL.txt");
    write("d/FOS/ARCHIVE/b.txt", "Source : X\r\nDate : 12 juillet 2001\r\nTexte-article :\r\n\r\nTrois.\r\n");
    dialogs_.choose_file("d:/FOS/LISTE.txt");
    EXPECT_EQ(run(&ImportCommands::smn_fos_Click), Outcome::completed);
    EXPECT_EQ(disk("d/FOS/ARCHIVE_BRUT/TOTAL.txt"), first_total);
    EXPECT_EQ(disk("d/FOS/ARCHIVE_BRUT/TOTAL_2.txt"),
              "<VRDN_ATTR Date=1999_03_03 >\r\nUn.\r\n<VRDN_ATTR Date=2001_07_12 >\r\nTrois.\r\n");
    EXPECT_EQ(last_message(), "Terminé !\r\nFichier écrit : " + to_utf8(shown_path(files, "d:/FOS/ARCHIVE_BRUT/TOTAL_2.txt")));

    // Documents joined from a UTF-8 file and a Windows-1252 one: the source is read in part in each set,
    // and the box says so.
    write("d/MIX/LISTE.txt", "m\r\n");
    write("d/MIX/ARCHIVE/m.txt", "Source : x\r\nAuteur : \xC5\xBD" "arko \xC5\xA0" "ceki\xC4\x87\r\nTexte-article :\r\nUn.\r\n"
                                 "Source : y\r\nAuteur : \x8E" "arko \xE0 l'\xE9t\xE9\r\nTexte-article :\r\nDeux.\r\n");
    dialogs_.choose_file("d:/MIX/LISTE.txt");
    EXPECT_EQ(run(&ImportCommands::smn_fos_Click), Outcome::completed);
    EXPECT_EQ(disk("d/MIX/ARCHIVE_BRUT/TOTAL.txt"), "<VRDN_ATTR Auteur=\x8E" "arko_\x8A" "cekic >\r\nUn.\r\n"
                                                    "<VRDN_ATTR Auteur=\x8E" "arko_\xE0_l'\xE9t\xE9 >\r\nDeux.\r\n");
    EXPECT_EQ(last_message(), "Terminé !\r\nFichier écrit : " + to_utf8(shown_path(files, "d:/MIX/ARCHIVE_BRUT/TOTAL.txt")) +
                                  "\r\n1 fichier lu en partie en Windows-1252\r\ncaractères absents de Windows-1252 : 1 remplacé, 0 supprimé");

    // Sources that give no line: nothing is written, not even an empty TOTAL.txt, and the box says why.
    write("d/VIDE/LISTE.txt", "u\r\n");
    write("d/VIDE/ARCHIVE/u.txt", std::string_view("\xFF\xFES\0o\0u\0r\0c\0e\0", 14));
    dialogs_.choose_file("d:/VIDE/LISTE.txt");
    EXPECT_EQ(run(&ImportCommands::smn_fos_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé !\r\nAucune ligne dans les sources de la liste : rien n'est écrit.\r\n"
                              "1 fichier en UTF-16 ignoré (enregistrez-le en UTF-8) : ARCHIVE/u.txt");
    EXPECT_FALSE(fs::exists(root_ / "d/VIDE/ARCHIVE_BRUT"));
}

TEST_F(SourceImportCommandsTest, TeiDebatesNeedTheSpeakerTableAndWriteNothingWhenMalformed) {
    write("d/TEI/debats.xml", "<c><TEI><title>1992 Richmond</title><argument><p>Sante publique</p></argument>"
                              "<u who=\"B\">Oui.</u></TEI></c>\r\n");
    dialogs_.choose_file("d:/TEI/debats.xml");
    EXPECT_EQ(run(&ImportCommands::smn_lsl_Click), Outcome::completed);
    EXPECT_NE(last_message().find("table_locuteurs"), std::string::npos) << last_message();
    EXPECT_FALSE(fs::exists(root_ / "d/TEI/REPERTOIRE.txt"));

    settings("table_locuteurs=B:DEM;C:REP\n");
    EXPECT_EQ(run(&ImportCommands::smn_lsl_Click), Outcome::completed);
    const FileSystem& files = app_->form2().services.files;
    EXPECT_EQ(last_message(),
              "Terminé\r\nFichiers écrits dans " + to_utf8(shown_path(files, "d:/TEI")) + " : ARCHIVE_BRUT/1.txt, REPERTOIRE.txt");
    EXPECT_EQ(disk("d/TEI/REPERTOIRE.txt"), "1\r\n");
    EXPECT_EQ(disk("d/TEI/ARCHIVE_BRUT/1.txt"),
              "<VRDN_ATTR DATE=1992 THEME=Sante LOCUTEUR=B parti=DEM >\r\nOui. \r\n");

    // Two debates joined, a UTF-8 one before a longer Windows-1252 one, each with its declaration: each is
    // read in its set, the speaker of the first keeps its letters and its party, and the box says the file
    // was read in part in Windows-1252, and what UTF-8 such a piece held.
    settings(from_utf8("table_locuteurs=ŽILKOVÁ:SD\n"));
    const std::string debate = "<TEI><title>2019</title><argument><p>Économie</p></argument><u who=\"ŽILKOVÁ\">";
    write("d/JOINT/debats.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<c>" + debate + "Déjà.</u></TEI></c>\n" +
                                    from_utf8("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<c>" + debate +
                                              "L'été s'achève à peine, déjà l'automne : CAUSÉ\xC2\xA0!</u></TEI></c>\n"));
    dialogs_.choose_file("d:/JOINT/debats.xml");
    EXPECT_EQ(run(&ImportCommands::smn_lsl_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + to_utf8(shown_path(files, "d:/JOINT")) +
                                  " : ARCHIVE_BRUT/1.txt, ARCHIVE_BRUT/2.txt, REPERTOIRE.txt\r\n1 fichier lu en partie en "
                                  "Windows-1252\r\n1 séquence UTF-8 valide lue en Windows-1252");
    EXPECT_EQ(disk("d/JOINT/ARCHIVE_BRUT/1.txt"), from_utf8("<VRDN_ATTR DATE=2019 THEME=Économie LOCUTEUR=ŽILKOVÁ parti=SD >\r\nDéjà. \r\n"));

    // A file without a debate writes nothing: an empty list would replace the corpus's own.
    write("d/TEI/vide.xml", "<c>Rien.</c>\r\n");
    dialogs_.choose_file("d:/TEI/vide.xml");
    EXPECT_EQ(run(&ImportCommands::smn_lsl_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "Aucun débat (<TEI>) dans " + to_utf8(shown_path(files, "d:/TEI/vide.xml")) + " : rien n'est écrit.");
    EXPECT_EQ(disk("d/TEI/REPERTOIRE.txt"), "1\r\n");

    write("d/MAL/debats.xml", "<c>\r\n<TEI><title>1992</title>\r\n</c>\r\n");
    dialogs_.choose_file("d:/MAL/debats.xml");
    EXPECT_EQ(run(&ImportCommands::smn_lsl_Click), Outcome::failed);
    EXPECT_NE(last_message().find("debats.xml"), std::string::npos) << last_message();
    EXPECT_FALSE(fs::exists(root_ / "d/MAL/REPERTOIRE.txt"));
    EXPECT_FALSE(fs::exists(root_ / "d/MAL/ARCHIVE_BRUT"));
}

TEST_F(SourceImportCommandsTest, FrameLabelsCutTotalFilesAndPrintTheirCount) {
    const FileSystem& files = app_->form2().services.files;
    window().control("AF2").show();
    write("d/TOT/total.txt", "a\r\n%%%\r\nb\r\n");
    dialogs_.choose_file("d:/TOT/total.txt");
    EXPECT_EQ(run(&ImportCommands::REL_CLAS_Click), Outcome::completed);
    EXPECT_FALSE(window().control("AF2").visible());
    EXPECT_EQ(disk("d/TOT/REPERTOIRE.txt"), "1\r\n2\r\n");
    EXPECT_EQ(disk("d/TOT/ARCHIVE_BRUT/2.txt"), "b\r\n");
    const std::string printed = picture_text("Picture1");
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.substr(printed.size() - 2), "3|");  // start time, time of day, 3 lines read
    const std::string tot = to_utf8(shown_path(files, "d:/TOT"));
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + tot + " : ARCHIVE_BRUT/1.txt, ARCHIVE_BRUT/2.txt, REPERTOIRE.txt");

    // The same cut again writes nothing; another cut keeps the raw texts and list it changes, stamped.
    const std::uint64_t writes = files.writes_counted();
    dialogs_.choose_file("d:/TOT/total.txt");
    EXPECT_EQ(run(&ImportCommands::REL_CLAS_Click), Outcome::completed);
    EXPECT_EQ(files.writes_counted(), writes);
    EXPECT_EQ(last_message(), "Terminé\r\nRien n'est écrit : " + tot + " tient déjà ces fichiers (ARCHIVE_BRUT/1.txt, "
                              "ARCHIVE_BRUT/2.txt, REPERTOIRE.txt).");
    write("d/TOT/total.txt", "a\r\n%%%\r\nc\r\n%%%\r\nd\r\n");
    for (int run_number = 0; run_number < 2; ++run_number) {
        if (run_number == 1) write("d/TOT/total.txt", "e\r\n");
        dialogs_.choose_file("d:/TOT/total.txt");
        EXPECT_EQ(run(&ImportCommands::REL_CLAS_Click), Outcome::completed);
    }
    const std::string stamp = HORODATAGE(app_->form2().services.clock);
    EXPECT_EQ(disk("d/TOT/AVANT_DECOUPAGE/" + stamp + "/REPERTOIRE.txt"), "1\r\n2\r\n");
    EXPECT_EQ(disk("d/TOT/AVANT_DECOUPAGE/" + stamp + "/ARCHIVE_BRUT/2.txt"), "b\r\n");
    EXPECT_FALSE(fs::exists(root_ / ("d/TOT/AVANT_DECOUPAGE/" + stamp + "/ARCHIVE_BRUT/1.txt")));  // unchanged, not kept
    // The second change of the same second keeps its own earlier files beside the first backup.
    EXPECT_EQ(disk("d/TOT/AVANT_DECOUPAGE/" + stamp + "_2/REPERTOIRE.txt"), "1\r\n2\r\n3\r\n");
    EXPECT_EQ(disk("d/TOT/ARCHIVE_BRUT/1.txt"), "e\r\n");
    EXPECT_EQ(disk("d/TOT/REPERTOIRE.txt"), "1\r\n");
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + tot + " : ARCHIVE_BRUT/1.txt, REPERTOIRE.txt\r\n"
                              "Fichiers précédents gardés dans " + to_utf8(shown_path(files, "d:/TOT/AVANT_DECOUPAGE/" + stamp + "_2")));

    // A table too short for the parts: nothing written.
    write("d/GRU/titres.txt", "Seul\r\n");
    write("d/GRU/total.txt", "a\r\nfin %%%\r\nb\r\n");
    dialogs_.choose_file("d:/GRU/titres.txt");
    dialogs_.choose_file("d:/GRU/total.txt");
    EXPECT_EQ(run(&ImportCommands::REL_GRUVAL_Click), Outcome::failed);
    EXPECT_NE(last_message().find("Partie 2"), std::string::npos) << last_message();
    EXPECT_FALSE(fs::exists(root_ / "d/GRU/REPERTOIRE.txt"));

    write("d/MD/archive.txt", "<DATE=85/03>\r\nx\r\n<DATE=85/04>\r\ny\r\n");
    dialogs_.choose_file("d:/MD/archive.txt");
    EXPECT_EQ(run(&ImportCommands::REL_MONDIPLO_Click), Outcome::completed);
    EXPECT_EQ(disk("d/MD/REPERTOIRE.txt"), "1985_03\r\n1985_04\r\n");
    EXPECT_EQ(disk("d/MD/ARCHIVE_BRUT/1985_04_DOC.txt"), "<JRN= MONDIPLO> <DATE= 1985_04>");
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + to_utf8(shown_path(files, "d:/MD")) + " : ARCHIVE_BRUT, REPERTOIRE.txt");
    // An archive without a period line writes nothing: an empty list would replace the corpus's own.
    write("d/MD/autre.txt", "x\r\n");
    dialogs_.choose_file("d:/MD/autre.txt");
    EXPECT_EQ(run(&ImportCommands::REL_MONDIPLO_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "Aucune période (<DATE=) dans " + to_utf8(shown_path(files, "d:/MD/autre.txt")) + " : rien n'est écrit.");
    EXPECT_EQ(disk("d/MD/REPERTOIRE.txt"), "1985_03\r\n1985_04\r\n");

    write("d/PDF/livre.txt", "Un\r\ndeux\r\n\r\n1 - la note\r\n");
    dialogs_.choose_file("d:/PDF/livre.txt");
    EXPECT_EQ(run(&ImportCommands::REL_EXEMPLE_Click), Outcome::completed);
    EXPECT_EQ(disk("d/PDF/NORMAL.txt"), "Un deux \r\n<NOTE NUM=1>la note </NOTE>\r\n\r\n");
    EXPECT_EQ(last_message(), "Terminé\r\nFichier écrit : " + to_utf8(shown_path(files, "d:/PDF/NORMAL.txt")));
    // Run again, it writes beside the earlier result.
    write("d/PDF/livre.txt", "Trois\r\n");
    dialogs_.choose_file("d:/PDF/livre.txt");
    EXPECT_EQ(run(&ImportCommands::REL_EXEMPLE_Click), Outcome::completed);
    EXPECT_EQ(disk("d/PDF/NORMAL.txt"), "Un deux \r\n<NOTE NUM=1>la note </NOTE>\r\n\r\n");
    EXPECT_EQ(last_message(), "Terminé\r\nFichier écrit : " + to_utf8(shown_path(files, "d:/PDF/NORMAL_2.txt")));

    // Cancelled dialogs stop the commands; "RELEVE MESTRIN" does nothing.
    dialogs_.choose_file_cancel();
    EXPECT_EQ(run(&ImportCommands::REL_CLAS_Click), Outcome::completed);
    EXPECT_EQ(run(&ImportCommands::REL_MESTRIN_Click), Outcome::completed);
}

TEST_F(SourceImportCommandsTest, TheFixedConversionReadsItsFolderFromTheSettings) {
    EXPECT_EQ(run(&ImportCommands::smn_shbk_Click), Outcome::completed);
    EXPECT_NE(last_message().find("dossier_corpus_fixe"), std::string::npos) << last_message();

    settings("dossier_corpus_fixe=d:/FIXE\n");
    write("d/FIXE/ARCHIVE/CORPUS_F.txt", "<rg1 x>\r\n<pb n=1><s>\r\nl*homme\r\n");
    EXPECT_EQ(run(&ImportCommands::smn_shbk_Click), Outcome::completed);
    const FileSystem& files = app_->form2().services.files;
    const std::string fixe = to_utf8(shown_path(files, "d:/FIXE"));
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + fixe + " : ARCHIVE_BRUT/CORPUS_F.txt");
    EXPECT_EQ(disk("d/FIXE/ARCHIVE_BRUT/CORPUS_F.txt"), "<VRDN_ATTR rg1 x  pb n=1 s >\r\nl'homme\r\n");

    // Again: nothing to write. A changed source: the earlier conversion is kept first.
    EXPECT_EQ(run(&ImportCommands::smn_shbk_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé\r\nRien n'est écrit : " + fixe + " tient déjà ces fichiers (ARCHIVE_BRUT/CORPUS_F.txt).");
    write("d/FIXE/ARCHIVE/CORPUS_F.txt", "<pb n=2>\r\nl*autre\r\n");
    EXPECT_EQ(run(&ImportCommands::smn_shbk_Click), Outcome::completed);
    const std::string backup = "d:/FIXE/AVANT_CONVERSION/" + HORODATAGE(app_->form2().services.clock);
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + fixe + " : ARCHIVE_BRUT/CORPUS_F.txt\r\n"
                              "Fichiers précédents gardés dans " + to_utf8(shown_path(files, backup)));
    EXPECT_EQ(disk("d/FIXE/AVANT_CONVERSION/" + HORODATAGE(app_->form2().services.clock) + "/ARCHIVE_BRUT/CORPUS_F.txt"),
              "<VRDN_ATTR rg1 x  pb n=1 s >\r\nl'homme\r\n");
}

TEST_F(SourceImportCommandsTest, TheKeyValueImportIsRefusedDuringASession) {
    app_->form2().session_open = true;
    EXPECT_EQ(run(&ImportCommands::smn_fos_Click), Outcome::completed);
    EXPECT_TRUE(last_message().starts_with("Une session est en cours")) << last_message();
}

}  // namespace

// "Type : petit comtois" reads the pages of a reading tool, whose paragraphs each open a division
// "<div class=paragraph": a plain page has none, and its text goes in as one paragraph. The end box says
// so, naming the first such page, after what the import wrote.
TEST_F(SourceImportCommandsTest, PetitComtoisNamesThePagesWithoutParagraphs) {
    write("d/PC/liste.txt", "PC01\r\n");
    write("d/PC/METAS/PC01.txt", "1850;1;1/2\r\n1850;2;1\r\n");
    write("d/PC/ARCHIVE/PC01/PC01_1.htm",
          "<html><body><table><tr><td><div class=paragraph>Un.</div><div class=paragraph>Deux.</div></td></tr></table>"
          "</body></html>");
    write("d/PC/ARCHIVE/PC01/PC01_2.htm", "<html><body><table><tr><td><p>Trois.</p><p>Quatre.</p></td></tr></table></body></html>");
    dialogs_.choose_file("d:/PC/liste.txt");
    run(&ImportCommands::smn_pc_Click);
    const std::string corpus = (root_ / "d/PC").generic_string();
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + corpus +
                                  " : ARCHIVE_BRUT/PC01_1.txt, ARCHIVE_BRUT/PC01_2.txt, HEADERS/PC01_1.txt, "
                                  "HEADERS/PC01_2.txt, REPERTOIRE_NEW.txt, FICHIERS_ABSENTS.txt\r\n"
                                  "1 page ne contient aucun paragraphe « <div class=paragraph » : "
                                  "son texte est écrit en un seul paragraphe (" +
                                  (root_ / "d/PC/ARCHIVE/PC01/PC01_2.htm").generic_string() + ")");
    const std::string first_text =
        "<VRDN_ATTR DATE=1850 PAGE=1 N\xB0IMAGE=1/2 >\r\n<p>Un.</p>\r\n<p>Deux.</p>\r\n<p>Trois.Quatre.</p>\r\n";
    EXPECT_EQ(disk("d/PC/ARCHIVE_BRUT/PC01_1.txt"), first_text);

    // A table changed since: the raw text it changes is kept before it is replaced, and the box names
    // what changed alone, and where the earlier text is.
    write("d/PC/METAS/PC01.txt", "1850;1;1\r\n");
    dialogs_.choose_file("d:/PC/liste.txt");
    run(&ImportCommands::smn_pc_Click);
    const std::string kept = "d/PC/ARCHIVE_BRUT/AVANT_PETIT_COMTOIS/" + HORODATAGE(app_->form2().services.clock);
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + corpus +
                                  " : ARCHIVE_BRUT/PC01_1.txt, REPERTOIRE_NEW.txt\r\n1 texte brut remplacé ; son "
                                  "contenu précédent est gardé dans " + (root_ / kept).generic_string());
    EXPECT_EQ(disk(kept + "/PC01_1.txt"), first_text);
    EXPECT_EQ(disk("d/PC/ARCHIVE_BRUT/PC01_1.txt"), "<VRDN_ATTR DATE=1850 PAGE=1 N\xB0IMAGE=1 >\r\n<p>Un.</p>\r\n<p>Deux.</p>\r\n");

    // The same tables again: the corpus holds every file already, and none is rewritten.
    const FileSystem& files = app_->form2().services.files;
    const std::uint64_t writes = files.writes_counted();
    const auto imported = vd::testing::files_under(root_ / "d/PC");
    dialogs_.choose_file("d:/PC/liste.txt");
    run(&ImportCommands::smn_pc_Click);
    EXPECT_EQ(last_message(), "Terminé\r\nRien n'est écrit : " + (root_ / "d/PC").generic_string() +
                                  " tient déjà ces articles (ARCHIVE_BRUT, HEADERS, REPERTOIRE_NEW.txt, FICHIERS_ABSENTS.txt).");
    EXPECT_EQ(files.writes_counted(), writes);
    EXPECT_EQ(vd::testing::files_under(root_ / "d/PC"), imported);
}

// "Type : petit comtois" killed once its set was decided, a raw text of an earlier run among what it
// replaces: the next run completes the set when it chooses the list, and its box says so and where the
// earlier text is kept, as the killed run would have said. On a full disk, the box says that nothing was
// written.
TEST_F(SourceImportCommandsTest, PetitComtoisKilledThenRunAgainSaysWhatTheSetReplaced) {
    const auto corpus_with_a_changed_page = [&] {
        fs::remove_all(root_ / "d/PC");
        write("d/PC/liste.txt", "PC01\r\n");
        write("d/PC/METAS/PC01.txt", "1850;1;1\r\n1850;2;1\r\n");
        write("d/PC/ARCHIVE/PC01/PC01_1.htm",
              "<html><body><table><tr><td><div class=paragraph>Un, revu.</div></td></tr></table></body></html>");
        write("d/PC/ARCHIVE_BRUT/PC01_1.txt", "<VRDN_ATTR DATE=1850 PAGE=1 N\xB0IMAGE=1 >\r\n<p>Un.</p>\r\n");
    };
    const std::string corpus = (root_ / "d/PC").generic_string();
    const std::string replaced = "\r\n1 texte brut remplacé ; son contenu précédent est gardé dans " + corpus +
                                 "/ARCHIVE_BRUT/AVANT_PETIT_COMTOIS/20240101_120000";
    FileSystem files(drives_);
    const auto killed_once_decided = [&] {
        bool decided = false;
        for (int k = 1; !decided; ++k) {
            SCOPED_TRACE(k);
            ASSERT_LT(k, 20);
            corpus_with_a_changed_page();
            const int renames = vd::testing::save_killed_at_rename(files, k, [&] {
                import_metadata_tables(files, "d:/PC", {"PC01"}, "20240101_120000");
            });
            ASSERT_EQ(renames, -1) << "no rename of a decided set met";
            decided = fs::exists(root_ / "d/PC/.virdalon-ensemble/LISTE.txt");
        }
    };
    killed_once_decided();
    dialogs_.choose_file("d:/PC/liste.txt");
    run(&ImportCommands::smn_pc_Click);
    const std::string message = last_message();
    EXPECT_TRUE(message.starts_with("Terminé\r\nImport interrompu achevé : ")) << message;
    EXPECT_TRUE(message.ends_with(replaced)) << message;
    EXPECT_EQ(disk("d/PC/ARCHIVE_BRUT/AVANT_PETIT_COMTOIS/20240101_120000/PC01_1.txt"),
              "<VRDN_ATTR DATE=1850 PAGE=1 N\xB0IMAGE=1 >\r\n<p>Un.</p>\r\n");

    // The same completion followed by a failure of the run itself (its table saved as "Unicode" since):
    // the box says what the completion wrote, and not that nothing was written.
    killed_once_decided();
    write("d/PC/METAS/PC01.txt", std::string("\xFF\xFE" "1\0" "8\0" "5\0" "0\0", 10));
    dialogs_.choose_file("d:/PC/liste.txt");
    EXPECT_EQ(run(&ImportCommands::smn_pc_Click), Outcome::completed);
    EXPECT_TRUE(last_message().starts_with("Erreur : fichier en UTF-16 : enregistrez-le en UTF-8 (fichier ")) << last_message();
    EXPECT_NE(last_message().find(")\r\nImport interrompu achevé : "), std::string::npos) << last_message();
    EXPECT_TRUE(last_message().ends_with(replaced)) << last_message();

    // A full disk while the files are written aside: nothing was written, and the box says so.
    corpus_with_a_changed_page();
    app_->form2().services.files.fill_disk_at(app_->form2().services.files.writes_counted() + 2);
    dialogs_.choose_file("d:/PC/liste.txt");
    EXPECT_EQ(run(&ImportCommands::smn_pc_Click), Outcome::failed);
    EXPECT_EQ(last_message(), "Erreur : écriture impossible (disque plein) ; rien n'a été écrit (fichier d:/PC/ARCHIVE_BRUT/"
                              "AVANT_PETIT_COMTOIS/" + HORODATAGE(app_->form2().services.clock) + "/PC01_1.txt)");
    EXPECT_EQ(disk("d/PC/ARCHIVE_BRUT/PC01_1.txt"), "<VRDN_ATTR DATE=1850 PAGE=1 N\xB0IMAGE=1 >\r\n<p>Un.</p>\r\n");
    EXPECT_FALSE(fs::exists(root_ / "d/PC/ARCHIVE_BRUT/AVANT_PETIT_COMTOIS"));
}

// "Europresse" killed once its set was decided, a journal-day file of an earlier run among what it
// replaces: the next run completes the set when it chooses the list, and its box says so and where the
// file's earlier articles are kept, as the killed run would have said.
TEST_F(SourceImportCommandsTest, AKilledEuropresseCompletedSaysWhatItReplaced) {
    std::vector<std::string> months;
    for (const char* month : {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre",
                              "octobre", "novembre", "décembre"})
        months.push_back(from_utf8(month));
    FileSystem files(drives_);
    bool decided = false;
    for (int k = 1; !decided; ++k) {
        SCOPED_TRACE(k);
        ASSERT_LT(k, 40);
        fs::remove_all(root_ / "d/PRESSE");
        copy_fixture("corpus_import/europresse", "d/PRESSE");
        fs::remove_all(root_ / "d/PRESSE/ARCHIVE_BRUT");
        copy_fixture("corpus_import/europresse_earlier", "d/PRESSE/ARCHIVE_BRUT");
        const int renames = vd::testing::save_killed_at_rename(files, k, [&] {
            import_europresse(files, "d:/PRESSE", months, "20240101_120000");
        });
        ASSERT_EQ(renames, -1) << "no rename of a decided set met";
        decided = fs::exists(root_ / "d/PRESSE/.virdalon-ensemble/LISTE.txt");
    }
    // One thread: the box is what is tested, not the writing thread.
    settings("fils_de_calcul=1\n");
    dialogs_.choose_file("d:/PRESSE/liste.txt");
    run(&ImportCommands::smn_eur_Click);
    const std::string message = last_message();
    EXPECT_NE(message.find("\r\nImport interrompu achevé : "), std::string::npos) << message;
    EXPECT_NE(message.find("\r\n1 fichier journal-jour remplacé ; son contenu précédent est gardé dans " +
                           (root_ / "d/PRESSE/ARCHIVE_BRUT/AVANT_EUROPRESSE/20240101_120000").generic_string()),
              std::string::npos)
        << message;
}
