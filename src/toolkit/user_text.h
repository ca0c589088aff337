#pragma once
// The one reader of the text files that come from the user: imports, and every file the user writes or
// chooses (lists, item files, keys, corrections, contributions, metadata tables, colour files). Each
// file is decided as a whole by the rule of utf8_conversion.h: UTF-8 when it holds well-formed UTF-8
// sequences and fewer stray bytes than sequences, Windows-1252 otherwise; a file in UTF-16 is refused,
// whatever the command (is_utf16_text: an editor's "Unicode" save). The files the workbench wrote
// itself (tagged texts, indexes, its lexicons and matrices, the resource folder) are not read here:
// they are Windows-1252, read byte for byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

// What the files a command read from the user were read as, for its end message.
struct CharsetTally {
    std::int64_t utf8 = 0;          // files read as UTF-8
    std::int64_t windows_1252 = 0;  // files with bytes beyond ASCII read as Windows-1252
    ConversionLosses losses;        // of the UTF-8 ones: stand-ins, characters left out, stray bytes
    std::int64_t mixed = 0;         // files read in part as each (joined press exports in two sets)

    void add(SourceCharset charset, const ConversionLosses& file_losses);
    void add_mixed(const ConversionLosses& file_losses);
    // The note of conversion_note for a command that expects its files in `expected` (UTF-8 for the
    // imports of exports, Windows-1252 for the files the user writes): the files read in the other set,
    // those read in part so, and the losses; empty when there is nothing to say.
    std::string note(SourceCharset expected) const;
};

// The file at `path` as Windows-1252 text into `out` (cleared first); its set and losses are added to
// `tally` when given. Throws Failure("fichier absent", path) as FileSystem::read_file does, and
// Failure(utf16_refusal, path) for a file in UTF-16, before anything is read into `out`.
SourceCharset read_user_text_into(const FileSystem& files, std::string_view path, std::string& out,
                                  CharsetTally* tally = nullptr);
std::string read_user_text(const FileSystem& files, std::string_view path, CharsetTally* tally = nullptr);

// Its lines, cut as FileSystem::read_lines cuts them.
std::vector<std::string> read_user_lines(const FileSystem& files, std::string_view path, CharsetTally* tally = nullptr);

// `text`, a list or item file whose lines are "item" or "item TAB ...", with each item (a whole line
// without a TAB, else what stands before the first TAB) trimmed of the typed blanks at its ends. What
// follows the TAB, the blanks inside an item (a compound's) and the line ends stay as they were.
std::string trimmed_item_column(std::string_view text);
// The file at `path` read as read_user_text reads it, its item column trimmed.
std::string read_user_items(const FileSystem& files, std::string_view path, CharsetTally* tally = nullptr);

}  // namespace vd
