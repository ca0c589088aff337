#pragma once
// "Micro-distribution": for every occurrence of a pivot item in the tagged texts of a corpus, the
// column items found on either side within the line, a span and optionally the sentence; the
// co-occurrence counts, their standardised deviations, clipped and damped matrices and the list of
// strong deviations, written to AFC_MICRO/<name>/.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/result_folder.h"
#include "statistics/collections/lexicon_keys.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

struct MicroInput {
    std::string_view dossier_corpus;
    const std::vector<std::string>& tab_liste;
    const std::vector<std::string>& items_lignes;    // pivot items
    const std::vector<std::string>& items_colonnes;  // column items
    NiveauReleve niveau = NiveauReleve::lower_forms;
    bool limite_phrase = true;
    std::int32_t empan = 15;     // the distance that ends a side; 10000 without a span
    std::int64_t nb_exclus = 0;  // the nearest neighbours not counted
    std::string_view critere;    // a text the header of a selected text holds; empty: every text
    double seuil_ecretage = 2;
    std::int64_t seuil = 10;  // deviations above it go to FORTS_ECARTS.txt
};

struct MicroCounts {
    std::vector<std::vector<std::int64_t>> matrice_comptes;  // [pivot][column]
    std::vector<std::int64_t> totaux_lignes, totaux_colonnes;
    std::int64_t total_general = 0;
    std::int64_t textes_selectionnes = 0;  // header lines that selected their text
};

// The key a pivot or column item is looked up by among the tokens' keys of level `niveau`: at the levels
// of the forms, folded as every typed word is (lower-cased at the level of the lower-cased forms); a
// lemma holds the dictionary's spelling ("œil_SM") and is looked up as written. Items of one key are one
// row or one column (distinct_items, toolkit/repeated_items.h).
std::string micro_item_key(std::string_view item, NiveauReleve niveau);

// The sentence ends of the window: a form that occurs anywhere in "?|.|!|" and the plus-minus sign.
bool ends_sentence(std::string_view forme);

// Counts the co-occurrences of one tagged line (its text selected) into `counts`.
class MicroScanner {
public:
    explicit MicroScanner(const MicroInput& input);
    // Its indexes view its own keys: not copied.
    MicroScanner(const MicroScanner&) = delete;
    MicroScanner& operator=(const MicroScanner&) = delete;
    void scan_line(std::string_view line, MicroCounts& counts);

private:
    using FirstIndex = std::unordered_map<std::string_view, std::int32_t, TextHash, std::equal_to<>>;
    void count(std::int32_t pivot, std::int32_t column, MicroCounts& counts) const;

    const MicroInput& input_;
    std::vector<std::string> keys_;  // the items folded, which the indexes' keys view
    FirstIndex pivots_, columns_;
    // Per token of the line in hand: pivot row, column, sentence end.
    std::vector<std::int32_t> pivot_of_, column_of_;
    std::vector<char> ends_;
    std::string key_;
    LineSplit split_;
};

// Reads the tagged text of every entry and counts the co-occurrences of the selected texts.
MicroCounts count_micro_distribution(const FileSystem& files, const MicroInput& input);

// Why nothing can be written from `counts`, or nothing when everything can: no text header holds
// the criterion, or no co-occurrence was counted.
std::optional<std::string> micro_refusal(const MicroCounts& counts, std::string_view critere);

// One cell: with E > 0, z = (m - E) / root of E rounded to 2 decimals; clipped above c to
// E + c x root of E, below -c to E - c x root of E but 1 at least; damped to ten times the point
// halfway between m and E. With E of 0 or less: z 0, and m for both.
struct MicroCell {
    double z = 0;
    long long clipped = 0;
    long long damped = 0;
};
MicroCell micro_cell(std::int64_t m, double e, double c);

// Writes the five result files into `dossier`: the totals scaled when the co-occurrences pass
// 1,000,000 (`counts` is changed so), then MICRO_BRUT, MICRO_ECRETEE, MICRO_ECARTS, MICRO_AMORTIE
// and FORTS_ECARTS; the caller makes sure total_general is not 0, and commits them.
void write_micro_distribution(ResultFolder& dossier, const MicroInput& input, MicroCounts& counts);

// The automatic name of a result: "P" (sentence) or "O", the span when one was given, "_", the
// number of pivot items, "-" and the stamp: "P10_250-240515_1432".
std::string micro_matrix_name(bool limite_phrase, bool limite_empan, std::int32_t empan, std::size_t nb_lignes,
                              std::string_view texte_horodatage);

}  // namespace vd
