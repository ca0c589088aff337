/*
 * Counts how often column items stand near pivot items in tagged lines, then turns the counts into
 * standardised deviations and result matrices. count_micro_distribution sizes a MicroCounts, picks
 * texts by their header lines and hands the kept lines to one MicroScanner, which adds to the
 * matrix and its totals. micro_refusal belongs between counting and writing, since
 * write_micro_distribution divides by the grand total. The writing step may scale the totals in
 * place, so the counts it leaves behind may no longer be the raw ones.
 */
#include "statistics/collections/micro_distribution.h"

#include <algorithm>
#include <cmath>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/matrix_file.h"
#include "toolkit/case_rules.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"
#include "toolkit/list_choice.h"
#include "toolkit/ligatures.h"

namespace vd {

namespace {

constexpr std::string_view header_mark = "<VRDN_ATTR";
constexpr std::int64_t scaling_threshold = 1000000;

}  // namespace

bool ends_sentence(std::string_view forme) {
    static constexpr char fins_de_phrase[] = {'?', '|', '.', '|', '!', '|', static_cast<char>(177)};
    // An empty form would be found at position 0 of the list, so it is ruled out first. The test
    // is a substring search: "." matches, "..." does not.
    return !forme.empty() && std::string_view(fins_de_phrase, sizeof fins_de_phrase).find(forme) != std::string_view::npos;
}

std::string micro_item_key(std::string_view item, NiveauReleve niveau) {
    switch (niveau) {
        case NiveauReleve::lower_forms: return fold_typed_word(item, true);
        case NiveauReleve::written_forms: return fold_typed_word(item, false);
        default: return std::string(item);
    }
}

MicroScanner::MicroScanner(const MicroInput& input) : input_(input) {
    // The keys are all stored before a view of them is taken: a later push_back could move the
    // strings and leave the indexes viewing freed text.
    for (const std::string& item : input.items_lignes) keys_.push_back(micro_item_key(item, input.niveau));
    for (const std::string& item : input.items_colonnes) keys_.push_back(micro_item_key(item, input.niveau));
    const std::size_t rows = input.items_lignes.size();
    // emplace keeps the entry already there, so items with equal keys share the first one's row
    // and the later rows stay at zero; the columns below work the same way.
    for (std::size_t i = 0; i < rows; ++i) pivots_.emplace(keys_[i], static_cast<std::int32_t>(i));
    for (std::size_t i = rows; i < keys_.size(); ++i) columns_.emplace(keys_[i], static_cast<std::int32_t>(i - rows));
}

// The four counters move together, so the row totals and the column totals each sum to
// total_general, which the expected counts rely on.
void MicroScanner::count(std::int32_t pivot, std::int32_t column, MicroCounts& counts) const {
    ++counts.matrice_comptes[static_cast<std::size_t>(pivot)][static_cast<std::size_t>(column)];
    ++counts.totaux_lignes[static_cast<std::size_t>(pivot)];
    ++counts.totaux_colonnes[static_cast<std::size_t>(column)];
    ++counts.total_general;
}

// Works in two passes: the first notes each token's pivot row, column and sentence end, with -1
// for no item; the second walks outwards from each pivot, left and then right. A token near
// several pivots is thus looked up once.
void MicroScanner::scan_line(std::string_view line, MicroCounts& counts) {
    DECOUPER_BALISES(line, split_);
    const std::size_t n = split_.count();
    pivot_of_.assign(n, -1);
    column_of_.assign(n, -1);
    ends_.assign(n, 0);
    bool any_pivot = false;
    for (std::size_t i = 0; i < n; ++i) {
        const ParsedTag tag = ANALYSER_BALISE_FORME_LEMME(split_.tags[i]);
        ends_[i] = ends_sentence(tag.forme_balise);
        // Token keys follow the same choice of level as micro_item_key; changing one without the
        // other would leave items unmatched.
        switch (input_.niveau) {
            case NiveauReleve::lower_forms:
                key_.assign(tag.forme_balise);
                MINUSCULISER(key_);
                break;
            case NiveauReleve::written_forms: key_.assign(tag.forme_balise); break;
            default: key_.assign(tag.lemme_balise); break;
        }
        if (const auto it = pivots_.find(key_); it != pivots_.end()) {
            pivot_of_[i] = it->second;
            any_pivot = true;
        }
        if (const auto it = columns_.find(key_); it != columns_.end()) column_of_[i] = it->second;
    }
    if (!any_pivot) return;
    const std::int64_t empan = input_.empan;
    for (std::size_t j = 0; j < n; ++j) {
        const std::int32_t pivot = pivot_of_[j];
        if (pivot < 0) continue;
        // k is lowered inside the test, so the body sees j - 1 down to 0 and does not run for the
        // first token.
        for (std::size_t k = j; k-- > 0;) {
            const auto d = static_cast<std::int64_t>(j - k);
            // The span distance itself is left out: with empan 5 and nb_exclus 1, the distances 2,
            // 3 and 4 count.
            if (d == empan) break;
            // Tested before counting, so a sentence end is not itself counted as a neighbour. A
            // pivot that is a sentence end still looks both ways, as the test is on k.
            if (input_.limite_phrase && ends_[k]) break;
            if (d > input_.nb_exclus && column_of_[k] >= 0) count(pivot, column_of_[k], counts);
        }
        for (std::size_t k = j + 1; k < n; ++k) {
            const auto d = static_cast<std::int64_t>(k - j);
            if (d == empan) break;
            if (input_.limite_phrase && ends_[k]) break;
            // Equal keys have the same first pivot row: the pivot itself on its right is not counted.
            if (d > input_.nb_exclus && column_of_[k] >= 0 && pivot_of_[k] != pivot) count(pivot, column_of_[k], counts);
        }
    }
}

MicroCounts count_micro_distribution(const FileSystem& files, const MicroInput& input) {
    require_list_names(input.tab_liste, input.dossier_corpus);
    MicroCounts counts;
    counts.matrice_comptes.assign(input.items_lignes.size(), std::vector<std::int64_t>(input.items_colonnes.size(), 0));
    counts.totaux_lignes.assign(input.items_lignes.size(), 0);
    counts.totaux_colonnes.assign(input.items_colonnes.size(), 0);
    MicroScanner scanner(input);
    std::vector<std::string_view> lines;
    for (const std::string& entry : input.tab_liste) {
        const std::string tagged = files.read_file(std::string(input.dossier_corpus) + "/SORVEN_TT/" + entry + ".txt");
        split_lines(tagged, lines);
        // A file starts unselected, so lines ahead of its first header are skipped; a header then
        // decides for the lines up to the next one.
        bool selected = false;
        for (std::string_view line : lines) {
            if (line.starts_with(header_mark)) {
                selected = input.critere.empty() || line.find(input.critere) != std::string_view::npos;
                if (selected) ++counts.textes_selectionnes;
                continue;
            }
            if (!selected || line.empty()) continue;
            scanner.scan_line(line, counts);
        }
    }
    return counts;
}

std::optional<std::string> micro_refusal(const MicroCounts& counts, std::string_view critere) {
    // Tested first, because having no selected text also means a total of 0, and the second
    // message would hide the cause.
    if (counts.textes_selectionnes == 0 && !critere.empty())
        return std::string("Le critère "_w) + std::string(critere) +
               std::string(" ne figure dans aucun en-tête de texte : aucun texte n'est sélectionné."_w);
    if (counts.total_general == 0)
        return std::string("Aucune cooccurrence n'a été relevée : les écarts réduits ne peuvent être calculés."_w);
    return std::nullopt;
}

// For m 12, E 4 and c 2, the root is 2 and z is 4.00; that is above c, so clipped is 4 + 2 x 2 =
// 8, and damped is (8 / 2 + 4) x 10 = 80.
MicroCell micro_cell(std::int64_t m, double e, double c) {
    MicroCell cell{0, m, m};
    if (e <= 0) return cell;
    const double root = std::sqrt(e);
    const double count = static_cast<double>(m);
    cell.z = round_half_even((count - e) / root, 2);
    // The limits are compared with the rounded z: 2.004 becomes 2.00 and is not clipped at c 2.
    // Between the limits, clipped keeps the m it was set to. With m 0, E 4.41 and c 2, z is -2.1
    // and 4.41 - 4.2 rounds to 0, which is raised to 1.
    if (cell.z > c) cell.clipped = round_to_whole(e + c * root).value_or(0);
    // A cell clipped from below keeps at least one co-occurrence.
    else if (cell.z < -c) cell.clipped = std::max(1LL, round_to_whole(e - c * root).value_or(0));
    cell.damped = round_to_whole(((count - e) / 2 + e) * 10).value_or(0);
    return cell;
}

void write_micro_distribution(ResultFolder& dossier, const MicroInput& input, MicroCounts& counts) {
    // Dividing both margins by 10 and the grand total by 100 leaves E the same but for rounding:
    // 20000 x 30000 / 2000000 and 2000 x 3000 / 20000 are both 300. The matrix cells keep their
    // raw counts.
    if (counts.total_general > scaling_threshold) {
        auto scaled = [](std::int64_t value, double by) { return round_to_whole(static_cast<double>(value) / by).value_or(0); };
        counts.total_general = scaled(counts.total_general, 100);
        for (auto& t : counts.totaux_lignes) t = scaled(t, 10);
        for (auto& t : counts.totaux_colonnes) t = scaled(t, 10);
    }
    const std::vector<std::string>& lignes = input.items_lignes;
    const std::vector<std::string>& colonnes = input.items_colonnes;
    const double n = static_cast<double>(counts.total_general);
    std::vector<std::vector<MicroCell>> cells(lignes.size(), std::vector<MicroCell>(colonnes.size()));
    std::string forts;
    for (std::size_t r = 0; r < lignes.size(); ++r)
        for (std::size_t q = 0; q < colonnes.size(); ++q) {
            // In double precision: a product of two totals may pass 32 bits.
            const double e = static_cast<double>(counts.totaux_colonnes[q]) * static_cast<double>(counts.totaux_lignes[r]) / n;
            // The cell is worked out once and kept, so the matrices written below and the list of
            // strong deviations rest on the same values.
            const MicroCell& cell = cells[r][q] = micro_cell(counts.matrice_comptes[r][q], e, input.seuil_ecretage);
            if (cell.z > static_cast<double>(input.seuil)) {
                forts += lignes[r] + "\t" + colonnes[q] + "\t";
                append_decimals(forts, cell.z, 2);
                forts += "\r\n";
            }
        }
    std::string text;
    auto write = [&](std::string_view name, auto&& append_cell) {
        text.clear();
        write_matrix(text, lignes, colonnes, append_cell);
        dossier.write(name, text);
    };
    write("MICRO_BRUT.txt", [&](std::string& out, std::size_t r, std::size_t q) { append_whole(out, counts.matrice_comptes[r][q]); });
    write("MICRO_ECRETEE.txt", [&](std::string& out, std::size_t r, std::size_t q) { append_whole(out, cells[r][q].clipped); });
    write("MICRO_ECARTS.txt", [&](std::string& out, std::size_t r, std::size_t q) { append_decimals(out, cells[r][q].z, 2); });
    dossier.write("FORTS_ECARTS.txt", forts);
    write("MICRO_AMORTIE.txt", [&](std::string& out, std::size_t r, std::size_t q) { append_whole(out, cells[r][q].damped); });
}

std::string micro_matrix_name(bool limite_phrase, bool limite_empan, std::int32_t empan, std::size_t nb_lignes,
                              std::string_view texte_horodatage) {
    std::string name = limite_phrase ? "P" : "O";
    // Without a span the number is left out: 250 pivot items with no sentence limit give "O_250-"
    // and the stamp.
    if (limite_empan) append_whole(name, empan);
    name.push_back('_');
    append_whole(name, static_cast<long long>(nb_lignes));
    name.push_back('-');
    name += texte_horodatage;
    return name;
}

}  // namespace vd
