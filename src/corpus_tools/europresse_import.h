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
// between two separators that holds no line after the cuts is no article. Each article is read in the
// set the rule of utf8_conversion.h decides on the bytes of its export piece (europresse_export.h), so
// that two exports joined into one file are read each in its own set: an export whose articles were read as Windows-1252
// is logged as "ARCHIVE/i/k.txt", TAB, "lu en Windows-1252" (or the articles read so, when others were
// read as UTF-8), with the well-formed UTF-8 sequences they hold; one whose UTF-8 articles' conversion
// replaced or dropped characters, or took stray bytes as Windows-1252 characters, is logged with their
// counts (utf8_conversion.h losses_text). An export in UTF-16 (what an editor saves as "Unicode"),
// whether it fills its file or is joined before, between or after exports in UTF-8 or Windows-1252, is
// read by no reader of the workbench: it is cut out of its file (utf16_stretches), counted with its
// articles and logged as "ARCHIVE/i/k.txt", TAB, "pb_utf16 : 3 articles non lus", and the exports beside
// it are read as files of their own. An export that gives no article otherwise is skipped and logged as
// "ARCHIVE/i/k.txt", TAB and why: "pb_vide" (nothing but blanks and line ends, or separators with no
// article between them), "pb_fins_de_ligne_CR" (lines ended by a lone CR) or "pb_separateur" (no line
// begins with "*/").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/user_text.h"

namespace vd {

struct EuropresseCounts {
    std::uint64_t export_bytes = 0;  // bytes of the export files read
    std::int64_t articles = 0;       // article files written
    std::int64_t without_journal = 0;  // those of them left out of the raw texts: no journal line
    std::int64_t date_problems = 0;    // those of them whose date line could not be read (each logged)
    std::int64_t skipped = 0;        // export files that gave no article in a byte set (each logged)
    std::int64_t utf16_exports = 0;  // exports in UTF-16, whole files or joined to others, not read (each
                                     // logged with its articles)
    std::int64_t utf16_articles = 0;  // the articles they hold
    CharsetTally charsets;           // the export files that gave articles: Windows-1252 when all of
                                     // their articles beyond ASCII were read so, mixed when others were
                                     // read as UTF-8, and the losses of the UTF-8 ones
    std::int64_t replaced = 0;       // journal-day files of an earlier run started anew
    std::int64_t written = 0;        // files given new bytes: 0 when the corpus held the run already
    std::int64_t completed = 0;      // files of an import killed once decided, completed first
    std::vector<std::string> completed_set;  // the paths of that import's set, from the corpus folder
    std::string backup_folder;       // where their earlier content is kept (when some were replaced)
};

// Runs the whole import of the corpus folder `corpus`. `texte_horodatage` names the folder
// ARCHIVE_BRUT/AVANT_EUROPRESSE/<texte_horodatage> into which a journal-day file that held other bytes
// is copied before this run replaces it. Every file of the run (articles, journal-day files, their
// backups, the log) is given its bytes at the end as one set, ARTICLES and ARCHIVE_BRUT made with it
// when missing: a failure or a full disk part way leaves the corpus as it was. A file that holds its new
// bytes already is not rewritten, so that a second run over the same exports changes nothing. With
// `threads` above 1, the article files are written aside on a thread of their own.
EuropresseCounts import_europresse(const FileSystem& files, std::string_view corpus,
                                     const std::vector<std::string>& month_names,
                                     std::string_view texte_horodatage, unsigned threads = 1);

}  // namespace vd
