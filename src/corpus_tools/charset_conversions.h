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
#include "toolkit/utf8_conversion.h"

namespace vd {

// A file converted line by line (lines cut at CR LF, a lone CR or a lone LF), each converted line
// ended by CR LF: as many lines as the input. The file is read as UTF-8 when it is well-formed UTF-8 as
// a whole (a byte-order mark at the start dropped, what was not copied as it came added to `losses`),
// and as Windows-1252, its lines kept as they are, otherwise; `charset` gets the set when given.
std::string convert_utf8_lines(std::string_view bytes, SourceCharset* charset = nullptr,
                               ConversionLosses* losses = nullptr);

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

// What "Conversion UTF-8 > ANSI" over a list read: the files read as Windows-1252, and the characters
// of the UTF-8 ones not copied as they came.
struct FolderConversion {
    std::int64_t windows_1252 = 0;
    ConversionLosses losses;
};

// "Conversion UTF-8 > ANSI" over a list: CORPUS/ARCHIVE_U8/<name>.<suffix> converted (convert_utf8_lines)
// into CORPUS/ARCHIVE/<name>.txt (made when missing). Every input is checked present before the first
// write.
FolderConversion convert_utf8_folder(const FileSystem& files, std::string_view corpus,
                                     const std::vector<std::string>& tab_liste, std::string_view suffix);

}  // namespace vd
