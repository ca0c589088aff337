#pragma once
// The dictionary tab: the forms and lemmas of the open corpus with their frequencies, one pane per
// initial letter (and one by frequency) on each half, paged by the letter tabs, with an incremental
// search box per half that brings the first entry beginning with what is typed near the top.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "exploration/index/index_dictionaries.h"
#include "members/form1_members.h"

namespace vd {

// Lettered panes 1..23 beside the frequency pane 0.
inline constexpr int dictionary_panes = static_cast<int>(dictionary_letters);
// The caret goes this many lines below the matched one, so that the pane scrolls it near its top.
inline constexpr std::size_t search_lines_below = 38;

// Where the caret goes in a pane whose lower-cased text is `lowered` when `typed` (lower-cased by the
// caller) is searched: 2 characters into the 38th line after the first line whose entry (after its
// TAB) begins with it, the end of the text when fewer lines follow; nothing when it is not found.
std::optional<std::size_t> search_caret(std::string_view lowered, std::string_view typed);

class DictionaryTab {
public:
    // Builds the two search boxes and binds the letter tabs, the boxes and the panes' text changes.
    explicit DictionaryTab(Form1Members& form);
    DictionaryTab(const DictionaryTab&) = delete;
    DictionaryTab& operator=(const DictionaryTab&) = delete;

    void DICLAB_F_Click(int index);
    void DICLAB_L_Click(int index);
    void DICTX_F_Change();
    void DICTX_L_Change();

private:
    struct Half {
        const char* pane;
        const char* box;
        // The lower-cased text of each pane, made by the first search after the pane is filled (a corpus
        // opened fills 48 panes of megabytes that a search may never read).
        std::array<std::string, dictionary_panes + 1> lowered;
        std::array<bool, dictionary_panes + 1> lowered_made{};
    };
    void tab_click(Half& half, int index);
    void search(Half& half);

    Form1Members& form_;
    Half forms_{"RTBDIC_F", "DICTX_F", {}};
    Half lemmas_{"RTBDIC_L", "DICTX_L", {}};
};

}  // namespace vd
