/*
 * Compares two count matrices row by row, pairing rows and cells by position: labels are not
 * matched, and the one written comes from the second matrix. read_rows turns each text into cells
 * and row totals, then compare_matrices derives each expected count from the two totals of the
 * row. The result is either a text for all rows of the second matrix or a refusal, never a partial
 * text.
 */
#include "statistics/analyses/matrix_comparison.h"

#include <cstdint>
#include <vector>

#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/count_matrix.h"
#include "statistics/analyses/result_names.h"
#include "statistics/collections/matrix_file.h"

namespace vd {

namespace {

// labels, cells and totals grow together, so one index designates the same kept row in all three.
struct ComparedRows {
    std::vector<std::string_view> labels;
    std::vector<std::vector<std::int32_t>> cells;
    std::vector<std::int64_t> totals;
    std::size_t last_pieces = 0;  // fields of the last row read, its label included
};

ComparedRows read_rows(std::string_view text, std::string_view file) {
    const MatrixText read = read_matrix_lines(text);
    ComparedRows rows;
    for (std::size_t r = 0; r < read.rows.size(); ++r) {
        const MatrixText::Row& row = read.rows[r];
        if (row.label.starts_with('*')) continue;
        // r also counts the rows skipped for "*", so the line named in a failure is not shifted by
        // them; the 2 covers the header and counting from 1.
        const long line = static_cast<long>(r) + 2;
        std::vector<std::int32_t>& cells = rows.cells.emplace_back();
        std::int64_t total = 0;
        for (std::string_view cell : row.cells) {
            cells.push_back(read_count(cell, file, line));
            total += cells.back();
        }
        rows.labels.push_back(row.label);
        rows.totals.push_back(total);
        rows.last_pieces = row.cells.size() + 1;
    }
    return rows;
}

// A row or cell beyond what was read counts as 0, which lets rows of uneven length be compared.
std::int64_t cell_at(const ComparedRows& rows, std::size_t i, std::size_t j) {
    if (i >= rows.cells.size() || j >= rows.cells[i].size()) return 0;
    return rows.cells[i][j];
}

}  // namespace

MatrixComparisonResult compare_matrices(std::string_view first_text, std::string_view first_file,
                                    std::string_view second_text, std::string_view second_file) {
    const ComparedRows a = read_rows(first_text, first_file);
    const ComparedRows b = read_rows(second_text, second_file);
    // The columns are those of the last row read: of the second matrix, or of the first when the second
    // has no row.
    const std::size_t last_pieces = b.labels.empty() ? a.last_pieces : b.last_pieces;
    const std::size_t nb_colonnes = last_pieces == 0 ? 0 : last_pieces - 1;
    MatrixComparisonResult result;
    for (std::size_t i = 0; i < b.labels.size(); ++i) {
        const std::int64_t r_a = i < a.totals.size() ? a.totals[i] : 0;
        // A zero total would make p and every expected count 0. A second matrix with more rows
        // than the first ends here too.
        if (r_a == 0) {
            result.refusal = "La ligne " + std::string(b.labels[i]) +
                             std::string(" n'a aucune occurrence dans la première matrice : la comparaison ne peut être calculée."_w);
            result.texte.clear();
            return result;
        }
        // Totals of 30 and 10 give p = 0.75; a column with 4 in each matrix then expects 8 x 0.75
        // = 6 and adds (4 - 6)² / 6, about 0.67.
        const double p = static_cast<double>(r_a) / static_cast<double>(r_a + b.totals[i]);
        double x = 0;
        for (std::size_t j = 0; j < nb_colonnes; ++j) {
            const std::int64_t pooled = cell_at(a, i, j) + cell_at(b, i, j);
            // An empty pooled cell expects 0 and would add 0 / 0, turning the whole sum into NaN.
            if (pooled <= 0) continue;
            const double e = static_cast<double>(pooled) * p;
            const double d = static_cast<double>(cell_at(a, i, j)) - e;
            x += d * d / e;
        }
        result.texte += b.labels[i];
        result.texte.push_back('\t');
        append_double(result.texte, x);
        result.texte += "\r\n";
    }
    return result;
}

std::string comparison_output_prefix(std::string_view first_path) {
    return std::string(path_before_extension(first_path)) + "_COMP_";
}

std::string comparison_output_path(std::string_view first_path, std::string_view texte_horodatage) {
    return comparison_output_prefix(first_path) + std::string(texte_horodatage) + ".txt";
}

}  // namespace vd
