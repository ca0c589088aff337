#include "facmap/correspondence.h"

#include <Eigen/SVD>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using vd::facmap::analyse;
using vd::facmap::Correspondence;
using vd::facmap::RowMatrix;
using Index = Eigen::Index;

namespace {

RowMatrix table_of(std::initializer_list<std::initializer_list<double>> rows) {
    RowMatrix m(static_cast<Index>(rows.size()), static_cast<Index>(rows.begin()->size()));
    Index i = 0;
    for (const auto& row : rows) {
        Index j = 0;
        for (double v : row) m(i, j++) = v;
        ++i;
    }
    return m;
}

RowMatrix random_table(Index rows, Index columns, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> count(0, 30);
    RowMatrix m(rows, columns);
    for (Index i = 0; i < rows; ++i)
        for (Index j = 0; j < columns; ++j) m(i, j) = count(random) * (1 + (i % 3)) * (1 + (j % 2));
    for (Index i = 0; i < rows; ++i) m(i, i % columns) += 1;  // no zero row
    return m;
}

// The textbook quantities, computed from the counts with no shortcut.
double chi_square(const RowMatrix& n) {
    const double total = n.sum();
    double chi2 = 0;
    for (Index i = 0; i < n.rows(); ++i)
        for (Index j = 0; j < n.cols(); ++j) {
            const double expected = n.row(i).sum() * n.col(j).sum() / total;
            chi2 += (n(i, j) - expected) * (n(i, j) - expected) / expected;
        }
    return chi2;
}

double row_profile_distance(const RowMatrix& n, Index i) {
    const double total = n.sum();
    double d = 0;
    for (Index j = 0; j < n.cols(); ++j) {
        const double c = n.col(j).sum() / total;
        const double diff = n(i, j) / n.row(i).sum() - c;
        d += diff * diff / c;
    }
    return d;
}

struct Case {
    std::string name;
    RowMatrix counts;
};

std::vector<Case> property_cases() {
    return {
        {"3 x 2 with a row at the centroid", table_of({{3, 1}, {1, 3}, {2, 2}})},
        {"4 x 3", table_of({{10, 2, 3}, {4, 8, 1}, {2, 3, 9}, {5, 5, 5}})},
        {"6 x 4 with a duplicated row",
         table_of({{12, 0, 3, 7}, {1, 9, 4, 2}, {5, 5, 0, 11}, {1, 9, 4, 2}, {30, 2, 8, 1}, {0, 4, 6, 6}})},
        {"square 5 x 5", table_of({{9, 1, 2, 0, 3}, {1, 8, 0, 2, 1}, {2, 0, 7, 1, 4},
                                   {0, 2, 1, 9, 1}, {3, 1, 4, 1, 6}})},
        {"random 40 x 7", random_table(40, 7, 7)},
        {"random 700 x 12, worked on in several ranges", random_table(700, 12, 3)},
    };
}

}  // namespace

TEST(Correspondence, InertiaContributionsCosinesAndTransitionsHold) {
    for (const Case& c : property_cases()) {
        SCOPED_TRACE(c.name);
        const RowMatrix& n = c.counts;
        const Correspondence ca = analyse(n);
        const Index rows = n.rows(), columns = n.cols(), factors = std::min(rows, columns) - 1;
        ASSERT_EQ(ca.factors(), factors);
        ASSERT_EQ(ca.row_coordinates.rows(), rows);
        ASSERT_EQ(ca.column_coordinates.rows(), columns);

        // Total inertia is the chi-square over the grand total.
        EXPECT_NEAR(ca.total_inertia(), chi_square(n) / n.sum(), 1e-13);
        for (Index k = 1; k < factors; ++k) EXPECT_GE(ca.eigenvalues[k - 1], ca.eigenvalues[k]);

        for (Index k = 0; k < factors; ++k) {
            SCOPED_TRACE("factor " + std::to_string(k + 1));
            const double lambda = ca.eigenvalues[k];
            ASSERT_GT(lambda, 0);
            double row_sum = 0, column_sum = 0, centre = 0;
            for (Index i = 0; i < rows; ++i) row_sum += ca.row_contribution(i, k);
            for (Index j = 0; j < columns; ++j) column_sum += ca.column_contribution(j, k);
            for (Index i = 0; i < rows; ++i) centre += ca.row_masses[i] * ca.row_coordinates(i, k);
            EXPECT_NEAR(row_sum, 1.0, 1e-12);
            EXPECT_NEAR(column_sum, 1.0, 1e-12);
            EXPECT_NEAR(centre, 0.0, 1e-12);

            // Transition formulas: each side is the barycentre of the other's profiles, over sqrt(lambda).
            for (Index i = 0; i < rows; ++i) {
                double f = 0;
                for (Index j = 0; j < columns; ++j) f += n(i, j) / n.row(i).sum() * ca.column_coordinates(j, k);
                EXPECT_NEAR(ca.row_coordinates(i, k), f / std::sqrt(lambda), 1e-11);
            }
            for (Index j = 0; j < columns; ++j) {
                double g = 0;
                for (Index i = 0; i < rows; ++i) g += n(i, j) / n.col(j).sum() * ca.row_coordinates(i, k);
                EXPECT_NEAR(ca.column_coordinates(j, k), g / std::sqrt(lambda), 1e-11);
            }

            // The column farthest out on the factor is on its positive side.
            Index lead = 0;
            for (Index j = 1; j < columns; ++j)
                if (std::fabs(ca.column_coordinates(j, k)) > std::fabs(ca.column_coordinates(lead, k)) * (1 + 1e-9))
                    lead = j;
            EXPECT_GT(ca.column_coordinates(lead, k), 0);
        }

        // Squared distances are those of the profiles, and all factors together rebuild them.
        for (Index i = 0; i < rows; ++i) {
            EXPECT_NEAR(ca.row_distances[i], row_profile_distance(n, i), 1e-12);
            EXPECT_NEAR(ca.row_coordinates.row(i).squaredNorm(), ca.row_distances[i], 1e-12);
            double cos2 = 0;
            for (Index k = 0; k < factors; ++k) cos2 += ca.row_cos2(i, k);
            EXPECT_NEAR(cos2, ca.row_distances[i] > 0 ? 1.0 : 0.0, 1e-12);
        }
        for (Index j = 0; j < columns; ++j) {
            double cos2 = 0;
            for (Index k = 0; k < factors; ++k) cos2 += ca.column_cos2(j, k);
            EXPECT_NEAR(cos2, 1.0, 1e-12);
        }
    }
}

TEST(Correspondence, AgreesWithAFullSingularValueDecomposition) {
    const RowMatrix n = random_table(600, 9, 11);
    const Correspondence ca = analyse(n);
    // Reference: the SVD of the standardised residuals built from the counts.
    const double total = n.sum();
    const Eigen::VectorXd r = n.rowwise().sum() / total;
    const Eigen::RowVectorXd c = n.colwise().sum() / total;
    Eigen::MatrixXd s(n.rows(), n.cols());
    for (Index i = 0; i < n.rows(); ++i)
        for (Index j = 0; j < n.cols(); ++j)
            s(i, j) = (n(i, j) / total - r[i] * c[j]) / std::sqrt(r[i] * c[j]);
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(s, Eigen::ComputeThinU | Eigen::ComputeThinV);
    for (Index k = 0; k < ca.factors(); ++k) {
        SCOPED_TRACE("factor " + std::to_string(k + 1));
        const double sigma = svd.singularValues()[k];
        EXPECT_NEAR(ca.eigenvalues[k], sigma * sigma, 1e-14);
        // Same axes up to their sign, which the reference does not fix.
        const double sign = ca.column_coordinates(0, k) * svd.matrixV()(0, k) > 0 ? 1 : -1;
        for (Index i = 0; i < n.rows(); ++i)
            EXPECT_NEAR(ca.row_coordinates(i, k), sign * svd.matrixU()(i, k) * sigma / std::sqrt(r[i]), 1e-11);
        for (Index j = 0; j < n.cols(); ++j)
            EXPECT_NEAR(ca.column_coordinates(j, k), sign * svd.matrixV()(j, k) * sigma / std::sqrt(c[j]), 1e-11);
    }
}

TEST(Correspondence, TwoByTwoTableHasPhiSquaredAsItsOneEigenvalue) {
    struct Row { const char* name; double a, b, c, d; };
    const Row rows[] = {
        {"ordinary", 10, 20, 30, 40},
        {"skewed", 7, 3, 2, 9},
        {"diagonal", 1, 0, 0, 1},
        {"large counts", 123456, 654321, 777777, 111111},
        {"independent", 5, 5, 5, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Correspondence ca = analyse(table_of({{r.a, r.b}, {r.c, r.d}}));
        const double phi2 = (r.a * r.d - r.b * r.c) * (r.a * r.d - r.b * r.c) /
                            ((r.a + r.b) * (r.c + r.d) * (r.a + r.c) * (r.b + r.d));
        ASSERT_EQ(ca.factors(), 1);
        EXPECT_NEAR(ca.eigenvalues[0], phi2, 1e-14);
        if (phi2 == 0) {
            // No inertia: every value is 0, nothing is divided by 0.
            EXPECT_EQ(ca.eigenvalues[0], 0);
            EXPECT_EQ(ca.row_coordinates.cwiseAbs().maxCoeff(), 0);
            EXPECT_EQ(ca.column_coordinates.cwiseAbs().maxCoeff(), 0);
            EXPECT_EQ(ca.row_contribution(0, 0), 0);
            EXPECT_EQ(ca.column_cos2(1, 0), 0);
        }
    }
}

TEST(Correspondence, ProportionalColumnsLeaveAFactorOfZero) {
    // Column 3 is twice column 2: the table has rank 2 and the second factor carries nothing,
    // although the rounding leaves it a trace of the order of 1e-16.
    const Correspondence ca = analyse(table_of({{1, 1, 2}, {3, 2, 4}, {2, 2, 4}, {5, 3, 6}}));
    ASSERT_EQ(ca.factors(), 2);
    EXPECT_GT(ca.eigenvalues[0], 0.01);
    EXPECT_EQ(ca.eigenvalues[1], 0);
    for (Index i = 0; i < 4; ++i) {
        EXPECT_EQ(ca.row_coordinates(i, 1), 0);
        EXPECT_EQ(ca.row_contribution(i, 1), 0);
        EXPECT_NEAR(ca.row_cos2(i, 0), 1.0, 1e-12);
    }
    for (Index j = 0; j < 3; ++j) EXPECT_EQ(ca.column_contribution(j, 1), 0);
    // The two proportional columns have the same profile, hence the same point.
    EXPECT_NEAR(ca.column_coordinates(1, 0), ca.column_coordinates(2, 0), 1e-14);
}

TEST(Correspondence, CentroidProfileAndSignOnTies) {
    // Mirrored columns lie at the same distance from the centre; the rounding may put the second
    // one a unit in the last place farther out, and the first one must still decide.
    struct Row { const char* name; RowMatrix counts; };
    const Row ties[] = {
        {"3 x 2", table_of({{3, 1}, {1, 3}, {2, 2}})},
        {"4 x 2", table_of({{1, 0}, {0, 1}, {1, 2}, {2, 1}})},
        {"4 x 2, other counts", table_of({{1, 0}, {0, 1}, {2, 4}, {4, 2}})},
    };
    for (const Row& r : ties) {
        SCOPED_TRACE(r.name);
        const Correspondence tie = analyse(r.counts);
        EXPECT_GT(tie.column_coordinates(0, 0), 0);
        EXPECT_NEAR(tie.column_coordinates(1, 0), -tie.column_coordinates(0, 0), 1e-14);
    }

    const Correspondence ca = analyse(table_of({{3, 1}, {1, 3}, {2, 2}}));
    // The third row has the centroid's profile exactly: no distance, no coordinate, no cosine.
    EXPECT_EQ(ca.row_distances[2], 0);
    EXPECT_EQ(ca.row_coordinates(2, 0), 0);
    EXPECT_EQ(ca.row_cos2(2, 0), 0);
    // Both columns lie at the same distance from the centre: the first one decides the sign.
    EXPECT_NEAR(ca.column_coordinates(0, 0), std::sqrt(1.0 / 6.0), 1e-15);
    EXPECT_NEAR(ca.column_coordinates(1, 0), -std::sqrt(1.0 / 6.0), 1e-15);
    EXPECT_NEAR(ca.row_coordinates(0, 0), 0.5, 1e-15);
    EXPECT_NEAR(ca.row_coordinates(1, 0), -0.5, 1e-15);
}

TEST(Correspondence, HugeTotalsGiveTheSameAnalysisAsSmallOnes) {
    // Multiplying every count leaves the analysis unchanged; here the grand total passes 3e9, where
    // the residuals need wider integers.
    const RowMatrix small = table_of({{10, 2, 3}, {4, 8, 1}, {2, 3, 9}, {5, 5, 5}});
    const RowMatrix large = small * 100000000.0;
    ASSERT_GT(large.sum(), 3e9);
    const Correspondence a = analyse(small);
    const Correspondence b = analyse(large);
    for (Index k = 0; k < a.factors(); ++k) EXPECT_NEAR(b.eigenvalues[k], a.eigenvalues[k], 1e-14);
    EXPECT_LT((b.row_coordinates - a.row_coordinates).cwiseAbs().maxCoeff(), 1e-12);
    EXPECT_LT((b.column_coordinates - a.column_coordinates).cwiseAbs().maxCoeff(), 1e-12);
}
