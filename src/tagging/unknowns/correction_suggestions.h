#pragma once
// "Recensement fautes corrigibles": one suggested correction for each long and frequent enough unknown
// form of INCONNUS.txt, the best scored of the candidates that nine kinds of edit give, among the
// forms of the FILTRAGE buckets weighted by their reference frequency.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "tagging/unknowns/correction_resources.h"
#include "toolkit/spelling_variants.h"
#include "toolkit/user_text.h"

namespace vd {

// Weights of putting the character of one Windows-1252 code in the place of another.
using CharacterMatrix = std::array<std::array<std::int16_t, 256>, 256>;

struct SuggestionTables {
    FrequencyTable formes_connues;  // every FILTRAGE form with its frequency
    std::vector<SubstitutionPair> substitutions;
    CharacterMatrix matrice_car{};
    std::string lettres_accentuees;
};

// Loads the FILTRAGE buckets, utilitaires/substi_car.txt and utilitaires/MATRICE_CAR.txt; weights still 0
// among the letters a to i become 1. A matrix row longer than its header, a weight outside 16 bits or a
// pair line without TAB throws Failure naming the file and the line.
SuggestionTables load_suggestion_tables(const FileSystem& files, std::string_view kelmo_res,
                                        std::string lettres_accentuees);

struct LetterSuggestion {
    std::string mot;                   // the best form, empty when none
    std::int64_t score_correction = -1;  // its score, raised to 1 when 0; -1 when none
};

// The known form of the same length that differs from `mot` in exactly one character (or `mot` itself)
// with the greatest frequency × weight of the replacement; the first tried wins a tie: the first
// character first, then each later position, each with a to z, then the accented letters, by code.
LetterSuggestion CHERCHER_CORRECTION_LETTRE(std::string_view mot, const SuggestionTables& tables);

// The best candidate of the nine generators for the form `w`, and its score; empty and -1 when none.
LetterSuggestion best_suggestion(std::string_view w, const SuggestionTables& tables);

struct SuggestionCounts {
    std::int64_t suggestions = 0;
    std::int64_t examines = 0;
    std::vector<std::string> written;  // the names of the two files, beside INCONNUS.txt
};

// Reads `dossier`/INCONNUS.txt (Failure when missing, before anything is written) and writes
// CORR_SUGGESTIONS.txt and CORR_REJETS.txt beside it as one set (both with one suffix "_2", "_3" ...
// while an earlier run's hold the names); a form is examined when it is longer than 4
// characters and its frequency is at least `seuil`. INCONNUS.txt is the user's, read as saved (UTF-8 or
// Windows-1252) and counted in `read` when given.
SuggestionCounts suggest_corrections(const FileSystem& files, const SuggestionTables& tables, std::string_view dossier,
                                    std::int64_t seuil, CharsetTally* read = nullptr);

}  // namespace vd
