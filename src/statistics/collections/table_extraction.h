#pragma once
// "extraction d'un tableau" and "Filtrage du lexique par chaîne": lines picked out of results.

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vd {

// The deviation matrix beside a count matrix: its path with the first "MICRO_BRUT" made
// "MICRO_ECARTS"; nothing when the path holds no "MICRO_BRUT".
std::optional<std::string> deviation_twin(std::string_view count_path);

// The pairs of a count matrix and its deviation twin (same shape, aligned by position) whose count
// is at least `seuil` (read as a decimal number, greater than seuil - 1), a row never paired with a
// column of its own label: lines row TAB column TAB count TAB deviation, as read. Throws Failure
// naming the file when the path holds no "MICRO_BRUT", the twin is missing or has another shape,
// or a count is not a number.
std::string extract_table(const FileSystem& files, std::string_view count_path, long long seuil);

// The folder of the extraction: the count matrix's path less its last four characters.
std::string extraction_folder(std::string_view count_path);

enum class FilterPosition { anywhere, start, end };

// "I", "D" or "F" exactly; nothing for any other answer.
std::optional<FilterPosition> position_code(std::string_view answer);

// The lines of `lexique` whose item (the text before the first TAB) holds the typed string anywhere,
// begins or ends with it (exact comparison, the string spelt as fold_typed_word spells it, case kept),
// in the lexicon's order, each ended by CR LF.
std::string filter_lexicon_lines(std::string_view lexique, std::string_view typed, FilterPosition position);

// What "Filtrage du lexique par chaîne" says when no line of the lexicon passes the filter, and it writes
// nothing: the string and the position it was looked for at.
std::string no_filtered_line_message(std::string_view chaine, FilterPosition position);

// Beside the lexicon: its path less its last four characters, "_FILTRE_", the string made one
// file-name component, "_", the code, ".txt".
std::string filter_path(std::string_view lexicon_path, std::string_view chaine, std::string_view code);

}  // namespace vd
