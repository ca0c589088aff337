#pragma once
// Whether the per-text index files that "Indexer" reads still match the tagged texts: the tagging
// passes rewrite the tagged texts in place, and only "Réindexer" (or "&Segmentation") rewrites the
// per-text index files after them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

// The names of `tab_liste`, in list order, whose per-text files SORVEN_TT/TEXTE_ETIQ/<name>.txt or
// SORVEN_TT/LEXINDEX/<name>.txt (those that the tags' lemmas and categories reach) were last written
// before the tagged text SORVEN_TT/<name>.txt of the corpus folder `dossier_liste`. A name without its
// tagged text or those files is not listed: there is nothing to compare. Times are compared to the
// nanosecond, and files written in the same tick of the file system's clock count as written together
// (the segmentation writes a tagged text and its index files one right after the other); a copy of a
// file made as a second name (a hard link) keeps its time.
std::vector<std::string> texts_indexed_before_tagging(const FileSystem& files, std::string_view dossier_liste,
                                                      const std::vector<std::string>& tab_liste);

// The question "Indexer" asks when some texts are listed: their count and the first few names.
std::string stale_index_question(const std::vector<std::string>& names);

}  // namespace vd
