#pragma once
// The binomial distribution of a span of at most 999 trials: a triangle of binomial coefficients in
// double precision and running products for the powers of the probability.

#include <cstdint>
#include <vector>

namespace vd {

// Rows and columns of the triangle, from 0; T(i, j) = C(i - 1, j - 1) for rows 1 to 1000.
inline constexpr std::int32_t triangle_size = 1002;
// The largest span the triangle serves.
inline constexpr std::int32_t max_empan_binomial = 999;

struct BinomialMembers {
    std::int32_t empan = 0;
    std::vector<double> triangle_binomial;  // triangle_size x triangle_size, row-major; empty until built
    double puissance_courante = 0;
    double facteur_puissance = 0;
    std::vector<double> probabilites;  // B(k), k = 0 .. empan
    std::vector<double> queues;        // lower tail of k before the mode, upper tail from the mode on

    double triangle(std::int32_t i, std::int32_t j) const {
        return triangle_binomial[static_cast<std::size_t>(i) * triangle_size + static_cast<std::size_t>(j)];
    }
};

void CONSTRUIRE_TRIANGLE_BINOMIAL(BinomialMembers& m);
void MULTIPLIER_PUISSANCE(BinomialMembers& m);

// Sets empan, B(k) and the tails for a span n (0 to max_empan_binomial) and a probability p; the
// triangle is built first. Leaves puissance_courante at the last power of 1 - p.
void compute_binomial(BinomialMembers& m, std::int32_t n, double p);

}  // namespace vd
