#pragma once
// The dictionary's forms weighted by a reference corpus and what is drawn from them: the filtering
// buckets (dico/FILTRAGE), the character n-grams of the frequent forms, the one-letter correction of an
// unknown word, the foreign-word lists, the look-up of two word lists in reference lexicons and the
// listings of lemma frequencies and of ambiguous entries. Every procedure here is pure: it takes file
// texts and gives file texts; a malformed line throws vd::Failure naming its file and line.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/dictionary_backup.h"
#include "toolkit/bucket_table.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/filtering_buckets.h"
#include "toolkit/formats/foreign_word_files.h"

namespace vd {

// ---- Filtering buckets -----------------------------------------------------------------------------

// The 300 filtering buckets: for each non-empty line of each dictionary bucket, its form (the text before
// the first ","), TAB and the count of the first equal form of `lexicon` (lines of a form, TAB and a
// whole count; empty lines and counts written "0" are skipped), "0" when there is none.
BucketTexts filtering_buckets(const BucketTexts& dico, std::string_view dico_folder, std::string_view lexicon,
                                  std::string_view lexicon_path);

// ---- Character n-grams -----------------------------------------------------------------------------

// The most kept forms a bucket can hold: the second character of a code, 33 + n / 220, stops at 255.
inline constexpr std::int32_t max_kept_forms = 49'059;

// The three-character code of the `n`-th kept form (from 1) of filtering bucket `key` (length class 5 to
// 15).
std::string form_code(const BucketKey& key, std::int32_t n);

struct NgramFiles {
    std::vector<std::string> ngrams;  // 260 texts: n-grams/<L><c>.txt, L 3 to 15, c 1 to 20
    std::string frequent;             // n-grams_50.txt
    std::vector<std::string> kept;    // 220 texts: filtres/<L><c>.txt, L 5 to 15, c 1 to 20
    long long total = 0;              // lines of all the n-gram files
};

// The n-gram files of the filtering buckets (their 300 texts): forms of classes 5 to 15 with a frequency
// above 1 are kept, coded and cut into every inner string of three characters or more.
NgramFiles build_ngrams(const BucketTexts& filtrage, std::string_view filtrage_folder);

// The position of the n-gram file of `key` (length class 3 to 15) in NgramFiles::ngrams, and of the
// kept-form file (length class 5 to 15) in NgramFiles::kept: the file order from the first such file.
inline constexpr std::size_t first_ngram_file = bucket_file_index({3, 1});
inline constexpr std::size_t first_kept_file = bucket_file_index({5, 1});
inline std::size_t ngram_index(const BucketKey& key) { return bucket_file_index(key) - first_ngram_file; }
inline std::size_t kept_index(const BucketKey& key) { return bucket_file_index(key) - first_kept_file; }

// ---- One-letter correction -------------------------------------------------------------------------

// Known forms with their frequency (`formes_connues` with `lexique_freq` beside them), as the filtering
// buckets give them (toolkit/formats/filtering_buckets.h).
using FilteredForms = FrequencyTable;
// The weight of replacing the character of code a by that of code b: matrice_car[a * 256 + b].
using CharacterMatrix = std::array<std::int16_t, 256 * 256>;

struct LetterCorrection {
    std::string mot;                   // the best candidate, "" when none is a known form
    std::int32_t score_correction = -1;  // its score (a best score of 0 reads 1), -1 when none
};

// The known form one character away from `mot` with the highest frequency x weight: the first character
// replaced (looked up in the candidate's own cell), then every other position (in the word's cell); the
// candidate characters are a to z and `lettres_accentuees`, by increasing code. Among equal scores the
// first tried wins. An empty word, or a score beyond 32 bits, throws vd::Failure.
LetterCorrection CHERCHER_CORRECTION_LETTRE(const FilteredForms& formes, const CharacterMatrix& matrice_car,
                                            std::string_view lettres_accentuees, std::string_view mot);

// ---- Foreign-word lists ----------------------------------------------------------------------------

struct ForeignIntegration {
    std::vector<std::string> lists;  // the 165 texts to write
    long long integrations = 0;
    std::vector<std::string> deja_listes;  // words left out, already in their list, in file order
};

// Appends each word of `contributions` (lines "NN_word", typed blanks around the line and the word
// trimmed) to the list of its length class and language, unless that list holds it already (as the
// list or an earlier line of the file gives it, case kept): such a word is noted in `deja_listes`.
// The whole file is checked first: a line without a word or a language number other than 01 to 11
// throws vd::Failure naming the line. Empty lines are ignored.
ForeignIntegration integrate_foreign_words(const std::vector<std::string>& lists, std::string_view contributions,
                                           std::string_view contributions_path);

// The end of the command's message: "3 intégrations.", then the words left out as already listed
// (the first foreign_repeats_shown of them named).
inline constexpr std::size_t foreign_repeats_shown = 20;
std::string foreign_integration_message(const ForeignIntegration& result);

// ---- Forms found in reference lexicons -------------------------------------------------------------

// A reference lexicon DEFI_<n>.txt: forms (case kept) with their counts, first listing found first.
using ReferenceLexicon = BucketTable<long long>;
ReferenceLexicon load_defi_lexicon(std::string_view text, std::string_view path);

struct ListSort {
    std::string non;  // the words still not found, in order
    std::string oui;  // the former words found, then the new finds with their counts
};
// Sorts the words of `non` (one a line) by whether `lexicon` holds them, exactly as written.
ListSort sort_by_lexicon(const ReferenceLexicon& lexicon, std::string_view non, std::string_view oui);

// ---- Listings of the system panel ------------------------------------------------------------------

// "lemma_CAT", TAB, the summed count of its forms in `filter` (lines of a form, TAB and a whole number;
// the first line of a form counts), for each analysis of the dictionary; a proper noun (category "N")
// is looked up and listed with a capital initial.
std::string lemma_frequencies(const BucketTexts& dico, std::string_view dico_folder, std::string_view filter,
                              std::string_view filter_path);

// The analyses of the ambiguous entries (lines with "/"), leaving out those of exactly two analyses one of
// which is a proper noun: form in lower case, TAB, "lemma_CAT", TAB, inflection code.
std::string ambiguity_listing(const BucketTexts& dico, std::string_view dico_folder);

}  // namespace vd
