/*
 * Turns the coordinates and contributions of a correspondence analysis into the text of a map
 * file, for two factors or three. Both projections read columns before rows, pair each coordinates
 * file line by line with the contribution file beside it, then append the inertia and STATS.txt
 * lines asked for, taken from the folder of the chosen coordinates. Nothing is written to disk
 * here: the caller gets a text and a path, or a message to test first, while a value that is not a
 * number throws Failure.
 */
#include "statistics/analyses/afc_projections.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/string_split.h"
#include "toolkit/typed_number.h"

#include <cmath>
#include <numbers>

namespace vd {

namespace {

// Only the first point changes: "12.5" gives "12,5", but "1.2.3" gives "1,2.3".
std::string first_point_as_comma(std::string_view value) {
    std::string out(value);
    if (const std::size_t point = out.find('.'); point != std::string::npos) out[point] = ',';
    return out;
}

// The lines of a file after its header.
std::vector<std::string> lines_after_header(const FileSystem& files, const std::string& path) {
    std::vector<std::string> lines = files.read_lines(path);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

double read_value(std::string_view text, const std::string& path, std::size_t line) {
    const auto value = parse_number(text);
    if (!value) throw Failure(std::string("valeur non numérique"_w), path, static_cast<long>(line));
    return *value;
}

// A coordinate too large for the map's scale: no place could be written for its item.
[[noreturn]] void beyond_scale(const std::string& path, std::size_t line) {
    throw Failure(std::string("coordonnée hors limites"_w), path, static_cast<long>(line));
}

// The inertia text of each factor of the eigenvalue file of `folder`: its third field, first "."
// turned into ",".
std::vector<std::string> inertia_texts(const FileSystem& files, std::string_view folder) {
    const std::string path = std::string(folder) + "/eigen.txt";
    std::vector<std::string> texts;
    StringSplit fields;
    const std::vector<std::string> lines = lines_after_header(files, path);
    for (const std::string& line : lines) {
        DECOUPER_CHAINE(line, "\t", fields);
        // A line with fewer than three fields still adds an empty text: factor f is looked up at
        // index f - 1, so skipping it would shift every later factor.
        texts.push_back(fields.size() > 2 ? first_point_as_comma(fields[2]) : std::string());
    }
    return texts;
}

void append_tail(std::string& out, const FileSystem& files, std::string_view folder, const ProjectionInputs& inputs,
                 const std::vector<std::string>& inertia) {
    if (inputs.valeurs_propres) {
        for (std::size_t c = 0; c < inertia.size() && c < 25; ++c) out += "***" + inertia[c] + "\r\n";
    }
    if (inputs.statistiques) {
        for (const std::string& line : files.read_lines(std::string(folder) + "/STATS.txt")) out += "###" + line + "\r\n";
    }
}

std::string no_item_message() {
    return std::string("Aucun fichier de coordonnées n'est coché : la projection est impossible."_w);
}

const std::string& last_chosen(const ProjectionInputs& inputs) { return inputs.lignes ? *inputs.lignes : *inputs.colonnes; }

}  // namespace

std::optional<int> parse_factor(std::string_view text) {
    const std::optional<std::string_view> digits = typed_digits(text);
    // Six digits at most keep n within an int, the largest being 999999. Zero passes this test and
    // is refused by the one on n.
    if (!digits || digits->size() > 6) return std::nullopt;
    int n = 0;
    for (char c : *digits) n = n * 10 + (c - '0');
    if (n < 1) return std::nullopt;
    return n;
}

std::string projection_written_message(std::string_view chemin) {
    return std::string("Fichier de projection écrit : "_w) + std::string(chemin);
}

std::string missing_factor_message() {
    return std::string("Vous avez choisi un facteur qui n'existe pas dans les limites de la matrice analysée"_w);
}

std::string factor_suffix(const std::vector<int>& factors) {
    bool one_digit = true;
    // One factor of two digits puts separators in the whole name: {1, 12} gives "1_12" and {11, 2}
    // gives "11_2", which would both be "112" if run together.
    for (int f : factors) one_digit = one_digit && f < 10;
    std::string out;
    for (std::size_t k = 0; k < factors.size(); ++k) {
        if (k > 0 && !one_digit) out += '_';
        out += format_whole(factors[k]);
    }
    return out;
}

std::string contribution_path(std::string_view coordinates_path, std::string_view contribution_name) {
    // Nine characters are the length of "corco.txt", so "res/corco.txt" becomes "res/conco.txt". A
    // shorter path gives the contribution name alone.
    const std::size_t keep = coordinates_path.size() >= 9 ? coordinates_path.size() - 9 : 0;
    return std::string(coordinates_path.substr(0, keep)) + std::string(contribution_name);
}

// Index k is the same item in `coordinates`, `labels` and `contributions`, so the three must grow
// together. Factor numbers start at 1, because field 0 of a line is the label.
ProjectionResult PROJECTION_2_FACTEURS(const FileSystem& files, const ProjectionInputs& inputs, int a1, int a2) {
    ProjectionResult result;
    if (!inputs.colonnes && !inputs.lignes) {
        result.message = no_item_message();
        return result;
    }
    // Each coordinates line with its file and line number, named by a failure.
    struct CoordinatesLine {
        std::string text;
        const std::string* path;
        std::size_t number;
    };
    std::vector<CoordinatesLine> coordinates;
    std::vector<std::string> labels;
    std::vector<std::array<double, 2>> contributions;
    StringSplit fields;
    // False when a coordinates line lacks one of the factors.
    const auto read_side = [&](const std::string& path, std::string_view contribution_name) -> bool {
        const std::size_t first = coordinates.size();
        std::size_t number = 1;
        for (std::string& line : lines_after_header(files, path)) {
            DECOUPER_CHAINE(line, "\t", fields);
            // With the label in field 0, a line of 4 fields carries factors 1 to 3; asking for
            // factor 4 ends the whole projection with the missing-factor message.
            if (static_cast<std::size_t>(std::max(a1, a2)) > fields.size() - 1) return false;
            coordinates.push_back({std::move(line), &path, ++number});
        }
        const std::string cpath = contribution_path(path, contribution_name);
        const std::vector<std::string> lines = lines_after_header(files, cpath);
        // Surplus contribution lines are ignored, but a shortage would make the loop below read
        // past the end. Subtracting `first` leaves out the columns while the rows are read.
        if (lines.size() < coordinates.size() - first)
            throw Failure(std::string("moins de lignes de contributions que de coordonnées"_w), cpath);
        for (std::size_t k = 0; k < coordinates.size() - first; ++k) {
            DECOUPER_CHAINE(lines[k], "\t", fields);
            if (static_cast<std::size_t>(std::max(a1, a2)) >= fields.size())
                throw Failure(std::string("contribution absente"_w), cpath, static_cast<long>(k + 2));
            // The label comes from the contribution file and is matched by position, not by name,
            // so both files must list their items in the same order.
            labels.emplace_back(fields[0]);
            contributions.push_back({read_value(fields[static_cast<std::size_t>(a1)], cpath, k + 2),
                                     read_value(fields[static_cast<std::size_t>(a2)], cpath, k + 2)});
        }
        return true;
    };
    const auto beyond = [&] {
        result.message = missing_factor_message();
        return result;
    };
    // Columns go first because their count is taken between the two reads: the items before
    // nb_colonnes are columns, the rest rows.
    if (inputs.colonnes && !read_side(*inputs.colonnes, "conco.txt")) return beyond();
    result.nb_colonnes = static_cast<int>(coordinates.size());
    if (inputs.lignes && !read_side(*inputs.lignes, "conli.txt")) return beyond();
    const std::size_t n = coordinates.size();
    const std::string& chosen = last_chosen(inputs);

    std::vector<double> x(n), y(n);
    double a = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const CoordinatesLine& line = coordinates[k];
        DECOUPER_CHAINE(line.text, "\t", fields);
        // Coordinates become whole thousandths: 0.1234 gives 123. The product can pass the largest
        // double even when the value read did not, hence the finite test below.
        x[k] = round_half_even(read_value(fields[static_cast<std::size_t>(a1)], *line.path, line.number) * 1000);
        y[k] = round_half_even(read_value(fields[static_cast<std::size_t>(a2)], *line.path, line.number) * 1000);
        if (!std::isfinite(x[k]) || !std::isfinite(y[k])) beyond_scale(*line.path, line.number);
        a = std::max(a, std::fabs(x[k]));
    }
    // `a` follows the first axis only. It is 0 when all its values round to no thousandth, as
    // 0.0004 does, or when there are no items, so stopping here also keeps 5000 / a and 1 / n from
    // dividing by zero.
    if (a == 0) {
        result.message = std::string("Tous les éléments sont à 0 sur le facteur "_w) + format_whole(a1) +
                         " : la projection est impossible.";
        return result;
    }
    // Stretches the first axis until its farthest item lies at 5000, and the second by the same
    // factor to keep proportions. With extremes x = 500 and y = 1000, q is 10 and they become 5000
    // and 10000.
    const double q = 5000.0 / a;
    double d = 0;
    for (std::size_t k = 0; k < n; ++k) {
        x[k] = round_half_even(x[k] * q);
        y[k] = round_half_even(y[k] * q);
        // The second axis shares the first one's scale: a value far beyond it has no place.
        if (!std::isfinite(y[k])) beyond_scale(*coordinates[k].path, coordinates[k].number);
        d = std::max({d, std::fabs(x[k]), std::fabs(y[k])});
    }
    // Brings the farthest value of either axis to 4800, so places run from 200 to 9800 around the
    // centre 5000. With d = 10000, r is 0.48: 5000 goes to 7400 and -10000 to 200. d is never 0,
    // as the first axis now reaches 5000.
    const double r = 4800.0 / d;
    const auto place = [r](double v) { return 5000 + (v < 0 ? -1 : 1) * round_half_even(std::fabs(v) * r); };

    // m is an equal share among all items, columns and rows together. With 100 items it is 0.01,
    // so a contribution of 0.02 has class 0, 0.05 class 1 and 0.07 class 2.
    const float m = 1.0f / static_cast<float>(n);
    const auto grade = [m](double c) -> float {
        const float v = static_cast<float>(c);
        return v > 6 * m ? 2.0f : v > 3 * m ? 1.0f : 0.0f;
    };
    std::string& out = result.texte;
    out = format_whole(result.nb_colonnes) + "/" + format_whole(static_cast<long long>(n) - result.nb_colonnes) + "\r\n";
    for (std::size_t k = 0; k < n; ++k) {
        const std::array<float, 2> classes{grade(contributions[k][0]), grade(contributions[k][1])};
        result.classes_contribution.push_back(classes);
        out += labels[k] + "\t" + format_whole(static_cast<long long>(place(x[k]))) + "\t" +
               format_whole(static_cast<long long>(place(y[k]))) + "\t" + format_single(classes[0]) + "\t" +
               format_single(classes[1]) + "\r\n";
    }
    const std::string folder(folder_of(chosen));
    if (inputs.valeurs_propres) {
        const std::vector<std::string> inertia = inertia_texts(files, folder);
        bool found = false;
        for (int f : {a1, a2}) {
            if (static_cast<std::size_t>(f) <= inertia.size()) {
                out += "**" + format_whole(f) + std::string("¤"_w) + inertia[static_cast<std::size_t>(f) - 1] + "\r\n";
                found = true;
            }
        }
        if (!found) out += "\r\n";
        append_tail(out, files, folder, inputs, inertia);
    } else {
        append_tail(out, files, folder, inputs, {});
    }
    // The prefix tells which sides were chosen: factors 1 and 2 give "coli_PROJ12.txt" for both,
    // "li_PROJ12.txt" for rows alone.
    const char* prefix = inputs.colonnes && inputs.lignes ? "coli" : inputs.colonnes ? "co" : "li";
    result.chemin = folder + "/" + prefix + "_PROJ" + factor_suffix({a1, a2}) + ".txt";
    return result;
}

// Longitude is found by quadrant: off the axes, each branch takes the arc tangent of a positive
// ratio, between 0 and 90 degrees, and adds the quadrant's start. So (1, 1) gives 45, (1, -1) 135,
// (-1, -1) 225 and (-1, 1) 315.
PlanispherePoint planisphere_point(double x, double y, double z) {
    constexpr double deg = 180.0 / std::numbers::pi;
    // Keeps r above zero when x and y are both 0, where the latitude would otherwise divide by
    // zero. The origin thus comes out at longitude 90, latitude 0 and distance 0.001.
    if (x == 0) x = 0.001;
    PlanispherePoint p;
    if (x > 0) {
        if (y > 0) p.longitude = std::atan(x / y) * deg;
        else if (y < 0) p.longitude = std::atan(-y / x) * deg + 90;
        else p.longitude = 90;
    } else {
        if (y > 0) p.longitude = std::atan(-y / x) * deg + 270;
        else if (y < 0) p.longitude = std::atan(x / y) * deg + 180;
        else p.longitude = 270;
    }
    const double r = std::sqrt(x * x + y * y);
    p.latitude = std::atan(std::fabs(z) / r) * deg;
    if (z < 0) p.latitude = -p.latitude;
    p.rayon = std::sqrt(r * r + z * z);
    return p;
}

// Unlike the two-factor projection, this one applies no common scale, requires exactly as many
// contribution lines as coordinates lines, and writes the contributions themselves, leaving
// classes_contribution empty.
ProjectionResult PROJECTION_3_FACTEURS(const FileSystem& files, const ProjectionInputs& inputs, int a1, int a2, int a3) {
    ProjectionResult result;
    if (!inputs.colonnes && !inputs.lignes) {
        result.message = no_item_message();
        return result;
    }
    struct Item {
        std::string label;
        std::array<double, 3> coord{};
        std::array<double, 3> contrib{};
        const std::string* path = nullptr;  // the coordinates file, and the item's line in it
        std::size_t number = 0;
    };
    std::vector<Item> items;
    StringSplit fields;
    const int factors[3] = {a1, a2, a3};
    const int highest = std::max({a1, a2, a3});
    // Fields numbered from 1 after the label; with two equal factor numbers only the first of the
    // three values is filled, as the maps expect.
    const auto values = [&](const std::string& line, std::array<double, 3>& out, const std::string& path,
                            std::size_t line_number) -> bool {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) DECOUPER_SANS_VIDES(std::string_view{}, "\t", fields);
        else DECOUPER_CHAINE(std::string_view(line).substr(tab + 1), "\t", fields);
        if (static_cast<std::size_t>(highest) > fields.size()) return false;
        out = {0, 0, 0};
        for (std::size_t i = 1; i <= fields.size(); ++i) {
            for (int a = 0; a < 3; ++a) {
                if (static_cast<std::size_t>(factors[a]) == i) {
                    out[static_cast<std::size_t>(a)] = read_value(fields[i - 1], path, line_number);
                    // Leaves the later slots of a repeated factor at 0: factors 2, 2, 3 over the
                    // values 0.5, 0.6, 0.7 give 0.6, 0, 0.7.
                    break;
                }
            }
        }
        return true;
    };
    const auto read_side = [&](const std::string& path, std::string_view contribution_name, bool columns) -> bool {
        const std::size_t first = items.size();
        const std::vector<std::string> lines = lines_after_header(files, path);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            Item item;
            item.label = lines[k].substr(0, lines[k].find('\t'));
            item.path = &path;
            item.number = k + 2;
            if (!values(lines[k], item.coord, path, k + 2)) return false;
            items.push_back(std::move(item));
        }
        const std::string cpath = contribution_path(path, contribution_name);
        const std::vector<std::string> contributions = lines_after_header(files, cpath);
        // A mismatch returns true with a message set, since false means a missing factor; the
        // caller must therefore test result.message after each side. The rows' message includes
        // the columns already read: 5 columns, 10 row coordinates and 9 row contributions give
        // "14/15".
        if (contributions.size() != lines.size()) {
            result.message = columns ? std::string("Diff corco/conco")
                                     : "Diff corli/conli " + format_whole(static_cast<long long>(first + contributions.size())) +
                                           "/" + format_whole(static_cast<long long>(items.size()));
            return true;
        }
        for (std::size_t k = 0; k < contributions.size(); ++k)
            if (!values(contributions[k], items[first + k].contrib, cpath, k + 2)) return false;
        return true;
    };
    const auto beyond = [&] {
        result.message = missing_factor_message();
        return result;
    };
    if (inputs.colonnes && !read_side(*inputs.colonnes, "conco.txt", true)) return beyond();
    if (result.message) return result;
    result.nb_colonnes = static_cast<int>(items.size());
    if (inputs.lignes && !read_side(*inputs.lignes, "conli.txt", false)) return beyond();
    if (result.message) return result;

    const std::size_t n = items.size();
    std::string& out = result.texte;
    out = "&" + format_whole(result.nb_colonnes) + "/" + format_whole(static_cast<long long>(n) - result.nb_colonnes) + "\r\n";
    for (const Item& item : items) {
        const PlanispherePoint p = planisphere_point(item.coord[0], item.coord[1], item.coord[2]);
        // Coordinates whose distance from the centre passes the largest double have no place.
        if (!std::isfinite(p.rayon)) beyond_scale(*item.path, item.number);
        out += item.label;
        for (double v : {p.longitude, p.latitude, p.rayon, item.contrib[0], item.contrib[1], item.contrib[2]}) {
            out += '\t';
            append_decimals(out, v, 3);
        }
        out += "\r\n";
    }
    const std::string folder(folder_of(last_chosen(inputs)));
    // eigen.txt is read only when the inertia lines are asked for. No "**" lines for the chosen
    // factors are added here, unlike with two factors.
    append_tail(out, files, folder, inputs, inputs.valeurs_propres ? inertia_texts(files, folder) : std::vector<std::string>{});
    result.chemin = folder + "/_PLANISPH_" + factor_suffix({a1, a2, a3}) + ".txt";
    return result;
}

}  // namespace vd
