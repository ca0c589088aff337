/*
 * Reads matrix text back into views of its labels and cells, and converts single cells to numbers.
 * The two readers differ in how they cut lines, then share one routine that cuts fields. Row
 * widths are not compared with the header here, so that check is left to callers such as
 * add_matrices.
 */
#include "statistics/collections/matrix_file.h"

#include <limits>

#include "platform/files.h"
#include "platform/numbers.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

MatrixText from_lines(const std::vector<std::string_view>& lines) {
    MatrixText m;
    StringSplit fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DECOUPER_CHAINE_BIS(lines[i], "\t", fields);
        if (i == 0) {
            // Stepping over the corner cell relies on the split giving at least one field.
            m.colonnes.assign(fields.begin() + 1, fields.end());
            continue;
        }
        m.rows.push_back({fields[0], std::vector<std::string_view>(fields.begin() + 1, fields.end())});
    }
    return m;
}

}  // namespace

std::optional<std::size_t> MatrixText::column_of(std::string_view label) const {
    for (std::size_t c = 0; c < colonnes.size(); ++c)
        if (colonnes[c] == label) return c;
    return std::nullopt;
}

MatrixText read_matrix_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    return from_lines(lines);
}

MatrixText read_matrix_whole(std::string_view text) {
    StringSplit pieces;
    DECOUPER_CHAINE(text, "\r\n", pieces);
    std::vector<std::string_view> lines = pieces.pieces();
    // Only one empty piece is dropped, so a further blank line at the end remains a row.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return from_lines(lines);
}

std::optional<std::int32_t> cell_count(std::string_view cell) {
    const auto value = parse_whole(cell);
    // The range is tested before the cast, which could otherwise change the value.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<double> cell_value(std::string_view cell) { return parse_number(cell); }

}  // namespace vd
