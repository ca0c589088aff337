/*
 * Runs the corpus structure commands of the tagging window in a headless application and checks
 * what they say and what they write. A test lays a small corpus on the temporary drive d, queues
 * the dialog answers in the order the command will ask for them, runs the handler, then compares
 * the boxes shown and the bytes on disk with the expected ones. Answers must be queued before the
 * run, since the command takes them as it goes. Messages and dialog records pile up over a whole
 * test, so an index into them counts what earlier runs, indexing included, already showed.
 * Refusals and failures are mostly checked by comparing the whole tree before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/headless_app.h"
#include "toolkit/shown_path.h"

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

// The application over the resources of the index fixture (drive c) and an empty drive d; the
// tagging window shown.
class StructureCommandsTest : public HeadlessApp {
protected:
    // The base set-up comes first because the fixture copy and the drive mapping rest on its
    // members. The drives are mapped before start(), and F2 on the first form then opens the
    // tagging window whose commands are tested. A fatal assertion here makes GoogleTest skip the
    // test body, so no test runs against a window that did not open.
    void SetUp() override {
        HeadlessApp::SetUp();
        copy_fixture("corpus_index/drive", "c");
        fs::create_directories(root_ / "d");
        drives_.map('c', root_ / "c");
        drives_.map('d', root_ / "d");
        start();
        ASSERT_EQ(press(app_->form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    }

    StructureCommands& commands() { return app_->form2().structure; }
    // Calls the handler directly, without the menu, but inside the application's own run, which
    // turns what happens into an Outcome. A cancelled dialog or a refusal counts as completed;
    // failed means that the command stopped on an error and showed it in a box.
    Outcome run(void (StructureCommands::*handler)()) {
        return app_->run([&] { (commands().*handler)(); });
    }

    // Every file under `expected` (a fixture folder) equals the file of the same path under `written`.
    void expect_files(const fs::path& expected, const fs::path& written) {
        // Counts the files really compared: a fixture folder that exists but holds no regular file
        // would otherwise pass without checking anything.
        int compared = 0;
        for (const auto& e : fs::recursive_directory_iterator(fs::path(VIRDALON_FIXTURES) / expected)) {
            if (!e.is_regular_file()) continue;
            const fs::path relative = fs::relative(e.path(), fs::path(VIRDALON_FIXTURES) / expected);
            SCOPED_TRACE(relative.string());
            // A fatal assertion leaves only this helper, not the test that called it: after a
            // missing file the remaining files are not compared, but the calling test goes on.
            ASSERT_TRUE(fs::exists(root_ / written / relative));
            EXPECT_EQ(disk(written / relative), fixture(expected / relative));
            ++compared;
        }
        EXPECT_GT(compared, 0);
    }

    // The press fixture on d:/PRESSE, indexed by "Réindexer" as segmentation leaves a corpus.
    void press_corpus(bool indexed) {
        // Without indexing, only the fixture files are laid down and no box is shown. With it,
        // "Réindexer" is run from the menu, which uses up one queued file choice and leaves one
        // message, so a test that reads messages by index must count from 1.
        copy_fixture("corpus_structure/presse", "d/PRESSE");
        if (!indexed) return;
        dialogs_.choose_file("d:/PRESSE/REPERTOIRE.txt");
        ASSERT_TRUE(choose(app_->form2().window, "smn_idx"));
        ASSERT_TRUE(dialogs_.messages().back().starts_with("Réindexé en 1 secondes"_w));
    }

    // Gives an empty string when no box was shown, so that a silent command fails the comparison
    // instead of reading the back of an empty list. The text is converted to UTF-8 to be compared
    // with plain literals; tests that read messages() directly write theirs with _w.
    std::string last_message() const { return dialogs_.messages().empty() ? "" : to_utf8(dialogs_.messages().back()); }
    // The last line of a box that names what it wrote, as the box shows it.
    std::string names_file(std::string_view path) const {
        // The expected line is built with written_file, so a change of its wording changes the
        // expectation too. The wording itself is pinned by the tests that spell out "Fichiers
        // écrits dans", on the synopsis and on a second repeat filtering.
        return "\r\n" + to_utf8(written_file(app_->form2().services.files, path));
    }
    std::string names_folder(std::string_view folder, const std::vector<std::string>& names = {}) const {
        return "\r\n" + to_utf8(written_in_folder(app_->form2().services.files, folder, names));
    }
};

// --- "Structure" ------------------------------------------------------------------------------

TEST_F(StructureCommandsTest, StructureCountsTextsAndWordsBySourceAndYear) {
    // The command takes its article and word counts from the per-text index files, so the corpus
    // has to be indexed first; the synopsis tests do without that.
    press_corpus(true);
    dialogs_.choose_file("d:/PRESSE/REPERTOIRE.txt");
    EXPECT_EQ(run(&StructureCommands::smn_str_Click), Outcome::completed);
    // Gazette_1990_06_01 lies before the tables' years: the box names what they leave out.
    EXPECT_EQ(last_message(), "24 mots-11 articles en 1 secondes" + names_folder("d:/PRESSE/STRUCTURE_20240102_030405") +
                                  "\r\nAnnées hors de 1993-2013, absentes de STRUCTURE_ART.txt et STRUCTURE_VOC.txt : "
                                  "1990 (1 article, 2 mots)");
    // The folder name holds a date and time known beforehand, so the test rests on a clock that
    // the harness keeps fixed. The same stamp comes back in the EXTRAIT and AVANT_TITRES_SEULS
    // folders further down.
    expect_files("corpus_structure/presse_expected/STRUCTURE_20240102_030405", "d/PRESSE/STRUCTURE_20240102_030405");
}

// A press corpus of 2016 lies past the years of both tables: each box says that its tables count none of
// it, and names its years with what they hold (issue 116: tables of zeros and nothing said).
TEST_F(StructureCommandsTest, StructureAndSynopsisNameTheYearsTheirTablesLeaveOut) {
    std::string list;
    for (const std::string_view name : {"Le_Monde_2016_03_07", "Le_Monde_2016_03_08", "Gazette_2017_01_02"}) {
        list += std::string(name) + "\r\n";
        write("d/P/SORVEN_TT/" + std::string(name) + ".txt", "<VRDN_ATTR JOURNAL=x >\r\n<M f=a >a\r\n");
        write("d/P/SORVEN_TT/NB_PARTITIONS/" + std::string(name) + ".txt", "1\r\n1\r\n");  // two articles
        // The index gives the one form 3 occurrences, so a text counts 3 words and, by its
        // partition file, 2 articles. Three texts make the 9 words and 6 articles of the box; the
        // two of 2016 make 6 words and 4 articles, the one of 2017 makes 3 and 2. The totals
        // therefore include texts whose year no table shows.
        write("d/P/SORVEN_TT/LEXINDEX/" + std::string(name) + ".txt", "<---------->\r\n<M f=a >\t3\t!\r\n");
    }
    write("d/P/liste.txt", list);
    // "Structure" makes its own stamped folder, but the synopsis writes into an existing STRUCTURE
    // folder and fails without it.
    fs::create_directories(root_ / "d/P/STRUCTURE");
    dialogs_.choose_file("d:/P/liste.txt");
    EXPECT_EQ(run(&StructureCommands::smn_str_Click), Outcome::completed);
    EXPECT_EQ(last_message(), "9 mots-6 articles en 1 secondes" + names_folder("d:/P/STRUCTURE_20240102_030405") +
                                  "\r\nAucune entrée n'a d'année de 1993 à 2013 : STRUCTURE_ART.txt et STRUCTURE_VOC.txt ne "
                                  "portent que des zéros.\r\nAnnées des entrées : 2016 (4 articles, 6 mots), 2017 (2 articles, 3 mots)");

    // The synopsis asks for a list twice, once for counting the issues and once for the day-by-day
    // check. Both phases get the same corpus here.
    dialogs_.choose_file("d:/P/liste.txt");
    dialogs_.choose_file("d:/P/liste.txt");
    EXPECT_EQ(run(&StructureCommands::smn_vle_Click), Outcome::completed);
    ASSERT_EQ(dialogs_.messages().size(), 3u);
    // Index 0 is still the box of "Structure"; the two phases of the synopsis are at 1 and 2. The
    // year ranges differ between the commands, 1993-2013 for "Structure" and 1994-2013 here, so
    // the two expected texts cannot share one range.
    EXPECT_EQ(to_utf8(dialogs_.messages()[1]),
              "Terminé en 1 secondes" + names_folder("d:/P/STRUCTURE", {"SYNOPSIS.txt", "LIMITES.txt"}) +
                  "\r\nAucune entrée n'a d'année de 1994 à 2013 : SYNOPSIS.txt ne porte que des zéros, LIMITES.txt que "
                  "des années 0.\r\nAnnées des entrées : 2016 (2 numéros), 2017 (1 numéro)");
    // Of the six titles, Le_Monde has issues past the calendar, which no file of the check lists.
    EXPECT_EQ(to_utf8(dialogs_.messages()[2]),
              "Terminé" + names_folder("d:/P/STRUCTURE", {"VERIF_LONGUEURS.txt", "NUM_MANQUANTS.txt", "NUM_EXISTANTS_JOURS.txt"}) +
                  "\r\nAnnées hors de 1994-2013, non vérifiées : 2016 (2 numéros)");
    // The file is written but empty: the only issues of a checked title are those of 2016, and
    // they lie outside the years that are checked.
    EXPECT_EQ(disk("d/P/STRUCTURE/VERIF_LONGUEURS.txt"), "");
}

// Both failures must come before anything is created, the stamped output folder included, which is
// why the whole tree is compared and not just the output files.
TEST_F(StructureCommandsTest, StructureWritesNothingForABadNameOrAMissingIndex) {
    press_corpus(false);
    write("d/PRESSE/MAUVAISE.txt", "Gazette_1990_06_01\r\nGazette_1994_05\r\n");
    const auto before = tree();
    struct Row {
        std::string_view list, message;
    };
    const Row rows[] = {
        {"d:/PRESSE/MAUVAISE.txt",
         "Erreur : nom de texte sans source, année, mois et jour : Gazette_1994_05 (fichier d:/PRESSE/MAUVAISE.txt, ligne 2)"},
        // A text tagged and not indexed: what to run to write its per-text files.
        {"d:/PRESSE/REPERTOIRE.txt",
         "Erreur : fichier absent (fichier d:/PRESSE/SORVEN_TT/NB_PARTITIONS/Le_Monde_1995_03_07.txt)\r\nLes fichiers "
         "d'index du texte « Le_Monde_1995_03_07 » manquent : lancez « Réindexer » (SorVen, menu « Etablissement ») sur une "
         "liste qui le nomme, puis relancez cette commande."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.list);
        dialogs_.choose_file(std::string(r.list));
        EXPECT_EQ(run(&StructureCommands::smn_str_Click), Outcome::failed);
        EXPECT_EQ(last_message(), r.message);
    }
    EXPECT_EQ(tree(), before);
}

// --- "Structure synopsis" ---------------------------------------------------------------------

// The list of phase 1 leaves Libération out: its issue is listed, its missing issues cannot be, and the
// second box says so.
TEST_F(StructureCommandsTest, SynopsisCountsIssuesThenChecksTheTitlesDayByDayAndTheApplicationGoesOn) {
    press_corpus(false);
    fs::create_directories(root_ / "d/PRESSE/STRUCTURE");
    dialogs_.choose_file("d:/PRESSE/SYNOPSIS_LISTE.txt");
    // The second list is chosen in lower case, yet the second box must name the same folder in the
    // same letters as the first: the drive's paths are matched without regard to case, and the box
    // shows the name found on disk.
    dialogs_.choose_file("d:/presse/repertoire.txt");
    EXPECT_EQ(run(&StructureCommands::smn_vle_Click), Outcome::completed);
    const std::string structure = shown_path(app_->form2().services.files, "d:/PRESSE/STRUCTURE");
    // The whole list of messages is compared, which works because press_corpus(false) showed none.
    // It also proves that the command shows exactly one box per phase.
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<std::string>{
                  std::string("Terminé en 1 secondes\r\nFichiers écrits dans "_w) + structure + " : SYNOPSIS.txt, LIMITES.txt" +
                      std::string("\r\nAnnées hors de 1994-2013, absentes de SYNOPSIS.txt et LIMITES.txt : 1990 (1 numéro)"_w),
                  std::string("Terminé\r\nFichiers écrits dans "_w) + structure +
                      " : VERIF_LONGUEURS.txt, NUM_MANQUANTS.txt, NUM_EXISTANTS_JOURS.txt\r\n" +
                      std::string("Numéros manquants non relevés, faute de ligne dans LIMITES.txt : Libération"_w)}));
    // Records hold questions and boxes together: 0 is the first list, 1 the box of phase 1, 2 the
    // question for the second list. The first box is therefore shown before the second list is
    // asked for.
    EXPECT_EQ(dialogs_.records()[2].text, std::string("Localiser le répertoire"_w));
    expect_files("corpus_structure/presse_expected/STRUCTURE", "d/PRESSE/STRUCTURE");
}

// Phase 2 reads the limits of the second corpus by title, wherever the line stands; a title without
// a line has none, a line naming no title is not read.
TEST_F(StructureCommandsTest, SynopsisTakesEachTitlesLimitsFromItsOwnLine) {
    press_corpus(false);
    fs::create_directories(root_ / "d/PRESSE/STRUCTURE");
    write("d/AUTRE/liste.txt", "X\r\n");
    // Each line tries one rule. The lines do not follow the order of the titles, "Gazette" is no
    // checked title so its x and y raise no error, and the second Le_Monde line is ignored because
    // the first one found counts. Had 2000 been taken, or added, the dates and the size checked
    // below would differ.
    write("d/AUTRE/STRUCTURE/LIMITES.txt",
          std::string("Le_Monde\t1995\t1995\r\nGazette\tx\ty\r\nLibération\t2013\t2013\r\nLe_Monde\t2000\t2000\r\n"_w));
    dialogs_.choose_file("d:/PRESSE/SYNOPSIS_LISTE.txt");
    dialogs_.choose_file("d:/AUTRE/liste.txt");
    EXPECT_EQ(run(&StructureCommands::smn_vle_Click), Outcome::completed);

    std::vector<std::string_view> missing;
    // Kept in a named string because the lines split from it are views into its bytes; they would
    // dangle if disk() were passed straight to split_lines.
    const std::string manquants = disk("d/AUTRE/STRUCTURE/NUM_MANQUANTS.txt");
    split_lines(manquants, missing);
    ASSERT_EQ(missing.size(), 2u * 366u);
    // The second corpus has no texts, so the days of the limit years all come out as missing,
    // title by title: Le_Monde fills entries 0 to 365 with 1995, and Libération opens at 366 with
    // 2013.
    EXPECT_EQ(missing[0], "Le_Monde_1995_01_01\tdimanche");
    EXPECT_EQ(missing[365], "Le_Monde_1995_12_31\tdimanche");
    EXPECT_EQ(missing[366], std::string("Libération_2013_01_01\tmardi"_w));
    EXPECT_EQ(disk("d/AUTRE/STRUCTURE/VERIF_LONGUEURS.txt"), "");
    // The table has a row for each of the six checked titles even when the corpus holds none of
    // their issues. The titles belong to the command, in this order, and are not taken from the
    // list.
    std::string weekdays = "\tlundi\tmardi\tmercredi\tjeudi\tvendredi\tsamedi\tdimanche\r\n";
    for (std::string_view title : {"Aujourd'hui_en_France"_w, "L'Humanité"_w, "La_Croix"_w, "Le_Figaro"_w, "Le_Monde"_w, "Libération"_w})
        weekdays += std::string(title) + "\t0\t0\t0\t0\t0\t0\t0\r\n";
    EXPECT_EQ(disk("d/AUTRE/STRUCTURE/NUM_EXISTANTS_JOURS.txt"), weekdays);
}

// LIMITES.txt holds the first six sources: a title that comes seventh gets no limits in phase 2, and its
// missing issues are not listed. Both boxes say so, naming it.
TEST_F(StructureCommandsTest, SynopsisSaysWhatItLeavesOutPastItsSources) {
    // Seven sources in eight names. Le_Monde comes last on purpose: the six before it fill
    // LIMITES.txt, so the only checked title of this corpus is the one left without limits.
    std::string list;
    for (const std::string_view name : {"Gazette_1995_01_02", "Courrier_1995_01_02", "Echo_1995_01_02", "Soir_1995_01_02",
                                        "Matin_1995_01_02", "Tribune_1995_01_02", "Le_Monde_1995_01_02", "Le_Monde_1995_01_05"}) {
        list += std::string(name) + "\r\n";
        write("d/P/SORVEN_TT/" + std::string(name) + ".txt", "<M f=a >a\r\n");
    }
    write("d/P/liste.txt", list);
    fs::create_directories(root_ / "d/P/STRUCTURE");
    dialogs_.choose_file("d:/P/liste.txt");
    dialogs_.choose_file("d:/P/liste.txt");
    EXPECT_EQ(run(&StructureCommands::smn_vle_Click), Outcome::completed);
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_TRUE(to_utf8(dialogs_.messages()[0]).ends_with(
        " : SYNOPSIS.txt, LIMITES.txt\r\nLIMITES.txt ne tient que les six premières sources : Le_Monde n'y figure pas."))
        << to_utf8(dialogs_.messages()[0]);
    EXPECT_TRUE(to_utf8(dialogs_.messages()[1]).ends_with(
        " : VERIF_LONGUEURS.txt, NUM_MANQUANTS.txt, NUM_EXISTANTS_JOURS.txt\r\n"
        "Numéros manquants non relevés, faute de ligne dans LIMITES.txt : Le_Monde"))
        << to_utf8(dialogs_.messages()[1]);
    // Without limits there is no span of years in which to look for missing issues, so the file
    // stays empty. The lengths below do not depend on the limits and are still listed.
    EXPECT_EQ(disk("d/P/STRUCTURE/NUM_MANQUANTS.txt"), "");
    // The length is that of the file in bytes: "<M f=a >a" has 9 characters and its CR LF makes
    // 11. The weekday is worked out from the date in the name, 2 January 1995 being a Monday.
    EXPECT_EQ(disk("d/P/STRUCTURE/VERIF_LONGUEURS.txt"),
              "Le_Monde\tLe_Monde_1995_01_02\t11\tlundi\r\nLe_Monde\tLe_Monde_1995_01_05\t11\tjeudi\r\n");
}

TEST_F(StructureCommandsTest, SynopsisFailuresLeaveTheApplicationRunning) {
    press_corpus(false);
    write("d/AUTRE/liste.txt", "X\r\n");
    write("d/AUTRE/STRUCTURE/LIMITES.txt", "La_Croix\t2000\tfin\r\n");
    const auto before = tree();
    // No STRUCTURE folder in the first corpus: nothing written.
    dialogs_.choose_file("d:/PRESSE/SYNOPSIS_LISTE.txt");
    // Only one list is queued: the missing folder must stop the command before it asks for the
    // second one.
    EXPECT_EQ(run(&StructureCommands::smn_vle_Click), Outcome::failed);
    EXPECT_EQ(last_message(), "Erreur : dossier absent (dossier d:/PRESSE/STRUCTURE)");
    EXPECT_EQ(tree(), before);

    // Limits of a title that are not whole numbers: phase 1 done, phase 2 writes nothing.
    fs::create_directories(root_ / "d/PRESSE/STRUCTURE");
    dialogs_.choose_file("d:/PRESSE/SYNOPSIS_LISTE.txt");
    dialogs_.choose_file("d:/AUTRE/liste.txt");
    EXPECT_EQ(run(&StructureCommands::smn_vle_Click), Outcome::failed);
    // La_Croix is a checked title, so "fin" in place of a year is an error here, whereas the line
    // of an unknown title is skipped unread. The files phase 1 wrote stay: the two phases are not
    // undone together.
    EXPECT_EQ(last_message(), "Erreur : limites non entières (fichier d:/AUTRE/STRUCTURE/LIMITES.txt, ligne 1)");
    EXPECT_TRUE(fs::exists(root_ / "d/PRESSE/STRUCTURE/LIMITES.txt"));
    EXPECT_FALSE(fs::exists(root_ / "d/AUTRE/STRUCTURE/NUM_MANQUANTS.txt"));

    // A cancelled second list stops the command; the application goes on.
    dialogs_.choose_file("d:/PRESSE/SYNOPSIS_LISTE.txt");
    dialogs_.choose_file_cancel();
    EXPECT_EQ(run(&StructureCommands::smn_vle_Click), Outcome::completed);
    EXPECT_FALSE(app_->ended());
}

// --- "Contrôle doublons" ----------------------------------------------------------------------

namespace {

// A text of `length` characters that begins with `start`.
std::string text_of(std::string_view start, std::size_t length) {
    // Pads with dots up to the wanted length, so tests can place a text just under or over a
    // limit. A start longer than `length` would be cut.
    std::string t(start);
    t.resize(length, '.');
    return t;
}

// The two line ends add 4 characters to the text as the command measures it, from the end of the
// header to the next one: a text of 96 counts as 100, which is still short, and one of 120 as 124.
std::string document(std::string_view header, std::string_view text) {
    return std::string(header) + "\r\n" + std::string(text) + "\r\n";
}

}  // namespace

TEST_F(StructureCommandsTest, DuplicateControlSetsAsideShortHeaderlessAndRepeatedDocuments) {
    const std::string unique_a = text_of("Premier article", 120);
    // Agrees with unique_a on its first 100 characters and differs after them. Being set aside all
    // the same, it shows that a repeat is recognised by how the text begins, whatever its end or
    // its header say.
    const std::string same_start = text_of("Premier article", 100) + " mais une autre fin";
    const std::string unique_b = text_of("Second article", 150);
    // Neither the header line nor the text holds a ">", so the header has no end. The text is long
    // enough to be kept, which leaves the missing end as the one reason to set it aside.
    const std::string doc_no_end = "<VRDN_ATTR N=1 \r\n" + text_of("Sans fin de balise", 200) + "\r\n";
    const std::string doc_short = document("<VRDN_ATTR N=2 >", text_of("Court", 96));  // 100 with its line ends
    const std::string doc_a = document("<VRDN_ATTR N=3 >", unique_a);
    const std::string doc_a_again = document("<VRDN_ATTR N=4 AUTRE=oui >", same_start);
    const std::string doc_b = document("<VRDN_ATTR N=5 >", unique_b);
    // Same text as doc_a, but placed in B while doc_a is in A: the memory of texts seen must run
    // on from one listed file to the next.
    const std::string doc_a_elsewhere = document("<VRDN_ATTR N=6 >", unique_a);

    write("d/C/liste.txt", "A\r\nB\r\nC\r\n");
    // The line before the first header belongs to no document, and the expected files below show
    // it in neither folder.
    write("d/C/ARCHIVE_BRUT/A.txt", "avant le premier en-tete\r\n" + doc_no_end + doc_short + doc_a + doc_a_again);
    write("d/C/ARCHIVE_BRUT/B.txt", doc_b + doc_a_elsewhere);
    write("d/C/ARCHIVE_BRUT/C.txt", doc_short);
    // The second round runs in the same application on the same corpus and must give the same
    // files. If the texts remembered outlived a run, doc_a and doc_b would be set aside as repeats
    // of the first round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(root_ / "d/C/ARCHIVE_BRUT_NEW");
        fs::remove_all(root_ / "d/C/ARCHIVE_BRUT_REJETS");
        dialogs_.choose_file("d:/C/liste.txt");
        EXPECT_EQ(run(&StructureCommands::smn_ctr2_Click), Outcome::completed);
        EXPECT_EQ(last_message(), "Terminé" + names_folder("d:/C", {"ARCHIVE_BRUT_NEW", "ARCHIVE_BRUT_REJETS"}));
        // Each document written is "<VRDN", its piece and CR LF.
        EXPECT_EQ(disk("d/C/ARCHIVE_BRUT_NEW/A.txt"), doc_a + "\r\n");
        EXPECT_EQ(disk("d/C/ARCHIVE_BRUT_REJETS/A.txt"), doc_no_end + "\r\n" + doc_short + "\r\n" + doc_a_again + "\r\n");
        EXPECT_EQ(disk("d/C/ARCHIVE_BRUT_NEW/B.txt"), doc_b + "\r\n");
        EXPECT_EQ(disk("d/C/ARCHIVE_BRUT_REJETS/B.txt"), doc_a_elsewhere + "\r\n");
        // The only document of C is set aside, so no kept file is made for it, not even an empty
        // one.
        EXPECT_FALSE(fs::exists(root_ / "d/C/ARCHIVE_BRUT_NEW/C.txt"));
        EXPECT_EQ(disk("d/C/ARCHIVE_BRUT_REJETS/C.txt"), doc_short + "\r\n");
    }
}

// A repeat is caught while its first lies among the 300 long documents examined just before it.
TEST_F(StructureCommandsTest, DuplicateControlRemembersThreeHundredLongDocuments) {
    const std::string repeated = document("<VRDN_ATTR N=0 >", text_of("Article repris", 130));
    // With 299 others in between, the first copy is the oldest of the 300 documents remembered and
    // its repeat is caught. One more pushes it out, and the repeat is kept as new.
    for (int others : {299, 300}) {
        SCOPED_TRACE(others);
        std::string raw = repeated;
        for (int i = 0; i < others; ++i)
            raw += document("<VRDN_ATTR >", text_of("Article " + std::to_string(i), 130));
        raw += repeated;
        write("d/W/ARCHIVE_BRUT/W.txt", raw);
        write("d/W/liste.txt", "W\r\n");
        // The round with 299 leaves a file of rejects; it has to go, or the next round, which
        // expects none, would find the old one.
        fs::remove_all(root_ / "d/W/ARCHIVE_BRUT_REJETS");
        dialogs_.choose_file("d:/W/liste.txt");
        EXPECT_EQ(run(&StructureCommands::smn_ctr2_Click), Outcome::completed);
        EXPECT_EQ(fs::exists(root_ / "d/W/ARCHIVE_BRUT_REJETS/W.txt"), others == 299);
        // Shows which document was kept last. With the repeat set aside it is number 298, the last
        // of 0 to 298: "Article 298" is 11 characters and 119 dots bring it to 130. Of the two
        // line ends, one closes the document and one is added on writing.
        EXPECT_TRUE(disk("d/W/ARCHIVE_BRUT_NEW/W.txt").ends_with(others == 299 ? "Article 298" + std::string(119, '.') + "\r\n\r\n"
                                                                                : repeated + "\r\n"));
    }
}

// The text that exists is listed before the absent one, so a command that wrote while reading
// would leave output for A. The unchanged tree proves that the list is checked through first.
TEST_F(StructureCommandsTest, RepeatFilteringChecksEveryRawTextBeforeWriting) {
    write("d/F/liste.txt", "A\r\nABSENT\r\n");
    write("d/F/ARCHIVE_BRUT/A.txt", "<VRDN_ATTR >\r\nTexte\r\n");
    const auto before = tree();
    dialogs_.choose_file("d:/F/liste.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_filtred"));
    EXPECT_EQ(last_message(), "Erreur : fichier absent (fichier d:/F/ARCHIVE_BRUT/ABSENT.txt)");
    EXPECT_EQ(tree(), before);
}

// A second filtering leaves the first one's texts and list as they were: its own go beside them, the
// folder and the list under one suffix even when only one of the earlier two is left, and the box says
// where.
TEST_F(StructureCommandsTest, RepeatFilteringAgainGoesBesideTheEarlierOne) {
    write("d/F/liste.txt", "A\r\nB\r\n");
    write("d/F/ARCHIVE_BRUT/A.txt", "<VRDN_ATTR N=1 >\r\nTexte\r\n");
    // The first document of B repeats the text of A under another header, so only N=3 is left in
    // the filtered B. Both names stay in the new list.
    write("d/F/ARCHIVE_BRUT/B.txt", "<VRDN_ATTR N=2 >\r\nTexte\r\n<VRDN_ATTR N=3 >\r\nAutre\r\n");
    dialogs_.choose_file("d:/F/liste.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_filtred"));
    EXPECT_EQ(last_message(), "Terminé" + names_folder("d:/F", {"ARCHIVE_BRUT_FILTRE", "REPERTOIRE_NEW.txt"}));
    const auto first = vd::testing::files_under(root_ / "d/F");
    EXPECT_EQ(first.at("REPERTOIRE_NEW.txt"), "A\r\nB\r\n");
    EXPECT_EQ(first.at("ARCHIVE_BRUT_FILTRE/B.txt"), "<VRDN_ATTR N=3 >\r\nAutre\r\n");

    const FileSystem& files = app_->form2().services.files;
    dialogs_.choose_file("d:/F/liste.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_filtred"));
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + to_utf8(shown_path(files, "d:/F")) +
                                  " : ARCHIVE_BRUT_FILTRE_2, REPERTOIRE_NEW_2.txt");
    const auto second = vd::testing::files_under(root_ / "d/F");
    for (const auto& [path, bytes] : first) EXPECT_EQ(second.at(path), bytes) << path;
    EXPECT_EQ(second.at("REPERTOIRE_NEW_2.txt"), "A\r\nB\r\n");
    EXPECT_EQ(second.at("ARCHIVE_BRUT_FILTRE_2/A.txt"), first.at("ARCHIVE_BRUT_FILTRE/A.txt"));

    // REPERTOIRE_NEW_2.txt is still there, so 2 is free for the folder but not for the list. Both
    // move on to 3, which keeps a folder and its list recognisable as one pair.
    fs::remove_all(root_ / "d/F/ARCHIVE_BRUT_FILTRE_2");
    dialogs_.choose_file("d:/F/liste.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_filtred"));
    EXPECT_TRUE(fs::exists(root_ / "d/F/ARCHIVE_BRUT_FILTRE_3/A.txt"));
    EXPECT_TRUE(fs::exists(root_ / "d/F/REPERTOIRE_NEW_3.txt"));
    EXPECT_FALSE(fs::exists(root_ / "d/F/ARCHIVE_BRUT_FILTRE_2"));
}

// --- "Répertoire d'un dossier - titres seuls" -------------------------------------------------

// REPERTOIRE.txt keeps its name, which the list commands read: a list made by hand is kept aside, then
// replaced; the same list again is not rewritten at all (its date stays).
TEST_F(StructureCommandsTest, FolderTitlesKeepAListMadeByHandAndLeaveTheSameListUntouched) {
    // The line of the chosen list names the folder whose titles are wanted. The files in it can be
    // empty since only their names are used, and the extension is taken off in capitals as well,
    // "b.TXT" giving "b".
    write("d/T/liste.txt", "SUB\r\n");
    write("d/T/SUB/a.txt", "");
    write("d/T/SUB/b.TXT", "");
    write("d/T/REPERTOIRE.txt", "fait main\r\n");
    dialogs_.choose_file("d:/T/liste.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_rdts"));
    EXPECT_EQ(last_message(), "Terminé. 2 fichiers" + names_file("d:/T/REPERTOIRE.txt") + "\r\nListe précédente gardée dans " +
                                  to_utf8(shown_path(app_->form2().services.files, "d:/T/AVANT_TITRES_SEULS/20240102_030405")));
    EXPECT_EQ(disk("d/T/REPERTOIRE.txt"), "a\r\nb\r\n");
    EXPECT_EQ(disk("d/T/AVANT_TITRES_SEULS/20240102_030405/REPERTOIRE.txt"), "fait main\r\n");

    // The date is set back a year so that a rewrite of the very same bytes would still show, as a
    // new modification time.
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    fs::last_write_time(root_ / "d/T/REPERTOIRE.txt", long_ago);
    const auto before = vd::testing::contents_under(root_ / "d/T");
    dialogs_.choose_file("d:/T/liste.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_rdts"));
    // Nothing written, and the box says so.
    EXPECT_EQ(last_message(), "Terminé. 2 fichiers\r\n" + to_utf8(shown_path(app_->form2().services.files, "d:/T/REPERTOIRE.txt")) +
                                  " contient déjà cette liste : rien n'a été écrit.");
    EXPECT_EQ(vd::testing::contents_under(root_ / "d/T"), before);
    EXPECT_EQ(fs::last_write_time(root_ / "d/T/REPERTOIRE.txt"), long_ago);
}

// --- "Extraire un sous-corpus" ----------------------------------------------------------------

TEST_F(StructureCommandsTest, SubCorpusCopiesTheTextsWhoseNameHoldsTheKey) {
    write("d/V/liste.txt", "Le_Courrier_de_Valnor_1995_03_07\r\nLe_Courrier_de_Valnor_1996_01_02\r\n");
    write("d/V/ARCHIVE_BRUT/Le_Courrier_de_Valnor_1995_03_07.txt", "un");
    write("d/V/SORVEN_TT/Le_Courrier_de_Valnor_1995_03_07.txt", "deux");
    write("d/V/SORVEN_TT/Le_Courrier_de_Valnor_1996_01_02.txt", "trois");
    struct Row {
        std::string_view folder, key;
        std::vector<std::string> copied;
    };
    // The 1996 text has no raw file, which does not matter to the first row because only the texts
    // whose name holds the key are needed. "valnor" finds nothing where "Valnor" finds two:
    // capitals count in the key, though not in the answer for the folder.
    const Row rows[] = {
        {"ARCHIVE_BRUT", "1995", {"Le_Courrier_de_Valnor_1995_03_07.txt"}},
        {"ARCHIVE_BRUT", "valnor", {}},
        {"SORVEN_TT", "Valnor", {"Le_Courrier_de_Valnor_1995_03_07.txt", "Le_Courrier_de_Valnor_1996_01_02.txt"}},
    };
    const fs::path extract = root_ / "d/V/EXTRAIT_20240102_030405";
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.folder) + " " + std::string(r.key));
        // The stamp in the folder's name is the same in all rows, so the copies of the row before
        // would be found again.
        fs::remove_all(extract);
        dialogs_.choose_file("d:/V/liste.txt");
        dialogs_.answer(std::string(r.folder));
        dialogs_.answer(std::string(r.key));
        const std::size_t shown = dialogs_.records().size();
        EXPECT_EQ(run(&StructureCommands::smn_echant_Click), Outcome::completed);
        // The copy's box names its folder; a key that no name holds writes nothing and says so.
        ASSERT_EQ(dialogs_.records().size(), shown + 4);
        const DialogRecord& type = dialogs_.records()[shown + 1];
        EXPECT_EQ(type.text, "ARCHIVE_BRUT ou SORVEN_TT ?");
        EXPECT_EQ(type.title, "TYPE ?");
        EXPECT_EQ(type.default_answer, "ARCHIVE_BRUT");
        EXPECT_EQ(dialogs_.records()[shown + 2].title, "CLE ?");
        if (r.copied.empty()) {
            EXPECT_EQ(last_message(), "Aucun nom de texte ne contient la clé « valnor » : rien n'a été écrit.");
            EXPECT_FALSE(fs::exists(extract));
            continue;
        }
        EXPECT_EQ(last_message(), std::to_string(r.copied.size()) + (r.copied.size() == 1 ? " texte copié" : " textes copiés") +
                                      names_folder("d:/V/EXTRAIT_20240102_030405"));
        std::vector<std::string> copied;
        for (const auto& e : fs::directory_iterator(extract)) copied.push_back(e.path().filename().string());
        // A directory is walked in no guaranteed order, so the names are sorted before they are
        // compared.
        std::sort(copied.begin(), copied.end());
        EXPECT_EQ(copied, r.copied);
    }
    // The last row copied from SORVEN_TT, where this text reads "deux"; the raw text of the same
    // name reads "un". The contents tell which folder was used, which the names cannot.
    EXPECT_EQ(disk("d/V/EXTRAIT_20240102_030405/Le_Courrier_de_Valnor_1995_03_07.txt"), "deux");
}

TEST_F(StructureCommandsTest, SubCorpusTakesOneOfItsTwoFoldersAndRefusesMissingTexts) {
    write("d/V/liste.txt", "A_1995\r\nB_1995\r\n");
    write("d/V/ARCHIVE_BRUT/A_1995.txt", "un");
    const auto before = tree();
    struct Row {
        std::vector<std::string> answers;
        std::string_view message;
    };
    // An empty answer stands for ARCHIVE_BRUT, the default, and " sorven_tt" is accepted in spite
    // of its blank and its small letters. In the first two rows A_1995 exists and only B_1995 is
    // absent, so the unchanged tree also shows that nothing is copied until all the chosen texts
    // are found.
    const Row rows[] = {
        // Any other folder is asked again, naming the two.
        {{"..", "ARCHIVE_BRUT"}, "Erreur : fichier absent (fichier d:/V/ARCHIVE_BRUT/B_1995.txt)"},
        {{""}, "Erreur : fichier absent (fichier d:/V/ARCHIVE_BRUT/B_1995.txt)"},
        // A listed text without its tagged text: what to run to make it.
        {{" sorven_tt"}, "Erreur : fichier absent (fichier d:/V/SORVEN_TT/A_1995.txt)\r\nLe texte « A_1995 » n'a pas été "
                         "segmenté : lancez « Segmentation » (SorVen, menu « Etablissement ») sur une liste qui le nomme, "
                         "puis relancez cette commande."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answers.front());
        dialogs_.choose_file("d:/V/liste.txt");
        for (const std::string& answer : r.answers) dialogs_.answer(answer);
        dialogs_.answer("1995");
        // Messages of earlier rows are still in the list; this count is the index of the first box
        // of the present row, the one that asks again.
        const std::size_t said = dialogs_.messages().size();
        EXPECT_EQ(run(&StructureCommands::smn_echant_Click), Outcome::failed);
        EXPECT_EQ(last_message(), r.message);
        if (r.answers.size() > 1) {
            EXPECT_EQ(dialogs_.messages()[said], "Réponse non prévue : répondez par ARCHIVE_BRUT ou SORVEN_TT."_w);
        }
        EXPECT_EQ(tree(), before);
    }
    // A cancelled question stops the command before anything is made.
    dialogs_.choose_file("d:/V/liste.txt");
    dialogs_.answer("ARCHIVE_BRUT");
    dialogs_.answer_cancel();
    EXPECT_EQ(run(&StructureCommands::smn_echant_Click), Outcome::completed);
    EXPECT_EQ(tree(), before);
}

// --- "Répertoire-échantillon" -----------------------------------------------------------------

TEST_F(StructureCommandsTest, SampleListOfEveryStepthName) {
    write("d/E/liste.txt", "n1\r\nn2\r\nn3\r\nn4\r\nn5\r\nn6\r\nn7\r\nn8\r\nn9\r\nn10\r\n");
    struct Row {
        std::string_view answer, file, content;
    };
    // A step of 3 over ten names takes the 3rd, 6th and 9th, not the 1st. A step beyond the end of
    // the list is no error: 11 writes an empty file.
    const Row rows[] = {
        {"3", "REPETOIRE_ECHANTILLON_3.txt", "n3\r\nn6\r\nn9\r\n"},
        {"11", "REPETOIRE_ECHANTILLON_11.txt", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        dialogs_.choose_file("d:/E/liste.txt");
        dialogs_.answer(std::string(r.answer));
        EXPECT_EQ(run(&StructureCommands::smn_repech_Click), Outcome::completed);
        EXPECT_EQ(last_message(), "Terminé" + names_file("d:/E/" + std::string(r.file)));
        EXPECT_EQ(dialogs_.prompts().back(), "Tous les combien ?");
        EXPECT_EQ(disk(fs::path("d/E") / r.file), r.content);
    }
    const auto before = tree();
    for (std::string_view answer : {"0", "-2", "trois", ""}) {
        SCOPED_TRACE(answer);
        dialogs_.choose_file("d:/E/liste.txt");
        dialogs_.answer(std::string(answer));
        EXPECT_EQ(run(&StructureCommands::smn_repech_Click), Outcome::failed);
        EXPECT_EQ(last_message(), "Erreur : pas d'échantillon qui n'est pas un nombre entier supérieur à 0 : " + std::string(answer));
    }
    EXPECT_EQ(tree(), before);
}

// --- "Liste d'exclusion" ----------------------------------------------------------------------

TEST_F(StructureCommandsTest, ExclusionListSplitsByTheNumberOfStringsEachTextHolds) {
    // T1 holds one of the two strings (three times), T2 both, T3 none. A text is excluded when the
    // number of different strings it holds reaches the threshold: at 1 T1 and T2 go, at 2 only T2,
    // and at 0 all three, since holding none is already enough.
    write("d/X/liste.txt", "T1\r\nT2\r\nT3\r\n");
    write("d/X/SORVEN_TT/T1.txt", "<M f=chat >chat <M f=chat >chat <M f=chat >chat");
    write("d/X/SORVEN_TT/T2.txt", "<M f=chat >chat <M f=chien >chien");
    write("d/X/SORVEN_TT/T3.txt", "<M f=oiseau >oiseau");
    write("d/X/chaines.txt", "f=chat \r\nchien\r\n");
    write("d/X/avec_vide.txt", "zzz\r\n\r\nyyy\r\n");
    struct Row {
        std::string_view threshold, strings, reduced, excluded;
    };
    const Row rows[] = {
        {"1", "chaines.txt", "T3\r\n", "T1\r\nT2\r\n"},
        {"2", "chaines.txt", "T1\r\nT3\r\n", "T2\r\n"},  // many occurrences of one string count once
        {"0", "chaines.txt", "", "T1\r\nT2\r\nT3\r\n"},
        {"1", "avec_vide.txt", "", "T1\r\nT2\r\nT3\r\n"},  // the empty line is held by every text
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.threshold) + " " + std::string(r.strings));
        // The answers are queued in the order of the questions: the threshold, then the list, then
        // the strings. A wrong threshold can thus stop the command before any file is chosen.
        dialogs_.answer(std::string(r.threshold));
        dialogs_.choose_file("d:/X/liste.txt");
        dialogs_.choose_file("d:/X/" + std::string(r.strings));
        EXPECT_EQ(run(&StructureCommands::smn_lix_Click), Outcome::completed);
        EXPECT_EQ(last_message(), "Terminé" + names_folder("d:/X", {"REPERTOIRE_REDUIT.txt", "REPERTOIRE_EXCLU.txt"}));
        EXPECT_EQ(disk("d/X/REPERTOIRE_REDUIT.txt"), r.reduced);
        EXPECT_EQ(disk("d/X/REPERTOIRE_EXCLU.txt"), r.excluded);
    }
    const std::vector<DialogRecord>& records = dialogs_.records();
    EXPECT_EQ(records[0].text, "Seuil ?");
    EXPECT_EQ(records[0].default_answer, "1");
    EXPECT_EQ(records[2].text, "Localiser le fichier liste");
    EXPECT_EQ(records[2].filter, "Text files (*.TXT)|*.TXT");

    // A threshold that is not a whole number stops the command before the list is asked.
    fs::remove(root_ / "d/X/REPERTOIRE_REDUIT.txt");
    fs::remove(root_ / "d/X/REPERTOIRE_EXCLU.txt");
    const auto before = tree();
    dialogs_.answer("un");
    EXPECT_EQ(run(&StructureCommands::smn_lix_Click), Outcome::failed);
    EXPECT_EQ(last_message(), "Erreur : seuil qui n'est pas un nombre entier : un");
    // A cancelled string file writes neither list.
    dialogs_.answer("1");
    dialogs_.choose_file("d:/X/liste.txt");
    dialogs_.choose_file_cancel();
    EXPECT_EQ(run(&StructureCommands::smn_lix_Click), Outcome::completed);
    EXPECT_EQ(tree(), before);
}

// --- Sessions ---------------------------------------------------------------------------------

// While a session is open, every command is refused before it asks anything (an unanswered dialog
// would fail the test) or writes anything.
TEST_F(StructureCommandsTest, EveryCommandIsRefusedWhileASessionIsOpen) {
    // The flag is set by hand in place of opening a real session; it is the state the commands
    // look at before they ask anything.
    app_->form2().session_open = true;
    const auto before = tree();
    using Handler = void (StructureCommands::*)();
    const Handler handlers[] = {&StructureCommands::smn_str_Click,      &StructureCommands::smn_vle_Click,
                                &StructureCommands::smn_ctr2_Click,     &StructureCommands::smn_filtred_Click,
                                &StructureCommands::smn_echant_Click,   &StructureCommands::smn_repech_Click,
                                &StructureCommands::smn_lix_Click,      &StructureCommands::smn_rdts_Click};
    for (Handler h : handlers) EXPECT_EQ(run(h), Outcome::completed);
    // One refusal for each of the eight handlers above, so a handler added to the array needs this
    // number raised too. The outcome is completed and not failed: a refusal is an answer to the
    // user, not an error.
    const std::vector<std::string> refusals(8, std::string("Une session est en cours : terminez-la avant de lancer une autre commande."));
    EXPECT_EQ(dialogs_.messages(), refusals);
    EXPECT_EQ(tree(), before);
}

}  // namespace
