#pragma once
// Reading the per-text index files (LEXINDEX) and the partition files of the statistics window:
// lines of tag, TAB, count, TAB, partition codes, with the separator line between texts.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"

namespace vd {

inline constexpr std::string_view separateur_textes = "<---------->";

struct IndexLine {
    std::string_view tag;    // the text before the first TAB
    std::string_view count;  // the text between the first and the second TAB (to the end without one)
    long number = 0;         // line number in the file, from 1
};

// Calls `on_line(const IndexLine&)` for each line of `contents` that is neither empty nor the
// separator line, in file order.
template <class OnLine>
void for_each_index_line(std::string_view contents, OnLine&& on_line) {
    std::vector<std::string_view> lines;
    split_lines(contents, lines);
    long number = 0;
    for (std::string_view line : lines) {
        ++number;
        if (line.empty() || line == separateur_textes) continue;
        IndexLine l{line, {}, number};
        if (const auto tab = line.find('\t'); tab != std::string_view::npos) {
            l.tag = line.substr(0, tab);
            l.count = line.substr(tab + 1);
            l.count = l.count.substr(0, l.count.find('\t'));
        }
        on_line(l);
    }
}

// The count of an index line: a 32-bit whole number. Throws Failure naming `file` and the line
// otherwise.
std::int32_t index_count(const IndexLine& line, std::string_view file);

// What a relevé that reads per-text index files found before it wrote anything.
enum class ReleveOutcome {
    written,      // the results are written
    not_indexed,  // no SORVEN_TT/LEXINDEX folder
    no_lemmas,    // a lemma level asked of index files whose words carry no lemma
};

// Whether the word tags of the index files at `paths` carry lemmas: true as soon as one has an l=
// value (reading stops there), and true when no file holds a word line (an empty corpus); false
// when every word tag lacks one, as the index files of a segmentation do until "Réindexer" rewrites
// them from the tagged texts. Throws Failure for a missing file.
bool index_carries_lemmas(const FileSystem& files, const std::vector<std::string>& paths);

inline constexpr std::string_view message_sans_lemmes =
    "L'index ne porte aucun lemme : lancez « Réindexer » puis « Indexer »."_w;

}  // namespace vd
