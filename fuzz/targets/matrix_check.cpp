// The check of a matrix before the correspondence analysis: the input is the matrix file. A matrix the
// check lets through is the one facmap is started on (transposed when it has more columns than rows),
// so facmap's own reader must take it, with the same grand total. A refusal that says a value is
// negative, or too large, points at a value written so.

#include "facmap/matrix_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "statistics/analyses/afc_launch.h"

#include <algorithm>
#include <cmath>

using namespace vd;

namespace {

std::size_t line_count(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    return lines.size();
}

std::size_t longest_digit_run(std::string_view text) {
    std::size_t longest = 0, run = 0;
    for (const char c : text) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace

VD_FUZZ_ENTRY(matrix_check) {
    const std::string_view matrix = fuzz::bytes_of(data, size);
    const AfcPreparation prepared = prepare_afc(matrix);
    fuzz::check(line_count(prepared.item_lignes) == static_cast<std::size_t>(prepared.nb_lignes), "a row label a row");
    fuzz::check(line_count(prepared.item_colonnes) == static_cast<std::size_t>(prepared.nb_colonnes), "a column label a column");
    if (prepared.stop_message) {
        fuzz::check(prepared.stats.empty() && !prepared.transposed, "a refused matrix leaves no statistics");
        // A value said to be negative is written with a minus sign; one said to be too large with
        // more than nine digits or an exponent.
        if (prepared.stop_message->find("négative"_w) != std::string::npos)
            fuzz::check(matrix.find('-') != std::string_view::npos, "a negative value has its minus sign");
        if (prepared.stop_message->find("trop grande") != std::string::npos)
            fuzz::check(matrix.find_first_of("eE") != std::string_view::npos || longest_digit_run(matrix) >= 10,
                        "a value too large has ten digits or an exponent");
        return 0;
    }
    fuzz::check(prepared.nb_lignes >= 2 && prepared.nb_colonnes >= 2, "a matrix analysed has 2 rows and 2 columns");
    fuzz::check(prepared.transposed.has_value() == (prepared.nb_colonnes > prepared.nb_lignes),
                "a matrix of more columns than rows is transposed");
    std::vector<std::string_view> stats;
    split_lines(prepared.stats, stats);
    fuzz::check(stats.size() == 3, "three lines of statistics");
    const auto total = parse_whole(stats[0]);
    fuzz::check(total && *total > 0, "N is a whole number above 0");
    const auto chi2 = parse_number(stats[1]);
    fuzz::check(chi2 && std::isfinite(*chi2) && *chi2 >= 0, "the chi-square is a number");

    const facmap::MatrixReading reading = facmap::parse_matrix(prepared.transposed ? *prepared.transposed : std::string(matrix));
    if (!reading.table) std::fprintf(stderr, "facmap refuses: %s\n", reading.error.c_str());
    fuzz::check(reading.table.has_value(), "facmap reads the matrix the check lets through");
    fuzz::check(reading.table->counts.sum() == static_cast<double>(*total), "facmap counts the same N");
    return 0;
}
