// Chi-square of a count matrix: residual sums of rows and columns, and the pairs of rows.

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "statistics/analyses/chi_square.h"
#include "statistics/analyses/matrix_comparison.h"

using namespace vd;

namespace {

TEST(ChiSquare, ResidualsCappedAtTenAboveOnlyAndTheDiagonalLeftOut) {
    // Every expected count is 625: the cells 0 have the residual -25 (625 added, uncapped), the cells
    // 1250 the residual 25 (counted as 10, 100 added).
    struct Row {
        std::string_view name, matrix, expected;
    };
    const Row rows[] = {
        {"labels all different", "\tc\td\r\na\t0\t1250\r\nb\t1250\t0\r\n",
         "a\t725\r\nb\t725\r\n--------------------------\r\nc\t725\r\nd\t725\r\n"},
        // Rows and columns name the same items: the diagonal cells (-25 each) stay out of the sums.
        {"cooccurrence diagonal", "\ta\tb\r\na\t0\t1250\r\nb\t1250\t0\r\n",
         "a\t100\r\nb\t100\r\n--------------------------\r\na\t100\r\nb\t100\r\n"},
        {"large diagonal", "\ta\tb\r\na\t1250\t0\r\nb\t0\t1250\r\n",
         "a\t625\r\nb\t625\r\n--------------------------\r\na\t625\r\nb\t625\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ChiSquareResult result = compute_chi_square(r.matrix, "m.txt");
        ASSERT_FALSE(result.refusal);
        EXPECT_EQ(result.files.chi_deux, r.expected);
    }
}

TEST(ChiSquare, PairsInBothOrdersAsListAndTable) {
    // Rows x and y are proportional (chi-square 0 both ways); z differs from both.
    const ChiSquareResult result = compute_chi_square("\tc1\tc2\tc3\r\nx\t1\t2\t3\r\ny\t2\t4\t6\r\nz\t6\t0\t0", "m.txt");
    ASSERT_FALSE(result.refusal);
    // x against z: T = 12, a = b = 1/2; c1: s = 7, E = 3.5, 2 x 2.5^2/3.5; c2: s = 2, E = 1, 1 + 1;
    // c3: s = 3, E = 1.5, 1.5 + 1.5: 25/7 + 5 = 60/7. y against z: T = 18, a = 2/3, b = 1/3; c1: s = 8,
    // (10/3)^2/(16/3) + (10/3)^2/(8/3) = 25/12 + 25/6; c2: s = 4, 4/3 + 8/3; c3: s = 6, 2 + 4: 11.25.
    EXPECT_EQ(result.files.paires,
              "x\ty\t0\r\nx\tz\t8,57142857142857\r\n"
              "y\tx\t0\r\ny\tz\t11,25\r\n"
              "z\tx\t8,57142857142857\r\nz\ty\t11,25\r\n");
    EXPECT_EQ(result.files.paires_tab,
              "\tx\ty\tz\r\n"
              "x\t0\t0\t8,57142857142857\r\n"
              "y\t0\t0\t11,25\r\n"
              "z\t8,57142857142857\t11,25\t0\r\n");
    // The last row, without a line end, is a row like the others.
    EXPECT_NE(result.files.chi_deux.find("z\t"), std::string::npos);
}

TEST(ChiSquare, ZeroTotalsAreRefusedAndMalformedCellsFail) {
    struct Row {
        std::string_view name, matrix, refusal;
    };
    const Row rows[] = {
        {"row total 0", "\tc\td\r\na\t1\t2\r\nb\t0\t0\r\n",
         "La ligne b a un total nul : le khi-deux ne peut \xEAtre calcul\xE9."},
        {"column total 0", "\tc\td\r\na\t1\t0\r\nb\t3\t0\r\n",
         "La colonne d a un total nul : le khi-deux ne peut \xEAtre calcul\xE9."},
        {"no row", "\tc\td\r\n", "La matrice ne compte aucune ligne : le khi-deux ne peut \xEAtre calcul\xE9."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(compute_chi_square(r.matrix, "m.txt").refusal, std::string(r.refusal));
    }
    for (std::string_view bad : {"\tc\td\r\na\t1\t2\r\nb\t1\tx\r\n", "\tc\td\r\na\t1\t2\r\nb\t1\t-1\r\n",
                                 "\tc\td\r\na\t1\t2\r\nb\t1\r\n"}) {
        SCOPED_TRACE(bad);
        try {
            compute_chi_square(bad, "m.txt");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.line(), 3);
        }
    }
}

TEST(MatrixComparison, RowByRowAgainstThePooledCounts) {
    struct Row {
        std::string_view name, first, second, expected;
    };
    const Row rows[] = {
        {"identical matrices", "\tc\td\r\na\t1\t3\r\nb\t2\t0\r\n", "\tc\td\r\na\t1\t3\r\nb\t2\t0\r\n",
         "a\t0\r\nb\t0\r\n"},
        // a: p = 4/8; c: E = 2, (1 - 2)^2/2; d: E = 2, (3 - 2)^2/2: 1. The label comes from the second.
        {"labels of the second, extra rows of the first ignored",
         "\tc\td\r\na\t1\t3\r\nb\t2\t0\r\nc\t5\t5\r\n", "\tc\td\r\nA\t3\t1\r\nB\t2\t0\r\n", "A\t1\r\nB\t0\r\n"},
        {"star lines are no rows", "\tc\td\r\n*note\t9\t9\r\na\t1\t3\r\n", "\tc\td\r\na\t3\t1\r\n*x\r\n",
         "a\t1\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const MatrixComparisonResult result = compare_matrices(r.first, "m1.txt", r.second, "m2.txt");
        ASSERT_FALSE(result.refusal);
        EXPECT_EQ(result.texte, r.expected);
    }
    const MatrixComparisonResult refused =
        compare_matrices("\tc\r\na\t1\r\nb\t0\r\n", "m1.txt", "\tc\r\na\t1\r\nb\t4\r\n", "m2.txt");
    EXPECT_EQ(refused.refusal,
              std::string("La ligne b n'a aucune occurrence dans la premi\xE8re matrice : la comparaison ne peut \xEAtre calcul\xE9"
                          "e."));
    EXPECT_EQ(comparison_output_path("d:/C/MAT.v2/cooc.txt", "240102_0304"), "d:/C/MAT.v2/cooc_COMP_240102_0304.txt");
    EXPECT_EQ(comparison_output_path("d:/C/MAT.v2/cooc", "240102_0304"), "d:/C/MAT.v2/cooc_COMP_240102_0304.txt");
}

}  // namespace
