#pragma once
// The matrix file (MATRICE) of the statistics window: a header line of an empty corner cell and the
// column labels, each after a TAB, then one line per row: its label and its cells, each after a TAB;
// every line ends with CR LF. Cells are numbers in the French form (decimal comma).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// Appends a matrix to `out`: the header, then for each row its label and the cells that
// `append_cell(out, row, column)` appends (rows and columns from 0).
template <class AppendCell>
void write_matrix(std::string& out, const std::vector<std::string>& items_lignes,
                  const std::vector<std::string>& items_colonnes, AppendCell&& append_cell) {
    for (const std::string& label : items_colonnes) {
        out.push_back('\t');
        out += label;
    }
    out += "\r\n";
    for (std::size_t r = 0; r < items_lignes.size(); ++r) {
        out += items_lignes[r];
        for (std::size_t c = 0; c < items_colonnes.size(); ++c) {
            out.push_back('\t');
            append_cell(out, r, c);
        }
        out += "\r\n";
    }
}

// A matrix read back: views into the text it was read from, which must outlive it.
struct MatrixText {
    struct Row {
        std::string_view label;
        std::vector<std::string_view> cells;
    };
    std::vector<std::string_view> colonnes;  // the header's fields after its corner cell
    std::vector<Row> rows;

    // The first column whose label equals `label` (exact comparison), from 0.
    std::optional<std::size_t> column_of(std::string_view label) const;
};

// Reads line by line: lines end at CR LF, a lone CR or a lone LF; the corner cell is ignored; the
// end of the text ends the rows (a last line without CR LF is still a row).
MatrixText read_matrix_lines(std::string_view text);

// Reads the whole text cut at CR LF, each line cut at TAB: the empty remainder after the final
// CR LF is no row, but a last line without CR LF is.
MatrixText read_matrix_whole(std::string_view text);

// A cell as a count (a 32-bit whole number) or as a decimal value (decimal comma); nothing when it
// is not one.
std::optional<std::int32_t> cell_count(std::string_view cell);
std::optional<double> cell_value(std::string_view cell);

}  // namespace vd
