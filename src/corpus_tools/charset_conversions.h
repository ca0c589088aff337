#pragma once
// Text files from another character set made into the Windows-1252 text the workbench reads: UTF-8
// files line by line, and Cyrillic text (the upper half of its single-byte code page) transliterated
// into Latin letters by a table of the resource folder.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/user_text.h"

namespace vd {

// The file at `path` as Windows-1252 text, each of its lines (cut at CR LF, a lone CR or a lone LF)
// ended by CR LF: as many lines as the input. It is read as every file from the user is
// (read_user_text: its set decided as a whole, a leading byte-order mark dropped whichever set is
// decided, a Windows-1252 file otherwise kept byte for byte); its set and losses go to `read` when given.
std::string convert_utf8_lines(const FileSystem& files, std::string_view path, CharsetTally* read = nullptr);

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

// "Conversion UTF-8 > ANSI" over a list: CORPUS/ARCHIVE_U8/<name>.<suffix> converted (convert_utf8_lines)
// into CORPUS/ARCHIVE/<name>.txt (made when missing). Every input is checked present before the first
// write. Returns what the files were read as: the files read as Windows-1252, and the characters of
// the UTF-8 ones not copied as they came.
CharsetTally convert_utf8_folder(const FileSystem& files, std::string_view corpus,
                                 const std::vector<std::string>& tab_liste, std::string_view suffix);

}  // namespace vd
