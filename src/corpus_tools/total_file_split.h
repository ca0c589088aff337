#pragma once
// Cutting one total file into the raw texts of a corpus: at separator lines ("CLASSIQUE", "RELEVE
// GRUVAL"), and a newspaper archive of tagged article blocks into one text per period ("RELEVE MONDE
// DIPLOMATIQUE"). The parts carry no header line. Everything is built in memory, so the caller can
// refuse a malformed input before it writes anything.

#include <string>
#include <string_view>
#include <vector>

namespace vd {

// One output file: its name in ARCHIVE_BRUT (with ".txt") and its bytes.
struct NamedText {
    std::string name;
    std::string bytes;
};

struct SplitResult {
    std::vector<NamedText> files;  // in the order they were made
    std::string repertoire;        // REPERTOIRE.txt: the part names, one a line with CR LF
    long long lines_read = 0;      // separator lines included
};

enum class SeparatorRule {
    whole_line,  // "CLASSIQUE": a line equal to "%%%"
    anywhere,    // "RELEVE GRUVAL": a line holding "%%%" anywhere
};

// Parts named 1, 2, 3 ... (`short_titles` null) or by the lines of the short-title table. With titles,
// a part beyond the table or whose title is empty or cannot be a file name throws Failure naming the
// part's number.
SplitResult split_total_file(std::string_view total, SeparatorRule rule,
                             const std::vector<std::string>* short_titles);

// The archive cut by period: for each period key K (1985_03 for a date 85/03), K.txt holds one line
// per article (its body lines joined by " <BR> ") and K_DOC.txt one metadata line per article; the
// list names the keys in the order of first appearance. A date line whose key would be empty, "." or
// ".." (<DATE=8, <DATE=.>) throws Failure naming the line.
SplitResult split_archive_by_period(std::string_view archive);

}  // namespace vd
