#pragma once
// The import of one source file whose parts the user opened with separator lines: the file is copied
// into CORPUS/ARCHIVE_BRUT/1.txt (CORPUS the source file's folder), each line that begins with the
// separator replaced by the header of its part, <VRDN_ATTR N°=n ... >, which carries that part's row
// of CORPUS/TABLEAU.txt when the table is there (a blank of a cell written "_", so that the value is
// read whole). CORPUS/REPERTOIRE.txt names the one raw text, "1".
// A source without any separator line (binary or UTF-16 bytes included) makes no corpus.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/user_text.h"

namespace vd {

// TABLEAU.txt as read: line 1 the attribute names, line k + 1 the values of part k, cut at TAB with
// empty pieces kept. `columns` is the number of pieces of the last line; every header carries that
// many attributes, a missing name or value reading as empty.
struct PartTable {
    std::vector<std::vector<std::string>> rows;
    std::size_t columns = 0;
};

PartTable read_part_table(std::string_view text);

// The copy of `source` (its bytes) with its separator lines turned into headers; every line ends with
// CR LF. Lines before the first separator line are copied too. A soft hyphen written as a reference
// ("&#173;", "&shy;") in a text line is taken as the one a UTF-8 file holds (take_soft_hyphen_references):
// "dé&#173;centralisation" is one word. `table` is null when there is none.
// `parts` receives the number of separator lines.
std::string cut_into_parts(std::string_view source, std::string_view separator, const PartTable* table,
                           long long& parts);

struct SeparatorImport {
    bool separator_found = false;  // false: no line begins with the separator, nothing written
    bool unchanged = false;        // the raw text and the list hold this import already: nothing written
    std::string backup_folder;     // where the earlier list and raw text were kept, empty when none
    CharsetTally charsets;         // the source and the table, each read as saved (UTF-8 or Windows-1252)
};

// Reads `source_path` and CORPUS/TABLEAU.txt first (a missing source throws vd::Failure before anything
// is written); `on_copy_start` runs once they are read, just before the copy. When the source holds a
// separator line: gives the new raw text and list, and copies of the REPERTOIRE.txt and
// ARCHIVE_BRUT/1.txt that the folder holds already in a new folder CORPUS/AVANT_SEPARATEURS/
// <texte_horodatage> (never over an earlier backup), their bytes as one set (see FileSetCommit): a
// failure or a kill part way leaves the earlier list and raw text in place and no backup, or the new
// files with the backup once the set is completed. A file that holds its new bytes already is neither
// written nor copied; with both so, nothing is (`result.unchanged`). `result.backup_folder` names the backup once the set
// is decided, after a Failure as well.
void import_separator_file(const FileSystem& files, std::string_view source_path, std::string_view separator,
                                  std::string_view texte_horodatage, const std::function<void()>& on_copy_start,
                                  SeparatorImport& result);

}  // namespace vd
