#pragma once
// The partition folders of the per-text index that the user supplies, SORVEN_TT/LEXINDEX/<text>/:
// NOMBRE_PARTITIONS.txt, whose first line is the number k of partition files, and 1.txt to k.txt, whose
// lines are LEXINDEX lines (tag TAB count TAB codes). No command writes them; "Mots collés" and the
// multiple lexicons read them here, so that both name the same faults.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/formats/count_lines.h"

namespace vd {

// The partition files of the folder `text_folder` (LEXINDEX/<text>), `text_folder`/1.txt to k.txt, in
// order. Throws Failure "fichier absent" naming NOMBRE_PARTITIONS.txt or the first partition file
// missing, and "nombre de partitions illisible" when the first line of NOMBRE_PARTITIONS.txt is no whole
// number of 0 or more. Nothing is read but NOMBRE_PARTITIONS.txt.
std::vector<std::string> partition_files(const FileSystem& files, std::string_view text_folder);

// Calls `on_line(const LexindexLine&, long number)` for each line of `contents`, the text of the
// partition file `file`, that is not empty, cut by lexindex_line: a line short of a TAB (a separator
// line among them: a partition holds one text's lines) is refused naming `file` and the line.
template <class OnLine>
void for_each_partition_line(std::string_view contents, std::string_view file, OnLine&& on_line) {
    std::vector<std::string_view> lines;
    split_lines(contents, lines);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        const long number = static_cast<long>(n + 1);
        on_line(lexindex_line(lines[n], file, number), number);
    }
}

}  // namespace vd
