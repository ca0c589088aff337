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
#include "toolkit/result_folder.h"

namespace vd {

// The part of a date value kept as column: `longueur` characters from character `debut` (from 1).
struct DateRange {
    std::int32_t debut = 1;
    std::int32_t longueur = 4;
};

// The answer to the date-range question checked: the range, or the message that refuses it.
struct DateRangeAnswer {
    std::optional<DateRange> range;
    std::string refus;
};
DateRangeAnswer check_date_range(std::string_view answer);

// Whether a key names the date attribute ("DATE", "date" or "Date").
bool is_date_key(std::string_view cle);

struct MacroInput {
    std::string_view dossier_corpus;
    const std::vector<std::string>& tab_liste;
    const std::vector<std::string>& items_lignes;  // the row items, in file order, counted lower-cased
    std::string_view cle_colonnes;
    std::optional<DateRange> date;  // for a date key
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

// "La plage 9-4 dépasse la fin de la date « 2001-03 » (7 caractères) : rien n'a été écrit. Recommencez"
std::string date_cut_refusal(const DateRange& cut, std::string_view date);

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
