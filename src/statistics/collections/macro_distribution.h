#pragma once
// "Macro-distribution": the counts of a list of row items (word forms, lower-cased) in the texts of
// a corpus grouped by the value of one metadata attribute, their standardised deviations,
// specificity classes, variances and a clipped count matrix, written to AFC_MACRO/<stamp>/.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/date_cut.h"
#include "toolkit/result_folder.h"

namespace vd {

struct MacroInput {
    std::string_view dossier_corpus;
    const std::vector<std::string>& tab_liste;
    const std::vector<std::string>& items_lignes;  // the row items, in file order, counted lower-cased
    std::string_view cle_colonnes;
    std::optional<DateCut> date;  // for a date key: the part of each date kept as column
    double seuil_ecretage = 2;      // c
    float seuil_specificite = 3;    // s
};

// The counts of a run, before any file is written.
struct MacroCounts {
    std::vector<std::string> items_colonnes;                // column values, in order of first appearance
    std::vector<std::vector<std::int32_t>> matrice_comptes;  // [row][column]
    std::vector<std::int64_t> longueurs;                    // every token of each column's texts
    // Set when the date cut reaches past the end of a text's date: the counts stop there, and the
    // refusal names the cut and the date.
    std::string date_refusal;
};

// The value of attribute `cle` in the first text header of the corpus that holds it, reading the tagged
// texts of the list in order: the example of the date question. Empty when no header holds it.
std::string first_key_value(const FileSystem& files, std::string_view dossier_corpus,
                            const std::vector<std::string>& tab_liste, std::string_view cle);

// The key a row item is looked up by among the counted forms: folded as every typed word is, lower-cased
// ("Paris" counts "paris" and "Paris", "Cœur" counts "coeur"). Items of one key are one row
// (distinct_items, toolkit/repeated_items.h).
std::string macro_item_key(std::string_view item);

// Reads the tagged texts and index files of every entry. A text whose header has no attribute
// ending with the key counts in no column. Throws Failure for a missing file or a malformed line.
MacroCounts count_macro_distribution(const FileSystem& files, const MacroInput& input);

// Why nothing can be written from `counts`, or nothing when everything can: no text header holds
// the key `cle_colonnes` (no column), no row item occurs, or one column holds every occurrence.
std::optional<std::string> macro_refusal(const MacroCounts& counts, std::string_view cle_colonnes);

// One cell of the deviations: z = (m - E) / sigma rounded to 2 decimals, with E = R x C / N and the
// binomial sigma; 0 when E is 0. The clipped count: above c, E + c x sigma; below -c, E - c x root
// of E (0 at least); otherwise m; rounded halves to even.
struct MacroCell {
    double z = 0;
    long long clipped = 0;
};
MacroCell macro_cell(std::int64_t m, std::int64_t row_total, std::int64_t column_total, std::int64_t n, double c);

// The specificity class of a deviation, compared in single precision: 2 above 2s, 1 above s, else 0.
int specificity_class(double z, float s);

// Writes the seven result files into `dossier` from counts that macro_refusal accepts; the caller
// commits them.
void write_macro_distribution(ResultFolder& dossier, const MacroInput& input, const MacroCounts& counts);

}  // namespace vd
