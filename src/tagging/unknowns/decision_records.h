#pragma once
// The decision record of an identification case: a status digit, a TAB, a payload. "0" and "1" new
// entries or proper nouns of the general and particular dictionaries, "2" a word-for-word correction,
// "3" a form to leave as it is (or, when its payload holds a TAB, complex corrections: lines of "3",
// TAB, the concordance line as taken, TAB, the edited line, CR LF), "5" a foreign word.

#include <string>
#include <string_view>

#include "toolkit/bucket_table.h"

namespace vd {

// Correction suggestions of the session: a form, its suggestion (first entry of a form wins).
using SuggestionTable = BucketTable<std::string>;

// The code of language label `index` (0 to 9): "02_" for ANGLAIS ... "04_" for AUTRES.
std::string_view language_code(int index);

std::string record_nothing(std::string_view mot);                         // "3" TAB mot
std::string record_proper_noun(bool general, std::string_view mot);       // "0"/"1" TAB mot ",N"
std::string record_foreign(int language, std::string_view displayed);     // "5" TAB code displayed
// "2" TAB displayed TAB correction, CR LF when validated by "VALIDER" (not by Enter).
std::string record_word_correction(std::string_view displayed, std::string_view correction, bool validated);
// "3" TAB taken TAB edited CR LF.
std::string complex_line(std::string_view taken, std::string_view edited);

// What the word-for-word box first holds when the correction frame opens: the suggestion stored for
// `mot` (red), else `mot` without its first hyphen (red), else `mot` itself (black).
struct CorrectionProposal {
    std::string text;
    bool red = false;
};
CorrectionProposal correction_proposal(std::string_view mot, const SuggestionTable& suggestions);

// The whole line of `text` that holds offset `p` (the number of characters before the caret), without
// its line end: back to the LF before it, forward to the CR after it.
std::string take_line(std::string_view text, std::size_t p);

// Whether a record holds complex corrections: status "3" and a TAB in its payload.
bool is_complex_record(std::string_view record);

// Record kept in a file line: "\" as "\\", CR as "\r", LF as "\n"; and back.
std::string escape_record(std::string_view record);
std::string unescape_record(std::string_view line);

}  // namespace vd
