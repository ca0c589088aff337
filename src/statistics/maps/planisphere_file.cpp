/*
 * Reads the two text inputs of a planisphere display, the projection file and the coding file,
 * into plain structures. Both readers go line by line and throw a Failure with the path and, where
 * one applies, the line number at the first thing they cannot read, so a caller gets a whole
 * result or none.
 */
#include "statistics/maps/planisphere_file.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/maps/coding_lines.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

[[noreturn]] void malformed(std::string_view what, std::string_view path, std::size_t line) {
    throw Failure(std::string(what), std::string(path), static_cast<long>(line));
}

}  // namespace

PlanisphereFile read_planisphere_file(std::string_view bytes, std::string_view path) {
    PlanisphereFile file;
    std::vector<std::string_view> lines;
    split_lines(bytes, lines);
    constexpr std::string_view no_header = "en-tête de planisphère absent (ligne « & »)"_w;
    // The header opens the file: an item line met before it means a file that is no planisphere
    // file, and that is what is said of it, whatever the line holds.
    bool header = false;
    StringSplit fields;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (line.starts_with('&')) {
            const std::string_view rest = line.substr(1);
            const std::size_t slash = rest.find('/');
            // The column count runs up to the first slash, or to the line's end without one:
            // "&12/30" gives 12. A later header line replaces the count.
            const auto columns = parse_whole(rest.substr(0, slash));
            if (!columns || *columns < 0 || *columns > INT32_MAX)
                malformed("en-tête de planisphère mal formé"_w, path, n + 1);
            file.columns = static_cast<std::int32_t>(*columns);
            header = true;
        } else if (!line.starts_with("**") && !line.starts_with("###")) {
            if (!header) malformed(no_header, path, n + 1);
            DECOUPER_CHAINE(line, "\t", fields);
            // An item needs its label and six numbers: longitude, latitude, radius and three
            // contributions. Further fields are ignored.
            if (fields.size() < 7) malformed("ligne d'item de planisphère incomplète"_w, path, n + 1);
            std::array<double, 6> numbers{};
            for (std::size_t k = 0; k < numbers.size(); ++k) {
                const auto value = parse_number(fields[k + 1]);
                if (!value) malformed("nombre illisible dans une ligne d'item de planisphère"_w, path, n + 1);
                numbers[k] = *value;
            }
            // Rounded to whole degrees, then checked against the 32-bit range before the narrowing
            // casts below.
            const auto longitude = round_to_whole(numbers[0]);
            const auto latitude = round_to_whole(numbers[1]);
            if (!longitude || !latitude || *longitude > INT32_MAX || *longitude < INT32_MIN ||
                *latitude > INT32_MAX || *latitude < INT32_MIN)
                malformed("nombre illisible dans une ligne d'item de planisphère"_w, path, n + 1);
            PlanisphereItem& item = file.items.emplace_back();
            item.label = without_final_blank(fields[0]);
            item.longitude = static_cast<std::int32_t>(*longitude);
            item.latitude = static_cast<std::int32_t>(*latitude);
            item.radius = static_cast<float>(numbers[2]);
            item.contributions = {numbers[3], numbers[4], numbers[5], 0};
        } else if (line.starts_with("***")) {
            // Only lines with three asterisks carry a number, "***42.5" adding 42.5; other lines
            // starting with "**" and those starting with "###" are passed over.
            const auto value = parse_number(line.substr(3));
            if (!value) malformed("pourcentage d'inertie illisible"_w, path, n + 1);
            file.inertias.push_back(static_cast<float>(*value));
        }
    }
    // Reached without a header when the file has no item line either, for instance when it is
    // empty; no line can be named, hence 0.
    if (!header) malformed(no_header, path, 0);
    // The display takes the first `columns` items as columns, so there must be at least that many.
    if (file.items.size() < static_cast<std::size_t>(file.columns))
        malformed("moins de lignes d'items que de colonnes annoncées"_w, path, lines.size());
    return file;
}

CodingTable read_coding_file(std::string_view bytes, std::string_view path) {
    CodingTable table;
    std::vector<std::string_view> lines;
    split_lines(bytes, lines);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const CodingLine coding = coding_line(line, path, static_cast<long>(n + 1));
        const auto code = parse_number(coding.code);
        if (!code) malformed("code de couleur illisible"_w, path, n + 1);
        // Codes gather per item in line order: an item met on two lines ends with two codes.
        table.codes[std::string(coding.item)].push_back(*code);
    }
    return table;
}

}  // namespace vd
