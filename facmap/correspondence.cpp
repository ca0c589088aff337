#include "facmap/correspondence.h"

#include "facmap/large_memory.h"

#include <Eigen/Eigenvalues>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vd::facmap {
namespace {

using Index = Eigen::Index;

// Turns the counts n_ij into the standardised residuals
//   s_ij = (p_ij - r_i c_j) / sqrt(r_i c_j) = (n_ij n - n_i n_j) / (n sqrt(n_i n_j)),
// with the numerator exact in integers: a profile equal to the centroid gives residuals of exactly 0.
void standardise(RowMatrix& m, const std::vector<std::int64_t>& row_totals,
                 const std::vector<std::int64_t>& column_totals, std::int64_t total) {
    const Index rows = m.rows();
    const Index columns = m.cols();
    std::vector<double> column_scale(static_cast<std::size_t>(columns));
    for (Index j = 0; j < columns; ++j)
        column_scale[static_cast<std::size_t>(j)] =
            1.0 / std::sqrt(static_cast<double>(column_totals[static_cast<std::size_t>(j)]));
    // Below 3e9 every product n_ij n and n_i n_j fits in 64 bits.
    const bool narrow = total < 3000000000LL;
    for (Index i = 0; i < rows; ++i) {
        const std::int64_t ni = row_totals[static_cast<std::size_t>(i)];
        const double row_scale =
            1.0 / (static_cast<double>(total) * std::sqrt(static_cast<double>(ni)));
        double* row = m.row(i).data();
        for (Index j = 0; j < columns; ++j) {
            const auto nij = static_cast<std::int64_t>(row[j]);
            const std::int64_t nj = column_totals[static_cast<std::size_t>(j)];
            double numerator;
            if (narrow) {
                numerator = static_cast<double>(nij * total - ni * nj);
            } else {
                numerator = static_cast<double>(static_cast<__int128>(nij) * total -
                                                static_cast<__int128>(ni) * nj);
            }
            row[j] = numerator * row_scale * column_scale[static_cast<std::size_t>(j)];
        }
    }
}

}  // namespace

Correspondence analyse(RowMatrix counts) {
    const Index rows = counts.rows();
    const Index columns = counts.cols();
    const Index factors = std::min(rows, columns) - 1;

    std::vector<std::int64_t> row_totals(static_cast<std::size_t>(rows), 0);
    std::vector<std::int64_t> column_totals(static_cast<std::size_t>(columns), 0);
    std::int64_t total = 0;
    for (Index i = 0; i < rows; ++i) {
        for (Index j = 0; j < columns; ++j) {
            const auto n = static_cast<std::int64_t>(counts(i, j));
            row_totals[static_cast<std::size_t>(i)] += n;
            column_totals[static_cast<std::size_t>(j)] += n;
        }
    }
    for (std::int64_t t : column_totals) total += t;

    Correspondence ca;
    ca.row_masses.resize(rows);
    ca.column_masses.resize(columns);
    for (Index i = 0; i < rows; ++i)
        ca.row_masses[i] = static_cast<double>(row_totals[static_cast<std::size_t>(i)]) / static_cast<double>(total);
    for (Index j = 0; j < columns; ++j)
        ca.column_masses[j] = static_cast<double>(column_totals[static_cast<std::size_t>(j)]) / static_cast<double>(total);

    RowMatrix& s = counts;
    standardise(s, row_totals, column_totals, total);

    // d_i^2 = sum_j (p_ij / r_i - c_j)^2 / c_j = sum_j s_ij^2 / r_i, and likewise for the columns.
    ca.row_distances = s.rowwise().squaredNorm().cwiseQuotient(ca.row_masses);
    ca.column_distances = s.colwise().squaredNorm().transpose().cwiseQuotient(ca.column_masses);

    // S^T S also has the eigenvalue 0 on sqrt(c), the trivial solution, which sorts last.
    Eigen::MatrixXd cross = Eigen::MatrixXd::Zero(columns, columns);
    cross.selfadjointView<Eigen::Lower>().rankUpdate(s.transpose());
    const double inertia = cross.diagonal().sum();
    const Eigen::VectorXd root_c = ca.column_masses.cwiseSqrt();

    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(cross, Eigen::ComputeEigenvectors);
    // Eigenvalues come in increasing order. What the rounding leaves of an eigenvalue of 0 stays
    // below this bound; such a factor, and the trivial one if the table has them, count as 0.
    const double noise =
        16.0 * static_cast<double>(columns) * std::numeric_limits<double>::epsilon() * inertia;
    Eigen::MatrixXd v(columns, factors);
    ca.eigenvalues.resize(factors);
    for (Index k = 0; k < factors; ++k) {
        const Index source = columns - 1 - k;
        const double lambda = solver.eigenvalues()[source];
        ca.eigenvalues[k] = lambda > noise ? lambda : 0.0;
        if (ca.eigenvalues[k] > 0) v.col(k) = solver.eigenvectors().col(source);
        else v.col(k).setZero();
    }

    // Column principal coordinates g_jk = v_jk sqrt(lambda_k) / sqrt(c_j), signed so that the
    // largest |g_jk| of each factor is positive.
    ca.column_coordinates.resize(columns, factors);
    for (Index k = 0; k < factors; ++k) {
        const double root_lambda = std::sqrt(ca.eigenvalues[k]);
        ca.column_coordinates.col(k) = v.col(k).cwiseQuotient(root_c) * root_lambda;
        const double largest = ca.column_coordinates.col(k).cwiseAbs().maxCoeff();
        if (largest == 0) continue;
        Index lead = 0;
        while (std::fabs(ca.column_coordinates(lead, k)) < largest * (1.0 - 1e-9)) ++lead;
        if (ca.column_coordinates(lead, k) < 0) {
            ca.column_coordinates.col(k) = -ca.column_coordinates.col(k);
            v.col(k) = -v.col(k);
        }
    }

    // Row principal coordinates by the transition formula: f_ik = (S v_k)_i / sqrt(r_i).
    ca.row_coordinates.resize(rows, factors);
    prefer_huge_pages(ca.row_coordinates.data(),
                      static_cast<std::size_t>(ca.row_coordinates.size()) * sizeof(double));
    ca.row_coordinates.noalias() = s * v;
    ca.row_coordinates.array().colwise() /= ca.row_masses.cwiseSqrt().array();
    return ca;
}

}  // namespace vd::facmap
