#pragma once
// Sub-corpora and list files made from a corpus and one of its lists: a copy of the texts whose name
// holds a key, a sample list, a split of a list by the strings its tagged texts hold, and the list of
// the files of a folder. A list names one text a line, without ".txt".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

// "Extraire un sous-corpus": copies CORPUS/<folder>/<name>.txt for each name of the list that holds
// `key` (exact; an empty key is held by every name) into the new folder CORPUS/EXTRAIT_<texte_horodatage>
// ("_2", "_3" ... when a run of the same second took it), which appears with all of them or not at all
// (see ResultFolder), and not when no name holds the key. `folder` is the typed answer made one path
// component ("/", "\", ":" and control characters become "_"); an empty folder, "." or ".." is refused
// by Failure. Every source is checked present before anything is written.
struct SubCorpus {
    std::size_t count = 0;  // the files copied
    std::string folder;     // the folder written, empty when no name holds the key
};
SubCorpus extract_sub_corpus(const FileSystem& files, std::string_view corpus,
                               const std::vector<std::string>& tab_liste, std::string_view folder,
                               std::string_view key, std::string_view texte_horodatage);

// The sample list of every `step`-th name of a list (positions step, 2 step ... from 1), in order; `step`
// is above 0.
std::vector<std::string> sample_names(const std::vector<std::string>& tab_liste, std::int64_t step);

// "Répertoire-échantillon": writes the sample list into CORPUS/REPETOIRE_ECHANTILLON_<step>.txt and
// returns its path.
std::string write_sample_list(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste,
                       std::int64_t step);

// "Liste d'exclusion": for each name of the list, the number h of `strings` (each line of the string
// file an entry, empty ones included) that occur in CORPUS/SORVEN_TT/<name>.txt read whole; the name goes
// to CORPUS/REPERTOIRE_REDUIT.txt when h < `threshold`, to CORPUS/REPERTOIRE_EXCLU.txt otherwise. Every
// tagged text is checked present before the first write.
void write_exclusion_lists(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste,
                           const std::vector<std::string>& strings, std::int64_t threshold);

// The title of a file name: what stands before its last "."; a name without "." is its own title.
std::string_view file_title(std::string_view name);

struct FolderTitles {
    std::size_t count = 0;      // the files listed
    std::string list_path;      // CORPUS/REPERTOIRE.txt
    bool written = false;       // false when it held this list already
    std::string backup_folder;  // where the earlier REPERTOIRE.txt was kept, empty when none was
};

// "Répertoire d'un dossier - titres seuls": writes into CORPUS/REPERTOIRE.txt the title of each file
// directly in the folder CORPUS/<first name of the list>, sorted by name, hidden files (".x") left
// out. A REPERTOIRE.txt already there that differs from the new one (a list the user made by hand) is
// first kept in a new folder CORPUS/AVANT_TITRES_SEULS/<texte_horodatage> (never over an earlier
// backup), which stays only when the new list is written; one that holds the new list already is not
// written again. A missing folder is a Failure, and nothing is written.
FolderTitles list_folder_titles(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste,
                                std::string_view texte_horodatage);

}  // namespace vd
