#pragma once
// Whether the per-text index files still match the tagged texts: the tagging passes rewrite the tagged
// texts in place, and only "Réindexer" (or "&Segmentation") rewrites the per-text index files after
// them. "Indexer" and the lemma relevés of the statistics window ask before they read stale ones.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

// The per-text folders that hold a text's tagging as "Indexer" reads it (its token lines and its
// lexicon): older than the tagged text, they hold an earlier tagging of it.
inline constexpr std::string_view tagging_folders[] = {per_text::tagged, per_text::lexicon};

// Whether the per-text file `indexed` (nothing when it is not there) was last written before the tagged
// text `tagged`. Times are compared to the nanosecond, and files written in the same tick of the file
// system's clock count as written together (the segmentation writes a tagged text and its index files one
// right after the other); a copy of a file made as a second name (a hard link) keeps its time.
bool indexed_before_tagging(const std::optional<FolderEntry>& indexed, const FolderEntry& tagged);

// The names of `tab_liste`, in list order, whose per-text file <folder>/<name>.txt, for one of
// `index_folders` (per-text folders of toolkit/formats/per_text_folders.h, below SORVEN_TT in the
// corpus folder `dossier_liste`), was last written before the tagged text SORVEN_TT/<name>.txt
// (indexed_before_tagging). A name without its tagged text or those files is not listed: there is
// nothing to compare.
std::vector<std::string> texts_indexed_before_tagging(const FileSystem& files, std::string_view dossier_liste,
                                                      const std::vector<std::string>& tab_liste,
                                                      const std::vector<std::string_view>& index_folders);

// "Les fichiers d'index du texte <name> " & `one` for one name; "Les fichiers d'index de <n> textes " &
// `many` & " (" & the first few names & ")" for several.
std::string index_files_of(const std::vector<std::string>& names, std::string_view one, std::string_view many);

// The question a command asks before it reads the index files of the texts `names` (not empty), older
// than their tagged text: their count and first few names, then " : " & `consequence` (what reading them
// would give) and the advice to run "Réindexer" first; "O" goes on.
std::string stale_index_question(const std::vector<std::string>& names, std::string_view consequence);

// True when no listed text's files in `index_folders` are older than its tagged text, or when the user
// answers "O" to the question "FICHIERS D'INDEX ANCIENS !" that names them.
bool stale_index_accepted(const FileSystem& files, Dialogs& dialogs, std::string_view dossier_liste,
                          const std::vector<std::string>& tab_liste,
                          const std::vector<std::string_view>& index_folders, std::string_view consequence);

}  // namespace vd
