#pragma once
// Reading the lexicons (lines of item, TAB, frequency) and lexicon memos ("N = " count on the first
// line) that the analyses of the statistics window take as input.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

struct LexiconLine {
    std::string_view item;       // the text before the first TAB
    std::string_view frequency;  // the text between the first and the second TAB (to the end without one)
    long number = 0;             // line number in the file, from 1
};

// The lines of a lexicon text, cut at CR LF, a lone CR or a lone LF (a final line end makes no extra
// line). Throws Failure naming `file` and the line for a line without TAB.
std::vector<LexiconLine> lexicon_lines(std::string_view text, std::string_view file);

// The frequency of a line as a whole number of 64 bits (a sign allowed); Failure naming the line otherwise.
std::int64_t lexicon_frequency(const LexiconLine& line, std::string_view file);

// N of a memo: its first line without its first 4 characters ("N = "), a whole number. Throws Failure
// naming `file` when the line is shorter or what follows is not a whole number.
std::int64_t memo_count(std::string_view memo_text, std::string_view file);

}  // namespace vd
