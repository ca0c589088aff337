// facmap's result files as the statistics window reads them back: the finalisation, and the 2- and
// 3-factor projections with what reads their files further on (the two-factor map, the planisphere,
// the angulations). The input is a selector byte, three factor bytes and a block byte, then the files
// cut at NUL bytes: eigen.txt, corco.txt, conco.txt, corli.txt, conli.txt and STATS.txt (the cos and
// dis files of a side copy its coordinates, whose shape they share). Selector bit 0 finalises before
// projecting; bit 1 chooses the 3-factor projection; bits 2-3 the sides ticked; bits 4-5 the
// eigenvalue and statistics lines.
//
// Promised: the block-by-block rewriting of an item file gives the whole-text rewriting; the
// finalisation rewrites all nine files, factors by decreasing eigenvalue and each item line with its
// label and its values, or fails and leaves all nine as they were; its graph is drawn at finite places
// with numbers for captions; a projection writes a file, shows a message or fails naming a file, and
// the file it writes holds numbers only where numbers stand, and is read back by the map that draws it.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/controls/window.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/afc_finalisation.h"
#include "statistics/analyses/afc_projections.h"
#include "statistics/analyses/angulation.h"
#include "statistics/maps/planisphere_file.h"
#include "statistics/maps/two_factor_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

using namespace vd;
namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 8> item_names = {"conco.txt", "conli.txt", "corco.txt", "corli.txt",
                                                         "cosco.txt", "cosli.txt", "disco.txt", "disli.txt"};

// The key the finalisation orders factors by: the eigenvalue times 10000, rounded.
std::optional<long long> eigen_key(std::string_view line) {
    const std::vector<std::string_view> fields = fuzz::fields_of(line);
    if (fields.size() < 2) return std::nullopt;
    const auto value = parse_number(fields[1]);
    return value ? round_to_whole(*value * 10000) : std::nullopt;
}

std::string first_point_as_comma(std::string_view value) {
    std::string out(value);
    if (const std::size_t point = out.find('.'); point != std::string::npos) out[point] = ',';
    return out;
}

// The rewriting of one item file block by block gives the whole-text rewriting, and fails where it fails.
void block_rewriting(std::string_view text, const std::vector<std::size_t>& order, std::size_t block) {
    std::string whole;
    bool whole_fails = false;
    try {
        rewrite_item_file(text, order, "corco.txt", whole);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        whole_fails = true;
    }
    ItemFileRewriter rewriter(order, "corco.txt");
    std::string blocks, out;
    bool regular = true;
    try {
        for (std::size_t at = 0; regular && at < text.size(); at += block) {
            out.clear();
            regular = rewriter.take(text.substr(at, block), out);
            if (regular) blocks += out;
        }
        out.clear();
        if (regular && (regular = rewriter.finish(out))) blocks += out;
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(whole_fails, "a line the blocks refuse is refused by the whole rewriting");
        return;
    }
    if (regular) {
        fuzz::check(!whole_fails, "a file the blocks rewrite is rewritten whole");
        fuzz::check(blocks == whole, "the blocks give the whole rewriting");
    }
}

void check_graph(const InertiaGraph& graph) {
    Window window("Form3");
    ControlRef picture = window.add(ControlKind::picture_box, "CO1_O3_P1");
    draw_inertia_graph(picture, graph);
    const std::string_view deviate_caption = "Ecart réduit à la loi normale : "_w;
    for (const DrawItem& item : picture.display_list()) {
        fuzz::check(std::isfinite(item.x1) && std::isfinite(item.y1) && std::isfinite(item.x2) && std::isfinite(item.y2),
                    "the graph is drawn at finite places");
        const std::string_view text = item.text;
        if (text.starts_with("Facteur ")) {
            const std::size_t colon = text.find(" : ");
            fuzz::check(colon != std::string_view::npos && text.ends_with(" %") &&
                            fuzz::written_number(text.substr(colon + 3, text.size() - colon - 5)),
                        "a factor's percentage is a number");
        } else if (text.starts_with("trace : ")) {
            const std::size_t end = text.find(". Chi-deux : ");
            fuzz::check(end != std::string_view::npos && fuzz::written_number(text.substr(8, end - 8)),
                        "the trace is a number");
        } else if (text.starts_with(deviate_caption)) {
            const std::string_view deviate = text.substr(deviate_caption.size());
            fuzz::check(deviate.empty() || fuzz::written_number(deviate), "the normal deviate is a number or nothing");
        }
    }
}

// Finalises the results in `folder`; false when the finalisation failed (every file then as it was).
bool finalise(const FileSystem& files, const fs::path& folder) {
    std::map<std::string, std::string> before;
    for (const std::string_view name : item_names) before[std::string(name)] = fuzz::file_bytes(folder / name);
    before["eigen.txt"] = fuzz::file_bytes(folder / "eigen.txt");
    AfcFinalisation result;
    try {
        result = FINALISER_RESULTATS_AFC(files, folder.string() + "/");
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        for (const auto& [name, bytes] : before)
            fuzz::check(fuzz::file_bytes(folder / name) == bytes, "a failed finalisation leaves every file as it was");
        return false;
    }
    fuzz::check(!result.refusal, "results written are finalised");

    // The factors by decreasing eigenvalue, every point a comma.
    const std::vector<std::string_view> old_eigen = fuzz::lines_of(before["eigen.txt"]);
    const std::string eigen = fuzz::file_bytes(folder / "eigen.txt");
    const std::vector<std::string_view> new_eigen = fuzz::lines_of(eigen);
    const std::size_t nb_factors = old_eigen.empty() ? 0 : old_eigen.size() - 1;
    fuzz::check(new_eigen.size() == nb_factors + 1, "the eigenvalue file keeps its lines");
    fuzz::check(old_eigen.empty() || new_eigen[0] == old_eigen[0], "the header stays");
    std::optional<long long> previous;
    for (std::size_t l = 1; l < new_eigen.size(); ++l) {
        fuzz::check(new_eigen[l].find('.') == std::string_view::npos, "an eigenvalue line has commas only");
        const auto key = eigen_key(new_eigen[l]);
        fuzz::check(key.has_value(), "a finalised eigenvalue is a number");
        fuzz::check(!previous || *key <= *previous, "factors come by decreasing eigenvalue");
        previous = key;
    }
    fuzz::check(result.graph.nb_facteurs == nb_factors, "the graph counts the factors");
    fuzz::check(result.graph.pourcentages.size() == std::min<std::size_t>(nb_factors, 25), "25 bars at most");

    // Each item line: its label, then its values in another order, their first point a comma.
    for (const std::string_view name : item_names) {
        const std::vector<std::string_view> old_lines = fuzz::lines_of(before[std::string(name)]);
        const std::string text = fuzz::file_bytes(folder / name);
        const std::vector<std::string_view> lines = fuzz::lines_of(text);
        // The last line is written without a line end: with no factor, an empty one (no label, no
        // value) reads back as no line at all.
        std::size_t kept = std::max<std::size_t>(old_lines.size(), 1);
        if (nb_factors == 0 && old_lines.size() > 1 && old_lines.back().empty()) --kept;
        fuzz::check(lines.size() == kept, "an item file keeps its lines");
        if (!old_lines.empty()) fuzz::check(lines[0] == old_lines[0], "the header stays");
        for (std::size_t l = 1; l < kept; ++l) {
            std::vector<std::string_view> old_fields = fuzz::fields_of(old_lines[l]);
            std::vector<std::string_view> fields = fuzz::fields_of(lines[l]);
            fuzz::check(fields.size() == nb_factors + 1 && old_fields.size() == fields.size(), "one value per factor");
            fuzz::check(fields[0] == old_fields[0], "an item keeps its label");
            std::vector<std::string> expected;
            for (std::size_t f = 1; f < old_fields.size(); ++f) expected.push_back(first_point_as_comma(old_fields[f]));
            std::vector<std::string> got(fields.begin() + 1, fields.end());
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            fuzz::check(expected == got, "an item keeps its values");
        }
    }
    check_graph(result.graph);
    return true;
}

bool starts_like_a_tail(std::string_view label) {
    return label.starts_with("**") || label.starts_with("###") || label.starts_with("&");
}

// The result of a projection that wrote a file; one that failed named a file, one refused wrote nothing.
template <class Projection>
std::optional<ProjectionResult> written_projection(Projection project) {
    ProjectionResult result;
    try {
        result = project();
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return std::nullopt;
    }
    if (result.message) {
        fuzz::check(result.texte.empty(), "a projection refused writes nothing");
        return std::nullopt;
    }
    return result;
}

void two_factors(const FileSystem& files, const ProjectionInputs& inputs, int a1, int a2, bool finalised) {
    const auto written = written_projection([&] { return PROJECTION_2_FACTEURS(files, inputs, a1, a2); });
    if (!written) return;
    const ProjectionResult& result = *written;
    const std::vector<std::string_view> lines = fuzz::lines_of(result.texte);
    fuzz::check(!lines.empty(), "a projection has its count line");
    const std::size_t slash = lines[0].find('/');
    fuzz::check(slash != std::string_view::npos, "the count line is C/R");
    const auto columns = parse_whole(lines[0].substr(0, slash));
    const auto rows = parse_whole(lines[0].substr(slash + 1));
    fuzz::check(columns && rows && *columns == result.nb_colonnes && *columns >= 0 && *rows >= 0, "C and R are counts");
    const auto n = static_cast<std::size_t>(*columns + *rows);
    fuzz::check(n >= 1 && lines.size() > n && result.classes_contribution.size() == n, "a line per item");
    long long farthest = 0;
    bool plain_labels = true;
    for (std::size_t k = 1; k <= n; ++k) {
        const std::vector<std::string_view> fields = fuzz::fields_of(lines[k]);
        fuzz::check(fields.size() == 5, "an item line has five fields");
        plain_labels = plain_labels && !starts_like_a_tail(fields[0]);
        for (int axis = 0; axis < 2; ++axis) {
            const auto place = parse_whole(fields[1 + axis]);
            fuzz::check(place && *place >= 200 && *place <= 9800, "a position lies in 200..9800");
            farthest = std::max(farthest, std::abs(*place - 5000));
            fuzz::check(fields[3 + axis] == "0" || fields[3 + axis] == "1" || fields[3 + axis] == "2",
                        "a contribution class is 0, 1 or 2");
        }
    }
    fuzz::check(farthest == 4800, "the farthest item lies 4800 from the centre");
    fuzz::check(result.chemin.ends_with(factor_suffix({a1, a2}) + ".txt"), "the file is named by its factors");
    // The map of the statistics window draws what the projection wrote.
    if (!finalised || !plain_labels) return;
    std::vector<std::string> copy(lines.begin(), lines.end());
    try {
        const ProjectionMap map = read_projection_map(copy, result.chemin);
        fuzz::check(map.items.size() == n && map.nb_colonnes == result.nb_colonnes, "the map reads every item");
    } catch (const Failure&) {
        fuzz::check(false, "the map reads a projection of finalised results");
    }
}

void three_factors(const FileSystem& files, const ProjectionInputs& inputs, int a1, int a2, int a3, bool finalised) {
    const auto written = written_projection([&] { return PROJECTION_3_FACTEURS(files, inputs, a1, a2, a3); });
    if (!written) return;
    const ProjectionResult& result = *written;
    const std::vector<std::string_view> lines = fuzz::lines_of(result.texte);
    fuzz::check(!lines.empty() && lines[0].starts_with("&"), "a planisphere file has its count line");
    const std::size_t slash = lines[0].find('/');
    fuzz::check(slash != std::string_view::npos, "the count line is &C/R");
    const auto columns = parse_whole(lines[0].substr(1, slash - 1));
    const auto rows = parse_whole(lines[0].substr(slash + 1));
    fuzz::check(columns && rows && *columns == result.nb_colonnes && *columns >= 0 && *rows >= 0, "C and R are counts");
    const auto n = static_cast<std::size_t>(*columns + *rows);
    fuzz::check(lines.size() > n, "a line per item");
    bool plain_labels = true;
    for (std::size_t k = 1; k <= n; ++k) {
        const std::vector<std::string_view> fields = fuzz::fields_of(lines[k]);
        fuzz::check(fields.size() == 7, "an item line has seven fields");
        plain_labels = plain_labels && !starts_like_a_tail(fields[0]);
        for (std::size_t f = 1; f < 7; ++f) fuzz::check(fuzz::written_number(fields[f]), "a planisphere value is a number");
        const double longitude = *parse_number(fields[1]);
        const double latitude = *parse_number(fields[2]);
        fuzz::check(longitude >= 0 && longitude <= 360, "a longitude lies in 0..360");
        fuzz::check(latitude >= -90 && latitude <= 90, "a latitude lies in -90..90");
        fuzz::check(*parse_number(fields[3]) >= 0, "a radius is a distance");
    }
    fuzz::check(result.chemin.ends_with(factor_suffix({a1, a2, a3}) + ".txt"), "the file is named by its factors");
    if (!finalised || !plain_labels) return;
    // The planisphere draws it, and the angulations measure it.
    try {
        const PlanisphereFile file = read_planisphere_file(result.texte, result.chemin);
        fuzz::check(file.items.size() == n && file.columns == result.nb_colonnes, "the planisphere reads every item");
    } catch (const Failure&) {
        fuzz::check(false, "the planisphere reads a projection of finalised results");
    }
    if (n > 40) return;
    try {
        const std::string angles = ANGULATIONS_3(result.texte, result.chemin);
        const std::vector<std::string_view> angle_lines = fuzz::lines_of(angles);
        fuzz::check(angle_lines.size() == n * (n - 1), "a line per ordered pair");
        for (const std::string_view line : angle_lines) {
            const std::vector<std::string_view> fields = fuzz::fields_of(line);
            fuzz::check(fields.size() >= 4 && fuzz::written_number(fields[fields.size() - 2]),
                        "an angle is a number");
            const double angle = *parse_number(fields[fields.size() - 2]);
            const auto d = parse_whole(fields.back());
            fuzz::check(angle >= 0 && angle <= 180 && d && *d >= 0 && *d <= 180, "angles lie in 0..180");
        }
    } catch (const Failure&) {
        fuzz::check(false, "the angulation reads a planisphere file");
    }
}

}  // namespace

VD_FUZZ_ENTRY(afc_results) {
    static fuzz::ScratchFolder scratch("afc-results");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned selector = fuzz::take_byte(input);
    const int a1 = 1 + static_cast<int>(fuzz::take_byte(input) % 8);
    const int a2 = 1 + static_cast<int>(fuzz::take_byte(input) % 8);
    const int a3 = 1 + static_cast<int>(fuzz::take_byte(input) % 8);
    const std::size_t block = 1 + fuzz::take_byte(input) % 64;
    const std::string_view eigen = fuzz::next_piece(input);
    const std::string_view corco = fuzz::next_piece(input);
    const std::string_view conco = fuzz::next_piece(input);
    const std::string_view corli = fuzz::next_piece(input);
    const std::string_view conli = fuzz::next_piece(input);
    const std::string_view stats = fuzz::next_piece(input);

    std::vector<std::size_t> order;
    try {
        order = factor_order(eigen, "eigen.txt");
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        for (std::size_t k = 0; k < static_cast<std::size_t>(1 + a1 % 4); ++k) order.push_back(k);
    }
    std::vector<std::size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k) fuzz::check(sorted[k] == k, "the factor order ranks every factor once");
    block_rewriting(corco, order, block);

    const fs::path folder = fuzz::fresh_folder(scratch, "R");
    fuzz::put_file(folder / "eigen.txt", eigen);
    const std::pair<const char*, std::string_view> written[] = {
        {"corco.txt", corco}, {"cosco.txt", corco}, {"disco.txt", corco}, {"conco.txt", conco}, {"corli.txt", corli},
        {"cosli.txt", corli}, {"disli.txt", corli}, {"conli.txt", conli}, {"STATS.txt", stats}};
    for (const auto& [name, text] : written) fuzz::put_file(folder / name, text);

    const bool finalised = (selector & 1) && finalise(files, folder);
    ProjectionInputs inputs;
    const unsigned sides = (selector >> 2) & 3;
    if (sides != 2) inputs.colonnes = (folder / "corco.txt").string();
    if (sides != 1) inputs.lignes = (folder / "corli.txt").string();
    if (sides == 3 && (selector & 0x40)) inputs.colonnes.reset(), inputs.lignes.reset();
    inputs.valeurs_propres = selector & 0x10;
    inputs.statistiques = selector & 0x20;
    if (selector & 2) three_factors(files, inputs, a1, a2, a3, finalised);
    else two_factors(files, inputs, a1, a2, finalised);
    return 0;
}
