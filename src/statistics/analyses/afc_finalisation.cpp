#include "statistics/analyses/afc_finalisation.h"

#include "platform/controls/color.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/parallel_jobs.h"
#include "platform/text.h"
#include "toolkit/shown_path.h"
#include "toolkit/count_texts.h"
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

bool ItemFileRewriter::rewrite(std::string_view line, bool ended, std::string& out) {
    if (ended) {
        if (line.size() < 2 || line[line.size() - 2] != '\r') return false;
        line.remove_suffix(2);
    }
    if (std::memchr(line.data(), '\r', line.size()) != nullptr) return false;
    // A header is written with its line end; each later line is preceded by one, so that the last
    // line of the file has none.
    if (lines_ == 0) {
        if (!ended) return false;  // a header without a line end gains one: the general rule
        out.append(line);
        out.append("\r\n");
    } else {
        if (lines_ > 1) out.append("\r\n");
        const std::size_t at = out.size();
        out.resize(at + line.size());
        rewrite_line(line, order_, fields_, out.data() + at, path_, lines_ + 1);
    }
    ++lines_;
    return true;
}

bool ItemFileRewriter::take(std::string_view block, std::string& out) {
    if (!pending_.empty()) {
        const auto* lf = static_cast<const char*>(std::memchr(block.data(), '\n', block.size()));
        if (!lf) {
            pending_.append(block);
            return true;
        }
        const auto length = static_cast<std::size_t>(lf - block.data()) + 1;
        pending_.append(block.substr(0, length));
        block.remove_prefix(length);
        if (!rewrite(pending_, true, out)) return false;
        pending_.clear();
    }
    while (const auto* lf = static_cast<const char*>(std::memchr(block.data(), '\n', block.size()))) {
        const auto length = static_cast<std::size_t>(lf - block.data()) + 1;
        if (!rewrite(block.substr(0, length), true, out)) return false;
        block.remove_prefix(length);
    }
    pending_.assign(block);
    return true;
}

bool ItemFileRewriter::finish(std::string& out) {
    // An empty file gains a line end: the general rule.
    if (pending_.empty()) return lines_ > 0;
    return rewrite(pending_, false, out);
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

AfcFinalisation FINALISER_RESULTATS_AFC(const FileSystem& files, std::string_view folder, unsigned threads) {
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
        result.refusal =
            std::string("Les résultats de l'analyse factorielle ne sont pas encore écrits : "_w) + shown_path(files, eigen_path);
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
            // Kept in single precision: a value beyond it would give the graph no scale.
            // The line named is the factor's line in the file as written, before the factors are sorted.
            if (!value || !std::isfinite(static_cast<float>(*value)))
                throw Failure("pourcentage d'inertie illisible", eigen_path, static_cast<long>(order[l - 1] + 2));
            graph.pourcentages.push_back(static_cast<float>(*value));
        }
    }
    graph.nb_facteurs = lines.empty() ? 0 : lines.size() - 1;

    // Each item file is read once, in blocks, checked (one value per factor on each line) and rewritten
    // as it is read, and written aside; the nine files take their names only once all eight are
    // rewritten, so that a malformed file leaves all nine as facmap wrote them. Small blocks rather
    // than whole files: the files of the rows run to tens of megabytes, and fresh memory of that size
    // costs more in page faults than the whole rewriting. The files are independent: they are
    // rewritten side by side, the four files of the rows (one line per row of the matrix) first.
    constexpr std::size_t reading_order[] = {2, 4, 6, 8, 1, 3, 5, 7};  // in afc_result_files
    constexpr std::size_t block_size = 256 * 1024;
    std::string_view staging_folder = folder;
    if (!staging_folder.empty() && (staging_folder.back() == '/' || staging_folder.back() == '\\'))
        staging_folder.remove_suffix(1);
    const FileStaging staging(files, staging_folder);
    std::vector<StagedFile> staged(std::size(afc_result_files));
    run_jobs(std::size(reading_order), threads, [&](unsigned, std::size_t job) {
        const std::size_t f = reading_order[job];
        const std::string path = dir + std::string(afc_result_files[f]);
        ItemFileRewriter rewriter(order, path);
        bool regular = true;
        std::string out;
        StagedFile file = staging.stage_pieces(path, [&](const FileStaging::PieceSink& put) {
            files.read_blocks(path, block_size, [&](std::string_view block) {
                out.clear();
                regular = rewriter.take(block, out);
                if (regular) put(out);
                return regular;
            });
            out.clear();
            if (regular && (regular = rewriter.finish(out))) put(out);
        });
        if (!regular) {
            // Line ends other than facmap's: the whole text, by the general rule.
            file = staging.stage(path, rewrite_item_file(files.read_file(path), order, path));
        }
        staged[f] = std::move(file);
    });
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
    picture.print(count_text(static_cast<long long>(graph.nb_facteurs), "facteur.", "facteurs."));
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
    if (chi2 && degrees && *degrees > 0) {
        // A statistics file edited by hand can hold degrees that leave the deviate undefined.
        const double value = normal_deviate(*chi2, *degrees);
        if (std::isfinite(value)) deviate += format_decimals(value, 3);
    }
    picture.set_current(200, picture.current_y());
    picture.print(deviate);
}

}  // namespace vd
