// The correspondence analysis driven through the statistics window: the launch and what it hands to
// facmap, the finalisation of hand-made result folders with its graph, the question at closing, the
// projection panel and its two projection files.

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/color.h"
#include "platform/text.h"
#include "shell/form3.h"
#include "support/headless_app.h"
#include "support/small_disk.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Drives the correspondence analysis commands of the statistics window through menu and button
// events, then compares the files, messages, program starts and drawing that result. A test writes
// a matrix on a scratch drive and launches it; program starts are recorded, and put_results lays
// down the result files that the finalisation button then sorts and rewrites. The projection tests
// skip the launch and begin from result files already in place. File choices and answers have to
// be queued before the command that asks for them. Ticks, factor fields and a pending launch carry
// over from one command to the next within a test.
constexpr char prompt_text[] =
    "ATTENTION, VOUS N'AVEZ PAS SAUVEGARDE VOS FICHIERS D'AFC. VOULEZ-VOUS LE FAIRE AVANT DE QUITTER ?";
// The cells add up to 19 (5 in row x, 6 in y, 8 in z), which the launch test expects as the first
// line of STATS.txt. With 3 rows against 5 columns the table takes the transposing path, which a
// square one does not.
constexpr char three_by_five[] = "\tA\tB\tC\tD\tE\r\nx\t1\t0\t2\t1\t1\r\ny\t0\t3\t1\t0\t2\r\nz\t2\t1\t0\t3\t2\r\n";

// Fixture with drive c mapped to a scratch folder. SetUp does not start the application, so a test
// can install facmap or remap a drive before it calls start().
class AfcCommandsTest : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        c_ = drive('c', true);
        // Messages show the scratch folder as "~", as they show the user's home folder.
        drives_.set_home(root_);
    }
    // Starts the application and goes to the statistics window.
    void start() {
        // The qualified call reaches the base version that this start() hides; unqualified, the
        // method would call itself.
        HeadlessApp::start();
        app_->form3().window.show();
    }
    // The script has nothing to do: the tests supply the results themselves through put_results.
    void install_facmap() { write("drive_c/KELMORAN/facmap/facmap.exe", "#!/bin/sh\n"); }
    Form3& form3() { return app_->form3(); }
    Window& w() { return form3().window; }
    void put(const std::string& relative, std::string_view bytes) { write(fs::path("drive_c") / relative, bytes); }
    std::string on_c(const std::string& relative) const { return disk(fs::path("drive_c") / relative); }
    void launch(const std::string& matrix) {
        // The path is queued first because the menu command asks for its file while choose() is
        // still running.
        dialogs_.choose_file(matrix);
        choose(w(), "smn_afc");
    }
    // Writes facmap's nine files for `factors` factors of the given eigenvalues (percentages 10 × k).
    void put_results(const std::string& folder, const std::vector<std::string>& eigenvalues) {
        // Decimals are written with a point and finalisation turns them into commas, so "0,5" or
        // "0.2" in eigen.txt tells whether it has run. Factor k gets the percentage k.5: {"0.2",
        // "0.5"} gives F1 1.5 and F2 2.5, and the percentage still identifies its factor after
        // sorting.
        std::string eigen = "facteur\tvaleur\tpourcentage\tcumul\r\n";
        std::string items = "item";
        for (std::size_t k = 0; k < eigenvalues.size(); ++k) {
            eigen += "F" + std::to_string(k + 1) + "\t" + eigenvalues[k] + "\t" + std::to_string(k + 1) + ".5\t0\r\n";
            items += "\tF" + std::to_string(k + 1);
        }
        items += "\r\n";
        // The blank after each label is part of the data and has to survive finalisation. Column k
        // holds k.25 in both rows, so a moved column shows which factor it came from.
        for (const char* label : {"a ", "b "}) {
            items += label;
            for (std::size_t k = 0; k < eigenvalues.size(); ++k) items += "\t" + std::to_string(k + 1) + ".25";
            items += "\r\n";
        }
        put(folder + "/eigen.txt", eigen);
        for (const char* name : {"conco", "conli", "corco", "corli", "cosco", "cosli", "disco", "disli"})
            put(folder + "/" + name + ".txt", items);
        // The chi-square 7,5 and its 8 degrees of freedom reappear in the graph's caption. This
        // file replaces the STATS.txt written by the launch, so put_results has to be called after
        // launch(); results laid down earlier would also send the launch to another folder.
        put(folder + "/STATS.txt", "20\r\n7,5\r\n8\r\n");
    }
    // Bars are recognised by their fill colour, so boxes of another colour are left out. Changing
    // the bar colour in the graph would bring this count to 0.
    std::size_t bars(std::string_view picture) {
        std::size_t count = 0;
        for (const DrawItem& d : w().control(picture).display_list())
            if (d.kind == DrawItem::Kind::filled_box && d.color == rgb(250, 100, 100)) ++count;
        return count;
    }
    // The texts come in display list order, which the tests rely on when they compare by index or
    // take the last one.
    std::vector<std::string> texts(std::string_view picture) {
        std::vector<std::string> out;
        for (const DrawItem& d : w().control(picture).display_list())
            if (d.kind == DrawItem::Kind::text) out.push_back(d.text);
        return out;
    }
    fs::path c_;
};

TEST_F(AfcCommandsTest, LaunchHandsTheTransposedMatrixToFacmap) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");
    // The launch ends with a box naming what it wrote: the three files of its folder and the transposed matrix.
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<std::string>{"ATTENTION, IL NE DOIT PAS Y AVOIR D'ESPACE DANS LES NOMS DE DOSSIERS !!!!!",
                                        std::string("Votre matrice doit être transposée"_w),
                                        std::string("Analyse lancée. Fichiers écrits dans ~/drive_c/m/M : ITEMLIGNES.txt, "
                                                    "ITEMCOLONNES.txt, STATS.txt\r\nFichier écrit : "
                                                    "~/drive_c/m/M_TRANSPOSEE.txt\r\nLes résultats de l'analyse y seront "
                                                    "écrits : finalisez-les par « FINALISATION DES FICHIERS »."_w)}));
    EXPECT_EQ(on_c("m/M/ITEMLIGNES.txt"), "x\r\ny\r\nz\r\n");
    EXPECT_EQ(on_c("m/M/ITEMCOLONNES.txt"), "A\r\nB\r\nC\r\nD\r\nE\r\n");
    EXPECT_EQ(on_c("m/M/STATS.txt").substr(0, 4), "19\r\n");
    // Eight characters cover the whole first line: the row names x, y and z have become column
    // titles.
    EXPECT_EQ(on_c("m/M_TRANSPOSEE.txt").substr(0, 8), "\tx\ty\tz\r\n");
    ASSERT_EQ(processes_.starts().size(), 1u);
    const auto& started = processes_.starts()[0];
    EXPECT_EQ(started.program, (c_ / "KELMORAN/facmap/facmap.exe").string());
    const std::string r = (c_ / "m/M").string() + "/";
    // The nine output paths come first and the matrix last, which later checks use through
    // arguments.back(). The outputs go to the folder M, named after the matrix as chosen, even
    // though the matrix handed over is M_TRANSPOSEE.txt.
    EXPECT_EQ(started.arguments,
              (std::vector<std::string>{"--eigenvalues=" + r + "eigen.txt", "--rcoor=" + r + "corli.txt",
                                        "--rcontrib=" + r + "conli.txt", "--rcos2=" + r + "cosli.txt",
                                        "--rdisto=" + r + "disli.txt", "--ccoor=" + r + "corco.txt",
                                        "--ccontrib=" + r + "conco.txt", "--ccos2=" + r + "cosco.txt",
                                        "--cdisto=" + r + "disco.txt", (c_ / "m/M_TRANSPOSEE.txt").string()}));
    // The panel with the finalisation button shows as soon as the program has been started, before
    // there is a result to finalise.
    EXPECT_TRUE(w().control("BO1_O3").visible());
    EXPECT_EQ(w().control("CO1_O3_L1").caption(), "FINALISATION DES FICHIERS");
    EXPECT_EQ(app_->form1().window.height(), 6000);

    // A square matrix goes unchanged.
    put("m/S.txt", "\tA\tB\r\nx\t1\t2\r\ny\t3\t4\r\n");
    launch("c:/m/S.txt");
    ASSERT_EQ(processes_.starts().size(), 2u);
    EXPECT_EQ(processes_.starts()[1].arguments.back(), (c_ / "m/S.txt").string());
    EXPECT_FALSE(fs::exists(c_ / "m/S_TRANSPOSEE.txt"));
}

// A second launch over the same matrix, the first one finalised: the second writes and finalises beside
// it, folder and transposed matrix under one "_2", and the first launch's files stay byte for byte.
TEST_F(AfcCommandsTest, ASecondLaunchOverTheSameMatrixGoesBesideTheFirst) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");
    put_results("m/M", {"0.2", "0.5"});
    click(w(), "CO1_O3_L1");
    ASSERT_NE(on_c("m/M/eigen.txt").find("0,5"), std::string::npos);
    // The snapshot is taken after finalisation, so it holds the sorted files and would reveal the
    // second launch, or its finalisation, touching them. The assertion before it makes sure that
    // the first finalisation did happen.
    const auto first = vd::testing::files_under(c_ / "m");

    launch("c:/m/M.txt");
    EXPECT_EQ(dialogs_.messages().back(),
              std::string("Analyse lancée. Fichiers écrits dans ~/drive_c/m/M_2 : ITEMLIGNES.txt, "
                          "ITEMCOLONNES.txt, STATS.txt\r\nFichier écrit : ~/drive_c/m/M_TRANSPOSEE_2.txt\r\nLes "
                          "résultats de l'analyse y seront écrits : finalisez-les par « FINALISATION DES FICHIERS »."_w));
    ASSERT_EQ(processes_.starts().size(), 2u);
    const auto& arguments = processes_.starts()[1].arguments;
    EXPECT_EQ(arguments.front(), "--eigenvalues=" + (c_ / "m/M_2").string() + "/eigen.txt");
    EXPECT_EQ(arguments.back(), (c_ / "m/M_TRANSPOSEE_2.txt").string());
    EXPECT_EQ(on_c("m/M_2/ITEMLIGNES.txt"), "x\r\ny\r\nz\r\n");
    EXPECT_EQ(on_c("m/M_TRANSPOSEE_2.txt"), on_c("m/M_TRANSPOSEE.txt"));

    put_results("m/M_2", {"0.3", "0.1"});
    click(w(), "CO1_O3_L1");
    // 0.3 and 0.1 are already in descending order, so the lines keep their places and the decimal
    // marks change. The last line loses its line break.
    EXPECT_EQ(on_c("m/M_2/eigen.txt"), "facteur\tvaleur\tpourcentage\tcumul\r\nF1\t0,3\t1,5\t0\r\nF2\t0,1\t2,5\t0");
    EXPECT_NE(dialogs_.messages().back().find("~/drive_c/m/M_2 : eigen.txt"), std::string::npos);
    auto now = vd::testing::files_under(c_ / "m");
    // What the second launch added is taken out, and the rest has to equal the snapshot. A stray
    // file under some other name would stay in the list and fail the comparison.
    std::erase_if(now, [](const auto& entry) { return entry.first.starts_with("M_2/") || entry.first == "M_TRANSPOSEE_2.txt"; });
    EXPECT_EQ(now, first);
}

// A disk that fills during a launch leaves its folder and its transposed matrix both or neither: facmap
// would read the one without the other.
TEST_F(AfcCommandsTest, AFullDiskLeavesTheLaunchWholeOrAbsent) {
    const fs::path disk = c_ / "m";
    fs::create_directories(disk);
    // facmap is installed outside the folder m, so it takes no room on the small disk.
    install_facmap();
    int whole = 0, none = 0;
    // Seven sizes, from 0 to 24576 bytes, let the disk fill at different points of the launch. The
    // smallest have no room for its files, and at least one has to be large enough for them.
    for (std::size_t pages = 0; pages <= 6; ++pages) {
        SCOPED_TRACE(std::to_string(pages) + " pages free");
        const auto report = vd::testing::run_on_small_disk(
            disk, pages * 4096, [&] { put("m/M.txt", three_by_five); },
            [&] {
                start();
                launch("c:/m/M.txt");
                // The file list and the last message travel back as one string, so the list is
                // taken while the small disk is still in use.
                return vd::testing::paths_under(disk) + dialogs_.messages().back();
            });
        if (!report) GTEST_SKIP() << "no memory file system can be mounted here";
        // The complete outcome lists the folder, its three files and the transposed matrix beside
        // it. The prefix stops at "lanc", just ahead of the accented letter.
        if (report->starts_with("M\nM.txt\nM/ITEMCOLONNES.txt\nM/ITEMLIGNES.txt\nM/STATS.txt\nM_TRANSPOSEE.txt\nAnalyse lanc")) {
            ++whole;
        } else {
            ++none;
            // In the failed outcome the matrix is alone on the disk: no folder M, no transposed
            // matrix and no partial file.
            EXPECT_TRUE(report->starts_with("M.txt\nErreur : "_w)) << *report;
            EXPECT_NE(report->find("disque plein"), std::string::npos) << *report;
        }
    }
    // Both bounds are needed. Without them a loop in which every size succeeded, or every size
    // failed, would pass while testing one branch alone.
    EXPECT_GE(whole, 1);
    EXPECT_GE(none, 3);
}

// A folder named after the matrix that holds another command's result (an extraction of the table)
// is no earlier launch: the launch writes into it, beside that result.
TEST_F(AfcCommandsTest, AFolderHoldingAnExtractionOnlyIsTheLaunchsFolder) {
    install_facmap();
    start();
    put("m/S.txt", "\tA\tB\r\nx\t1\t2\r\ny\t3\t4\r\n");
    put("m/S/EXTRACTION.txt", "x\tA\t1\t0,5\r\n");
    launch("c:/m/S.txt");
    EXPECT_EQ(on_c("m/S/ITEMLIGNES.txt"), "x\r\ny\r\n");
    EXPECT_EQ(on_c("m/S/EXTRACTION.txt"), "x\tA\t1\t0,5\r\n");
    EXPECT_FALSE(fs::exists(c_ / "m/S_2"));
}

// The start fails in two ways: first facmap is missing, then it is installed but the start itself
// is refused. In both cases the finalisation panel has to stay hidden, since no result is to be
// expected.
TEST_F(AfcCommandsTest, NoProgramStartedLeavesNothingPending) {
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");  // facmap absent
    EXPECT_TRUE(processes_.starts().empty());
    EXPECT_NE(dialogs_.messages().back().find("programme absent"), std::string::npos);
    EXPECT_NE(dialogs_.messages().back().find("~/drive_c/KELMORAN/facmap/facmap.exe"), std::string::npos);
    EXPECT_FALSE(w().control("BO1_O3").visible());

    install_facmap();
    processes_.set_succeed(false);
    launch("c:/m/M.txt");
    EXPECT_NE(dialogs_.messages().back().find("pu être lancé"_w), std::string::npos);
    EXPECT_FALSE(w().control("BO1_O3").visible());
    // Nothing waits: closing asks nothing.
    app_->run([&] { w().user_close(); });
    EXPECT_TRUE(app_->ended());
    EXPECT_TRUE(dialogs_.prompts().empty());
}

TEST_F(AfcCommandsTest, ProgramOnlyFromDrivesCAndD) {
    // Drive c now leads to a folder that this test does not create, which leaves facmap on drive e
    // alone.
    drives_.map('c', c_ / "nothing");  // the resource folder on drive e
    drive('e', true);
    write("drive_e/KELMORAN/facmap/facmap.exe", "x");
    write("drive_e/m/M.txt", three_by_five);
    start();
    dialogs_.choose_file("e:/m/M.txt");
    choose(w(), "smn_afc");
    EXPECT_TRUE(processes_.starts().empty());
    EXPECT_NE(dialogs_.messages().back().find("~/drive_e/KELMORAN/facmap/facmap.exe"), std::string::npos);
    // STATS.txt is there although nothing was started: a program that cannot be used does not undo
    // the files the launch has written.
    EXPECT_TRUE(fs::exists(root_ / "drive_e/m/M/STATS.txt"));
    EXPECT_FALSE(w().control("BO1_O3").visible());
}

TEST_F(AfcCommandsTest, AFailedCheckStopsTheLaunchAfterItsMessage) {
    install_facmap();
    start();
    put("m/M.txt", "\tA\tB\r\nx\t1\t-2\r\ny\t1\t1\r\n");
    launch("c:/m/M.txt");
    // The message counts data lines and columns without the titles: -2 stands in row x, the first,
    // under B, the second.
    EXPECT_EQ(dialogs_.messages().back(),
              std::string("Votre matrice comporte une valeur négative, notamment à la ligne 1 dans la colonne 2. Vérifiez-la."_w));
    EXPECT_FALSE(app_->ended());
    EXPECT_TRUE(processes_.starts().empty());
    // Nothing of a refused matrix is left: no folder, no item lists, no statistics.
    EXPECT_FALSE(fs::exists(c_ / "m/M"));
}

// Factors are ranked by descending eigenvalue, so 0.2, 0.5, 0.1 puts facmap's factor 2 first, then
// 1, then 3. The eigenvalue lines and the columns of the item files have to follow the same order,
// or coordinates would be read against the wrong percentages.
TEST_F(AfcCommandsTest, FinalisationReordersFactorsAndDrawsTheGraph) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");
    put_results("m/M", {"0.2", "0.5", "0.1"});
    click(w(), "CO1_O3_L1");
    EXPECT_EQ(on_c("m/M/eigen.txt"),
              "facteur\tvaleur\tpourcentage\tcumul\r\nF2\t0,5\t2,5\t0\r\nF1\t0,2\t1,5\t0\r\nF3\t0,1\t3,5\t0");
    // The values move but the titles stay: 2,25, which came from factor 2, now stands under F1. In
    // eigen.txt the old labels travel with their lines instead, so there the position of a line
    // gives the rank, not its label.
    EXPECT_EQ(on_c("m/M/corli.txt"), "item\tF1\tF2\tF3\r\na \t2,25\t1,25\t3,25\r\nb \t2,25\t1,25\t3,25");
    EXPECT_EQ(w().control("CO1_O3_L1").caption(), "Masquer le graphique");
    EXPECT_EQ(w().control("BO1_O3").caption(), std::string("Graphe de décroissance des % d'inertie"_w));
    EXPECT_EQ(dialogs_.messages().back(),
              std::string("Résultats finalisés. Fichiers écrits dans ~/drive_c/m/M : eigen.txt, conco.txt, conli.txt, "
                          "corco.txt, corli.txt, cosco.txt, cosli.txt, disco.txt, disli.txt"_w));
    EXPECT_EQ(bars("CO1_O3_P1"), 3u);
    // The trace is 0,5 + 0,2 + 0,1 = 0,8. The deviate agrees with the cube-root (Wilson-Hilferty)
    // approximation: the cube root of 7,5/8 is 0,9787; less 1 - 2/72 = 0,9722 it leaves 0,0065;
    // divided by the square root of 2/72, 0,1667, that gives 0,039.
    EXPECT_EQ(texts("CO1_O3_P1"),
              (std::vector<std::string>{"3 facteurs.", "Facteur 1 : 2,5 %", "Facteur 2 : 1,5 %", "Facteur 3 : 3,5 %",
                                        std::string("trace : 0,8. Chi-deux : 7,5 pour 8 degrés de liberté."_w),
                                        std::string("Ecart réduit à la loi normale : "_w) + "0,039"}));
    // The second state hides the panel without finalising again.
    click(w(), "CO1_O3_L1");
    EXPECT_FALSE(w().control("BO1_O3").visible());
    EXPECT_EQ(w().control("CO1_O3_L1").caption(), "FINALISATION DES FICHIERS");
    // Nothing waits any more.
    app_->run([&] { w().user_close(); });
    EXPECT_TRUE(app_->ended());
    EXPECT_TRUE(dialogs_.prompts().empty());
}

TEST_F(AfcCommandsTest, ThirtyFactorsGiveTwentyFiveBarsAndTenLines) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");
    put_results("m/M", std::vector<std::string>(30, "0.01"));
    click(w(), "CO1_O3_L1");
    EXPECT_EQ(bars("CO1_O3_P1"), 25u);
    const auto t = texts("CO1_O3_P1");
    // Thirteen texts are the factor count, ten factor lines, the trace and the deviate. The list
    // stops at ten factors while the bars go on to 25.
    ASSERT_EQ(t.size(), 13u);
    EXPECT_EQ(t[0], "30 facteurs.");
    // Thirty equal eigenvalues: the later factor ranks first, so factor 30 (30,5 %) leads the list.
    EXPECT_EQ(t[1], "Facteur 1 : 30,5 %");
    // Ranks run down from factor 30, so rank 10 is factor 30 - 9 = 21, whose percentage is 21,5.
    EXPECT_EQ(t[10], "Facteur 10 : 21,5 %");
}

TEST_F(AfcCommandsTest, UnfinishedOrFailedFacmapChangesNothing) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");
    // This click comes before there is a result. It has to report the wait and leave the button as
    // it was, so that the user can try again later.
    click(w(), "CO1_O3_L1");
    EXPECT_NE(dialogs_.messages().back().find("pas encore"), std::string::npos);
    // The file awaited is named as the user finds it, not as the program spells it ("c:/m/M/eigen.txt").
    EXPECT_EQ(dialogs_.messages().back().find("c:/"), std::string::npos) << dialogs_.messages().back();
    EXPECT_TRUE(dialogs_.messages().back().ends_with("/eigen.txt")) << dialogs_.messages().back();
    EXPECT_EQ(w().control("CO1_O3_L1").caption(), "FINALISATION DES FICHIERS");
    put_results("m/M", {"0.2", "0.5"});
    // The nine result files are complete here, yet the error file has to stop the finalisation and
    // its text has to reach the user.
    put("m/M/facmap_erreur.txt", "La matrice est vide.\r\n");
    click(w(), "CO1_O3_L1");
    EXPECT_NE(dialogs_.messages().back().find("La matrice est vide."), std::string::npos);
    EXPECT_NE(on_c("m/M/eigen.txt").find("0.2"), std::string::npos);
    // Still pending: closing asks, "OUI" fails to finalise, and the end is cancelled.
    dialogs_.answer("OUI");
    app_->run([&] { w().user_close(); });
    EXPECT_FALSE(app_->ended());
}

TEST_F(AfcCommandsTest, AMalformedResultFileLeavesAllNineAsWritten) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");
    put_results("m/M", {"0.2", "0.5"});
    // Row a has one value for two factors. disli.txt comes last in the list of finalised files, so
    // rewriting each file as soon as it was read would already have changed the others; the checks
    // on eigen.txt and corco.txt would catch that.
    put("m/M/disli.txt", "item\tF1\tF2\r\na \t1.5\r\n");
    click(w(), "CO1_O3_L1");
    EXPECT_NE(dialogs_.messages().back().find("disli.txt"), std::string::npos);
    EXPECT_NE(on_c("m/M/eigen.txt").find("0.2"), std::string::npos);
    EXPECT_NE(on_c("m/M/corco.txt").find("1.25"), std::string::npos);
    EXPECT_EQ(w().control("CO1_O3_L1").caption(), "FINALISATION DES FICHIERS");
}

TEST_F(AfcCommandsTest, TheGraphShowsNumbersOnly) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");
    // A percentage beyond single precision would leave the graph without a scale: refused, with its
    // line in the file as written (the factors are sorted first), before anything is rewritten.
    put_results("m/M", {"0.2", "0.5"});
    put("m/M/eigen.txt", "facteur\tvaleur\tpourcentage\tcumul\r\nF1\t0.2\t1e39\t0\r\nF2\t0.5\t2.5\t0\r\n");
    click(w(), "CO1_O3_L1");
    EXPECT_EQ(dialogs_.messages().back(),
              "Erreur : pourcentage d'inertie illisible (fichier ~/drive_c/m/M/eigen.txt, ligne 2)");
    EXPECT_NE(on_c("m/M/corco.txt").find("1.25"), std::string::npos);
    // A chi-square and degrees of freedom that leave the normal deviate undefined: the caption alone.
    put_results("m/M", {"0.2", "0.5"});
    // 1E+308 divided by 1E-10 overflows a double, so no finite deviate comes out. Both numbers are
    // readable, and the finalisation goes through with the figure left out.
    put("m/M/STATS.txt", "20\r\n1E+308\r\n1E-10\r\n");
    click(w(), "CO1_O3_L1");
    EXPECT_EQ(texts("CO1_O3_P1").back(), std::string("Ecart réduit à la loi normale : "_w));
}

TEST_F(AfcCommandsTest, ClosingWithResultsWaiting) {
    struct Row {
        const char* name;
        // No value means that the question is cancelled. An empty string is an answer given with
        // nothing typed, which counts as OUI.
        std::optional<std::string> answer;
        bool ended;
        bool finalised;
        bool asked_again = false;  // then answered "NON"
    };
    // Case and a leading blank do not matter, as " oui" and "non" show, but an initial is not
    // enough: "O" brings a message and a second question.
    const Row rows[] = {{"OUI finalises", "OUI", true, true},
                        {"oui finalises", " oui", true, true},
                        {"the default OUI finalises", "", true, true},
                        {"NON ends without finalising", "non", true, false},
                        {"O is asked again", "O", true, false, true},
                        {"cancel cancels the end", std::nullopt, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row a first launch: an earlier row's results would send this one beside them.
        fs::remove_all(c_ / "m");
        install_facmap();
        start();
        put("m/M.txt", three_by_five);
        launch("c:/m/M.txt");
        put_results("m/M", {"0.2", "0.5"});
        if (r.answer) dialogs_.answer(*r.answer);
        else dialogs_.answer_cancel();
        if (r.asked_again) dialogs_.answer("NON");
        // Prompts pile up from one row to the next, so each row is measured against the count
        // taken just before its own closing.
        const std::size_t before = dialogs_.prompts().size();
        app_->run([&] { w().user_close(); });
        ASSERT_EQ(dialogs_.prompts().size(), before + (r.asked_again ? 2 : 1));
        if (r.asked_again) {
            EXPECT_EQ(dialogs_.messages().back(), "Réponse non prévue : répondez par OUI ou NON."_w);
        }
        EXPECT_EQ(dialogs_.prompts().back(), prompt_text);
        EXPECT_EQ(app_->ended(), r.ended);
        EXPECT_EQ(on_c("m/M/eigen.txt").find("0,5") != std::string::npos, r.finalised);
    }
}

// ONE.txt has a single column and is refused before a folder is made or a program started. The
// refusal must not take the place of the pending launch: the button still has to finalise m/M.
TEST_F(AfcCommandsTest, RefusedLaunchKeepsTheEarlierResultsPending) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");
    put("m/ONE.txt", "\tA\r\nx\t1\r\ny\t2\r\n");
    launch("c:/m/ONE.txt");
    EXPECT_EQ(processes_.starts().size(), 1u);
    EXPECT_FALSE(fs::exists(c_ / "m/ONE"));
    put_results("m/M", {"0.2", "0.5"});
    click(w(), "CO1_O3_L1");
    EXPECT_NE(on_c("m/M/eigen.txt").find("0,5"), std::string::npos);
}

// Another panel opened over a launch awaiting its finalisation puts the launch's panel away, and it
// comes back, finalisation at hand, once that panel is done; a finalised graph put away stays away.
TEST_F(AfcCommandsTest, AnAwaitedLaunchGetsItsPanelBackWhenThePanelOverItIsDone) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    put("lex/L.txt", "chat\t3\r\nchien\t2\r\n");
    launch("c:/m/M.txt");
    ASSERT_TRUE(w().control("BO1_O3").visible());
    choose(w(), "smn_sl");
    EXPECT_FALSE(w().control("BO1_O3").visible());
    click(w(), "PARAX_OPT", 2);
    app_->run([&] { w().control("PARAL_DIM").set_text("1"); });
    dialogs_.choose_file("c:/lex/L.txt");
    click(w(), "PARLISTE_VAL");
    EXPECT_FALSE(w().control("BO1_O2").visible());
    EXPECT_TRUE(w().control("BO1_O3").visible());
    EXPECT_EQ(w().control("CO1_O3_L1").caption(), "FINALISATION DES FICHIERS");

    put_results("m/M", {"0.2", "0.5"});
    click(w(), "CO1_O3_L1");
    ASSERT_EQ(w().control("CO1_O3_L1").caption(), "Masquer le graphique");
    choose(w(), "smn_p2");
    // An empty factor field ends the projection panel without projecting, so the checks that
    // follow see the effect of its closing alone. The graph's launch is finalised by then, and its
    // panel is not brought back.
    app_->run([&] { w().control("PARAG_AX", 0).set_text(""); });
    click(w(), "BOP_L1");
    EXPECT_FALSE(w().control("AOP").visible());
    EXPECT_FALSE(w().control("BO1_O3").visible());
}

// A map opened from the projection panel puts that panel away as its own end does: a launch awaiting
// its finalisation has its panel back for when the collections are shown again.
TEST_F(AfcCommandsTest, AMapOpenedOverTheProjectionPanelGivesAnAwaitedLaunchItsPanelBack) {
    install_facmap();
    start();
    put("m/M.txt", three_by_five);
    launch("c:/m/M.txt");
    // The second map starts from the state the first one leaves, which shows that the panel can be
    // put away and brought back more than once for the same launch.
    for (const char* map : {"smn_v2", "smn_v3"}) {
        SCOPED_TRACE(map);
        choose(w(), "smn_p2");
        ASSERT_FALSE(w().control("BO1_O3").visible());
        choose(w(), map);
        EXPECT_FALSE(w().control("AOP").visible());
        EXPECT_TRUE(w().control("BO1_O3").visible());
    }
}

// Fixture with a result set in r/M: columns c1 to c3, row l1 and three factors. It starts the
// application itself, so the tests go straight to the projection menus.
class ProjectionTest : public AfcCommandsTest {
protected:
    void SetUp() override {
        AfcCommandsTest::SetUp();
        start();
        put("r/M/corco.txt", "h\r\nc1 \t0,5\t0\t1\r\nc2 \t-0,25\t0,5\t-1\r\nc3 \t0\t-0,125\t0\r\n");
        put("r/M/conco.txt", "h\r\nc1 \t0,5\t0,2\t0,1\r\nc2 \t0,3\t0,7\t0,2\r\nc3 \t0,2\t0,1\t0,7\r\n");
        put("r/M/corli.txt", "h\r\nl1 \t1\t1\t0\r\n");
        put("r/M/conli.txt", "h\r\nl1 \t1\t1\t1\r\n");
        // The projection takes factor numbers from line order, not from the labels: 50,5 on the F2
        // line is the percentage of factor 1. The 20.25 written with a point is read as well and
        // comes out as 20,25.
        put("r/M/eigen.txt", "h\r\nF2\t0,5\t50,5\t1\r\nF1\t0,2\t20.25\t1\r\nF3\t0\t0\t1\r\n");
        put("r/M/STATS.txt", "20\r\n7,5\r\n8\r\n");
    }
    // A click toggles the box, and ticks outlast the closing of the panel, so a test that ticks
    // the same box again would clear it.
    void tick(int index) { click(w(), "PARAG_CK", index); }
    void type(int index, std::string_view text) {
        // Sends the text through user entry, as the field warnings expect. Tests empty a filled
        // field with set_text before they type in it again.
        app_->run([&] { w().user_type(*w().find("PARAG_AX", index), text); });
    }
    void validate() { click(w(), "BOP_L1"); }
};

TEST_F(ProjectionTest, TwoFactorsWorkedExample) {
    choose(w(), "smn_p2");
    EXPECT_TRUE(w().control("AOP").visible());
    EXPECT_EQ(w().control("PARAM_AXES").height(), 1450);
    tick(0);
    tick(2);
    tick(5);
    type(0, "1");
    type(1, "2");
    dialogs_.choose_file("c:/r/M/corco.txt");
    validate();
    EXPECT_FALSE(w().control("AOP").visible());
    // A position is 5000 + 4800 × coordinate / largest absolute coordinate on the first axis, here
    // 0,5. So c1 (0,5; 0) gives 9800 and 5000, c2 (-0,25; 0,5) gives 2600 and 9800, c3 (0; -0,125)
    // gives 5000 and 3800. The heading 3/0 counts columns and rows, the ** lines give the two
    // chosen factors, the *** lines the percentages of all three, and the ### lines repeat
    // STATS.txt.
    EXPECT_EQ(on_c("r/M/co_PROJ12.txt"),
              "3/0\r\nc1 \t9800\t5000\t0\t0\r\nc2 \t2600\t9800\t0\t0\r\nc3 \t5000\t3800\t0\t0\r\n"
              "**1" + std::string("¤"_w) + "50,5\r\n**2" + std::string("¤"_w) + "20,25\r\n"
              "***50,5\r\n***20,25\r\n***0\r\n###20\r\n###7,5\r\n###8\r\n");
    EXPECT_EQ(form3().nb_colonnes, 3);
    // The user is told where the file went.
    EXPECT_EQ(dialogs_.messages().back(), std::string("Fichier de projection écrit : ~/drive_c/r/M/co_PROJ12.txt"_w));

    // Axes 2 and 1 with rows too: coli, the factor-2 line first.
    choose(w(), "smn_p2");
    // Box 0 is still ticked from the first run, so columns and rows are now both chosen. The
    // command then asks for two files, which have to be queued in its order: corco.txt, then
    // corli.txt.
    tick(1);
    app_->run([&] { w().control("PARAG_AX", 0).set_text("2"); });
    app_->run([&] { w().control("PARAG_AX", 1).set_text("1"); });
    dialogs_.choose_file("c:/r/M/corco.txt");
    dialogs_.choose_file("c:/r/M/corli.txt");
    validate();
    const std::string coli = on_c("r/M/coli_PROJ21.txt");
    EXPECT_EQ(coli.substr(0, 5), "3/1\r\n");
    EXPECT_NE(coli.find("**2" + std::string("¤"_w) + "20,25\r\n**1"), std::string::npos);
}

// The factor fields read a number as the prompts do: blanks typed around it are no part of it. A
// projection of the same factors again goes beside the earlier file, which stays.
TEST_F(ProjectionTest, PaddedFactorsProjectAsTheirNumbersAndASecondRunKeepsTheFirstFile) {
    const std::string first_file = [&] {
        choose(w(), "smn_p2");
        tick(0);
        type(0, "1");
        type(1, "2");
        dialogs_.choose_file("c:/r/M/corco.txt");
        validate();
        return on_c("r/M/co_PROJ12.txt");
    }();
    ASSERT_FALSE(first_file.empty());
    const std::size_t messages_before = dialogs_.messages().size();
    // The ticks stay from the first run.
    choose(w(), "smn_p2");
    app_->run([&] { w().control("PARAG_AX", 0).set_text(""); });
    app_->run([&] { w().control("PARAG_AX", 1).set_text(""); });
    // 0xA0 is the no-break space of the Latin-1 and Windows-1252 code pages. It counts as a blank
    // here, as the tab does in the other field.
    type(0, " 1\xA0");
    type(1, "2\t");
    dialogs_.choose_file("c:/r/M/corco.txt");
    validate();
    // One new message, the one naming the written file, means that neither clearing the fields nor
    // typing blanks raised a warning.
    ASSERT_EQ(dialogs_.messages().size(), messages_before + 1);
    EXPECT_EQ(dialogs_.messages().back(), std::string("Fichier de projection écrit : ~/drive_c/r/M/co_PROJ12_2.txt"_w));
    EXPECT_EQ(on_c("r/M/co_PROJ12_2.txt"), first_file);
    EXPECT_EQ(on_c("r/M/co_PROJ12.txt"), first_file);

    // Three factors typed with blanks after them give the planisphere of those factors.
    choose(w(), "smn_p3");
    for (int axis = 0; axis <= 2; ++axis) {
        app_->run([&] { w().control("PARAG_AX", axis).set_text(""); });
        type(axis, std::to_string(axis + 1) + " ");
    }
    dialogs_.choose_file("c:/r/M/corco.txt");
    validate();
    EXPECT_EQ(dialogs_.messages().back(), std::string("Fichier de projection écrit : ~/drive_c/r/M/_PLANISPH_123.txt"_w));

    // A field of blanks alone is an empty field, not a wrong number.
    choose(w(), "smn_p2");
    app_->run([&] { w().control("PARAG_AX", 1).set_text(" \xA0"); });
    validate();
    EXPECT_EQ(dialogs_.messages().back(), "L'un des champs de saisie des facteurs est vide.");
}

TEST_F(ProjectionTest, ContributionClassesOfTwentyItems) {
    std::string coordinates = "h\r\n", contributions = "h\r\n";
    const char* values[] = {"0,31", "0,2", "0,1"};
    for (int k = 0; k < 20; ++k) {
        coordinates += "i" + std::to_string(k) + "\t" + std::to_string(k + 1) + "\t1\r\n";
        contributions += "i" + std::to_string(k) + "\t" + (k < 3 ? values[k] : "0") + "\t0\r\n";
    }
    put("q/corco.txt", coordinates);
    put("q/conco.txt", contributions);
    choose(w(), "smn_p2");
    tick(0);
    type(0, "1");
    type(1, "2");
    dialogs_.choose_file("c:/q/corco.txt");
    validate();
    const std::string text = on_c("q/co_PROJ12.txt");
    // The first axis runs up to 20, so i0 lands on 5000 + 4800 × 1/20 = 5240. The second axis
    // shares that scale: its coordinate 1 is the largest there, yet gives 5240 and not 9800. The
    // contributions 0,31, 0,2 and 0,1 on the first factor fall into classes 2, 1 and 0.
    EXPECT_NE(text.find("i0\t5240\t5240\t2\t0\r\ni1\t5480\t5240\t1\t0\r\ni2\t5720\t5240\t0\t0\r\n"), std::string::npos) << text;
    ASSERT_EQ(form3().classes_contribution.size(), 20u);
    EXPECT_EQ(form3().classes_contribution[0][0], 2.0f);
}

TEST_F(ProjectionTest, RefusalsOfTheTwoFactorProjection) {
    // Every item at 0 on axis 1 (factor 3): no file.
    choose(w(), "smn_p2");
    tick(0);
    type(0, "3");
    type(1, "1");
    put("r/Z/corco.txt", "h\r\na\t1\t0\r\nb\t2\t0\r\n");
    put("r/Z/conco.txt", "h\r\na\t1\t0\r\nb\t2\t0\r\n");
    // Factor 2 becomes the first axis, and its column is 0 for both a and b. Positions are scaled
    // by the largest value on that axis, so no scale can be formed.
    app_->run([&] { w().control("PARAG_AX", 0).set_text("2"); });
    dialogs_.choose_file("c:/r/Z/corco.txt");
    validate();
    EXPECT_EQ(dialogs_.messages().back(), std::string("Tous les éléments sont à 0 sur le facteur 2 : la projection est impossible."_w));
    EXPECT_FALSE(fs::exists(c_ / "r/Z/co_PROJ21.txt"));

    // An empty field: the message, no projection, the panel closes.
    choose(w(), "smn_p2");
    app_->run([&] { w().control("PARAG_AX", 1).set_text(""); });
    validate();
    EXPECT_EQ(dialogs_.messages().back(), "L'un des champs de saisie des facteurs est vide.");
    EXPECT_FALSE(w().control("AOP").visible());

    // Fewer contribution lines: the failure names the file.
    put("r/S/corco.txt", "h\r\na\t1\t0\r\nb\t2\t0\r\n");
    put("r/S/conco.txt", "h\r\na\t1\t0\r\n");
    choose(w(), "smn_p2");
    app_->run([&] { w().control("PARAG_AX", 1).set_text("1"); });
    dialogs_.choose_file("c:/r/S/corco.txt");
    validate();
    EXPECT_NE(dialogs_.messages().back().find("~/drive_c/r/S/conco.txt"), std::string::npos);

    // A factor beyond the fields stops the projection; the application goes on.
    choose(w(), "smn_p2");
    // The items in r/M carry three coordinates, so factor 12 lies past the end of their lines.
    app_->run([&] { w().control("PARAG_AX", 0).set_text("12"); });
    dialogs_.choose_file("c:/r/M/corco.txt");
    validate();
    EXPECT_EQ(dialogs_.messages().back(),
              std::string("Vous avez choisi un facteur qui n'existe pas dans les limites de la matrice analysée"_w));
    EXPECT_FALSE(app_->ended());
}

TEST_F(ProjectionTest, ThreeFactorsPlanisphere) {
    choose(w(), "smn_p3");
    EXPECT_EQ(w().control("PARAM_AXES").height(), 1800);
    tick(0);
    tick(1);
    tick(2);
    type(0, "1");
    type(1, "2");
    type(2, "3");
    dialogs_.choose_file("c:/r/M/corco.txt");
    dialogs_.choose_file("c:/r/M/corli.txt");
    validate();
    // After the label come longitude, latitude, distance from the origin and the three
    // contributions. Longitude is measured from the factor 2 axis towards factor 1: c2 (-0,25;
    // 0,5; -1) gives -26,565, hence 333,435. Its latitude is the arctangent of -1/0,559, which is
    // -60,794, and its distance the square root of 1,3125, which is 1,146. c3 has 0 on factor 1
    // and gives 179,542 rather than 180, the angle obtained with 0,001 in place of that 0.
    EXPECT_EQ(on_c("r/M/_PLANISPH_123.txt"),
              "&3/1\r\n"
              "c1 \t90\t63,435\t1,118\t0,5\t0,2\t0,1\r\n"
              "c2 \t333,435\t-60,794\t1,146\t0,3\t0,7\t0,2\r\n"
              "c3 \t179,542\t0\t0,125\t0,2\t0,1\t0,7\r\n"
              "l1 \t45\t0\t1,414\t1\t1\t1\r\n"
              "***50,5\r\n***20,25\r\n***0\r\n");
    EXPECT_EQ(dialogs_.messages().back(), std::string("Fichier de projection écrit : ~/drive_c/r/M/_PLANISPH_123.txt"_w));
}

TEST_F(ProjectionTest, ThreeFactorRefusals) {
    // One line of contributions faces three lines of coordinates. The first validation does not
    // get as far as this mismatch, because the third factor field is still empty.
    put("r/M/conco.txt", "h\r\nc1 \t0,5\t0,2\t0,1\r\n");
    choose(w(), "smn_p3");
    tick(0);
    type(0, "1");
    type(1, "2");
    validate();
    EXPECT_EQ(dialogs_.messages().back(), "L'un des champs de saisie des facteurs est vide.");
    choose(w(), "smn_p3");
    // The tick and the first two factors are kept from the refused attempt, so the third factor is
    // enough to complete the panel.
    type(2, "3");
    dialogs_.choose_file("c:/r/M/corco.txt");
    validate();
    EXPECT_EQ(dialogs_.messages().back(), "Diff corco/conco");
    EXPECT_FALSE(app_->ended());
}

TEST_F(ProjectionTest, CoordinatesAreNamedByTheirOwnFileAndLine) {
    struct Row {
        const char* name;
        const char* menu;
        const char* corco;
        const char* corli;
        std::string_view message;
    };
    // Two columns and one row; a coordinate too large for the map's scale, or not a number.
    const Row rows[] = {
        {"2 factors, a coordinate too large", "smn_p2", "h\r\na\t0,5\t1E+308\t0\r\nb\t1\t0,5\t0\r\n", "h\r\nl\t1\t1\t1\r\n",
         "Erreur : coordonnée hors limites (fichier ~/drive_c/r/B/corco.txt, ligne 2)"_w},
        {"2 factors, a value beyond the first axis's scale", "smn_p2", "h\r\na\t0,001\t1E+302\t0\r\nb\t0,001\t0,5\t0\r\n",
         "h\r\nl\t0,001\t1\t1\r\n", "Erreur : coordonnée hors limites (fichier ~/drive_c/r/B/corco.txt, ligne 2)"_w},
        {"2 factors, a row not a number", "smn_p2", "h\r\na\t0,5\t1\t0\r\nb\t1\t0,5\t0\r\n", "h\r\nl\tx\t1\t1\r\n",
         "Erreur : valeur non numérique (fichier ~/drive_c/r/B/corli.txt, ligne 2)"_w},
        {"3 factors, a distance too large", "smn_p3", "h\r\na\t1E+200\t1E+200\t0\r\nb\t1\t0,5\t0\r\n", "h\r\nl\t1\t1\t1\r\n",
         "Erreur : coordonnée hors limites (fichier ~/drive_c/r/B/corco.txt, ligne 2)"_w},
    };
    put("r/B/conco.txt", "h\r\na\t1\t1\t1\r\nb\t1\t1\t1\r\n");
    put("r/B/conli.txt", "h\r\nl\t1\t1\t1\r\n");
    bool ticked = false;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        put("r/B/corco.txt", r.corco);
        put("r/B/corli.txt", r.corli);
        choose(w(), r.menu);
        // The panel is filled in on the first pass alone, since clicking the boxes again would
        // clear them. The third field is set then too, although the two-factor cases do not use
        // it, so that it is ready for the last one.
        if (!ticked) {
            tick(0);
            tick(1);
            for (int axis = 0; axis < 3; ++axis)
                app_->run([&] { w().control("PARAG_AX", axis).set_text(std::to_string(axis + 1)); });
            ticked = true;
        }
        dialogs_.choose_file("c:/r/B/corco.txt");
        dialogs_.choose_file("c:/r/B/corli.txt");
        validate();
        EXPECT_EQ(dialogs_.messages().back(), r.message);
    }
    // The table goes through both the two-factor and the three-factor command, so both output
    // names are checked: a refused projection leaves no file behind.
    EXPECT_FALSE(fs::exists(c_ / "r/B/coli_PROJ12.txt"));
    EXPECT_FALSE(fs::exists(c_ / "r/B/_PLANISPH_123.txt"));
}

TEST_F(ProjectionTest, AxisFieldWarnings) {
    choose(w(), "smn_p2");
    type(0, "12");
    // Typing "12" passes through "1" first, and a single message shows that the one digit raised
    // nothing.
    EXPECT_EQ(dialogs_.messages(), (std::vector<std::string>{"Attention ! Etes-vous certain que votre matrice comporte 12 dimensions ou plus ?"}));
    type(1, "1a");
    EXPECT_EQ(dialogs_.messages().back(), "Vous ne devez saisir ici qu'un nombre");
    EXPECT_EQ(dialogs_.messages().size(), 2u);
    // Field 0 still holds 12, so this makes the first two axes equal.
    app_->run([&] { w().control("PARAG_AX", 1).set_text("12"); });
    EXPECT_EQ(dialogs_.messages().back(), std::string("Vous ne devez pas saisir 2 références identiques"_w));
    // The count is taken afresh because the check above looks at the last message alone and leaves
    // open how many came with it.
    const std::size_t count = dialogs_.messages().size();
    app_->run([&] { w().control("PARAG_AX", 2).set_text("5"); });
    app_->run([&] { w().control("PARAG_AX", 1).set_text("5"); });
    EXPECT_EQ(dialogs_.messages().size(), count);  // axis 3 equal to axis 2: nothing
}

}  // namespace
