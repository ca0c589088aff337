/*
 * Computes every B(k) of a binomial distribution and a tail for each k. compute_binomial rebuilds
 * the triangle, fills two tables of powers by repeated multiplication, multiplies the three
 * factors, then sums the tails. The intermediate state stays in the BinomialMembers passed in, and
 * each run overwrites it.
 */
#include "statistics/analyses/binomial.h"

#include <algorithm>

namespace vd {

void CONSTRUIRE_TRIANGLE_BINOMIAL(BinomialMembers& m) {
    // Row 0 and column 0 stay zero, so the recurrence needs no edge cases: row 5 comes out as 1 4
    // 6 4 1.
    m.triangle_binomial.assign(static_cast<std::size_t>(triangle_size) * triangle_size, 0.0);
    auto at = [&](std::int32_t i, std::int32_t j) -> double& {
        return m.triangle_binomial[static_cast<std::size_t>(i) * triangle_size + static_cast<std::size_t>(j)];
    };
    at(1, 1) = 1;
    for (std::int32_t i = 2; i <= 1000; ++i)
        for (std::int32_t j = 1; j <= i; ++j) at(i, j) = at(i - 1, j) + at(i - 1, j - 1);
}

void MULTIPLIER_PUISSANCE(BinomialMembers& m) { m.puissance_courante *= m.facteur_puissance; }

void compute_binomial(BinomialMembers& m, std::int32_t n, double p) {
    CONSTRUIRE_TRIANGLE_BINOMIAL(m);
    m.empan = n;
    // Two entries even for n = 0, since powers writes out[1] unconditionally.
    const std::size_t size = static_cast<std::size_t>(n) + 2;
    std::vector<double> puissances_p(size, 0.0), puissances_q(size, 0.0);
    const auto powers = [&](std::vector<double>& out, double factor) {
        out[0] = 1;
        out[1] = factor;
        m.puissance_courante = factor;
        m.facteur_puissance = factor;
        for (std::size_t i = 2; i < size; ++i) {
            MULTIPLIER_PUISSANCE(m);
            out[i] = m.puissance_courante;
        }
    };
    powers(puissances_p, p);
    powers(puissances_q, 1 - p);

    m.probabilites.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (std::int32_t k = n; k >= 0; --k)
        m.probabilites[static_cast<std::size_t>(k)] = m.triangle(n + 1, k + 1) *
                                                      puissances_q[static_cast<std::size_t>(n - k)] *
                                                      puissances_p[static_cast<std::size_t>(k)];
    const auto& b = m.probabilites;
    const double largest = *std::max_element(b.begin(), b.end());
    // The first of equal maxima is the mode. For n = 3 and p = 0.5, B is 0.125, 0.375, 0.375,
    // 0.125, so the mode is 1 and the tails are 0.125, 0.875, 0.5, 0.125.
    const std::size_t mode = static_cast<std::size_t>(std::find(b.begin(), b.end(), largest) - b.begin());
    m.queues.assign(b.size(), 0.0);
    double lower = 0;
    for (std::size_t k = 0; k < mode && k < b.size(); ++k) {
        lower += b[k];
        m.queues[k] = lower;
    }
    double upper = 0;
    for (std::size_t k = b.size(); k-- > mode;) {
        upper += b[k];
        m.queues[k] = upper;
    }
}

}  // namespace vd
