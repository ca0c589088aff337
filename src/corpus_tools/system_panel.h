#pragma once
// The one-off file tools of the tagging window's technical panel: the length check of a text file,
// the forms of an XML lexicon missing from the dictionary, the merge of author corpora and the text of
// HTML pages.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/known_forms.h"

namespace vd {

// The length of a file in bytes, and the sum over its lines of their length plus 2 (for a CR LF).
// Lines end at a CR (an LF right after it belongs to the line end); an LF alone does not end a line.
// The two are equal exactly when every line, the last included, ends with CR LF.
struct LengthCheck {
    std::int64_t bytes = 0;
    std::int64_t lines_and_ends = 0;
};
LengthCheck check_line_lengths(std::string_view bytes);

// The forms of an XML lexicon that the known forms lack, `lexicon` being its text as read from the user
// (read_user_text: a UTF-8 file converted to Windows-1252): on each line holding "<orthography>", the
// text between its first ">" and the next "<", looked up in its bucket (exact comparison). Each missing form gives a line ended by CR LF, as often as it is met. A line with
// "<orthography>" but no "<" after its first ">" throws vd::Failure naming `path` and the line.
std::string missing_lexicon_forms(std::string_view lexicon, const KnownForms& formes_connues, std::string_view path);

// Copies, for each author in order, the raw texts `root`/<author>/ARCHIVE_BRUT/<name>.txt of the names of
// `root`/<author>/REPERTOIRE.txt to `root`/ARCHIVE_BRUT/<author>_<name>.txt (replacing them), creating
// that folder. Author names and text names must be plain file names (vd::Failure otherwise, before any
// copy of that author). Returns the number of texts copied.
std::int64_t merge_author_corpora(const FileSystem& files, std::string_view root, const std::vector<std::string>& authors);

// The text of an HTML page as raw-text lines: from the character after the "<" of its first "<body"
// (the whole page without one), cut at every ">"; each piece but the first whose first "<" stands at
// its fourth character or later gives the text before that "<" as a line ended by CR LF.
std::string html_page_lines(std::string_view page);

}  // namespace vd
