#pragma once
// The import of press-database exports ("Europresse"). The exports lie in CORPUS/ARCHIVE/1 to 7, files
// 1.txt to 100.txt, UTF-8; articles follow one another, each ended by a line that begins with "*/".
// Every article is written to CORPUS/ARTICLES/<number>.txt (numbered from 1 over the whole run), then,
// opened by its header <VRDN_ATTR JOURNAL=... DATE=yyyy_mm_dd >, to the raw-text file of its journal
// and day in CORPUS/ARCHIVE_BRUT. Problems with a journal or date line are logged in
// CORPUS/CONTROLE_PREMIERE_LIGNE.txt and the article is imported all the same. An article whose
// journal line is missing (its first line is its date line) keeps its article file, is logged as its
// number, TAB, "pb_sans_journal", and goes to no raw text. An export with a line feed not preceded by
// a carriage return (LF line ends, or both kinds) has each such line feed read as CR LF. A piece
// between two separators that holds no line after the cuts is no article. Each export is read in the
// set the rule of utf8_conversion.h decides: one read as Windows-1252 is logged as "ARCHIVE/i/k.txt",
// TAB, "lu en Windows-1252"; one read as UTF-8 whose conversion replaced or dropped characters, or took
// stray bytes as Windows-1252 characters, is logged with their counts (utf8_conversion.h losses_text).
// An export that gives no article is skipped and logged as
// "ARCHIVE/i/k.txt", TAB and why: "pb_utf16" (UTF-16 text), "pb_vide" (nothing but blanks and line
// ends, or separators with no article between them), "pb_fins_de_ligne_CR" (lines ended by a lone CR)
// or "pb_separateur" (no line begins with "*/").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/user_text.h"

namespace vd {

struct EuropresseCounts {
    std::uint64_t export_bytes = 0;  // bytes of the export files read
    std::int64_t articles = 0;       // article files written
    std::int64_t without_journal = 0;  // those of them left out of the raw texts: no journal line
    std::int64_t skipped = 0;        // export files that gave no article (each logged)
    std::int64_t skipped_utf16 = 0;  // those of them in UTF-16
    CharsetTally charsets;           // the export files that gave articles: their sets and losses
    std::int64_t replaced = 0;       // journal-day files of an earlier run started anew
    std::string backup_folder;       // where their earlier content is kept (when some were replaced)
};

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
// the article before (empty for the first); `month_names`: month m on line m, compared exactly.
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

// Runs the whole import of the corpus folder `corpus`. `texte_horodatage` names the folder
// ARCHIVE_BRUT/AVANT_EUROPRESSE/<texte_horodatage> into which a journal-day file left by an earlier run
// is copied before this run starts it anew. Creates ARTICLES (whole, at the end) and ARCHIVE_BRUT
// when missing. With `threads` above 1, the article files and the journal-day files are each written
// on a thread of their own.
EuropresseCounts import_europresse(const FileSystem& files, std::string_view corpus,
                                     const std::vector<std::string>& month_names,
                                     std::string_view texte_horodatage, unsigned threads = 1);

}  // namespace vd
