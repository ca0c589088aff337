// The procedures of the correspondence analysis that need no window: the matrix checks and statistics,
// the factor order and the rewriting of facmap's files, the planisphere coordinates and the names of
// the projection files.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/afc_finalisation.h"
#include "statistics/analyses/afc_launch.h"
#include "statistics/analyses/afc_projections.h"
#include "support/bytes.h"
#include "support/scratch.h"

using namespace vd;

namespace {

// Feeds small literal matrices, eigenvalue tables and coordinate files to the correspondence
// analysis functions and compares their output byte for byte, CR LF and decimal commas included.
// The cases follow the course of an analysis: a matrix is checked and summarised, paths and
// arguments for facmap are built, factors are ranked by eigenvalue, and facmap's files are
// rewritten in that ranking. The order vector links the last two steps, since factor_order returns
// it and the rewriting functions take it. The remaining cases cover map coordinates, file name
// suffixes and the normal approximation of a chi-square. Most tests walk a table of rows, with
// SCOPED_TRACE telling which row failed.
TEST(PreparerAfc, ThreeRowsFiveColumnsGoTransposed) {
    const AfcPreparation p = prepare_afc(
        "\tA\tB\tC\tD\tE\r\nx\t1\t0\t2\t1\t1\r\ny\t0\t3\t1\t0\t2\r\nz\t2\t1\t0\t3,7\t2,5\r\n");
    ASSERT_FALSE(p.stop_message) << *p.stop_message;
    // Labels keep the orientation of the input even when the matrix handed on is turned: x, y, z
    // remain the row items although they become column heads in the transposed text.
    EXPECT_EQ(p.item_lignes, "x\r\ny\r\nz\r\n");
    EXPECT_EQ(p.item_colonnes, "A\r\nB\r\nC\r\nD\r\nE\r\n");
    // 3,7 counts as 4 and 2,5 as 2.
    ASSERT_TRUE(p.transposed);
    EXPECT_EQ(*p.transposed, "\tx\ty\tz\r\nA\t1\t0\t2\r\nB\t0\t3\t1\r\nC\t2\t1\t0\r\nD\t1\t0\t4\r\nE\t1\t2\t2\r\n");
    // The rounded cells give the total: 5 for x, 6 for y and 2+1+0+4+2 = 9 for z, so 20. Summing
    // the raw decimals would give 20,2 instead.
    EXPECT_EQ(p.stats.substr(0, 4), "20\r\n");
    // The last line of the statistics is the degrees of freedom, (3-1) × (5-1) = 8.
    EXPECT_EQ(p.stats.substr(p.stats.size() - 3), "8\r\n");
}

// The statistics are three CR LF lines: the grand total, the chi-square and the degrees of
// freedom. The row totals 30 and 70 and the column totals 40 and 60 give the expected counts, for
// instance 30 × 40 / 100 = 12, and all four cells differ from theirs by 2, hence the numerators of
// 4.
TEST(PreparerAfc, StatisticsOfASquareTableAndNoTransposition) {
    const AfcPreparation p = prepare_afc("\tc\td\r\na\t10\t20\r\nb\t30\t40\r\n");
    ASSERT_FALSE(p.stop_message);
    EXPECT_FALSE(p.transposed);
    // E = 12, 18, 28, 42: chi-square 4/12 + 4/18 + 4/28 + 4/42.
    const std::string expected = "100\r\n" + format_double(4.0 / 12 + 4.0 / 18 + 4.0 / 28 + 4.0 / 42) + "\r\n1\r\n";
    EXPECT_EQ(p.stats, expected);
}

// The first problem found decides the message, so several rows hold two faults to fix the
// precedence. Cells are examined before totals, and positions in the messages count from 1 without
// the label column or the header line. The sign is looked at before the form: -1e3 is reported as
// negative, whereas 1e2 is reported as not numeric.
TEST(PreparerAfc, ChecksInTheirOrder) {
    struct Row {
        const char* name;
        std::string matrix;
        std::string message;
    };
    // Seven columns, so that a fault in the last cell of the fourth row gives a line number and a
    // column number that differ and cannot be swapped unnoticed.
    const std::string five = "\tA\tB\tC\tD\tE\tF\tG\r\n";
    const std::string ok = "\t1\t1\t1\t1\t1\t1\t1\r\n";
    // Some rows sit right at a limit. 2147483648 is one more than a signed 32-bit integer holds,
    // and its matrix also has a zero row that must not be reported first. In the zero column case
    // 0,4 rounds to 0 before the totals are taken, so the column counts as empty although its raw
    // sum is not zero. A row too short or too long is reported at the first column missing or in
    // excess, here column 3 both times.
    const Row rows[] = {
        {"minus two at row 4 column 7", five + "a" + ok + "b" + ok + "c" + ok + "d\t1\t1\t1\t1\t1\t1\t-2\r\n",
         std::string("Votre matrice comporte une valeur négative, notamment à la ligne 4 dans la colonne 7. Vérifiez-la."_w)},
        {"minus twelve, a decimal", "\tA\tB\r\na\t1\t-12,5\r\nb\t1\t1\r\n",
         std::string("Votre matrice comporte une valeur négative, notamment à la ligne 1 dans la colonne 2. Vérifiez-la."_w)},
        {"a negative exponent form", "\tA\tB\r\na\t1\t2\r\nb\t-1e3\t1\r\n",
         std::string("Votre matrice comporte une valeur négative, notamment à la ligne 2 dans la colonne 1. Vérifiez-la."_w)},
        {"1e308", "\tA\tB\r\na\t1\t2\r\nb\t1\t1e308\r\n",
         std::string("Votre matrice comporte une valeur trop grande, notamment à la ligne 2 dans la colonne 2. Vérifiez-la."_w)},
        {"a decimal beyond a double", "\tA\tB\r\na\t1\t2\r\nb\t1\t1" + std::string(400, '0') + "\r\n",
         std::string("Votre matrice comporte une valeur trop grande, notamment à la ligne 2 dans la colonne 2. Vérifiez-la."_w)},
        {"the bad cell before an earlier zero row", "\tA\tB\r\na\t0\t0\r\nb\t1\tx\r\n",
         std::string("Votre matrice comporte des données non numériques, notamment à la ligne 2 dans la colonne 2. Vérifiez-la."_w)},
        {"a short row", "\tA\tB\tC\r\na\t1\t2\t3\r\nb\t1\t2\r\n",
         std::string("Votre matrice comporte des données non numériques, notamment à la ligne 2 dans la colonne 3. Vérifiez-la."_w)},
        {"a long row", "\tA\tB\r\na\t1\t2\t3\r\nb\t1\t2\r\n",
         std::string("Votre matrice comporte des données non numériques, notamment à la ligne 1 dans la colonne 3. Vérifiez-la."_w)},
        // facmap takes neither: the check lets through no matrix that facmap would refuse.
        {"a count beyond 32 bits", "\tA\tB\r\na\t1\t2147483648\r\nb\t0\t0\r\n",
         std::string("Votre matrice comporte une valeur trop grande, notamment à la ligne 1 dans la colonne 2. Vérifiez-la."_w)},
        {"an exponent", "\tA\tB\r\na\t1\t2\r\nb\t1e2\t1\r\n",
         std::string("Votre matrice comporte des données non numériques, notamment à la ligne 2 dans la colonne 1. Vérifiez-la."_w)},
        {"a zero row", "\tA\tB\r\na\t1\t2\r\nb\t0\t0\r\n",
         std::string("Votre matrice comporte (au moins) une ligne totalisant zéro : ligne 2. Vérifiez-la."_w)},
        {"a zero column", "\tA\tB\r\na\t1\t0\r\nb\t2\t0,4\r\n",
         std::string("Votre matrice comporte (au moins) une colonne totalisant zéro : colonne 2. Vérifiez-la."_w)},
        {"one column", "\tA\r\na\t1\r\nb\t2\r\n", "Votre matrice a moins de 2 colonnes : l'analyse factorielle est impossible."},
        {"one row", "\tA\tB\r\na\t1\t2\r\n", "Votre matrice a moins de 2 lignes : l'analyse factorielle est impossible."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const AfcPreparation p = prepare_afc(r.matrix);
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(p.stop_message);
        EXPECT_EQ(*p.stop_message, r.message);
        // A stopped preparation carries no statistics, but the row labels are already filled in,
        // so a caller has to test stop_message and not the emptiness of the other members.
        EXPECT_TRUE(p.stats.empty());
        EXPECT_FALSE(p.item_lignes.empty());
    }
}

// The folder is joined to the file names as it is, so it must end with a slash. The matrix comes
// last as the one argument without an option name, after the nine output files.
TEST(FacmapArguments, TenElementsInOrder) {
    EXPECT_EQ(facmap_arguments("/r/M/", "/r/M_TRANSPOSEE.txt"),
              (std::vector<std::string>{"--eigenvalues=/r/M/eigen.txt", "--rcoor=/r/M/corli.txt",
                                        "--rcontrib=/r/M/conli.txt", "--rcos2=/r/M/cosli.txt",
                                        "--rdisto=/r/M/disli.txt", "--ccoor=/r/M/corco.txt",
                                        "--ccontrib=/r/M/conco.txt", "--ccos2=/r/M/cosco.txt",
                                        "--cdisto=/r/M/disco.txt", "/r/M_TRANSPOSEE.txt"}));
    // The suffix goes before the extension, not at the end of the path.
    EXPECT_EQ(transposed_matrix_path("d:/m/MACRO.txt"), "d:/m/MACRO_TRANSPOSEE.txt");
}

// A launch over a matrix already analysed goes beside the earlier one: its folder and its transposed
// matrix share one suffix, taken as soon as either name holds a launch's or facmap's file. A folder
// named after the matrix that holds other results only is the launch's folder still.
TEST(AfcLaunchPaths, ASecondLaunchTakesOneSuffixForItsFolderAndItsTransposedMatrix) {
    struct Row {
        const char* name;
        // Paths relative to d:/m, created before the names are asked for. In the last row
        // M_TRANSPOSEE_2.txt is free but the folder M_2 is taken, so both names move on to _3 and
        // stay paired.
        std::vector<std::string> present;  // files below d:/m
        const char* folder;
        const char* transposed;
    };
    const Row rows[] = {
        {"nothing yet", {}, "d:/m/M", "d:/m/M_TRANSPOSEE.txt"},
        {"an extraction of the table alone", {"M/EXTRACTION.txt"}, "d:/m/M", "d:/m/M_TRANSPOSEE.txt"},
        {"a launch's statistics", {"M/STATS.txt"}, "d:/m/M_2", "d:/m/M_TRANSPOSEE_2.txt"},
        {"facmap's results, in another case", {"m/EIGEN.TXT"}, "d:/m/M_2", "d:/m/M_TRANSPOSEE_2.txt"},
        {"facmap's failure", {"M/facmap_erreur.txt"}, "d:/m/M_2", "d:/m/M_TRANSPOSEE_2.txt"},
        {"the transposed matrix alone", {"M_TRANSPOSEE.txt"}, "d:/m/M_2", "d:/m/M_TRANSPOSEE_2.txt"},
        {"two launches, the second not transposed",
         {"M/ITEMLIGNES.txt", "M_TRANSPOSEE.txt", "M_2/corli.txt"},
         "d:/m/M_3",
         "d:/m/M_TRANSPOSEE_3.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path root = vd::testing::test_scratch_folder();
        DriveTable drives;
        drives.map('d', root);
        const FileSystem files(drives);
        files.create_folder("d:/m");
        for (const std::string& file : row.present) {
            const std::string path = "d:/m/" + file;
            // The parent folder has to exist before the file is written. For a file directly below
            // d:/m this asks again for a folder that is already there, which is harmless.
            files.create_folder(std::string(folder_of(path)));
            files.write_file(path, "x");
        }
        // Taken after the row's files are in place, so that the comparison at the end sees nothing
        // but what afc_launch_paths itself might create.
        const auto before = vd::testing::contents_under(root);
        const AfcLaunchPaths paths = afc_launch_paths(files, "d:/m/M.txt");
        EXPECT_EQ(paths.folder, row.folder);
        EXPECT_EQ(paths.transposed, row.transposed);
        // Deciding the names makes nothing.
        EXPECT_EQ(vd::testing::contents_under(root), before);
    }
}

// The result lists source positions counted from 0: the entry at rank i is the factor that moves
// to rank i. For 0.2, 0.5, 0.1 the keys are 2000, 5000 and 1000, which gives 1, 0, 2.
TEST(FactorOrder, DecreasingEigenvalueTiesToFourDecimalsLaterFactorFirst) {
    struct Row {
        const char* name;
        const char* eigen;
        std::vector<std::size_t> order;
    };
    // The last row shows why the rounding mode matters: 0.00025 gives 2.5, which rounds to 2 and
    // ties with 0.0002, so the later factor leads. Rounding halves up would give 3 against 2 and
    // the opposite order.
    const Row rows[] = {
        {"already decreasing", "h\r\nF1\t0.5\t1\t1\r\nF2\t0.2\t1\t1\r\n", {0, 1}},
        {"0.2, 0.5, 0.1", "h\r\nF1\t0.2\t20\t20\r\nF2\t0.5\t50\t70\r\nF3\t0.1\t10\t80\r\n", {1, 0, 2}},
        // The keys are the eigenvalues times 10000, rounded: 3000 for both, so the later comes first
        // even though the earlier one is the larger.
        {"equal to four decimals", "h\r\nF1\t0.300012\t1\t1\r\nF2\t0.30001\t1\t1\r\nF3\t0.1\t1\t1\r\n", {1, 0, 2}},
        {"truly equal", "h\r\nF1\t0.1\t1\t1\r\nF2\t0.1\t1\t1\r\nF3\t0.1\t1\t1\r\n", {2, 1, 0}},
        {"a half rounds to even", "h\r\nF1\t0.00025\t1\t1\r\nF2\t0.0002\t1\t1\r\n", {1, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(factor_order(r.eigen, "e"), r.order);
    }
}

TEST(Rewriting, ColumnsPermutedFirstPointOnlyLastLineBare) {
    // The second factor goes first, then the first, and the third stays where it is.
    const std::vector<std::size_t> order{1, 0, 2};
    // Values move but the header does not: F1 now heads what was the second column, so the names
    // stand for ranks. In each value the first point alone becomes a comma, which turns 3.1.2 into
    // 3,1.2.
    EXPECT_EQ(rewrite_item_file("lab\tF1\tF2\tF3\r\na \t1.5\t-2.25\t3.1.2\r\nb \t4\t5\t6\r\n", order, "f"),
              "lab\tF1\tF2\tF3\r\na \t-2,25\t1,5\t3,1.2\r\nb \t5\t4\t6");
    // Here whole lines move and take their label along, so F2 comes first. Unlike in the item
    // files, all points of a data line become commas, 1.2.3 giving 1,2,3, while the header keeps
    // its own point.
    EXPECT_EQ(rewrite_eigen_file("h.x\r\nF1\t0.2\t20.5\t1.2.3\r\nF2\t0.5\t50\t70\r\nF3\t0.1\t10\t80\r\n", order),
              "h.x\r\nF2\t0,5\t50\t70\r\nF1\t0,2\t20,5\t1,2,3\r\nF3\t0,1\t10\t80");
    // With no data line the header is itself the last line, yet it keeps its line end.
    EXPECT_EQ(rewrite_item_file("lab\tF1\r\n", {}, "f"), "lab\tF1\r\n");
    EXPECT_EQ(rewrite_eigen_file("h\r\n", {}), "h\r\n");
}

// `text` handed to an ItemFileRewriter in blocks of `block` bytes: what it writes, or nothing when it
// hands the file back to the general rule.
std::optional<std::string> rewrite_in_blocks(std::string_view text, const std::vector<std::size_t>& order,
                                             std::size_t block) {
    // One rewriter serves the whole text, because it has to carry an unfinished line from one
    // block to the next.
    ItemFileRewriter rewriter(order, "f");
    std::string out;
    // substr shortens the last block by itself. For an empty text the loop does not run, and
    // finish alone decides whether the file is handed back.
    for (std::size_t at = 0; at < text.size(); at += block)
        if (!rewriter.take(text.substr(at, block), out)) return std::nullopt;
    // What was already written to out is dropped on a hand-back, so the general rule must start
    // again from the whole text.
    if (!rewriter.finish(out)) return std::nullopt;
    return out;
}

// Two routes must agree: the whole-text function accepts any mix of line ends, while the block
// rewriter either gives the same bytes or declines. Whether it declines must depend on the text
// and not on where the blocks are cut.
TEST(Rewriting, BlockByBlockAsWholeWhateverTheLineEnds) {
    const std::vector<std::size_t> order{1, 0};
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
        bool by_blocks;  // facmap's line ends: rewritten block by block
    };
    // The general rule turns lone LF and lone CR into CR LF and leaves the last data line bare. A
    // lone CR at the very end cannot be judged when its block arrives, since an LF might open the
    // next one, so that case is settled by finish.
    const std::vector<Row> rows = {
        {"CR LF everywhere", "h\r\na \t1.5\t2.25\r\nb \t3\t4.0\r\n", "h\r\na \t2,25\t1,5\r\nb \t4,0\t3", true},
        {"no line end after the last line", "h\r\na \t1.5\t2.25", "h\r\na \t2,25\t1,5", true},
        {"header alone", "h\r\n", "h\r\n", true},
        {"empty", "", "\r\n", false},
        {"header without a line end", "h", "h\r\n", false},
        {"lone LF", "h\na \t1.5\t2\nb \t3\t4\n", "h\r\na \t2\t1,5\r\nb \t4\t3", false},
        {"a lone CR within", "h\r\na \t1.5\t2\rb \t3\t4\r\n", "h\r\na \t2\t1,5\r\nb \t4\t3", false},
        {"a lone LF after CR LF lines", "h\r\na \t1\t2\r\nb \t3\t4\n", "h\r\na \t2\t1\r\nb \t4\t3", false},
        {"a lone CR at the end", "h\r\na \t1\t2\r", "h\r\na \t2\t1", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(rewrite_item_file(r.text, order, "f"), r.expected);
        // Blocks that cut lines anywhere, CR LF among them, and the whole text as one block.
        for (const std::size_t block : {1, 2, 3, 5, 64}) {
            SCOPED_TRACE(block);
            const auto written = rewrite_in_blocks(r.text, order, block);
            EXPECT_EQ(written.has_value(), r.by_blocks);
            if (written) {
                EXPECT_EQ(*written, r.expected);
            }
        }
    }
    // A line without one value per factor (one too few, one too many, none) fails, naming its line.
    for (const char* bad : {"h\r\na \t1\t2\r\nb \t3\r\n", "h\r\na \t1\t2\r\nb \t3\t4\t5\r\n", "h\r\na \t1\t2\r\n\r\nb \t3\t4\r\n",
                            "h\r\na \t1\t2\r\nb \t3"}) {
        // The order has two factors, and in all four texts it is the third line that breaks the
        // count, blank line included. In the last text the line has no end, so its shortness is
        // known only once finish is called.
        SCOPED_TRACE(bad);
        for (const std::size_t block : {1, 4, 64}) {
            try {
                rewrite_in_blocks(bad, order, block);
                // Reached when nothing was thrown, which includes a hand-back: a wrong number of
                // values must fail and not be passed on to the general rule.
                ADD_FAILURE() << "no failure";
            } catch (const Failure& f) {
                EXPECT_EQ(f.line(), 3);
            }
        }
        EXPECT_THROW(rewrite_item_file(bad, order, "f"), Failure);
    }
}

// Longitude runs from the positive y axis towards positive x and stays within a full turn: (1, 0)
// is at 90, (1, -1) at 135 and (-1, 1) at 315. Latitude is the angle above the x-y plane, so (1,
// -1, 2) gives atan(2 / √2) = 54,736, and the radius is √6 = 2,449.
TEST(Planisphere, WorkedPoints) {
    struct Row {
        double x, y, z;
        const char* longitude;
        const char* latitude;
        const char* rayon;
    };
    // The point (0, 2, 0) is the special one: its longitude comes out as 0,029 and not 0, which is
    // the angle in degrees of atan(0.001 / 2).
    const Row rows[] = {
        {1, 1, 0, "45", "0", "1,414"},       {-1, -1, -1, "225", "-35,264", "1,732"},
        {-1, 1, 0, "315", "0", "1,414"},     {1, 0, 0, "90", "0", "1"},
        {-1, 0, 0, "270", "0", "1"},         {0, 2, 0, "0,029", "0", "2"},
        {1, -1, 2, "135", "54,736", "2,449"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + " " + std::to_string(r.y));
        const PlanispherePoint p = planisphere_point(r.x, r.y, r.z);
        // Comparing text at three decimals absorbs floating-point noise, and format_decimals drops
        // trailing zeros, hence "45" and not "45,000".
        EXPECT_EQ(format_decimals(p.longitude, 3), r.longitude);
        EXPECT_EQ(format_decimals(p.latitude, 3), r.latitude);
        EXPECT_EQ(format_decimals(p.rayon, 3), r.rayon);
    }
}

// Once one factor has two digits, underscores separate them all. Run together, factors 1, 12 and
// factors 11, 2 would both read 112 and name the same file. The order given is kept, so 1, 2 and
// 2, 1 have different suffixes.
TEST(ProjectionNames, FactorsRunTogetherOnlyWhileOneDigitEach) {
    EXPECT_EQ(factor_suffix({1, 2}), "12");
    EXPECT_EQ(factor_suffix({2, 1}), "21");
    EXPECT_EQ(factor_suffix({1, 12}), "1_12");
    EXPECT_EQ(factor_suffix({11, 2}), "11_2");
    EXPECT_EQ(factor_suffix({10, 11, 12}), "10_11_12");
    // The folder of the coordinate file is kept and its name replaced.
    EXPECT_EQ(contribution_path("d:/m/M/corco.txt", "conco.txt"), "d:/m/M/conco.txt");
    // Factors count from 1, so zero is refused along with signs, decimals and letters.
    for (const char* bad : {"", "0", "a", "1.5", "-1"}) EXPECT_FALSE(parse_factor(bad)) << bad;
    EXPECT_EQ(parse_factor("12"), 12);
}

TEST(NormalDeviate, WilsonHilferty) {
    // chi-square equal to its degrees of freedom lies just above the mean of the normal.
    EXPECT_NEAR(normal_deviate(10, 10), (1 - (1 - 2.0 / 90)) / std::sqrt(2.0 / 90), 1e-12);
    // The tolerance is wide because the cube-root formula is an approximation: it gives about
    // 1.647 here.
    EXPECT_NEAR(normal_deviate(18.307, 10), 1.6449, 0.01);  // the 95th percentile of chi2(10)
}

}  // namespace
