/*
 * Builds three chi-square reports from one count matrix held in memory. The matrix is parsed, and
 * any zero row or column total ends the run with a refusal, because the later divisions rely on
 * non-zero totals. One pass over the cells then accumulates squared residuals per row and per
 * column. A second stage compares the rows two by two through pair_chi2 and fills the list and the
 * square table together.
 */
#include "statistics/analyses/chi_square.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/count_matrix.h"

namespace vd {

namespace {

constexpr std::string_view cannot_compute = " : le khi-deux ne peut être calculé."_w;

// The chi-square of homogeneity of rows i and k, summed over the columns in ascending order. A column
// where both counts are 0 adds nothing, so only the union of the two rows' non-zero columns is walked.
double pair_chi2(const CountMatrix& m, std::size_t i, std::size_t k) {
    // The two shares a and b add up to 1 and split each column's sum into expected counts. Rows
    // (10, 20) and (20, 10) have shares of 0.5, so each of the four expected counts is 15 and the
    // result is 4 x 25 / 15, about 6.67. Neither row may have a zero total; the caller has refused
    // those.
    const double t = static_cast<double>(m.totaux_lignes[i] + m.totaux_lignes[k]);
    const double a = static_cast<double>(m.totaux_lignes[i]) / t;
    const double b = static_cast<double>(m.totaux_lignes[k]) / t;
    const std::vector<std::size_t>& ci = m.non_zero[i];
    const std::vector<std::size_t>& ck = m.non_zero[k];
    double p = 0;
    std::size_t u = 0, v = 0;
    while (u < ci.size() || v < ck.size()) {
        std::size_t j;
        // Merges two ascending column lists: {0, 2} and {1, 2} visit 0, 1, 2, the shared column
        // once. The end of each list is tested before its element is read.
        if (v == ck.size() || (u < ci.size() && ci[u] < ck[v])) j = ci[u++];
        else if (u == ci.size() || ck[v] < ci[u]) j = ck[v++];
        else { j = ci[u]; ++u; ++v; }
        const double xi = static_cast<double>(m.cells[i][j]);
        const double xk = static_cast<double>(m.cells[k][j]);
        const double s = xi + xk;
        const double e = a * s;
        if (e > 0) p += (xi - e) * (xi - e) / e;
        const double e2 = b * s;
        if (e2 > 0) p += (xk - e2) * (xk - e2) / e2;
    }
    return p;
}

}  // namespace

ChiSquareResult compute_chi_square(std::string_view matrix_text, std::string_view file) {
    ChiSquareResult result;
    const CountMatrix m = read_count_matrix(matrix_text, file);
    const std::size_t nb_lignes = m.items_lignes.size();
    const std::size_t nb_colonnes = m.items_colonnes.size();
    if (nb_lignes == 0) {
        result.refusal = std::string("La matrice ne compte aucune ligne") + std::string(cannot_compute);
        return result;
    }
    // Must precede the residuals: a zero total would make the expected count 0 and divide by its
    // square root.
    for (std::size_t i = 0; i < nb_lignes; ++i)
        if (m.totaux_lignes[i] == 0) {
            result.refusal = "La ligne " + std::string(m.items_lignes[i]) + " a un total nul" + std::string(cannot_compute);
            return result;
        }
    for (std::size_t j = 0; j < nb_colonnes; ++j)
        if (m.totaux_colonnes[j] == 0) {
            result.refusal = "La colonne " + std::string(m.items_colonnes[j]) + " a un total nul" + std::string(cannot_compute);
            return result;
        }

    // Residuals are kept in single precision, and so are the sums of their squares.
    std::vector<float> chi2_lignes(nb_lignes, 0.0f);
    std::vector<float> chi2_colonnes(nb_colonnes, 0.0f);
    const double n = static_cast<double>(m.total_general);
    for (std::size_t i = 0; i < nb_lignes; ++i)
        for (std::size_t j = 0; j < nb_colonnes; ++j) {
            const double e = static_cast<double>(m.totaux_lignes[i]) * static_cast<double>(m.totaux_colonnes[j]) / n;
            float r = static_cast<float>((static_cast<double>(m.cells[i][j]) - e) / std::sqrt(e));
            // The cell is left out of both the row's and the column's sum, though its count
            // remains in the totals behind every expected count.
            if (m.items_lignes[i] == m.items_colonnes[j]) continue;
            // Only the positive side is capped: a residual of 12 adds 100, while one of -12 adds
            // 144.
            if (r > 10) r = 10;
            const double square = static_cast<double>(r) * static_cast<double>(r);
            // Each addition is done in double and rounded back to float, so the order of the two
            // loops can affect the last digits.
            chi2_lignes[i] = static_cast<float>(static_cast<double>(chi2_lignes[i]) + square);
            chi2_colonnes[j] = static_cast<float>(static_cast<double>(chi2_colonnes[j]) + square);
        }

    std::string& out = result.files.chi_deux;
    for (std::size_t i = 0; i < nb_lignes; ++i) {
        out += m.items_lignes[i];
        out.push_back('\t');
        append_single(out, chi2_lignes[i]);
        out += "\r\n";
    }
    out += "--------------------------\r\n";
    for (std::size_t j = 0; j < nb_colonnes; ++j) {
        out += m.items_colonnes[j];
        out.push_back('\t');
        append_single(out, chi2_colonnes[j]);
        out += "\r\n";
    }

    std::string& paires = result.files.paires;
    std::string& tab = result.files.paires_tab;
    // The leading tab leaves the corner cell empty, which lines the labels up with the columns of
    // the rows below.
    for (std::size_t i = 0; i < nb_lignes; ++i) {
        tab.push_back('\t');
        tab += m.items_lignes[i];
    }
    tab += "\r\n";
    for (std::size_t i = 0; i < nb_lignes; ++i) {
        tab += m.items_lignes[i];
        for (std::size_t k = 0; k < nb_lignes; ++k) {
            // Each pair is computed in both orders, so the work grows with the square of the row
            // count. The diagonal is written as 0 in the table and left out of the list.
            const double p = k == i ? 0.0 : pair_chi2(m, i, k);
            tab.push_back('\t');
            append_double(tab, p);
            if (k == i) continue;
            paires += m.items_lignes[i];
            paires.push_back('\t');
            paires += m.items_lignes[k];
            paires.push_back('\t');
            append_double(paires, p);
            paires += "\r\n";
        }
        tab += "\r\n";
    }
    return result;
}

}  // namespace vd
