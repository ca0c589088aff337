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

namespace {

// Writes at `out` the line `line` (line `number` of the file `path`) of an item file rewritten: its
// label, then the value of the factor of each rank, its first "." turned into ","; returns the end.
// The line keeps its length. Throws Failure unless the line holds one value per factor.
char* rewrite_line(std::string_view line, const std::vector<std::size_t>& order, StringSplit& fields, char* out,
                   std::string_view path, std::size_t number) {
    DECOUPER_CHAINE(line, "\t", fields);
    if (fields.size() != order.size() + 1)
        throw Failure("ligne sans une valeur par facteur", std::string(path), static_cast<long>(number));
    const std::string_view label = fields[0];
    if (!label.empty()) std::memcpy(out, label.data(), label.size());
    out += label.size();
    for (const std::size_t factor : order) {
        const std::string_view value = fields[factor + 1];
        *out++ = '\t';
        if (!value.empty()) std::memcpy(out, value.data(), value.size());
        // The point of a number stands in its first characters: a plain loop finds it sooner than a
        // call would.
        for (char* c = out; c != out + value.size(); ++c)
            if (*c == '.') {
                *c = ',';
                break;
            }
        out += value.size();
    }
    return out;
}

}  // namespace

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
        cursor = rewrite_line(lines[l], order, fields, cursor, path, l + 1);
    }
    out.resize(static_cast<std::size_t>(cursor - out.data()));
}

std::string rewrite_item_file(std::string_view text, const std::vector<std::size_t>& order, std::string_view path) {
    std::string out;
    rewrite_item_file(text, order, path, out);
    return out;
}

std::string_view rewrite_item_text(std::string& text, const std::vector<std::size_t>& order, std::string_view path,
                                   std::string& spare) {
    // Every line ends with CR LF, as facmap writes them: each rewritten line, as long as the line it
    // replaces, is built aside and copied back over it, so that no buffer of the file's size is added.
    // Any other line end makes the text change length: it is rewritten into `spare`.
    const auto general = [&]() -> std::string_view {
        rewrite_item_file(text, order, path, spare);
        return spare;
    };
    char* const begin = text.data();
    const std::size_t size = text.size();
    const auto line_end = [&](std::size_t at) -> std::optional<std::size_t> {
        // The end of the line that starts at `at` when it ends with CR LF or with the text, and holds
        // no other CR or LF.
        const auto* lf = static_cast<const char*>(std::memchr(begin + at, '\n', size - at));
        const std::size_t end = lf ? static_cast<std::size_t>(lf - begin) - 1 : size;
        if (lf && (end < at || end == static_cast<std::size_t>(-1) || begin[end] != '\r')) return std::nullopt;
        if (std::memchr(begin + at, '\r', end - at) != nullptr) return std::nullopt;
        return end;
    };
    const auto header = line_end(0);
    // A header without a line end gains one.
    if (!header || *header == size) return general();
    // Every line end is looked at before the first line changes.
    std::vector<std::size_t> ends;
    for (std::size_t at = *header + 2; at < size;) {
        const auto end = line_end(at);
        if (!end) return general();
        ends.push_back(*end);
        at = *end + 2;
    }
    StringSplit fields;
    std::string line;
    std::size_t at = *header + 2;
    for (std::size_t l = 0; l < ends.size(); ++l) {
        line.resize(ends[l] - at);
        rewrite_line(std::string_view(begin + at, line.size()), order, fields, line.data(), path, l + 2);
        if (!line.empty()) std::memcpy(begin + at, line.data(), line.size());
        at = ends[l] + 2;
    }
    // Up to the end of the last line, without its line end.
    return std::string_view(begin, ends.empty() ? *header + 2 : ends.back());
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
    const std::string finalised_eigen = rewrite_eigen_file(eigen, order);
    std::vector<std::string_view> lines;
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

    // Each item file is read once, checked (one value per factor on each line), rewritten in its own
    // buffer and written aside; the nine files take their names only once all eight are rewritten, so
    // that a malformed file leaves all nine as facmap wrote them. One buffer serves the eight files,
    // the four files of the rows (one line per row of the matrix, the largest) first: a buffer that
    // grows is filled with zeros, and it grows then once. More threads were tried: on a loaded machine
    // their buffers cost more in page faults than they save.
    constexpr std::size_t reading_order[] = {2, 4, 6, 8, 1, 3, 5, 7};  // in afc_result_files
    std::string_view staging_folder = folder;
    if (!staging_folder.empty() && (staging_folder.back() == '/' || staging_folder.back() == '\\'))
        staging_folder.remove_suffix(1);
    const FileStaging staging(files, staging_folder);
    std::vector<StagedFile> staged(std::size(afc_result_files));
    std::string text, spare;
    for (const std::size_t f : reading_order) {
        const std::string path = dir + std::string(afc_result_files[f]);
        files.read_file_into(path, text);
        staged[f] = staging.stage(path, rewrite_item_text(text, order, path, spare));
    }
    files.write_file(eigen_path, finalised_eigen);
    for (std::size_t f = 1; f < std::size(afc_result_files); ++f) staging.commit(staged[f]);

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
