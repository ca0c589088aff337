#pragma once
// The per-text files of a corpus: SORVEN_TT/<folder>/<name>.txt beside the tagged texts, one file in
// each folder for each name of the list. The segmentation ("&Segmentation", "Réindexer") writes them;
// "Indexer", the extractions, the statistics window and the unknown-form passes read them. The one table
// of their names, which the documentation points at; folders are written without a final separator.

#include <string>
#include <string_view>

namespace vd::per_text {

// The tagged texts' folder, in the corpus folder; the per-text folders lie in it.
inline constexpr std::string_view root = "SORVEN_TT";

inline constexpr std::string_view plain = "TEXTE_NU";         // the forms of each written line, no tags
inline constexpr std::string_view lower_case = "TEXTE_MIN";   // the same lower-cased, same lengths
inline constexpr std::string_view lexicon = "LEXINDEX";       // each text's lexicon: tag TAB count TAB codes
inline constexpr std::string_view line_marks = "REPERE_LIGNES";  // each written line's counted tokens after it
inline constexpr std::string_view tagged = "TEXTE_ETIQ";      // the token lines with their offsets (k=)
inline constexpr std::string_view text_counts = "NB_PARTITIONS";  // each text's counted tokens, one a line
inline constexpr std::string_view metadata = "METADONNEES";   // each text's header line

// Every folder the segmentation writes, in the order in which a run creates them.
inline constexpr std::string_view all[] = {plain, lower_case, lexicon, line_marks, tagged, text_counts, metadata};

// "<corpus>/SORVEN_TT/<folder>", `corpus` without a final separator.
inline std::string in_corpus(std::string_view corpus, std::string_view folder) {
    std::string path(corpus);
    path += '/';
    path += root;
    path += '/';
    path += folder;
    return path;
}

}  // namespace vd::per_text
