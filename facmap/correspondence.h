#pragma once
// Correspondence analysis of a contingency table of I rows and J columns (J <= I, whole counts, no
// zero margin). It keeps K = min(I, J) - 1 factors in decreasing order of eigenvalue; coordinates
// are principal coordinates (rows and columns on the same scale). On each factor the column with
// the largest absolute coordinate is positive; columns within a relative 1e-9 of that largest value
// count as tied, and the first of them decides.
//
// The singular vectors come from the J × J cross-product of the standardised residuals, so no
// I × I matrix is ever formed; row coordinates follow by the transition formula. Eigenvalues found
// below the rounding noise of that cross-product are taken as exactly 0, with their coordinates.

#include <Eigen/Core>

namespace vd::facmap {

// Row by row: a table is read, standardised and written one row at a time.
using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

struct Correspondence {
    Eigen::VectorXd eigenvalues;         // K, decreasing, 0 or more
    Eigen::VectorXd row_masses;          // I, summing to 1
    Eigen::VectorXd column_masses;       // J, summing to 1
    RowMatrix row_coordinates;           // I × K
    Eigen::MatrixXd column_coordinates;  // J × K
    Eigen::VectorXd row_distances;       // I: squared chi-square distance of each row profile to the centroid
    Eigen::VectorXd column_distances;    // J: the same for the column profiles

    Eigen::Index factors() const { return eigenvalues.size(); }
    double total_inertia() const { return eigenvalues.sum(); }

    // Share of factor k's inertia due to an item; over one side they sum to 1 (0 when the
    // eigenvalue is 0).
    double row_contribution(Eigen::Index i, Eigen::Index k) const {
        return share(row_masses[i] * square(row_coordinates(i, k)), eigenvalues[k]);
    }
    double column_contribution(Eigen::Index j, Eigen::Index k) const {
        return share(column_masses[j] * square(column_coordinates(j, k)), eigenvalues[k]);
    }
    // Share of an item's squared distance on factor k; over the factors they sum to 1 (0 for an
    // item at the centroid).
    double row_cos2(Eigen::Index i, Eigen::Index k) const {
        return share(square(row_coordinates(i, k)), row_distances[i]);
    }
    double column_cos2(Eigen::Index j, Eigen::Index k) const {
        return share(square(column_coordinates(j, k)), column_distances[j]);
    }

private:
    static double square(double x) { return x * x; }
    static double share(double part, double whole) { return whole > 0 ? part / whole : 0.0; }
};

// `counts` is taken by value and reused as working space.
Correspondence analyse(RowMatrix counts);

}  // namespace vd::facmap
