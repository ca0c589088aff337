#pragma once
// Where the files of the resource folder kelmo_res lie. A path into the folder is the prefix of its drive
// (resource_prefix) followed by one of the places below; a folder of bucket files holds its files under
// the names of bucket_files.h (compound_files.h for the compound dictionary's halves). Folders are written
// without a final separator.

#include <string>
#include <string_view>

namespace vd {

// The resource folder on drive `lettre_lecteur`: "c" gives "c:/KELMORAN/kelmo_res".
std::string resource_prefix(std::string_view lettre_lecteur);

namespace resource_paths {
// The dictionaries, their backups, extractions and reports.
inline constexpr std::string_view dictionaries = "/dico";
// 300 bucket files each: the simple-form dictionary (lines "form,analyses"), the accent corrections
// (form, TAB, accented form) and the filtering buckets (form, TAB, frequency).
inline constexpr std::string_view simple_forms = "/dico/sorven";
// The verb-code fusion's folder, made by "Intégration de lignes prêtes", and the second dictionary that
// "Fusion dictionnaires" merges into the first (300 bucket files of "form,analyses" lines).
inline constexpr std::string_view fused_verb_codes = "/dico/sorven_fus";
inline constexpr std::string_view second_simple_forms = "/dico/sorven_2";
inline constexpr std::string_view accent_corrections = "/dico/sorven_accents";
inline constexpr std::string_view filtering = "/dico/FILTRAGE";
// The compound dictionary: its halves amb and namb, their backups in svg, the session files.
inline constexpr std::string_view compounds = "/dico/comp";
// 300 bucket files each: the correction table (wrong form, TAB, right form) and the incorrect forms.
inline constexpr std::string_view corrections = "/rescor/rescor";
inline constexpr std::string_view incorrect_forms = "/incor/incor";
// The word lists and tables of the utilities folder.
inline constexpr std::string_view utilities = "/utilitaires";
inline constexpr std::string_view foreign_words = "/utilitaires/ETRANGERS";  // foreign_word_files.h
inline constexpr std::string_view inflection_tables = "/utilitaires/codes_flexionnels";
inline constexpr std::string_view compound_members = "/utilitaires/COMPOSANTS.txt";
inline constexpr std::string_view abbreviations = "/utilitaires/ABREVIATIONS.txt";
inline constexpr std::string_view roman_numerals = "/utilitaires/romains.txt";
inline constexpr std::string_view prefixes = "/utilitaires/PREFIXES.txt";
inline constexpr std::string_view short_frequent_forms = "/utilitaires/courts_frequents.txt";
}  // namespace resource_paths

// `kelmo_res` (a resource prefix) followed by `place`, one of resource_paths: a folder, or a file the
// resource folder names (resource_paths::prefixes). A file a caller names goes through the next one.
std::string resource_file(std::string_view kelmo_res, std::string_view place);
// `kelmo_res` & `folder` & "/" & `name`: a file named by the caller in one of the folders above.
std::string resource_file(std::string_view kelmo_res, std::string_view folder, std::string_view name);

}  // namespace vd
