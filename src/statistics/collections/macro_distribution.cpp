/*
 * Counts a list of word forms in the texts of a corpus, grouped by a header attribute, and derives
 * deviations, classes, variances and clipped counts from the matrix. The tagged text supplies the
 * headers and the index file the counts, and the two are paired by the rank of the text. Columns
 * are discovered during the walk, so the matrix widens as new values appear. Counting comes first,
 * then macro_refusal, then writing: the refusal rules out the totals for which macro_cell would
 * divide by zero.
 */
#include "statistics/collections/macro_distribution.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <functional>
#include <unordered_map>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/matrix_file.h"
#include "toolkit/case_rules.h"
#include "toolkit/count_texts.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"
#include "toolkit/list_choice.h"
#include "toolkit/ligatures.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

namespace {

constexpr std::string_view header_mark = "<VRDN_ATTR";

// The first index of each text in `items`, so that a look-up finds the first equal item.
using FirstIndex = std::unordered_map<std::string_view, std::size_t, TextHash, std::equal_to<>>;
// The keys are views into `items`, so that vector must outlive the index and stay unchanged.
// emplace leaves an existing key alone, which is what keeps the lowest index of a repeated item.
FirstIndex first_index(const std::vector<std::string>& items) {
    FirstIndex index;
    for (std::size_t i = 0; i < items.size(); ++i) index.emplace(items[i], i);
    return index;
}

// The headers of the texts of a tagged text, text k at index k - 1: what follows each "<VRDN_ATTR",
// up to and including its first ">" before the next header (empty when there is none).
std::vector<std::string_view> text_headers(std::string_view tagged) {
    std::vector<std::string_view> headers;
    std::size_t at = tagged.find(header_mark);
    while (at != std::string_view::npos) {
        const std::size_t start = at + header_mark.size();
        const std::size_t next = tagged.find(header_mark, start);
        const std::string_view piece = tagged.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
        const std::size_t close = piece.find('>');
        // A header without ">" still takes its place as an empty view: the caller finds a header
        // by the rank of its text, and a skipped one would shift all those after it.
        headers.push_back(close == std::string_view::npos ? std::string_view{} : piece.substr(0, close + 1));
        at = next;
    }
    return headers;
}

// The value of the first attribute of `header` whose name ends with `cle`, or nothing.
std::optional<std::string_view> attribute_value(std::string_view header, std::string_view cle, StringSplit& pieces) {
    // Cutting at "=" leaves each attribute name at the end of the piece that starts with the
    // previous value, hence the test on the ending. For " auteur=Hugo date=1862>" the pieces are "
    // auteur", "Hugo date" and "1862>"; the key "auteur" matches the first, and the second, cut at
    // its blank, gives "Hugo".
    DECOUPER_CHAINE(header, "=", pieces);
    auto piece = [&](std::size_t i) {
        std::string_view p = pieces[i];
        if (!p.empty() && p.front() == '"') p.remove_prefix(1);
        return p;
    };
    // The last piece has no value after it, so it is not tried as a name. Writing the bound as j +
    // 1 also avoids an unsigned wrap when there are no pieces.
    for (std::size_t j = 0; j + 1 < pieces.size(); ++j)
        if (piece(j).ends_with(cle)) {
            const std::string_view value = piece(j + 1);
            return value.substr(0, value.find(' '));
        }
    return std::nullopt;
}

}  // namespace

std::string macro_item_key(std::string_view item) { return fold_typed_word(item, true); }

std::string first_key_value(const FileSystem& files, std::string_view dossier_corpus,
                            const std::vector<std::string>& tab_liste, std::string_view cle) {
    StringSplit pieces;
    for (const std::string& entry : tab_liste) {
        const std::string tagged = files.read_file(std::string(dossier_corpus) + "/SORVEN_TT/" + entry + ".txt");
        // The value is copied out because its view points into `tagged`, which ends with the
        // iteration. Entries after the first hit are not read.
        for (const std::string_view header : text_headers(tagged))
            if (const auto value = attribute_value(header, cle, pieces)) return std::string(*value);
    }
    return {};
}

MacroCounts count_macro_distribution(const FileSystem& files, const MacroInput& input) {
    require_list_names(input.tab_liste, input.dossier_corpus);
    MacroCounts counts;
    // The counted forms are lower-cased; an item folding to an earlier one's key would count nothing, and
    // the command drops it before (distinct_items).
    std::vector<std::string> folded_items;
    for (const std::string& item : input.items_lignes) folded_items.push_back(macro_item_key(item));
    const FirstIndex rows = first_index(folded_items);
    FirstIndex columns;
    std::vector<std::unique_ptr<std::string>> column_labels;  // stable storage for the index's keys
    counts.matrice_comptes.assign(input.items_lignes.size(), {});
    const std::string corpus(input.dossier_corpus);
    StringSplit pieces;
    std::string form;
    for (const std::string& entry : input.tab_liste) {
        const std::string tagged = files.read_file(corpus + "/SORVEN_TT/" + entry + ".txt");
        const std::vector<std::string_view> headers = text_headers(tagged);
        const std::string index_path = per_text::in_corpus(corpus, per_text::lexicon) + "/" + entry + ".txt";
        const std::string index = files.read_file(index_path);
        std::vector<std::string_view> lines;
        split_lines(index, lines);
        std::size_t k = 0;
        // The column of the text in hand; none while its header holds no value for the key (a plain
        // index rather than std::optional, which gcc at -O1 takes for read uninitialised).
        constexpr std::size_t no_column = static_cast<std::size_t>(-1);
        std::size_t column = no_column;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string_view line = lines[n];
            // A separator opens the next text, so k is 1 for the first one. Lines before any
            // separator belong to no column.
            if (line == separateur_textes) {
                ++k;
                column = no_column;
                // With more separators than headers, the surplus texts get an empty header and so
                // no column.
                const std::string_view header = k <= headers.size() ? headers[k - 1] : std::string_view{};
                auto value = attribute_value(header, input.cle_colonnes, pieces);
                if (!value) continue;
                if (input.date) {
                    // A cut past a date's end would make columns of what the dates do not hold.
                    if (passes_date_end(*input.date, *value)) {
                        counts.date_refusal = date_cut_refusal(*input.date, *value, " : rien n'a été écrit. Recommencez"_w);
                        return counts;
                    }
                    // `debut` counts from 1: a start of 1 and a length of 4 turn "1862-05-03" into
                    // "1862", so all the dates of that year share one column.
                    value = value->substr(static_cast<std::size_t>(input.date->debut - 1),
                                          static_cast<std::size_t>(input.date->longueur));
                }
                if (const auto it = columns.find(*value); it != columns.end()) {
                    column = it->second;
                } else {
                    column = counts.items_colonnes.size();
                    counts.items_colonnes.emplace_back(*value);
                    // When items_colonnes grows it moves its strings, and a short string can carry
                    // its characters along, so the map key views this separately allocated copy
                    // instead.
                    column_labels.push_back(std::make_unique<std::string>(*value));
                    columns.emplace(*column_labels.back(), column);
                    counts.longueurs.push_back(0);
                    // Every row gains a cell together with the new column, which keeps all rows as
                    // wide as items_colonnes; the writer indexes them on that basis.
                    for (auto& row : counts.matrice_comptes) row.push_back(0);
                }
                continue;
            }
            const IndexLine index_entry{lexindex_line(line, index_path, static_cast<long>(n + 1)), static_cast<long>(n + 1)};
            // The line is parsed before the column test, so a malformed line is reported even in a
            // text that counts nowhere.
            const std::int32_t count = index_count(index_entry, index_path);
            // A text whose header holds no value for the key counts in no column.
            if (column == no_column) continue;
            // Added before the row look-up, so the length also holds the forms that are not in the
            // row list.
            counts.longueurs[column] += count;
            form.assign(ANALYSER_BALISE_FORME_LEMME(index_entry.tag).forme_balise);
            // Brings the form to the case of the keys made by macro_item_key. Ligatures need no
            // folding here, since the tagged texts already spell them as those keys do.
            MINUSCULISER(form);
            if (const auto it = rows.find(form); it != rows.end()) {
                std::int32_t& cell = counts.matrice_comptes[it->second][column];
                // The builtin stores the wrapped sum even when it reports an overflow; the throw
                // then abandons the counts.
                if (__builtin_add_overflow(cell, count, &cell))
                    throw Failure("effectif trop grand", index_path, index_entry.number);
            }
        }
    }
    return counts;
}

std::optional<std::string> macro_refusal(const MacroCounts& counts, std::string_view cle_colonnes) {
    // This test must come first: after a date refusal the counts are incomplete, and the tests
    // below would judge a partial matrix.
    if (!counts.date_refusal.empty()) return counts.date_refusal;
    if (counts.items_colonnes.empty())
        return std::string("La clé "_w) + std::string(cle_colonnes) +
               std::string(" ne figure dans aucun en-tête de texte : la macro-distribution n'a aucune colonne."_w);
    std::int64_t n = 0;
    std::vector<std::int64_t> column_totals(counts.items_colonnes.size(), 0);
    for (const auto& row : counts.matrice_comptes)
        for (std::size_t q = 0; q < row.size(); ++q) {
            n += row[q];
            column_totals[q] += row[q];
        }
    // n divides the column totals in macro_cell, so it must not be 0.
    if (n == 0)
        return std::string("Aucun des items en lignes n'apparaît dans le corpus : les écarts réduits ne peuvent être calculés."_w);
    // A column holding all n occurrences has p = 1, so 1 - p and sigma are 0 and the deviation has
    // no value. A matrix with a single column always ends here once n is above 0.
    for (std::size_t q = 0; q < column_totals.size(); ++q)
        if (column_totals[q] == n)
            return "La colonne " + counts.items_colonnes[q] +
                   std::string(" réunit toutes les occurrences : les écarts réduits ne peuvent être calculés."_w);
    return std::nullopt;
}

MacroCell macro_cell(std::int64_t m, std::int64_t row_total, std::int64_t column_total, std::int64_t n, double c) {
    const double p = static_cast<double>(column_total) / static_cast<double>(n);
    const double e = static_cast<double>(row_total) * p;
    MacroCell cell{0, m};
    // An empty row or column leaves before the division by sigma, with a deviation of 0 and its
    // count unchanged.
    if (e <= 0) return cell;
    const double sigma = std::sqrt(static_cast<double>(row_total) * p * (1 - p));
    // With m = 12, a row total of 20, a column total of 50 and n = 200: p = 0.25, E = 5, sigma =
    // 1.936 and z = 3.61. For c = 2 the count is clipped to 5 + 2 x 1.936 = 8.87, so 9. The
    // clipping tests use the rounded z, so a deviation of 2.004 becomes 2.00 and is not clipped.
    cell.z = round_half_even((static_cast<double>(m) - e) / sigma, 2);
    if (cell.z > c) cell.clipped = round_to_whole(e + c * sigma).value_or(0);
    else if (cell.z < -c) cell.clipped = std::max(0LL, round_to_whole(e - c * std::sqrt(e)).value_or(0));
    return cell;
}

int specificity_class(double z, float s) {
    // Without the cast, a deviation of 2.1 would exceed a threshold of 2.1, because the float
    // nearest to 2.1 lies slightly below the double. With s = 3, a z of 3.00 gives 0, 3.01 and
    // 6.00 give 1, and 6.01 gives 2; negative deviations give 0.
    const auto zs = static_cast<float>(z);
    return zs > 2 * s ? 2 : zs > s ? 1 : 0;
}

void write_macro_distribution(ResultFolder& dossier, const MacroInput& input, const MacroCounts& counts) {
    const std::vector<std::string>& lignes = input.items_lignes;
    const std::vector<std::string>& colonnes = counts.items_colonnes;
    const auto& m = counts.matrice_comptes;

    std::string brut;
    write_matrix(brut, lignes, colonnes, [&](std::string& out, std::size_t r, std::size_t q) { append_whole(out, m[r][q]); });
    dossier.write("MACRO_BRUT.txt", brut);
    std::string lonparts;
    for (std::size_t q = 0; q < colonnes.size(); ++q) {
        lonparts += colonnes[q];
        lonparts.push_back('\t');
        append_whole(lonparts, counts.longueurs[q]);
        lonparts += "\r\n";
    }
    dossier.write("LONPARTS.txt", lonparts);

    // The totals need a pass of their own, since the first deviation already depends on the whole
    // matrix. n sums the row items only, so it can be smaller than the sum of the lengths in
    // LONPARTS.txt.
    std::vector<std::int64_t> row_totals(lignes.size(), 0), column_totals(colonnes.size(), 0);
    std::int64_t n = 0;
    for (std::size_t r = 0; r < lignes.size(); ++r)
        for (std::size_t q = 0; q < colonnes.size(); ++q) {
            row_totals[r] += m[r][q];
            column_totals[q] += m[r][q];
            n += m[r][q];
        }

    std::vector<std::vector<double>> z(lignes.size(), std::vector<double>(colonnes.size(), 0));
    std::vector<std::vector<long long>> clipped(lignes.size(), std::vector<long long>(colonnes.size(), 0));
    std::vector<float> row_variance(lignes.size(), 0), column_variance(colonnes.size(), 0);
    for (std::size_t r = 0; r < lignes.size(); ++r)
        for (std::size_t q = 0; q < colonnes.size(); ++q) {
            const MacroCell cell = macro_cell(m[r][q], row_totals[r], column_totals[q], n, input.seuil_ecretage);
            z[r][q] = cell.z;
            clipped[r][q] = cell.clipped;
            // The variances add the squares of the rounded deviations in single precision.
            row_variance[r] = static_cast<float>(row_variance[r] + cell.z * cell.z);
            column_variance[q] = static_cast<float>(column_variance[q] + cell.z * cell.z);
        }

    std::string ecarts, classes;
    write_matrix(ecarts, lignes, colonnes, [&](std::string& out, std::size_t r, std::size_t q) { append_decimals(out, z[r][q], 2); });
    const float s = input.seuil_specificite;
    write_matrix(classes, lignes, colonnes, [&](std::string& out, std::size_t r, std::size_t q) {
        // The class is 0, 1 or 2, so adding it to '0' always gives one digit.
        out.push_back(static_cast<char>('0' + specificity_class(z[r][q], s)));
    });
    dossier.write("ECART_REDUIT.txt", ecarts);
    dossier.write("SPECIF_RED.txt", classes);
    std::string variances;
    for (std::size_t r = 0; r < lignes.size(); ++r) {
        variances += lignes[r];
        variances.push_back('\t');
        append_single(variances, row_variance[r]);
        variances += "\r\n";
    }
    dossier.write("VARIANCES_LI.txt", variances);
    // The buffer is reused; without the clear, the column file would begin with the row variances.
    variances.clear();
    for (std::size_t q = 0; q < colonnes.size(); ++q) {
        variances += colonnes[q];
        variances.push_back('\t');
        append_single(variances, column_variance[q]);
        variances += "\r\n";
    }
    dossier.write("VARIANCES_CO.txt", variances);
    std::string ecretee;
    write_matrix(ecretee, lignes, colonnes, [&](std::string& out, std::size_t r, std::size_t q) { append_whole(out, clipped[r][q]); });
    dossier.write("ECRETEE.txt", ecretee);
}

}  // namespace vd
