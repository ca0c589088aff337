#include "statistics/analyses/afc_finalisation.h"

#include "platform/controls/color.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/index_sort.h"
#include "toolkit/string_split.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vd {

namespace {

constexpr std::size_t graph_factors = 25;
constexpr std::size_t listed_factors = 10;

// The n-th TAB-separated field (from 0); nothing when the line is shorter.
std::optional<std::string_view> field(std::string_view line, std::size_t n) {
    std::size_t start = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) return std::nullopt;
        start = tab + 1;
    }
    const std::size_t end = line.find('\t', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

std::vector<std::size_t> factor_order(std::string_view eigen_text, std::string_view path) {
    std::vector<std::string_view> lines;
    split_lines(eigen_text, lines);
    // The key of a factor is its eigenvalue times 10000, rounded: factors that agree to four decimals
    // tie, and the ascending sort read from its end puts the later of them first.
    std::vector<std::int32_t> keys;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const auto text = field(lines[l], 1);
        const auto value = text ? parse_number(*text) : std::nullopt;
        const auto key = value ? round_to_whole(*value * 10000) : std::nullopt;
        if (!key || *key < std::numeric_limits<std::int32_t>::min() || *key > std::numeric_limits<std::int32_t>::max())
            throw Failure("valeur propre illisible", std::string(path), static_cast<long>(l + 1));
        keys.push_back(static_cast<std::int32_t>(*key));
    }
    std::vector<std::size_t> order;
    TRIER_INDICES(keys, order);
    std::reverse(order.begin(), order.end());
    return order;
}

void rewrite_item_file(std::string_view text, const std::vector<std::size_t>& order, std::string_view path,
                       std::string& out) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    // The fields only change places, so the text keeps its length but for its line ends: one
    // sizing of the buffer, then plain copies into it.
    out.resize(text.size() + 2 * lines.size() + 2);
    char* cursor = out.data();
    const auto put = [&cursor](std::string_view piece) {
        if (!piece.empty()) std::memcpy(cursor, piece.data(), piece.size());
        cursor += piece.size();
    };
    if (!lines.empty()) put(lines[0]);
    put("\r\n");
    StringSplit fields;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        if (l > 1) put("\r\n");
        DECOUPER_CHAINE(lines[l], "\t", fields);
        put(fields[0]);
        for (std::size_t j = 1; j < fields.size(); ++j) {
            const std::size_t source = j - 1 < order.size() ? order[j - 1] + 1 : fields.size();
            if (source >= fields.size())
                throw Failure("ligne sans une valeur par facteur", std::string(path), static_cast<long>(l + 1));
            *cursor++ = '\t';
            char* value = cursor;
            put(fields[source]);
            // The first "." of the value becomes ",".
            if (void* point = std::memchr(value, '.', static_cast<std::size_t>(cursor - value)))
                *static_cast<char*>(point) = ',';
        }
    }
    out.resize(static_cast<std::size_t>(cursor - out.data()));
}

std::string rewrite_item_file(std::string_view text, const std::vector<std::size_t>& order, std::string_view path) {
    std::string out;
    rewrite_item_file(text, order, path, out);
    return out;
}

std::string rewrite_eigen_file(std::string_view text, const std::vector<std::size_t>& order) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::string out;
    if (!lines.empty()) out += lines[0];
    out += "\r\n";
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0) out += "\r\n";
        for (char c : lines[order[k] + 1]) out += c == '.' ? ',' : c;
    }
    return out;
}

AfcFinalisation FINALISER_RESULTATS_AFC(const FileSystem& files, std::string_view folder) {
    AfcFinalisation result;
    const std::string dir(folder);
    const std::string error_path = dir + "facmap_erreur.txt";
    if (files.file_exists(error_path)) {
        std::vector<std::string> reason = files.read_lines(error_path);
        result.refusal = std::string("L'analyse factorielle a échoué : "_w) + (reason.empty() ? std::string() : reason[0]);
        return result;
    }
    const std::string eigen_path = dir + "eigen.txt";
    if (!files.file_exists(eigen_path)) {
        result.refusal = std::string("Les résultats de l'analyse factorielle ne sont pas encore écrits : "_w) + eigen_path;
        return result;
    }

    const std::string eigen = files.read_file(eigen_path);
    const std::vector<std::size_t> order = factor_order(eigen, eigen_path);
    // Every item file is checked (one value per factor on each line) before the first file is
    // written back, so that a malformed file leaves all nine as facmap wrote them. The files are
    // then read again one at a time: two buffers serve all eight, however large they are.
    std::string in;
    std::string rewritten;
    std::vector<std::string_view> lines;
    for (std::size_t f = 1; f < std::size(afc_result_files); ++f) {
        const std::string path = dir + std::string(afc_result_files[f]);
        files.read_file_into(path, in);
        split_lines(in, lines);
        for (std::size_t l = 1; l < lines.size(); ++l)
            if (static_cast<std::size_t>(std::count(lines[l].begin(), lines[l].end(), '\t')) != order.size())
                throw Failure("ligne sans une valeur par facteur", path, static_cast<long>(l + 1));
    }
    const std::string finalised_eigen = rewrite_eigen_file(eigen, order);
    files.write_file(eigen_path, finalised_eigen);
    for (std::size_t f = 1; f < std::size(afc_result_files); ++f) {
        const std::string path = dir + std::string(afc_result_files[f]);
        files.read_file_into(path, in);
        rewrite_item_file(in, order, path, rewritten);
        files.write_file(path, rewritten);
    }

    split_lines(finalised_eigen, lines);
    InertiaGraph& graph = result.graph;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const auto eigenvalue = field(lines[l], 1);
        graph.trace += static_cast<float>(eigenvalue ? parse_number(*eigenvalue).value_or(0) : 0);
        if (l <= graph_factors) {
            const auto percentage = field(lines[l], 2);
            const auto value = percentage ? parse_number(*percentage) : std::nullopt;
            if (!value) throw Failure("pourcentage d'inertie illisible", eigen_path, static_cast<long>(l + 1));
            graph.pourcentages.push_back(static_cast<float>(*value));
        }
    }
    graph.nb_facteurs = lines.empty() ? 0 : lines.size() - 1;
    const std::string stats_path = dir + "STATS.txt";
    if (files.file_exists(stats_path)) graph.stats = files.read_lines(stats_path);
    return result;
}

double normal_deviate(double chi2, double degrees) {
    const double v = 2.0 / (9.0 * degrees);
    return (std::cbrt(chi2 / degrees) - (1.0 - v)) / std::sqrt(v);
}

void draw_inertia_graph(ControlRef picture, const InertiaGraph& graph) {
    picture.clear();
    const std::size_t nf = graph.pourcentages.size();
    float largest = 0;
    for (float p : graph.pourcentages) largest = std::max(largest, p);
    // With every percentage at 0 there is no scale: no bar is drawn.
    if (nf > 0 && largest > 0) {
        const double scale = round_half_even(2000.0 / largest);
        const double h = round_half_even(5000.0 / static_cast<double>(nf));
        for (std::size_t k = 0; k < nf; ++k) {
            const double x = 200 + static_cast<double>(k) * h;
            const double height = round_half_even(graph.pourcentages[k] * scale);
            picture.draw_box(x, 2500, x + h - 40, 2500 - height, rgb(250, 100, 100), true);
        }
    }
    picture.set_current(1000, 150);
    picture.print(format_whole(static_cast<long long>(graph.nb_facteurs)) + " facteurs.");
    double y = 150;
    for (std::size_t k = 0; k < std::min(nf, listed_factors); ++k) {
        picture.set_current(3000, y);
        picture.print("Facteur " + format_whole(static_cast<long long>(k + 1)) + " : " +
                      format_decimals(graph.pourcentages[k], 2) + " %");
        y = picture.current_y();
    }
    const auto stat = [&](std::size_t k) { return k < graph.stats.size() ? graph.stats[k] : std::string(); };
    picture.set_current(200, 2700);
    picture.print("trace : " + format_decimals(graph.trace, 5) + ". Chi-deux : " + stat(1) + " pour " + stat(2) +
                  std::string(" degrés de liberté."_w));
    std::string deviate = std::string("Ecart réduit à la loi normale : "_w);
    const auto chi2 = parse_number(stat(1));
    const auto degrees = parse_number(stat(2));
    if (chi2 && degrees && *degrees > 0) deviate += format_decimals(normal_deviate(*chi2, *degrees), 3);
    picture.set_current(200, picture.current_y());
    picture.print(deviate);
}

}  // namespace vd
