#pragma once
// The heading of an article of a press-database export ("Europresse"): its journal line and date line
// read into the header values of its raw text, and the name of the raw-text file of a journal and day.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

// The journal value and date value of an article, from its first two lines, as the header and the
// raw-text file name carry them.
struct ArticleHeading {
    std::string journal;  // blanks and no-break spaces at its ends dropped, the others and each "/", "\",
                          // ":" and control character replaced by "_" (as the file name writes them);
                          // the previous article's when the line gives none
    std::string date;     // year, "_" two-digit month, "_" two-digit day ("1er" is 01), of the words present
    bool journal_problem = false;  // no journal before the first ","
    bool date_problem = false;     // no ",", fewer than four words after it, or an unknown month
    // The journal line is missing: line 1 reads whole as a date line, with a day and a year in digits
    // (the rubric before its "," would be taken for a journal), whatever line 2 holds. Then nothing else
    // is read.
    bool no_journal_line = false;
};

// `journal_line` and `date_line`: lines 1 and 2 of the article; `previous_journal`: the journal value of
// the article before (empty for the first); `month_names`: month m on line m, compared exactly. The
// words of a date line are parted by blanks and no-break spaces alike ("lundi 1er" no-break space
// "octobre 2012", as French typography writes it, is 2012_10_01).
ArticleHeading read_article_heading(std::string_view journal_line, std::string_view date_line,
                                    std::string_view previous_journal,
                                    const std::vector<std::string>& month_names);

// The longest name of a text that every command can still write its files under: the XML export adds
// "_", the number of a document (up to 19 digits) and ".txt" to it.
inline constexpr std::size_t longest_text_name = max_name_bytes - 24;

// The name of the raw-text file of a journal and a day: journal, "_", date and ".txt", made one path
// component. A journal too long for a name with a date of the usual shape ("_yyyy_mm_dd", so that the
// name less ".txt" passes `longest_text_name` bytes) loses its end, in whole characters, for "~" and 16
// hexadecimal digits of a hash of the journal alone, folded as the disk compares names: every day of
// one journal gives one journal part, whatever the letter case, and two long journals that begin alike
// give two. (A name still too long, by a date part too long by itself, is cut so as a whole, its mark
// drawn from the whole name.)
std::string journal_day_file_name(std::string_view journal, std::string_view date);

}  // namespace vd
