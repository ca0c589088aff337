#pragma once
// "Indexer": the exploration index of a corpus, built from the per-text index files under SORVEN_TT
// into the folder beside the list file named after it with index_folder_suffix ("_VRDN_INDEX").

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_files.h"
#include "exploration/index/index_replacement.h"
#include "exploration/index/index_tables.h"
#include "platform/files.h"

namespace vd {

// The sub-folders of an index folder, in the order they are created.
inline constexpr std::string_view index_sub_folders[] = {
    index_files::full_tags,       index_files::forms,    index_files::lemmas,   index_files::categories,
    index_files::displayed_texts, index_files::dictionaries, index_files::metadata, index_files::pages,
    index_files::saves,           "SAUVEGARDES/CONCORDANCES", "SAUVEGARDES/DISTRIBUTIONS"};

// The index folder of a list file: its path less the last four characters (".txt"), then "_VRDN_INDEX".
std::string index_folder_of(std::string_view chemin_fichier);

struct CorpusList {
    std::string_view dossier_liste;           // the corpus folder
    const std::vector<std::string>& tab_liste;  // names of the corpus files, without ".txt"
};

// Told before each corpus file: its number (from 1) and the number of files.
using IndexProgress = std::function<void(std::size_t indice, std::size_t total)>;

// Builds the whole index of `list` into the folder `dossier_index`, which must not exist, from empty
// tables `tables` (left holding the index's keys and frequencies: positions and tags fields are
// written, not kept), on `threads` threads: each reads and works through the
// per-text files of a corpus file; the tables are filled and the files named in list order, so the
// bytes written are those of one thread. `sans_casse`: forms are lower-cased by MINUSCULISER before
// they are used as keys. Before anything is written (the folder included), the token counts
// (NB_PARTITIONS) and the header lines of every corpus file (its METADONNEES when that holds one header
// line a text, its tagged texts otherwise) are read, and the metadata names checked in list order:
// vd::Failure for a name that metadata_name_refusal refuses (naming the tagged texts' file and the
// text), up to the first file that could not be read. The metadata kept are those of the tagged
// texts' headers, checked again in list order as the pass reads them. Then, in list order,
// vd::Failure for a missing per-text file, a per-text file whose texts disagree with its NB_PARTITIONS
// file (naming the text when it is one text's tags that disagree), a malformed lexicon line, or a
// corpus of more than 10,744,799 tokens (naming the text where it passes); the folder is then left as
// far as it was written. Returns the metadata names left out past the tenth (MetadataTable::left_out).
std::vector<std::string> build_index_folder(const FileSystem& files, const CorpusList& list,
                                            std::string_view dossier_index, bool sans_casse,
                                            ExplorationTables& tables, const IndexProgress& progress = {},
                                            unsigned threads = 1);

// Builds the index of `list` beside it as `dossier_index` (index_folder_of the list file): in the hidden
// folder beside it, which then takes the index's name (index_replacement.h), so that at every moment the
// name holds the old index whole or the new one whole, and a failure leaves the old one as it was.
// What a run stopped midway left there is settled first (settle_before_opening). A build that fails is
// removed before the failure is thrown (remove_failed_build), which then ends with "; l'index précédent
// est intact" (or "; aucun index n'a été créé"). The folders set aside (the old index, the leftovers of
// stopped runs) go to `removal`. Returns the metadata names left out past the tenth. An index folder
// that is a symbolic link is refused first, naming it (FileSystem::own_folder_exists): nothing moves.
std::vector<std::string> build_exploration_index(const FileSystem& files, const CorpusList& list,
                                                 std::string_view dossier_index, bool sans_casse, FolderRemoval& removal,
                                                 const IndexProgress& progress = {}, unsigned threads = 1);
// The same, the folders set aside being removed on a thread of this process before it returns.
std::vector<std::string> build_exploration_index(const FileSystem& files, const CorpusList& list,
                                                 std::string_view dossier_index, bool sans_casse,
                                                 const IndexProgress& progress = {}, unsigned threads = 1);

}  // namespace vd
