#pragma once
// "Lexiques_multiples": one frequency lexicon per list entry, gathered from the partition files the
// user placed beside the entry's index file (SORVEN_TT/LEXINDEX/<entry>/NOMBRE_PARTITIONS.txt and
// 1.txt to k.txt), written to the corpus folder's LEXIQUES_MULTIPLES.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/lexicon_keys.h"
#include "statistics/collections/releve_progress.h"

namespace vd {

// The suffix of an entry's lexicon file at each level: "_FORMIN.txt", "_FORMES_TYP.txt",
// "_LEMMES.txt", "_NP.txt".
std::string_view multiple_lexicon_suffix(NiveauReleve niveau);

// Writes nothing when SORVEN_TT/LEXINDEX is missing, or at level 2 when the words of the partition files
// of some entry carry no lemma. Otherwise writes each entry's lexicon, its items of frequency above
// 100,000 first, into LEXIQUES_MULTIPLES (made when absent), all of them as one set (see ResultFolder).
// Throws Failure for a missing or unreadable partition count, a missing partition file or a malformed
// line.
ReleveResult RELEVE_LEXIQUES_MULTIPLES(const FileSystem& files, std::string_view dossier_corpus,
                               const std::vector<std::string>& tab_liste, NiveauReleve niveau,
                               ReleveProgress& progress);

}  // namespace vd
