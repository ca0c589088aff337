#pragma once
// Where the files of an exploration index lie: the one table of their names, which "Indexer", the opening
// and the queries use, and which the documentation points at. An index folder is "<list>_VRDN_INDEX"
// beside the list file; a folder of bucket files holds its files under the names of bucket_files.h, the
// token pages and the displayed texts under "<n>.txt". The per-position record's own files are named in
// unit_record.h, the mark in index_mark.h. Folders are written without a final separator.

#include <string_view>

#include "toolkit/formats/per_text_folders.h"

namespace vd::index_files {

// What follows the list file's path, less its ".txt", to name its index folder.
inline constexpr std::string_view folder_suffix = "_VRDN_INDEX";

// The index folder's sub-folders.
inline constexpr std::string_view full_tags = "LEXINDEX";    // bucket files: tag TAB count TAB positions
inline constexpr std::string_view forms = "LEXINDEX_F";      // bucket files: form TAB count TAB tags
inline constexpr std::string_view lemmas = "LEXINDEX_L";     // bucket files: lemma TAB count TAB tags
inline constexpr std::string_view categories = "LEXINDEX_C"; // categories_file alone
inline constexpr std::string_view displayed_texts = "TEXTE_AFFICHE";
inline constexpr std::string_view dictionaries = "DICTIONNAIRES";
inline constexpr std::string_view metadata = "METADONNEES_VRDN";
inline constexpr std::string_view pages = "TEXTE_ETIQUETE";
inline constexpr std::string_view saves = "SAUVEGARDES";

// Files of the index folder and of its sub-folders.
inline constexpr std::string_view running_sizes = "LONPARTS_M.txt";   // in the index folder
inline constexpr std::string_view page_sums = "page_sums.txt";        // in the index folder (page_sums.h)
inline constexpr std::string_view categories_file = "CATEG.txt";      // in `categories`
inline constexpr std::string_view metadata_names = "index.txt";       // in `metadata`
inline constexpr std::string_view form_frequencies = "FREQUENTIEL_FORMES.txt";   // in `dictionaries`
inline constexpr std::string_view lemma_frequencies = "FREQUENTIEL_LEMMES.txt";  // in `dictionaries`

// The corpus folder's per-text files that "Indexer" reads: SORVEN_TT/<folder>/<name>.txt for each name
// of the list (their names: toolkit/formats/per_text_folders.h).
inline constexpr std::string_view per_text_root = per_text::root;
inline constexpr std::string_view per_text_folders[] = {per_text::text_counts, per_text::tagged, per_text::lexicon,
                                                        per_text::plain};

}  // namespace vd::index_files
