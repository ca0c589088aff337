#pragma once
// The reports and status files a review session starts from, read and checked before anything is
// loaded or written: a line out of its file's shape, or a file cut short (its last line without line
// end), throws Failure naming the file and the line, with a short quote of the line (a line without TAB
// has the one message of toolkit/formats/tab_pair.h, as in every file of TAB lines). A session that started on
// such a file would silently leave occurrences or cases out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// `text` for a failure message: at most 40 characters, "..." after a longer one, control characters
// shown as "?".
std::string quote_line(std::string_view text);

// Where the values of a report line stand: after its second TAB (or its first, when it has only one),
// as in #INDEX_ms.txt and #INDEX_LEMMES.txt, or after its last, as in #INDEX_MK.txt.
enum class ReportValues { after_second_tab, after_last_tab };

// The lines of a report "key TAB count TAB values" (#INDEX_ms.txt, #INDEX_LEMMES.txt, #INDEX_MK.txt):
// the key is the text before the first TAB, the values stand where `where` says. Clears and fills
// `keys` and `values`. Throws Failure for a file cut short, a line without TAB, with an empty key or
// without values.
void read_report(std::string_view text, std::string_view path, std::vector<std::string>& keys,
                 std::vector<std::string>& values, ReportValues where = ReportValues::after_second_tab);

// Throws Failure (file `path`, line `line`) unless `positions` is token numbers from 1 to `tokens`
// joined by "-".
void check_positions(std::string_view positions, std::size_t tokens, std::string_view path, long line);

// The statuses of #F_ETAT.txt, one a line, "0" or "1", as many as `nb_cas`. Throws Failure otherwise.
std::vector<std::string> read_case_statuses(std::string_view text, std::string_view path, std::size_t nb_cas);

// Checks a session summary (#BILAN.txt): empty, or lines "key TAB decision", the decision being digits
// from 0 to 5, the last line ended. Throws Failure otherwise.
void check_summary(std::string_view text, std::string_view path);

// Checks that every position of a case not yet reviewed (status "0") holds that case's word in the
// token table: the tag of the key, its form as the text spells it (the key's is lower-cased), or a
// token a kept compound absorbed ("<M >" or a form left empty). Throws Failure naming `path` (the
// case index) and the case's line otherwise: the texts changed since the index was written, and the
// review would rewrite other words.
void check_case_occurrences(const std::vector<std::string>& keys, const std::vector<std::string>& positions,
                            const std::vector<std::string>& statuses, const std::vector<std::string>& tags,
                            std::string_view path);

// Throws Failure when the non-empty `text` does not end with a line end: the file was cut short.
void require_last_line_end(std::string_view text, std::string_view path);

}  // namespace vd
