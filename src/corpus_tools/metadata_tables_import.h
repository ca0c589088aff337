#pragma once
// The import of a digitised newspaper whose articles are spread over HTML pages (one page per scanned
// image) while their metadata stand apart in tables. Each name N of the list names the table
// CORPUS/METAS/N.txt: one article a line, fields separated by ";" (date, page, image numbers joined by
// "/", size, position, section, signature). For row k the import writes ARCHIVE_BRUT/N_k.txt (header
// line, then the paragraphs of the article's pages CORPUS/ARCHIVE/<first four of N>/N_<image>.htm one
// a line, every line ended by CR LF),
// HEADERS/N_k.txt (the pages' head and style rules) and the line N_k of REPERTOIRE_NEW.txt; the pages
// not found are listed in FICHIERS_ABSENTS.txt.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/user_text.h"

namespace vd {

// The table text with CR LF line ends: cut at every line feed, one carriage return removed at the end
// of each piece, the pieces joined by CR LF (the last without a line end).
std::string with_crlf_line_ends(std::string_view table);

// The header of an article from the fields of its row: " DATE=", " PAGE=", " N°IMAGE=", " TAILLE_P=",
// " POSITION=", " RUBRIQUE=", " SIGNATURE=" each followed by its field (a blank written "_", so that
// the value is read whole), as many as the row has (at most seven), then " >".
std::string article_header(const std::vector<std::string_view>& fields);

// What the user learns at the end of the import: the pages found that hold no paragraph division
// (pages not made by the reading tool), whose text went into their article as one paragraph.
struct MetadataTablesReport {
    std::vector<std::string> pages_without_paragraphs;
    CharsetTally charsets;  // the tables and the pages, each read as saved (UTF-8 or Windows-1252)
    std::int64_t written = 0;    // files given new bytes
    std::int64_t unchanged = 0;  // files that held their bytes already, left as they were
    std::vector<std::string> written_files;  // those given new bytes, from the corpus folder, in order
    std::int64_t replaced = 0;   // raw texts that held other bytes, kept first
    std::string backup_folder;   // where they are kept
};

// "1 texte brut remplacé ; son contenu précédent est gardé dans ~/…", after a line end.
std::string raw_texts_replaced(const FileSystem& files, std::int64_t replaced, std::string_view folder);

// Where a run keeps the raw texts it replaces, from ARCHIVE_BRUT: a folder of the run's time stamp in it.
inline constexpr std::string_view metadata_tables_backups = "AVANT_PETIT_COMTOIS";

// Runs the import over the tables `names` of the corpus folder `corpus`; a field "NON" of a table is
// read as "NR". Throws Failure before writing anything when a name is not a plain file name or a table
// is missing. The raw texts, head files, REPERTOIRE_NEW.txt and FICHIERS_ABSENTS.txt are written as one
// set (see FileSetCommit) with the tables whose line ends were mended, a file that holds its new bytes
// already left as it is: a failure part way leaves them all as they were, the tables included, and says
// that nothing was written (nothing_written), unless the set completed a killed run's first. A raw text
// that held other bytes (a page changed since, or the text edited) is kept first in
// ARCHIVE_BRUT/AVANT_PETIT_COMTOIS/<stamp> ("_2" when taken), as a file of the same set (EarlierCopies).
MetadataTablesReport import_metadata_tables(const FileSystem& files, std::string_view corpus,
                                              const std::vector<std::string>& names, std::string_view stamp);

// What the end box says of the files a run wrote, after a line end: "Fichiers écrits dans ~/… : " and
// the files given new bytes, a folder's named one by one when they are two at most, by their folder
// otherwise; then, when raw texts were replaced, where their earlier bytes are kept. Empty when the run
// wrote nothing.
std::string metadata_tables_end_message(const FileSystem& files, std::string_view corpus,
                                        const MetadataTablesReport& report);

// For the end message: when some pages held no paragraph division, a line end, their number and the
// first of them, so that a user who gave plain pages knows why their paragraphs are joined; else empty.
std::string pages_without_paragraphs_remark(const FileSystem& files, const MetadataTablesReport& report);

}  // namespace vd
