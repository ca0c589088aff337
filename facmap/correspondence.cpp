#include "facmap/correspondence.h"

#include "facmap/parallel.h"
#include "platform/large_memory.h"

#include <Eigen/Eigenvalues>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vd::facmap {
namespace {

using Index = Eigen::Index;

Index as_index(std::size_t n) { return static_cast<Index>(n); }

struct Margins {
    std::vector<std::int64_t> rows, columns;
    std::int64_t total = 0;
};

// Whole counts are summed in integers: the margins are exact.
Margins margins_of(const RowMatrix& counts) {
    Margins m;
    m.rows.assign(static_cast<std::size_t>(counts.rows()), 0);
    std::array<std::vector<std::int64_t>, range_count> partial;
    for_each_range(m.rows.size(), [&](std::size_t r, RowRange range) {
        partial[r].assign(static_cast<std::size_t>(counts.cols()), 0);
        for (std::size_t i = range.begin; i < range.end; ++i) {
            const double* row = counts.row(as_index(i)).data();
            std::int64_t sum = 0;
            for (std::size_t j = 0; j < partial[r].size(); ++j) {
                const auto n = static_cast<std::int64_t>(row[j]);
                sum += n;
                partial[r][j] += n;
            }
            m.rows[i] = sum;
        }
    });
    m.columns = partial[0];
    for (std::size_t r = 1; r < range_count; ++r)
        for (std::size_t j = 0; j < m.columns.size(); ++j) m.columns[j] += partial[r][j];
    for (std::int64_t t : m.columns) m.total += t;
    return m;
}

// Turns the counts n_ij of rows [begin, end) into the standardised residuals
//   s_ij = (p_ij - r_i c_j) / sqrt(r_i c_j) = (n_ij n - n_i n_j) / (n sqrt(n_i n_j)),
// with the numerator exact in integers: a profile equal to the centroid gives residuals of exactly 0.
void standardise(RowMatrix& m, const Margins& margins, const std::vector<double>& column_scale,
                 RowRange range) {
    const std::int64_t total = margins.total;
    // Below 3e9 every product n_ij n and n_i n_j fits in 64 bits.
    const bool narrow = total < 3000000000LL;
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const std::int64_t ni = margins.rows[i];
        const double row_scale = 1.0 / (static_cast<double>(total) * std::sqrt(static_cast<double>(ni)));
        double* row = m.row(as_index(i)).data();
        for (std::size_t j = 0; j < column_scale.size(); ++j) {
            const auto nij = static_cast<std::int64_t>(row[j]);
            const std::int64_t nj = margins.columns[j];
            const double numerator =
                narrow ? static_cast<double>(nij * total - ni * nj)
                       : static_cast<double>(static_cast<__int128>(nij) * total -
                                             static_cast<__int128>(ni) * nj);
            row[j] = numerator * row_scale * column_scale[j];
        }
    }
}

}  // namespace

Correspondence analyse(RowMatrix counts) {
    const Index rows = counts.rows();
    const Index columns = counts.cols();
    const Index factors = std::min(rows, columns) - 1;
    const auto row_count = static_cast<std::size_t>(rows);

    const Margins margins = margins_of(counts);
    Correspondence ca;
    ca.row_masses.resize(rows);
    ca.column_masses.resize(columns);
    const auto total = static_cast<double>(margins.total);
    for (Index i = 0; i < rows; ++i)
        ca.row_masses[i] = static_cast<double>(margins.rows[static_cast<std::size_t>(i)]) / total;
    std::vector<double> column_scale(static_cast<std::size_t>(columns));
    for (Index j = 0; j < columns; ++j) {
        const auto nj = static_cast<double>(margins.columns[static_cast<std::size_t>(j)]);
        ca.column_masses[j] = nj / total;
        column_scale[static_cast<std::size_t>(j)] = 1.0 / std::sqrt(nj);
    }

    // The residuals replace the counts. Then, range by range: the squared distances of the rows,
    // d_i^2 = sum_j (p_ij / r_i - c_j)^2 / c_j = sum_j s_ij^2 / r_i, and the partial sums of the
    // column distances and of the J x J cross-product S^T S, added up in range order.
    RowMatrix& s = counts;
    ca.row_distances.resize(rows);
    std::array<Eigen::MatrixXd, range_count> cross_parts;
    std::array<Eigen::VectorXd, range_count> column_parts;
    for_each_range(row_count, [&](std::size_t r, RowRange range) {
        standardise(s, margins, column_scale, range);
        const auto block = s.middleRows(as_index(range.begin), as_index(range.end - range.begin));
        ca.row_distances.segment(as_index(range.begin), block.rows()) =
            block.rowwise().squaredNorm().cwiseQuotient(ca.row_masses.segment(as_index(range.begin), block.rows()));
        column_parts[r] = block.colwise().squaredNorm().transpose();
        cross_parts[r] = Eigen::MatrixXd::Zero(columns, columns);
        if (block.rows() > 0) cross_parts[r].selfadjointView<Eigen::Lower>().rankUpdate(block.transpose());
    });
    Eigen::MatrixXd cross = cross_parts[0];
    Eigen::VectorXd column_squares = column_parts[0];
    for (std::size_t r = 1; r < range_count; ++r) {
        cross += cross_parts[r];
        column_squares += column_parts[r];
    }
    ca.column_distances = column_squares.cwiseQuotient(ca.column_masses);
    const double inertia = cross.diagonal().sum();

    // S^T S also has the eigenvalue 0 on sqrt(c), the trivial solution, which sorts last.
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
    const Eigen::VectorXd root_c = ca.column_masses.cwiseSqrt();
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
    for_each_range(row_count, [&](std::size_t, RowRange range) {
        const Index begin = as_index(range.begin), size = as_index(range.end - range.begin);
        if (size == 0) return;
        auto f = ca.row_coordinates.middleRows(begin, size);
        f.noalias() = s.middleRows(begin, size) * v;
        f.array().colwise() /= ca.row_masses.segment(begin, size).cwiseSqrt().array();
    });
    return ca;
}

}  // namespace vd::facmap
