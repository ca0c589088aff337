#pragma once
// "Sélection d'items": the most frequent items of a lexicon, less the excluded words, items with a
// sign (or a digit) for initial, or the lemmas of other categories, listed alphabetically.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The panel's choice: 0 the standard exclusion list, 1 the user's list, 2 no list, 3 categories.
enum class ModeSelection : std::int32_t { standard = 0, user_list = 1, no_list = 2, categories = 3 };

struct SelectionItems {
    ModeSelection mode_selection = ModeSelection::standard;
    bool exclure_nombres = true;          // items beginning with a digit are left out
    std::uint64_t nb_items = 0;           // N, the number of items to keep
    std::vector<std::string> categories;  // mode 3: the categories kept (exact comparison)
};

// The lines of `lexique` (item TAB frequency, most frequent first) kept in order until N are kept,
// then sorted by character codes; each ends with CR LF. Only kept lines are written, so a lexicon
// with fewer eligible lines gives fewer lines. Modes 0 and 1 keep lines whose item begins with a
// letter (or a digit when numbers are kept) and is not a line of `exclus` (each line of it cut
// before its first TAB, so a lexicon serves as a list); mode 2 applies the first-character test
// alone; mode 3 keeps items whose text after their first "_" (the whole item when there is none)
// is one of the categories. Throws Failure naming `lexicon_file` and the line for a line without a
// TAB.
std::string SELECTIONNER_ITEMS(const SelectionItems& selection, std::string_view exclus, std::string_view lexique,
                               std::string_view lexicon_file);

// The output beside the lexicon: its path less its last four characters, "_SL_", the number as
// typed, ".txt".
std::string selection_path(std::string_view lexicon_path, std::string_view nb_items_a_retenir);

// Whether an item of first character `c` passes the first-character test.
bool eligible_initial(unsigned char c, bool exclure_nombres);

}  // namespace vd
