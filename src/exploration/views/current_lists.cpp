/*
 * Keeps the current forms and lemmas as two strings in the form, each added item ended by CR LF. A
 * click in a dictionary pane finds the line under the caret, takes its entry and adds it to the
 * list; a double click makes the entry the whole list, copies it to a query box and shows the
 * query panel. The menu empties a list or opens it in an edit frame, whose label writes the text
 * back. In the edit controls index 0 stands for forms and 1 for lemmas.
 */
#include "exploration/views/current_lists.h"

#include "platform/controls/design_table.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

namespace {

using enum ControlKind;

// The frames are laid out at the window's top level; their box and label are put inside them.
constexpr DesignRow edit_frames[] = {
    {frame, "Frame21", 0, "", 250, 500, 5000, 6600, "", false},
    {text_box, "Text8", 0, "", 120, 240, 4760, 5800, "", true},
    {label, "Label12", 0, "", 1800, 6160, 1400, 300, " VALIDER ", true},
    {frame, "Frame21", 1, "", 250, 500, 5000, 6600, "", false},
    {text_box, "Text8", 1, "", 120, 240, 4760, 5800, "", true},
    {label, "Label12", 1, "", 1800, 6160, 1400, 300, " VALIDER ", true},
};

constexpr std::string_view line_end = "\r\n";

}  // namespace

bool add_list_item(std::string& list, std::string_view item) {
    std::string whole(item);
    whole += line_end;
    if (list.starts_with(whole)) return false;
    // The leading line end stops a match on the tail of a longer item: with "chat" in the list,
    // "hat" is still added. The first item has no line end before it, hence the separate test
    // above.
    if (list.find(std::string(line_end) + whole) != std::string::npos) return false;
    list += whole;
    return true;
}

std::string_view line_under_caret(std::string_view text, std::size_t c) {
    c = std::min(c, text.size());
    std::size_t begin = 0;
    // Only the text before the caret is searched, backwards, and 2 skips the CR LF found. In "ab"
    // CR LF "cd" CR LF with the caret at 5, begin is 4 and end is 6, which gives "cd".
    if (const std::size_t at = text.substr(0, c).rfind(line_end); at != std::string_view::npos) begin = at + 2;
    std::size_t end = text.find(line_end, c);
    if (end == std::string_view::npos) end = text.size();
    return text.substr(begin, end - begin);
}

std::string_view dictionary_entry(std::string_view line) {
    const std::optional<TabPair> pair = split_tab_pair(line);
    return pair ? pair->valeur : line;
}

void show_query_panel(Window& window) {
    // Each of these is looked up first, so a panel the window does not hold is passed over.
    for (const char* name : {"ONGLET_PLEINTEXTE", "ONGLET_DICO", "ONGLET_STAT", "ONGLET_AFC", "CF_affichage", "CF_info",
                             "ONGLET_CONC_LB1"})
        if (const auto id = window.find(name)) window.ref(*id).hide();
    window.control("ONGLET_CONC").show();
    window.control("CF_parametres").show();
    window.menu("smn_st").set_enabled(true);
}

CurrentLists::CurrentLists(Form1Members& form) : form_(form) {
    Window& window = form_.window;
    // Must run before the loop below, which looks up these controls by name and index.
    build_design(window, edit_frames);
    for (int i = 0; i <= 1; ++i) {
        const ControlId frame = window.control("Frame21", i).id();
        window.control("Text8", i).set_parent(frame);
        window.control("Text8", i).set_multi_line(true);
        ControlRef validate = window.control("Label12", i);
        validate.set_parent(frame);
        validate.set_border_style(1);
        validate.set_alignment(2);
    }
    form_.bind_menu("smn_lfed", [this] { smn_lfed_Click(); });
    form_.bind_menu("smn_lled", [this] { smn_lled_Click(); });
    form_.bind_menu("smn_lfx", [this] { smn_lfx_Click(); });
    form_.bind_menu("smn_llx", [this] { smn_llx_Click(); });
    window.on("Label12", EventKind::click, [this](Event& e) { Label12_Click(e.index); });
    window.on("RTBDIC_F", EventKind::click, [this](Event& e) { RTBDIC_F_Click(e.index); });
    window.on("RTBDIC_L", EventKind::click, [this](Event& e) { RTBDIC_L_Click(e.index); });
    window.on("RTBDIC_F", EventKind::double_click, [this](Event& e) { RTBDIC_F_DblClick(e.index); });
    window.on("RTBDIC_L", EventKind::double_click, [this](Event& e) { RTBDIC_L_DblClick(e.index); });
}

// The entry is copied into its own string, because the helpers return views into the pane's text.
std::string CurrentLists::clicked_entry(const char* pane, int index) const {
    ControlRef box = form_.window.control(pane, index);
    return std::string(dictionary_entry(line_under_caret(box.text(), box.sel_start())));
}

// A click below the last line (or in an empty pane) meets no entry: an empty item would become an
// empty line of the list, and an empty query.
void CurrentLists::RTBDIC_F_Click(int index) {
    if (const std::string entry = clicked_entry("RTBDIC_F", index); !entry.empty())
        add_list_item(form_.liste_formes_en_cours, entry);
}

void CurrentLists::RTBDIC_L_Click(int index) {
    if (const std::string entry = clicked_entry("RTBDIC_L", index); !entry.empty())
        add_list_item(form_.liste_lemmes_en_cours, entry);
}

void CurrentLists::RTBDIC_F_DblClick(int index) {
    const std::string entry = clicked_entry("RTBDIC_F", index);
    if (entry.empty()) return;
    // The item keeps its line end, so that add_list_item can recognise it and append after it on
    // later clicks.
    form_.liste_formes_en_cours = entry + std::string(line_end);
    form_.window.control("CFP_simple").set_text(entry);
    show_query_panel(form_.window);
}

void CurrentLists::RTBDIC_L_DblClick(int index) {
    const std::string entry = clicked_entry("RTBDIC_L", index);
    if (entry.empty()) return;
    form_.liste_lemmes_en_cours = entry + std::string(line_end);
    Window& window = form_.window;
    window.control("CFP_lemme").set_text(entry);
    window.control("CFP_OPTX", 2).set_value(1);
    show_query_panel(window);
}

// The box receives the text of the list, and what is typed there reaches the list only through
// Label12_Click.
void CurrentLists::edit(int index) {
    Window& window = form_.window;
    for (const char* tab : {"ONGLET_CONC", "ONGLET_DICO", "ONGLET_STAT", "ONGLET_AFC", "ONGLET_PLEINTEXTE"})
        window.control(tab).hide();
    window.control("Text8", index).set_text(index == 0 ? form_.liste_formes_en_cours : form_.liste_lemmes_en_cours);
    ControlRef frame = window.control("Frame21", index);
    frame.move(250, 500);
    frame.show();
}

void CurrentLists::smn_lfed_Click() { edit(0); }
void CurrentLists::smn_lled_Click() { edit(1); }

void CurrentLists::Label12_Click(int index) {
    // Without this test any index other than 0 would write to the lemma list.
    if (index < 0 || index > 1) return;
    Window& window = form_.window;
    (index == 0 ? form_.liste_formes_en_cours : form_.liste_lemmes_en_cours) = window.control("Text8", index).text();
    window.control("Frame21", index).hide();
}

// Text8 is not cleared here; edit() reloads it from the list at the next opening.
void CurrentLists::smn_lfx_Click() { form_.liste_formes_en_cours.clear(); }
void CurrentLists::smn_llx_Click() { form_.liste_lemmes_en_cours.clear(); }

}  // namespace vd
