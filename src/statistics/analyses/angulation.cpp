/*
 * Turns a projection file into great-circle angles between its items, and measures how far two
 * such angle files differ. ANGULATIONS_3 parses all places first, then writes one line per ordered
 * pair, grouped by first item. compare_angulations depends on that grouping: n items give runs of
 * n - 1 lines sharing a first label, and each full run becomes one synthesis line. Both take and
 * return texts, so reading and writing files stays with the caller. Malformed lines throw Failure
 * with a one-based line number, while files that cannot be matched up come back as a refusal.
 */
#include "statistics/analyses/angulation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";

struct Place {
    std::string_view label;
    long long longitude = 0;
    long long latitude = 0;
};

// Text that is no number and a number that round_to_whole cannot convert fail with the same
// message. The 32-bit check also bounds the subtraction in longitude_difference, which therefore
// cannot overflow 64 bits.
long long whole_degrees(std::string_view field, std::string_view path, long line) {
    const std::optional<double> value = parse_number(field);
    const std::optional<long long> whole = value ? round_to_whole(*value) : std::nullopt;
    if (!whole) throw Failure(std::string("coordonnée non numérique : "_w) + std::string(field), std::string(path), line);
    // The item table holds whole degrees in 32 bits.
    if (*whole < std::numeric_limits<std::int32_t>::min() || *whole > std::numeric_limits<std::int32_t>::max())
        throw Failure(std::string("coordonnée hors limites : "_w) + std::string(field), std::string(path), line);
    return *whole;
}

// The difference of two longitudes in whole degrees, folded into 0..180. Taken modulo a turn first,
// so that longitudes written from -180 or past 360 fold as those of the planisphere (0 to 360) do.
long long longitude_difference(long long a, long long b) {
    // Longitudes 350 and 10 differ by 340, which folds to 20; -170 and 190 differ by a whole turn,
    // which gives 0.
    long long d = (a > b ? a - b : b - a) % 360;
    if (d > 180) d = 360 - d;
    return d;
}

// The angle of a line of an angulation file (field 3), rounded to 2 decimals.
double rounded_angle(const StringSplit& fields, std::string_view path, long line) {
    if (fields.size() < 3) throw Failure("ligne de moins de trois champs", std::string(path), line);
    const std::optional<double> angle = parse_number(fields[2]);
    if (!angle) throw Failure(std::string("angle non numérique : "_w) + std::string(fields[2]), std::string(path), line);
    // An angle of more than a turn either way is no angle of an angulation file; refused, it cannot
    // carry the differences and their sums beyond the numbers a result file can hold.
    if (std::fabs(*angle) > 360) throw Failure("angle hors limites : " + std::string(fields[2]), std::string(path), line);
    return round_half_even(*angle, 2);
}

}  // namespace

double Arccos(double x) {
    // At 1 and -1 the square root below is 0, so both ends are answered before the division.
    // Between them the sum is pi/2 plus an arctangent: x = 0 gives pi/2 exactly halfway.
    if (x == 1.0) return 0.0;
    if (x == -1.0) return 4.0 * std::atan(1.0);
    return 2.0 * std::atan(1.0) + std::atan(-x / std::sqrt(1.0 - x * x));
}

std::string ANGULATIONS_3(std::string_view projection, std::string_view path) {
    std::vector<std::string_view> lines;
    split_lines(projection, lines);
    std::vector<Place> places;
    StringSplit fields;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (line.empty() || line.front() == '#' || line.front() == '*') continue;
        DECOUPER_CHAINE(line, "\t", fields);
        // Counts from 1 and includes the header and the skipped lines, so a failure names the line
        // as an editor shows it.
        const long number = static_cast<long>(k) + 1;
        if (fields.size() < 3) throw Failure("ligne de moins de trois champs", std::string(path), number);
        places.push_back({fields[0], whole_degrees(fields[1], path, number), whole_degrees(fields[2], path, number)});
    }

    const double pi = 4.0 * std::atan(1.0);
    std::string texte;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& a = places[i];
        for (std::size_t j = 0; j < places.size(); ++j) {
            if (j == i) continue;
            const Place& b = places[j];
            const long long d = longitude_difference(a.longitude, b.longitude);
            const double lon_i = static_cast<double>(a.longitude) * pi / 180.0;
            const double lat_i = static_cast<double>(a.latitude) * pi / 180.0;
            const double lon_j = static_cast<double>(b.longitude) * pi / 180.0;
            const double lat_j = static_cast<double>(b.latitude) * pi / 180.0;
            // Spherical law of cosines. The raw longitudes serve here because the cosine repeats
            // every turn; the folded difference d is only written out. Items at (0, 0) and (90, 0)
            // give c = 0, hence 90 degrees. The clamp that follows matters because Arccos would
            // take the square root of a negative number beyond the bounds.
            double c = std::cos(lat_j) * std::cos(lat_i) * std::cos(lon_j - lon_i) + std::sin(lat_j) * std::sin(lat_i);
            // Two items at the same or at opposite places can compute a cosine just beyond the bounds.
            if (c > 1.0) c = 1.0;
            if (c < -1.0) c = -1.0;
            const double angle = Arccos(c) * 180.0 / pi;
            texte += a.label;
            texte += '\t';
            texte += b.label;
            texte += '\t';
            append_double(texte, angle);
            texte += '\t';
            append_whole(texte, d);
            texte += crlf;
        }
    }
    return texte;
}

AngulationComparison compare_angulations(long long nb_items, std::string_view file1, std::string_view path1,
                                          std::string_view file2, std::string_view path2) {
    AngulationComparison result;
    std::vector<std::string_view> lines1;
    std::vector<std::string_view> lines2;
    split_lines(file1, lines1);
    split_lines(file2, lines2);
    // Tested before the line counts, so two empty files get this refusal too, and the mean at the
    // end never divides by zero.
    if (lines2.empty()) {
        result.refusal = std::string("Le fichier d'angulation 2 ne compte aucune ligne : l'écart moyen ne peut être calculé."_w);
        return result;
    }
    if (lines1.size() != lines2.size()) {
        std::string refusal("Les deux fichiers d'angulation n'ont pas le même nombre de lignes ("_w);
        append_whole(refusal, static_cast<long long>(lines1.size()));
        refusal += " et ";
        append_whole(refusal, static_cast<long long>(lines2.size()));
        refusal += ") : ils ne peuvent être comparés."_w;
        result.refusal = std::move(refusal);
        return result;
    }

    StringSplit fields;
    // The first file is parsed completely before the second, so its errors are reported first. The
    // equal line counts checked above make every index k valid for both files.
    std::vector<double> angles1(lines1.size());
    std::vector<std::string_view> pairs(lines1.size());
    for (std::size_t k = 0; k < lines1.size(); ++k) {
        DECOUPER_CHAINE(lines1[k], "\t", fields);
        angles1[k] = rounded_angle(fields, path1, static_cast<long>(k) + 1);
        // Keeps the two labels with the tab between them: labels of 5 and 4 characters take the
        // first 10 characters of the line. rounded_angle has already ensured that both fields
        // exist. The views point into file1.
        pairs[k] = lines1[k].substr(0, fields[0].size() + 1 + fields[1].size());
    }

    // With one item or none the block is 0 or negative; c is at least 1 when tested, so no
    // synthesis line is formed and nothing is divided by it. Lines left after the last full block
    // count in the overall mean s but get no synthesis line.
    const long long block = nb_items - 1;
    long long c = 0;
    double g = 0.0;
    double s = 0.0;
    for (std::size_t k = 0; k < lines2.size(); ++k) {
        DECOUPER_CHAINE(lines2[k], "\t", fields);
        const double angle2 = rounded_angle(fields, path2, static_cast<long>(k) + 1);
        ++c;
        // Taken between the rounded angles, so it agrees with the two columns written beside it:
        // 90.126 and 90.1 give 90.13, 90.1 and a gap of 0.03.
        const double e = std::fabs(angles1[k] - angle2);
        result.compar += pairs[k];
        result.compar += '\t';
        append_double(result.compar, angles1[k]);
        result.compar += '\t';
        append_double(result.compar, angle2);
        result.compar += '\t';
        append_double(result.compar, e);
        result.compar += crlf;
        g += e;
        s += e;
        if (c == block) {
            result.synthese += pairs[k].substr(0, pairs[k].find('\t'));
            result.synthese += '\t';
            append_decimals(result.synthese, g / static_cast<double>(block), 2);
            result.synthese += crlf;
            c = 0;
            g = 0.0;
        }
    }
    result.message = std::string("Terminé. "_w) + std::string(crlf) + "Ecart moyen = ";
    append_decimals(result.message, s / static_cast<double>(lines2.size()), 2);
    return result;
}

}  // namespace vd
