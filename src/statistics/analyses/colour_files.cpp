/*
 * Reduces tables of numbers to two-column texts that give an item and a colour code.
 * specif_coloration picks, for each row, the selected column with the strongest value above a
 * threshold; zone_angulation grades the items around one pivot by their angle. In both, an item
 * that earns no code is left out of the result. Numbers are compared in single precision, and a
 * missing or non-numeric field throws Failure with its line.
 */
#include "statistics/analyses/colour_files.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";

// Rounds to float like the threshold the caller passes, so a table value of 2.1 equals a threshold
// of 2.1 and does not exceed it.
float single_field(const StringSplit& fields, std::size_t index, std::string_view path, long line) {
    if (index >= fields.size()) throw Failure("champ manquant", std::string(path), line);
    const std::optional<double> value = parse_number(fields[index]);
    if (!value) throw Failure(std::string("valeur non numérique : "_w) + std::string(fields[index]), std::string(path), line);
    return static_cast<float>(*value);
}

}  // namespace

ColourFile specif_coloration(std::string_view table, std::string_view path, const std::vector<std::string>& labels,
                             float seuil) {
    ColourFile result;
    std::vector<std::string_view> lines;
    split_lines(table, lines);
    StringSplit fields;
    DECOUPER_CHAINE(lines.empty() ? std::string_view{} : lines.front(), "\t", fields);
    // 0 while unmatched; a cell index otherwise, the last matching cell kept.
    std::vector<std::size_t> columns(labels.size(), 0);
    // Needed beside columns because index 0 is also a real match, the first header cell.
    std::vector<bool> matched(labels.size(), false);
    for (std::size_t j = 0; j < fields.size(); ++j)
        for (std::size_t c = 0; c < labels.size(); ++c)
            if (fields[j] == labels[c]) {
                columns[c] = j;
                matched[c] = true;
            }
    for (std::size_t c = 0; c < labels.size(); ++c)
        if (!matched[c]) {
            result.refusal = std::string("La colonne "_w) + labels[c] +
                             std::string(" ne figure pas dans l'en-tête du fichier : aucun fichier n'est écrit."_w);
            return result;
        }

    for (std::size_t k = 1; k < lines.size(); ++k) {
        // A blank line left at the end of a table edited by hand holds no row.
        if (lines[k].empty()) continue;
        DECOUPER_CHAINE(lines[k], "\t", fields);
        // Starting from 0 means a negative or zero value gets no colour, even under a negative
        // threshold. The strict comparison keeps the earlier column on a tie: with a threshold of
        // 2, values 2.5, 4.1 and 4.1 give colour 2.
        float best = 0.0f;
        std::size_t colour = 0;
        for (std::size_t c = 0; c < labels.size(); ++c) {
            const float z = single_field(fields, columns[c], path, static_cast<long>(k) + 1);
            if (z > seuil && z > best) {
                colour = c + 1;
                best = z;
            }
        }
        if (colour == 0) continue;
        result.texte += fields[0];
        result.texte += '\t';
        append_whole(result.texte, static_cast<long long>(colour));
        result.texte += crlf;
    }
    return result;
}

std::string zone_angulation(std::string_view angles, std::string_view path, std::string_view pivot, int z1, int z2) {
    std::vector<std::string_view> lines;
    split_lines(angles, lines);
    StringSplit fields;
    std::string texte;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        DECOUPER_CHAINE(lines[k], "\t", fields);
        // An exact match, so the pivot must carry the trailing blank its label has in the file.
        // Angles on other items' lines are not parsed.
        if (fields[0] != pivot) continue;
        const float a = single_field(fields, 2, path, static_cast<long>(k) + 1);
        // The near zone is tested first and both bounds are exclusive. With z1 = 20 and z2 = 40,
        // an angle of 15 gives 1, 30 gives 2 and 40 gives none. A z2 below 1 switches the second
        // zone off.
        int code = 0;
        if (a < static_cast<float>(z1))
            code = 1;
        else if (z2 >= 1 && a < static_cast<float>(z2))
            code = 2;
        if (code == 0) continue;
        texte += fields[1];
        texte += '\t';
        append_whole(texte, code);
        texte += crlf;
    }
    return texte;
}

}  // namespace vd
