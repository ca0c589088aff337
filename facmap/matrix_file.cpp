#include "facmap/matrix_file.h"

#include "facmap/parallel.h"
#include "platform/large_memory.h"
#include "platform/text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>

namespace vd::facmap {
namespace {

constexpr double largest_count = 2147483647.0;

// Cuts the next line off `rest` at CR LF, a lone CR or a lone LF.
std::string_view next_line(std::string_view& rest) {
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != '\r' && rest[end] != '\n') ++end;
    const std::string_view line = rest.substr(0, end);
    std::size_t skip = end;
    if (skip < rest.size()) {
        skip += (rest[skip] == '\r' && skip + 1 < rest.size() && rest[skip + 1] == '\n') ? 2 : 1;
    }
    rest.remove_prefix(skip);
    return line;
}

std::string number_text(long long n) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}

double round_half_even(double x) {
    double whole = std::floor(x);
    const double fraction = x - whole;  // exact for a double
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return whole;
}

std::string cell_message(std::string_view what, std::size_t row, std::size_t column) {
    std::string m(what);
    m += number_text(static_cast<long long>(row));
    m += " dans la colonne ";
    m += number_text(static_cast<long long>(column));
    m += ". ";
    m += "Vérifiez-la."_w;
    return m;
}

MatrixReading failure(std::string message) { return MatrixReading{std::nullopt, std::move(message)}; }

struct CellFault {
    std::size_t row, column;  // from 1
    bool too_large;
};

// Reads row i: its label and its cells into the table. Returns the number of cells found; the
// first faulty cell is noted in `fault` when none is noted yet.
std::size_t read_row(std::string_view line, std::size_t i, std::size_t columns,
                     ContingencyTable& table, std::optional<CellFault>& fault) {
    const std::size_t label_end = line.find('\t');
    table.row_labels[i] = std::string(line.substr(0, label_end));
    if (label_end == std::string_view::npos) return 0;
    // No counts are kept for a table refused for its shape.
    double* counts = table.counts.size() > 0 ? table.counts.row(static_cast<Eigen::Index>(i)).data() : nullptr;
    const char* p = line.data() + label_end + 1;
    const char* const end = line.data() + line.size();
    std::size_t found = 0;
    while (true) {
        // Short whole numbers, nearly every cell, are read in the scan that finds their end.
        const char* const start = p;
        std::uint64_t whole = 0;
        while (p < end && static_cast<unsigned char>(*p - '0') < 10)
            whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
        const bool plain = p > start && p - start < 16 && (p == end || *p == '\t');
        if (!plain) {
            while (p < end && *p != '\t') ++p;
        }
        if (found < columns) {
            const std::optional<double> count =
                plain ? std::optional<double>(static_cast<double>(whole))
                      : read_count(std::string_view(start, static_cast<std::size_t>(p - start)));
            if (!count || *count < 0 || *count > largest_count) {
                if (!fault) fault = CellFault{i + 1, found + 1, count && *count > 0};
            } else if (counts) {
                counts[found] = *count;
            }
        }
        ++found;
        if (p == end) return found;
        ++p;
    }
}

}  // namespace

std::optional<double> read_count(std::string_view cell) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < cell.size() && (cell[pos] == '-' || cell[pos] == '+')) negative = cell[pos++] == '-';
    // Whole numbers, the usual case, without a conversion through text.
    std::size_t digits = 0;
    double whole = 0;
    while (pos < cell.size() && cell[pos] >= '0' && cell[pos] <= '9') {
        if (digits < 16) whole = whole * 10 + (cell[pos] - '0');
        ++digits;
        ++pos;
    }
    if (pos == cell.size()) {
        if (digits == 0) return std::nullopt;
        if (digits < 16) return negative ? -whole : whole;
    } else if (cell[pos] != ',' && cell[pos] != '.') {
        return std::nullopt;
    } else {
        ++pos;
        std::size_t decimals = 0;
        while (pos < cell.size() && cell[pos] >= '0' && cell[pos] <= '9') ++decimals, ++pos;
        if (pos != cell.size() || digits + decimals == 0) return std::nullopt;
    }
    // Decimals or a long number: the exact conversion of the text, a point in place of the comma.
    std::string text(cell.substr(cell[0] == '+' ? 1 : 0));
    for (char& c : text)
        if (c == ',') c = '.';
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::fixed);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: far beyond any count, and reported as such by the caller.
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return round_half_even(value);
}

MatrixReading parse_matrix(std::string_view bytes) {
    if (bytes.empty()) return failure("La matrice est vide.");
    std::string_view rest = bytes;
    const std::string_view header = next_line(rest);

    ContingencyTable table;
    const std::size_t corner_end = header.find('\t');
    if (corner_end != std::string_view::npos) {
        std::string_view labels = header.substr(corner_end + 1);
        while (true) {
            const std::size_t tab = labels.find('\t');
            table.column_labels.emplace_back(labels.substr(0, tab));
            if (tab == std::string_view::npos) break;
            labels.remove_prefix(tab + 1);
        }
    }
    const std::size_t columns = table.column_labels.size();

    std::vector<std::string_view> row_lines;
    while (!rest.empty()) row_lines.push_back(next_line(rest));
    const std::size_t rows = row_lines.size();

    // One pass over the cells, range by range. A row of the wrong length is reported before
    // anything else; the first faulty cell (row by row, then column by column) waits until the
    // shape has been checked. Ranges are in row order, so the first range with a fault holds the
    // first fault.
    struct RangeFaults {
        std::optional<std::size_t> short_row;  // index of the first row of the wrong length
        std::size_t cells_found = 0;           // and its number of cells
        std::optional<CellFault> cell;
    };
    std::array<RangeFaults, range_count> faults;
    if (rows >= 2 && columns >= 2 && columns <= rows) {
        table.counts.resize(static_cast<Eigen::Index>(rows), static_cast<Eigen::Index>(columns));
        prefer_huge_pages(table.counts.data(), static_cast<std::size_t>(table.counts.size()) * sizeof(double));
    }
    table.row_labels.resize(rows);
    for_each_range(rows, [&](std::size_t r, RowRange range) {
        RangeFaults& fault = faults[r];
        for (std::size_t i = range.begin; i < range.end; ++i) {
            const std::size_t found = read_row(row_lines[i], i, columns, table, fault.cell);
            if (found != columns) {
                fault.short_row = i;
                fault.cells_found = found;
                return;
            }
        }
    });
    for (const RangeFaults& fault : faults) {
        if (fault.short_row) {
            return failure("La ligne " + number_text(static_cast<long long>(*fault.short_row + 1)) +
                           " de votre matrice compte " +
                           number_text(static_cast<long long>(fault.cells_found)) +
                           " cellules au lieu de " + number_text(static_cast<long long>(columns)) +
                           ". " + std::string("Vérifiez-la."_w));
        }
    }
    std::optional<CellFault> cell_fault;
    for (const RangeFaults& fault : faults)
        if (!cell_fault && fault.cell) cell_fault = fault.cell;

    if (rows < 2 || columns < 2) {
        return failure("Votre matrice doit compter au moins 2 lignes et 2 colonnes ; elle compte " +
                       number_text(static_cast<long long>(rows)) + " ligne(s) et " +
                       number_text(static_cast<long long>(columns)) + " colonne(s).");
    }
    if (columns > rows) {
        return failure("Votre matrice compte plus de colonnes (" +
                       number_text(static_cast<long long>(columns)) + ") que de lignes (" +
                       number_text(static_cast<long long>(rows)) + ") : elle doit " +
                       std::string("être transposée."_w));
    }
    if (cell_fault) {
        return failure(cell_message(
            cell_fault->too_large
                ? "Votre matrice comporte une valeur trop grande, notamment à la ligne "_w
                : "Votre matrice comporte des données non numériques, notamment à la ligne "_w,
            cell_fault->row, cell_fault->column));
    }

    const Eigen::VectorXd row_totals = table.counts.rowwise().sum();
    for (Eigen::Index i = 0; i < row_totals.size(); ++i) {
        if (row_totals[i] == 0) {
            return failure("Votre matrice comporte (au moins) une ligne totalisant " +
                           std::string("zéro : ligne "_w) + number_text(i + 1) + ". " +
                           std::string("Vérifiez-la."_w));
        }
    }
    const Eigen::RowVectorXd column_totals = table.counts.colwise().sum();
    for (Eigen::Index j = 0; j < column_totals.size(); ++j) {
        if (column_totals[j] == 0) {
            return failure("Votre matrice comporte (au moins) une colonne totalisant " +
                           std::string("zéro : colonne "_w) + number_text(j + 1) + ". " +
                           std::string("Vérifiez-la."_w));
        }
    }
    return MatrixReading{std::move(table), {}};
}

}  // namespace vd::facmap
