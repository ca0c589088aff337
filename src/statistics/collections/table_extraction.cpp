/*
 * Does two separate jobs on statistics results: it lists the cells of a count matrix that reach a
 * threshold, each with its value from the matching deviation matrix, and it filters a lexicon by a
 * string in its forms. The functions return texts and paths and write no file themselves. The
 * extraction finds its second matrix through the file name alone, so the two names must differ
 * only by the marker that deviation_twin replaces.
 */
#include "statistics/collections/table_extraction.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "statistics/collections/matrix_file.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/list_choice.h"
#include "toolkit/ligatures.h"

namespace vd {

namespace {

constexpr std::string_view brut = "MICRO_BRUT";

// Cuts the last four characters whatever they are, so the path is expected to end in an extension
// such as ".txt"; a shorter path becomes empty.
std::string_view less_extension(std::string_view path) { return path.substr(0, path.size() >= 4 ? path.size() - 4 : 0); }

}  // namespace

std::optional<std::string> deviation_twin(std::string_view count_path) {
    // The first occurrence counts, even in a folder name: "a/MICRO_BRUT_x.txt" becomes
    // "a/MICRO_ECARTS_x.txt".
    const std::size_t at = count_path.find(brut);
    if (at == std::string_view::npos) return std::nullopt;
    std::string twin(count_path);
    twin.replace(at, brut.size(), "MICRO_ECARTS");
    return twin;
}

std::string extraction_folder(std::string_view count_path) { return std::string(less_extension(count_path)); }

std::string extract_table(const FileSystem& files, std::string_view count_path, long long seuil) {
    const std::string path(count_path);
    const auto twin = deviation_twin(count_path);
    if (!twin) throw Failure("le chemin de la matrice brute ne contient pas MICRO_BRUT", path);
    if (!files.file_exists(*twin)) throw Failure("fichier absent", *twin);
    const std::string count_text = files.read_file(path);
    const std::string deviation_text = files.read_file(*twin);
    const MatrixText counts = read_matrix_lines(count_text);
    const MatrixText deviations = read_matrix_lines(deviation_text);
    // Cells are paired by position, so both matrices must have the same shape before any row is
    // read. Labels are not compared.
    if (deviations.rows.size() != counts.rows.size() || deviations.colonnes.size() != counts.colonnes.size())
        throw Failure(std::string("matrice des écarts d'une autre forme que la matrice brute"_w), *twin);
    std::string out;
    // With the strict test below, a threshold of 5 gives a bound of 4: a count of 5 is kept and 4
    // is dropped, while a fractional 4.5 would pass.
    const double bound = static_cast<double>(seuil) - 1;
    for (std::size_t r = 0; r < counts.rows.size(); ++r) {
        const MatrixText::Row& row = counts.rows[r];
        const MatrixText::Row& deviation_row = deviations.rows[r];
        const long line_number = static_cast<long>(r + 2);
        // Both widths are checked before the cell loop, which indexes the two rows and the column
        // names with the same `c`.
        if (row.cells.size() != counts.colonnes.size()) throw Failure(std::string("ligne d'une autre largeur que l'en-tête"_w), path, line_number);
        if (deviation_row.cells.size() != counts.colonnes.size())
            throw Failure(std::string("ligne d'une autre largeur que l'en-tête"_w), *twin, line_number);
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            // An item crossed with itself is skipped before its cell is parsed, so a non-numeric
            // value on the diagonal raises no failure.
            if (row.label == counts.colonnes[c]) continue;
            const auto count = cell_value(row.cells[c]);
            if (!count) throw Failure(std::string("cellule non numérique : "_w) + std::string(row.cells[c]), path, line_number);
            if (!(*count > bound)) continue;
            out += row.label;
            out += '\t';
            out += counts.colonnes[c];
            out += '\t';
            // Both values are copied as they are spelt in their files, with no reformatting of the
            // numbers.
            out += row.cells[c];
            out += '\t';
            out += deviation_row.cells[c];
            out += "\r\n";
        }
    }
    return out;
}

std::optional<FilterPosition> position_code(std::string_view answer) {
    // Codes match exactly, in capitals; any other answer gives nothing, which the caller must
    // handle.
    if (answer == "I") return FilterPosition::anywhere;
    if (answer == "D") return FilterPosition::start;
    if (answer == "F") return FilterPosition::end;
    return std::nullopt;
}

std::string filter_lexicon_lines(std::string_view lexique, std::string_view typed, FilterPosition position) {
    std::vector<std::string_view> lines;
    split_lines(lexique, lines);
    std::string out;
    // The lexicon's forms are compared exactly, with the string spelt as the corpus spells its forms.
    const std::string folded = fold_typed_word(typed, false);
    // `folded` has to stay alive because `chaine` is only a view of it. An empty string matches
    // every form, so all lines are then kept.
    const std::string_view chaine = folded;
    for (std::string_view line : lines) {
        // The test sees only the form, so a typed "12" does not match a line through its
        // frequency.
        const std::string_view mot = before_tab(line);
        bool keep = false;
        switch (position) {
            case FilterPosition::anywhere: keep = mot.find(chaine) != std::string_view::npos; break;
            case FilterPosition::start: keep = mot.starts_with(chaine); break;
            case FilterPosition::end: keep = mot.ends_with(chaine); break;
        }
        if (!keep) continue;
        out += line;
        out += "\r\n";
    }
    return out;
}

// The position code is part of the name, which keeps the results of one string filtered at its
// start and at its end apart.
std::string filter_path(std::string_view lexicon_path, std::string_view chaine, std::string_view code) {
    std::string path(less_extension(lexicon_path));
    path += "_FILTRE_";
    path += as_file_name(chaine);
    path += '_';
    path += code;
    path += ".txt";
    return path;
}

std::string no_filtered_line_message(std::string_view chaine, FilterPosition position) {
    std::string message("Aucun item du lexique "_w);
    switch (position) {
        case FilterPosition::anywhere: message += "ne contient"; break;
        case FilterPosition::start: message += "ne commence par"; break;
        case FilterPosition::end: message += "ne finit par"; break;
    }
    message += " « "_w;
    // The string is quoted as the caller passes it; the folding that filter_lexicon_lines applies
    // is not repeated here.
    message += chaine;
    message += " » : rien n'a été écrit."_w;
    return message;
}

}  // namespace vd
