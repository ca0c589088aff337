#include "statistics/analyses/afc_launch.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/afc_finalisation.h"
#include "toolkit/stamped_names.h"
#include "toolkit/string_split.h"

#include <cmath>

namespace vd {

namespace {

// What is wrong with the first faulty cell, and where.
enum class CellDefect { non_numeric, negative, too_large };

std::string cell_message(CellDefect fault, std::size_t row, std::size_t column) {
    const std::string_view& negative = "une valeur négative"_w;
    const std::string_view& non_numeric = "des données non numériques"_w;
    const std::string_view& where = ", notamment à la ligne "_w;
    const std::string_view& check = ". Vérifiez-la."_w;
    std::string message = "Votre matrice comporte ";
    message += fault == CellDefect::negative    ? negative
               : fault == CellDefect::too_large ? std::string_view("une valeur trop grande")
                                               : non_numeric;
    message += where;
    message += format_whole(static_cast<long long>(row));
    message += " dans la colonne ";
    message += format_whole(static_cast<long long>(column));
    message += check;
    return message;
}

// A count written in plain digits, the usual case, read without the general number reader.
std::optional<std::int64_t> plain_count(std::string_view text) {
    if (text.empty() || text.size() > 15) return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A cell in the form facmap reads: an optional sign, digits, and an optional "," or "." with decimals
// (no exponent, no blank), so that a matrix this check lets through is one facmap can analyse.
bool plain_decimal(std::string_view text) {
    std::size_t at = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    std::size_t digits = 0;
    for (bool separator = false; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') ++digits;
        else if ((c == ',' || c == '.') && !separator) separator = true;
        else return false;
    }
    return digits > 0;
}

// The largest count facmap takes, and the largest cell of the 32-bit table of counts.
constexpr std::int64_t largest_count = 2147483647;

// Cells that are not counts, kept in the table of counts, which are never negative: by what is wrong
// with them.
constexpr std::int64_t not_a_count = -1;
constexpr std::int64_t negative_count = -2;
constexpr std::int64_t too_large_count = -3;

// A cell as the table keeps it: its count, or what keeps it from being one. A number written with an
// exponent is no count for facmap, which reads plain decimals only; it is still said to be negative or
// too large when it is.
std::int64_t cell_of(std::string_view text) {
    if (const auto plain = plain_count(text)) return *plain > largest_count ? too_large_count : *plain;
    // Nothing only for a number beyond the range of a double, or no number at all.
    const auto number = parse_number(text);
    const bool minus = text.starts_with('-');
    if (plain_decimal(text)) {
        const auto whole = number ? round_to_whole(*number) : std::nullopt;
        if (whole && *whole >= 0) return *whole > largest_count ? too_large_count : *whole;
        return minus ? negative_count : too_large_count;
    }
    if (!number) return not_a_count;
    if (*number < 0) return negative_count;
    return *number > static_cast<double>(largest_count) ? too_large_count : not_a_count;
}

}  // namespace

AfcPreparation prepare_afc(std::string_view matrix_text) {
    AfcPreparation result;
    std::vector<std::string_view> lines;
    split_lines(matrix_text, lines);

    StringSplit pieces;
    StringSplit column_labels;
    if (!lines.empty()) {
        const std::size_t tab = lines[0].find('\t');
        if (tab != std::string_view::npos) DECOUPER_CHAINE(lines[0].substr(tab + 1), "\t", column_labels);
    }
    const std::size_t m = column_labels.size();

    // Cells, row by row; a missing or extra cell counts as a cell that is not a number, at its place.
    std::vector<std::int64_t> cells;
    cells.reserve(lines.size() * m);
    std::vector<std::string_view> row_labels;
    struct BadCell {
        std::size_t row, column;
        CellDefect fault;
    };
    std::optional<BadCell> first_bad;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::string_view line = lines[l];
        const std::size_t row = row_labels.size() + 1;
        const std::size_t tab = line.find('\t');
        row_labels.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) DECOUPER_SANS_VIDES(std::string_view{}, "\t", pieces);
        else DECOUPER_CHAINE(line.substr(tab + 1), "\t", pieces);
        for (std::size_t j = 0; j < m; ++j) {
            const std::int64_t cell = j < pieces.size() ? cell_of(pieces[j]) : not_a_count;
            if (cell < 0 && !first_bad)
                first_bad = BadCell{row, j + 1,
                                    cell == too_large_count ? CellDefect::too_large
                                    : cell == negative_count ? CellDefect::negative
                                                             : CellDefect::non_numeric};
            cells.push_back(cell);
        }
        if (pieces.size() > m && !first_bad) first_bad = BadCell{row, m + 1, CellDefect::non_numeric};
    }

    for (std::string_view label : row_labels) (result.item_lignes += label) += "\r\n";
    for (std::string_view label : column_labels) (result.item_colonnes += label) += "\r\n";
    const std::size_t n = row_labels.size();
    result.nb_lignes = static_cast<std::int64_t>(n);
    result.nb_colonnes = static_cast<std::int64_t>(m);

    if (first_bad) {
        result.stop_message = cell_message(first_bad->fault, first_bad->row, first_bad->column);
        return result;
    }

    std::vector<std::int64_t> row_totals(n, 0);
    std::vector<std::int64_t> column_totals(m, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j) {
            row_totals[i] += cells[i * m + j];
            column_totals[j] += cells[i * m + j];
        }
    // A row or column totalling zero (an item the corpus never holds) stops the command, not the
    // application: the user mends the matrix and runs "AFC" again.
    std::int64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (row_totals[i] == 0) {
            result.stop_message = std::string("Votre matrice comporte (au moins) une ligne totalisant zéro : ligne "_w) +
                                  format_whole(static_cast<long long>(i + 1)) + std::string(". Vérifiez-la."_w);
            return result;
        }
        total += row_totals[i];
    }
    for (std::size_t j = 0; j < m; ++j) {
        if (column_totals[j] == 0) {
            result.stop_message =
                std::string("Votre matrice comporte (au moins) une colonne totalisant zéro : colonne "_w) +
                format_whole(static_cast<long long>(j + 1)) + std::string(". Vérifiez-la."_w);
            return result;
        }
    }
    // A single row or column leaves no factor to extract (and no degree of freedom).
    if (n < 2 || m < 2) {
        result.stop_message = std::string(n < 2 ? "Votre matrice a moins de 2 lignes" : "Votre matrice a moins de 2 colonnes") +
                              " : l'analyse factorielle est impossible.";
        return result;
    }

    double chi2 = 0;
    const double grand = static_cast<double>(total);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j) {
            const double expected = static_cast<double>(row_totals[i]) * static_cast<double>(column_totals[j]) / grand;
            const double d = static_cast<double>(cells[i * m + j]) - expected;
            chi2 += d * d / expected;
        }
    result.stats = format_whole(total) + "\r\n" + format_double(chi2) + "\r\n" +
                   format_whole(static_cast<long long>((n - 1) * (m - 1))) + "\r\n";

    if (m > n) {
        std::string t;
        for (std::string_view label : row_labels) (t += '\t') += label;
        t += "\r\n";
        for (std::size_t j = 0; j < m; ++j) {
            t += column_labels[j];
            for (std::size_t i = 0; i < n; ++i) {
                t += '\t';
                append_whole(t, cells[i * m + j]);
            }
            t += "\r\n";
        }
        result.transposed = std::move(t);
    }
    return result;
}

std::string transposed_matrix_path(std::string_view matrix_path) {
    std::string_view stem = matrix_path;
    if (stem.size() >= 4 && same_name(stem.substr(stem.size() - 4), ".txt")) stem.remove_suffix(4);
    return std::string(stem) + "_TRANSPOSEE.txt";
}

AfcLaunchPaths afc_launch_paths(const FileSystem& files, std::string_view matrix_path) {
    const std::string_view folder = matrix_path.substr(0, matrix_path.size() >= 4 ? matrix_path.size() - 4 : 0);
    const std::string transposed = transposed_matrix_path(matrix_path);
    const std::string_view transposed_stem = std::string_view(transposed).substr(0, transposed.size() - 4);
    // Every file a launch or facmap puts in the folder tells an earlier launch.
    static constexpr std::string_view launch_files[] = {"/ITEMLIGNES.txt", "/ITEMCOLONNES.txt", "/STATS.txt",
                                                        "/facmap_erreur.txt"};
    std::vector<StampedName> names;
    for (const std::string_view file : launch_files) names.push_back({folder, file});
    std::vector<std::string> results;
    for (const std::string_view file : afc_result_files) results.push_back("/" + std::string(file));
    for (const std::string& file : results) names.push_back({folder, file});
    names.push_back({transposed_stem, ".txt"});
    const std::string suffix = unused_stamp(files, "", names);
    return {std::string(folder) + suffix, std::string(transposed_stem) + suffix + ".txt"};
}

std::vector<std::string> facmap_arguments(std::string_view result_folder, std::string_view matrix_path) {
    const std::string r(result_folder);
    return {"--eigenvalues=" + r + "eigen.txt", "--rcoor=" + r + "corli.txt", "--rcontrib=" + r + "conli.txt",
            "--rcos2=" + r + "cosli.txt",       "--rdisto=" + r + "disli.txt", "--ccoor=" + r + "corco.txt",
            "--ccontrib=" + r + "conco.txt",    "--ccos2=" + r + "cosco.txt",  "--cdisto=" + r + "disco.txt",
            std::string(matrix_path)};
}

}  // namespace vd
