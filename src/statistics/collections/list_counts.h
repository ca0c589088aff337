#pragma once
// "Retrouver des effectifs sur liste": the frequency in a lexicon of each line of a word list.

#include <string>
#include <string_view>

namespace vd {

// One line per line of `liste`, in order: the line as written, TAB, and its frequency in `lexique`
// (the first lexicon line of that item counts) or "INCONNU". A line is looked up as every word the
// user types: without the blanks at its ends and with its ligatures spelt as the tagged texts spell
// them ("cœur" finds "coeur"), its case kept; a lexicon item is compared with its ligatures spelt so too.
// Throws Failure naming `lexicon_file` and the line for a lexicon line without a TAB or whose frequency
// is no whole number.
std::string frequencies_on_list(std::string_view lexique, std::string_view lexicon_file, std::string_view liste);

// Beside the list: its path less its last four characters, then "_QUANT.txt".
std::string quant_path(std::string_view list_path);

}  // namespace vd
