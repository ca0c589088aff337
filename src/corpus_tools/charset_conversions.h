#pragma once
// Text files from another character set made into the Windows-1252 text the workbench reads: UTF-8
// files line by line, and Cyrillic text (the upper half of its single-byte code page) transliterated
// into Latin letters by a table of the resource folder.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

// UTF-8 text converted line by line (lines cut at CR LF, a lone CR or a lone LF), each converted line
// ended by CR LF: as many lines as the input. A byte-order mark at the start is dropped.
std::string convert_utf8_lines(std::string_view utf8);

// The replacement of each character code from the transliteration table; codes without a line have
// none.
using TransliterationTable = std::array<std::string, 256>;

// Reads the table utilitaires/CORR_CYRILLIQUE_192-255.txt: line k (from 1) gives the replacement of
// the code 191 + k, one decimal code or several joined by "/" ("115/104" is "sh"). A line that is not
// of that shape, a code above 255, or a line past the 109th (code 300) is a Failure naming the file and
// line; lines 65 to 109 stand for codes no byte has.
TransliterationTable read_transliteration_table(std::string_view text, std::string_view path);

// Every character below 192 kept, every other replaced by its table entry (left out without one).
std::string transliterate(std::string_view text, const TransliterationTable& table);

// "Conversion UTF-8 > ANSI" over a list: CORPUS/ARCHIVE_U8/<name>.<suffix> converted into
// CORPUS/ARCHIVE/<name>.txt (made when missing). Every input is checked present before the first write.
void convert_utf8_folder(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste,
                         std::string_view suffix);

}  // namespace vd
