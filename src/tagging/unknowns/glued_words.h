#pragma once
// "Mots collés": cuts proposed for the unknown forms of a corpus's partition index files, into an
// elided word and its host, two known words scored by their reference frequencies, or three or four
// known words.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "tagging/segmentation/progress.h"
#include "tagging/unknowns/correction_resources.h"
#include "toolkit/known_forms.h"

namespace vd {

// The tables the cuts read.
struct GluedWordTables {
    std::vector<std::string> formes_elidees;  // every line of elide.txt
    KnownForms formes_connues;                // with their source markers
    FrequencyTable filtrage;                  // the FILTRAGE forms whose frequency is above 1
};

GluedWordTables load_glued_word_tables(const FileSystem& files, std::string_view kelmo_res);

// The cut of the lower-cased unknown form `w`: "cut TAB ELIDE", "left right TAB score", "words TAB
// MULTI", or empty when none.
std::string glued_word_cut(std::string_view w, const GluedWordTables& tables);

struct GluedWordCounts {
    std::int64_t coupes = 0;    // lines with a cut
    std::int64_t inconnus = 0;  // unknown forms examined
    std::string written;        // MOTS_COUPES.txt, "_2" beside an earlier run's
};

// Examines the forms of SORVEN_TT/LEXINDEX/<name>/ (NOMBRE_PARTITIONS.txt, then 1.txt to k.txt) of
// every text and writes MOTS_COUPES.txt into `dossier_liste` (MOTS_COUPES_2.txt ... while an earlier
// run's holds the name). Every partition file is checked present
// before any is read; a partition line short of a TAB is refused ("ligne sans tabulation", naming the
// file and the line) as every reader of these files refuses it, and MOTS_COUPES.txt is then left as it was.
// The NOMBRE_PARTITIONS.txt of the first text of the list whose partition folder
// SORVEN_TT/LEXINDEX/<name>/ lacks it; none when every text has one. No command writes these folders.
std::optional<std::string> missing_partition_count(const FileSystem& files, std::string_view dossier_liste,
                                                   const std::vector<std::string>& tab_liste);

// The box of a missing partition folder: the file missing and what the user puts there.
std::string missing_partition_message(const FileSystem& files, std::string_view count_path);

GluedWordCounts find_glued_words(const FileSystem& files, const GluedWordTables& tables, std::string_view dossier_liste,
                            const std::vector<std::string>& tab_liste, ProgressBoxes& progress);

}  // namespace vd
