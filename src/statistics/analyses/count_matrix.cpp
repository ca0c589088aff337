/*
 * Turns the text of a count matrix into a CountMatrix, validating each cell and adding up row,
 * column and grand totals in the same pass, so the margins cannot disagree with the cells. Any bad
 * row or cell throws, and the caller gets no partial matrix.
 */
#include "statistics/analyses/count_matrix.h"

#include <string>

#include "platform/failure.h"
#include "platform/text.h"
#include "statistics/collections/matrix_file.h"

namespace vd {

std::int32_t read_count(std::string_view cell, std::string_view file, long line) {
    const auto value = cell_count(cell);
    // Both a cell that does not parse and a negative one are refused here; zero passes, since
    // absent items are counts too.
    if (!value || *value < 0)
        throw Failure(std::string("effectif non entier ou négatif : "_w) + std::string(cell), std::string(file), line);
    return *value;
}

CountMatrix read_count_matrix(std::string_view text, std::string_view file) {
    const MatrixText read = read_matrix_whole(text);
    CountMatrix m;
    m.items_colonnes = read.colonnes;
    const std::size_t nb_colonnes = m.items_colonnes.size();
    m.totaux_colonnes.assign(nb_colonnes, 0);
    m.items_lignes.reserve(read.rows.size());
    m.cells.reserve(read.rows.size());
    for (std::size_t r = 0; r < read.rows.size(); ++r) {
        const long line = static_cast<long>(r) + 2;
        const MatrixText::Row& row = read.rows[r];
        // Tested before the cells are read, because the loop below indexes both row.cells and the
        // column totals up to nb_colonnes.
        if (row.cells.size() != nb_colonnes)
            throw Failure(std::string("nombre de cellules différent du nombre de colonnes"_w), std::string(file), line);
        m.items_lignes.push_back(row.label);
        std::vector<std::int32_t>& cells = m.cells.emplace_back(nb_colonnes, 0);
        std::vector<std::size_t>& non_zero = m.non_zero.emplace_back();
        std::int64_t total = 0;
        for (std::size_t j = 0; j < nb_colonnes; ++j) {
            const std::int32_t x = read_count(row.cells[j], file, line);
            cells[j] = x;
            if (x != 0) non_zero.push_back(j);
            total += x;
            m.totaux_colonnes[j] += x;
        }
        m.totaux_lignes.push_back(total);
        m.total_general += total;
    }
    return m;
}

}  // namespace vd
