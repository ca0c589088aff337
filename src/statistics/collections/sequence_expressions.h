#pragma once
// The two searches of a typed expression in the plain texts of a corpus: "Quantifier occurrences
// expression" (its occurrences year by year) and Recherche type "un autre X" (the words that follow
// it, counted as a lexicon).

#include "toolkit/string_split.h"  // count_occurrences
#include "toolkit/formats/year_counts.h"     // occurrences_text

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/bucket_lexicon.h"

namespace vd {

// The year of an entry named source_year_month_day: the third "_" piece from the end, as a whole
// number; nothing when the name has fewer than three pieces or that piece is not a whole number.
std::optional<long long> year_of_entry(std::string_view entry);

// The refusal of a list holding an entry whose name gives no year is entry_without_year_message
// (toolkit/formats/year_counts.h), the home window's counting command's too.
// The refusal of the first entry of `tab_liste` whose name gives no year, or nothing when every name
// gives one.
std::optional<std::string> entries_without_year_refusal(const std::vector<std::string>& tab_liste);
// The year of each entry, in list order. Throws Failure with entry_without_year_message for the first
// entry whose name gives none.
std::vector<long long> entry_years(const std::vector<std::string>& tab_liste);


// The occurrences of `key` in the plain text (TEXTE_NU, or TEXTE_MIN when `minuscules`) of each
// entry, added up by the year of the entry. Throws Failure with entry_without_year_message for an
// entry whose name gives no year, before any text is read.
std::map<long long, std::int64_t> occurrences_by_year(const FileSystem& files, std::string_view dossier_corpus,
                                                        const std::vector<std::string>& tab_liste,
                                                        std::string_view key, bool minuscules);

// The context after one occurrence of the key: the next `n` words of `piece`, or nothing when the
// piece does not hold them before a capital, a digit, a sign or a double blank (a blank before the
// sign that ends the piece does not start a word).
std::optional<std::string> right_context(std::string_view piece, std::int32_t n);

// Counts the contexts of `key` in one text block (lower-cased first when `minuscules`) into `table`,
// each in the bucket of its first character's letter class and of length class
// min(length, 15) / n (whole division).
void count_right_contexts(std::string& block, std::string_view key, bool minuscules, std::int32_t n,
                          LexiqueSeaux& table);

// The context lexicon of `key` (folded as a typed word, as occurrences_by_year folds it) over the plain
// texts (TEXTE_NU) of the entries, as LEXIQUE_EN_CHAINE writes it.
std::string right_contexts_text(const FileSystem& files, std::string_view dossier_corpus,
                             const std::vector<std::string>& tab_liste, std::string_view key, bool minuscules,
                             std::int32_t n);

}  // namespace vd
