#pragma once
// "Statistiques par pos": the tagged words of a corpus counted by category and inflection code, per
// text or per class of one header attribute, as the matrix FLEXTRA.txt.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "statistics/collections/releve_progress.h"

namespace vd {

struct PosStatistics {
    std::string critere;        // an attribute name, or "AUCUN" for a column per text
    std::size_t largeur = 0;    // "DATE" only: the characters of the value that name a class
};

// The class label that a header line gives, or nothing when no piece of it names the criterion.
// The line is cut at "="; each piece that ends with the criterion is followed by a value: with
// "DATE", its first `largeur` characters; with another criterion, the value up to its blank. The
// last such piece wins.
std::vector<std::string_view> header_classes(std::string_view line, const PosStatistics& options);

// Reads SORVEN_TT/<entry>.txt of each entry and returns FLEXTRA's text: a header of the class
// labels (1, 2 ... with "AUCUN"; else in order of first appearance), then one row per key
// category "_" inflection code, in order of first appearance. A word counts when its tag begins
// "<M ", holds no "/", and its l= holds a "_"; words read before any class are not written.
// Throws Failure naming a missing tagged text.
std::string statistics_by_pos(const FileSystem& files, std::string_view dossier_corpus,
                                 const std::vector<std::string>& tab_liste, const PosStatistics& options,
                                 ReleveProgress& progress);

}  // namespace vd
