/*
 * Turns the text of five tab-separated files into one InflectionTables value whose row numbers are
 * the model numbers the inflector asks for. Each reader cuts its text into lines and cells as
 * views, checks them, and copies what it keeps into owned strings, so the result does not depend
 * on the input buffers. An At carries the file name and line into each check, and the first fault
 * throws and abandons the whole load. The endings are read in two passes whose order matters:
 * common endings fill all four groups, then the second file overwrites some of them.
 */
#include "dictionaries/inflection_tables.h"

#include <array>
#include <charconv>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/list_run.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

// Layout of a verb line, by cell index: 0 is not read, 1 to 7 are radicals, 8 the future stem, 9
// to 13 the person strings, 14 the group code, 15 the past participle, 16 the present participle.
constexpr std::size_t verb_cells = 17;

// Where a failure is: the file's name and the line number from 1.
struct At {
    std::string_view file;
    long line;
    [[noreturn]] void fail(const std::string& what) const { throw Failure(what, std::string(file), line); }
};


// The first character is the cut count and all that follows is the ending: "1ux" gives coupe 1 and
// finale "ux", "0" gives no cut and an empty ending. One digit means a cut can go from 0 to 9.
InflectionRule rule_of(std::string_view cell, const At& at) {
    if (cell.empty() || !is_digit(cell.front()))
        at.fail(std::string("nombre de caractères à couper invalide : \""_w) + std::string(cell) + "\"");
    return {cell.front() - '0', std::string(cell.substr(1))};
}

// The next row of a table file, checked against its limit.
template <class Row>
std::optional<Row>& row_slot(std::vector<std::optional<Row>>& rows, std::size_t limit, const At& at) {
    // The limit is tested before the row is added, so the vector cannot grow past it. The returned
    // reference is good until the next row is added, since growth may move the rows.
    if (rows.size() >= limit) at.fail("plus de " + std::to_string(limit) + " lignes");
    return rows.emplace_back();
}

// Empty lines at the end of a file fill no row.
void drop_trailing_empty(std::vector<std::string_view>& lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

void read_adjectives(const InflectionTableFiles& in, InflectionTables& t) {
    std::vector<std::string_view> lines;
    StringSplit cells;
    split_lines(in.flexion_adj, lines);
    drop_trailing_empty(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const At at{in.nom_adj, static_cast<long>(i + 1)};
        auto& slot = row_slot(t.adjectifs, InflectionTables::max_adjective_rows, at);
        if (lines[i].empty()) continue;  // the row keeps its number and stays unset
        DECOUPER_CHAINE(lines[i], "\t", cells);
        if (cells.size() < 2) at.fail("ligne sans ses deux colonnes");
        AdjectiveRow row;
        row.feminin = rule_of(cells[0], at);
        // "#" stands just after the digit: "0#e" is first read as the ending "#e", then becomes
        // "e" with the doubling flag set. The digit is required even there, because rule_of runs
        // first.
        if (row.feminin.finale.starts_with('#')) {
            row.feminin.finale.erase(0, 1);
            row.redoublement_adj = true;
        }
        row.masculin_pluriel = rule_of(cells[1], at);
        slot = std::move(row);
    }
}

void read_nouns(const InflectionTableFiles& in, InflectionTables& t) {
    std::vector<std::string_view> lines;
    StringSplit cells;
    split_lines(in.flexion_subst, lines);
    drop_trailing_empty(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const At at{in.nom_subst, static_cast<long>(i + 1)};
        auto& slot = row_slot(t.substantifs, InflectionTables::max_noun_rows, at);
        if (lines[i].empty()) continue;
        DECOUPER_CHAINE(lines[i], "\t", cells);
        // Only the first column is used; further columns are accepted and ignored.
        slot = NounRow{rule_of(cells[0], at)};
    }
}

// The cell `i` of a line cut at its TABs, and every cell after it: the rest of the line from that cell on.
std::string_view rest_from(std::string_view line, const StringSplit& cells, std::size_t i) {
    // The offset is a pointer difference, so the cells must be views into this very line and not
    // copies of it.
    return line.substr(static_cast<std::size_t>(cells[i].data() - line.data()));
}

// Six endings: the first five end at a TAB, the sixth is the rest of the line.
std::array<std::string_view, 6> six_endings(std::string_view line, const At& at, StringSplit& cells) {
    DECOUPER_CHAINE(line, "\t", cells);
    if (cells.size() < 6) at.fail("ligne sans ses six terminaisons");
    return {cells[0], cells[1], cells[2], cells[3], cells[4], rest_from(line, cells, 5)};
}

// Fills the endings from the general to the particular. Reversing the two files would let the
// common endings wipe out the group-specific ones.
void read_endings(const InflectionTableFiles& in, InflectionTables& t) {
    std::vector<std::string_view> lines;
    StringSplit cells;
    split_lines(in.flexions_personnelles, lines);
    if (lines.size() < 6) At{in.nom_personnelles, static_cast<long>(lines.size() + 1)}.fail("ligne absente");
    for (int tense = 0; tense < 6; ++tense) {
        const auto endings = six_endings(lines[tense], At{in.nom_personnelles, tense + 1}, cells);
        // A single line per tense serves the four groups, which are identical until the second
        // file is applied.
        for (auto& group : t.terminaisons)
            for (int p = 0; p < 6; ++p) group[tense][p] = std::string(endings[p]);
    }

    split_lines(in.flexions_perso_variables, lines);
    if (lines.size() < 7) At{in.nom_perso_variables, static_cast<long>(lines.size() + 1)}.fail("ligne absente");
    for (int group = 0; group < 4; ++group) {
        const At at{in.nom_perso_variables, group + 1};
        DECOUPER_CHAINE(lines[group], "\t", cells);
        // Three endings, each ending at a TAB; what follows the third TAB is not read.
        if (cells.size() < 4) at.fail("ligne sans ses trois terminaisons");
        // Replaces tense 1 for persons 1 to 3; persons 4 to 6 keep the common endings of their
        // tense.
        for (int p = 0; p < 3; ++p) t.terminaisons[group][0][p] = std::string(cells[p]);
    }
    for (int group = 0; group < 3; ++group) {
        const auto endings = six_endings(lines[4 + group], At{in.nom_perso_variables, 5 + group}, cells);
        for (int p = 0; p < 6; ++p) t.terminaisons[group][2][p] = std::string(endings[p]);
    }
}

// Turns a digit into a radical number that later code can use as an index unchecked. It reads the
// row's radicals and their count, so it must be called after the radical cells have been stored.
// The range test comes first and keeps n - 1 inside the array.
std::int32_t radical_number(char c, const VerbRow& row, const At& at, std::string_view what) {
    const std::int32_t n = is_digit(c) ? c - '0' : -1;
    if (n < 1 || n > row.nb_radicaux || !row.radicaux[n - 1])
        at.fail(std::string(what) + " : le radical " + std::string(1, c) + " n'existe pas");
    return n;
}

VerbRow verb_row(std::string_view line, std::int32_t row_number, const At& at) {
    StringSplit cells;
    DECOUPER_CHAINE(line, "\t", cells);
    if (cells.size() < verb_cells) at.fail("ligne sans ses 17 cellules");
    // The last cell is the rest of the line, TABs included.
    const std::string_view last_cell = rest_from(line, cells, verb_cells - 1);
    VerbRow row;
    for (std::size_t i = 0; i < 7; ++i) {
        std::string_view cell = cells[1 + i];
        if (cell.empty()) continue;
        std::int32_t marque = 0;
        // A marker needs a digit before it, so a cell made of "+" alone reaches rule_of and is
        // refused. "++" is tested before "+" because it also ends with "+".
        if (cell.size() > 1) {
            if (cell.ends_with("++")) marque = 2, cell.remove_suffix(2);
            else if (cell.ends_with('+')) marque = 1, cell.remove_suffix(1);
            else if (cell.ends_with('=')) marque = 3, cell.remove_suffix(1);
        }
        row.radicaux[i] = rule_of(cell, at);
        // The marker copies letters from the second one cut away on: the cut must reach them.
        if (i == 0 && marque != 0 && row.radicaux[i]->coupe < (marque == 3 ? 3 : 2))
            at.fail(std::string("marqueur du radical 1 sans assez de lettres coupées"_w));
        // The marker is kept for cell 1 alone; in the other cells it is stripped and has no
        // effect.
        if (i == 0) row.marque_radical = marque;
        ++row.nb_radicaux;
    }
    if (cells[8].empty()) at.fail("radical du futur absent");
    // The first character picks the radical and the rest is the stem's ending: "1er" means radical
    // 1 followed by "er".
    row.radical_futur = radical_number(cells[8].front(), row, at, "futur");
    row.finale_futur = std::string(cells[8].substr(1));
    for (std::size_t t = 0; t < 5; ++t) {
        // Character p of the string is the radical of person p + 1. An empty cell passes and
        // leaves that tense without forms.
        row.personnes_temps[t] = std::string(cells[9 + t]);
        for (std::size_t p = 0; p < row.personnes_temps[t].size(); ++p) {
            const std::int32_t g = radical_number(row.personnes_temps[t][p], row, at, "temps " + std::to_string(t + 1));
            // The second present of the model of -ayer verbs (persons 1, 2, 3 and 6) takes the next radical.
            if (row_number == 11 && t == 0 && p != 3 && p != 4)
                radical_number(static_cast<char>('0' + g + 1), row, at, "temps 1");
        }
    }
    std::int32_t code = 0;
    const std::string_view g = cells[14];
    // The number must fill the cell to its end, so "5x" is refused rather than read as 5.
    const auto [end, ec] = std::from_chars(g.data(), g.data() + g.size(), code);
    if (g.empty() || ec != std::errc{} || end != g.data() + g.size()) at.fail("code de groupe invalide");
    struct Groups { std::int32_t present, passe_simple; };
    constexpr Groups by_code[] = {{1, 2}, {1, 1}, {2, 2}, {2, 3}, {3, 2}, {2, 2}, {2, 2}, {4, 2}};
    // Code 3, for example, takes group 2 in tense 1 and group 3 in tense 3. A number outside 0 to
    // 7 is accepted and means group 1 for both.
    const Groups groups = (code >= 0 && code <= 7) ? by_code[code] : Groups{1, 1};
    // Index 0 is tense 1 and index 2 is tense 3; the other tenses keep their default group 1.
    row.groupes_temps[0] = groups.present;
    row.groupes_temps[2] = groups.passe_simple;
    // Codes 5 and 6 share the groups of code 2 and differ from it by these flags, which alter one
    // person of tense 1 in CONJUGUER_VERBE.
    row.finale_tes = code == 5;
    row.sans_finale = code == 6;
    if (!cells[15].empty()) {
        row.participe_passe_radical = radical_number(cells[15].front(), row, at, "participe");
        row.participe_passe_finale = std::string(cells[15].substr(1));
    }
    if (!last_cell.empty()) {
        if (last_cell.size() != 1) at.fail(std::string("participe présent invalide"_w));
        row.participe_present = radical_number(last_cell.front(), row, at, "participe présent"_w);
    }
    return row;
}

void read_verbs(const InflectionTableFiles& in, InflectionTables& t) {
    std::vector<std::string_view> lines;
    split_lines(in.flexions_code, lines);
    drop_trailing_empty(lines);
    for (std::size_t i = 1; i < lines.size(); ++i) {  // the first line names the columns
        const At at{in.nom_code, static_cast<long>(i + 1)};
        auto& slot = row_slot(t.verbes, InflectionTables::max_verb_rows, at);
        // Unlike the adjective and noun tables, an empty line between verb models stops the load
        // instead of leaving an unset row.
        if (lines[i].empty()) at.fail("ligne vide");
        slot = verb_row(lines[i], static_cast<std::int32_t>(i), at);
    }
}

}  // namespace

InflectionTables parse_inflection_tables(const InflectionTableFiles& files) {
    InflectionTables t;
    read_adjectives(files, t);
    read_nouns(files, t);
    read_endings(files, t);
    read_verbs(files, t);
    return t;
}

InflectionTables load_inflection_tables(const FileSystem& files, std::string_view folder) {
    const std::string adj = path_in(folder, "flexion_adj.txt"), subst = path_in(folder, "flexion_subst.txt"),
                      perso = path_in(folder, "flexions_personnelles.txt"),
                      variables = path_in(folder, "flexions_perso_variables.txt"),
                      code = path_in(folder, "flexions_code.txt");
    // These strings own the texts that the aggregate below merely views, so they must live until
    // the parse returns.
    const std::string t_adj = files.read_file(adj), t_subst = files.read_file(subst),
                      t_perso = files.read_file(perso), t_variables = files.read_file(variables),
                      t_code = files.read_file(code);
    // The values are matched by position: five texts, then five names in the same file order.
    // Swapping two would compile and read the wrong table.
    return parse_inflection_tables({t_adj, t_subst, t_perso, t_variables, t_code, adj, subst, perso, variables, code});
}

}  // namespace vd
