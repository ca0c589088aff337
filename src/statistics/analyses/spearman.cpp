/*
 * Ranks two columns of counts independently and measures how far the two rankings differ. SPEARMAN
 * parses and checks the whole list before ranking, with labels, x and y filled together so that
 * index i stays the same item throughout. It then writes one line per item, ending with the
 * running sum of squared rank differences, and closes with four lines of figures, the coefficient
 * last.
 */
#include "statistics/analyses/spearman.h"

#include <algorithm>
#include <numeric>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/string_split.h"

namespace vd {

// Positions are sorted instead of the values, so each rank can be stored back at its item's place
// and the result follows the input order.
std::vector<std::int64_t> spearman_ranks(const std::vector<std::int64_t>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    std::vector<std::int64_t> ranks(values.size(), 0);
    std::int64_t r = 0;  // items ranked so far
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start;
        while (end < order.size() && values[order[end]] == values[order[start]]) ++end;
        const std::int64_t c = static_cast<std::int64_t>(end - start);
        // The mean rank r + 1 + (c - 1) / 2, twice over so that it stays whole.
        const std::int64_t twice = 2 * r + c + 1;
        // With one item already ranked, a tie of two gives twice = 5: 2.5 is cut to 2, which is
        // even and stays. With two already ranked, twice = 7: 3.5 is cut to 3, which is odd and
        // becomes 4.
        std::int64_t rank = twice / 2;
        if (twice % 2 != 0 && rank % 2 != 0) ++rank;  // a half goes to the even neighbour
        for (std::size_t k = start; k < end; ++k) ranks[order[k]] = rank;
        r += c;
        start = end;
    }
    return ranks;
}

namespace {

std::int64_t item_value(std::string_view field, std::string_view file, long line) {
    const auto value = parse_whole(field);
    if (!value || *value < 0)
        throw Failure(std::string("valeur non entière ou négative : "_w) + std::string(field), std::string(file), line);
    return *value;
}

}  // namespace

SpearmanResult SPEARMAN(std::string_view list_text, std::string_view file) {
    StringSplit lines;
    DECOUPER_CHAINE(list_text, "\r\n", lines);
    std::vector<std::string_view> items = lines.pieces();
    if (!items.empty() && items.back().empty()) items.pop_back();

    std::vector<std::string_view> labels;
    std::vector<std::int64_t> x, y;
    StringSplit fields;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const long line = static_cast<long>(i) + 1;
        DECOUPER_CHAINE_BIS(items[i], "\t", fields);
        if (fields.size() < 3) throw Failure("ligne de moins de trois champs", std::string(file), line);
        labels.push_back(trim_typed_blanks(fields[0]));
        x.push_back(item_value(fields[1], file, line));
        y.push_back(item_value(fields[2], file, line));
    }
    SpearmanResult result;
    const std::size_t n = labels.size();
    // The divisor computed below is 0 for one item or none, so the ratios could not be formed.
    if (n < 2) {
        result.refusal = std::string("La liste compte moins de deux items : le coefficient de Spearman ne peut être calculé."_w);
        return result;
    }
    const std::vector<std::int64_t> rank_x = spearman_ranks(x);
    const std::vector<std::int64_t> rank_y = spearman_ranks(y);
    std::string& out = result.texte;
    double s = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(rank_x[i] - rank_y[i]);
        // s accumulates across items: the column shows partial sums, and its last value is the one
        // the closing figures use.
        s += d * d;
        out += labels[i];
        for (const std::int64_t v : {x[i], y[i], rank_x[i], rank_y[i]}) {
            out.push_back('\t');
            append_whole(out, v);
        }
        out.push_back('\t');
        append_double(out, s);
        out += "\r\n";
    }
    const double nn = static_cast<double>(n);
    const double d = nn * (nn * nn - 1) / 3;
    for (const double v : {d, s / d, 2 * s / d, 1 - 2 * s / d}) {
        append_double(out, v);
        out += "\r\n";
    }
    return result;
}

}  // namespace vd
