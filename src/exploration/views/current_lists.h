#pragma once
// The current lists of forms and lemmas ("&Liste en cours"): items gathered by clicks in the
// dictionary panes, in the full text and on the map, edited or emptied from the menu, and the double
// click on a dictionary line that prepares a query on that entry alone.

#include <cstddef>
#include <string>
#include <string_view>

#include "members/form1_members.h"

namespace vd {

// Adds `item` to `list` (items each followed by CR LF) unless it is there already as a whole item:
// at the start followed by CR LF, or between two CR LF. Returns whether it was added.
bool add_list_item(std::string& list, std::string_view item);

// The line of `text` under caret offset `c` (from 0), without its line ends.
std::string_view line_under_caret(std::string_view text, std::size_t c);

// The entry of a dictionary line: what follows its first TAB, the whole line when it holds none.
std::string_view dictionary_entry(std::string_view line);

// Brings the query panel forward without running it, as the double clicks that prepare a query do.
void show_query_panel(Window& window);

class CurrentLists {
public:
    // Builds the edit frames Frame21(0) and Frame21(1) and binds the menu "&Liste en cours", the
    // dictionary panes' clicks and double clicks and the labels " VALIDER ".
    explicit CurrentLists(Form1Members& form);
    CurrentLists(const CurrentLists&) = delete;
    CurrentLists& operator=(const CurrentLists&) = delete;

    void RTBDIC_F_Click(int index);
    void RTBDIC_L_Click(int index);
    void RTBDIC_F_DblClick(int index);
    void RTBDIC_L_DblClick(int index);
    void smn_lfed_Click();  // "Formes_Editer"
    void smn_lled_Click();  // "Lemmes_Editer"
    void Label12_Click(int index);
    void smn_lfx_Click();  // "Formes_Vider"
    void smn_llx_Click();  // "Lemmes_Vider"

private:
    std::string clicked_entry(const char* pane, int index) const;
    void edit(int index);

    Form1Members& form_;
};

}  // namespace vd
