#include "exploration/views/dictionary_tab.h"

#include "exploration/views/corpus_notice.h"
#include "platform/controls/design_table.h"
#include "toolkit/case_rules.h"

namespace vd {

namespace {

using enum ControlKind;

constexpr DesignRow dictionary_boxes[] = {
    {text_box, "DICTX_F", -1, "DF_F1", 840, 360, 4005, 315, "", true},
    {text_box, "DICTX_L", -1, "DF_F2", 720, 360, 4005, 315, "", true},
    // Beside the two halves, at the height of their search boxes.
    {label, notice_label, dictionary_notice, "ONGLET_DICO", 10600, 240, 6800, 720, "", false},
};

}  // namespace

std::optional<std::size_t> search_caret(std::string_view lowered, std::string_view typed) {
    if (lowered.empty()) return std::nullopt;
    std::string key = "\t";
    key += typed;
    const std::size_t tab = lowered.find(key);
    if (tab == std::string_view::npos) return std::nullopt;
    // p, the TAB's position from 1, is also the offset from 0 of the entry's first character.
    const std::size_t p = tab + 1;
    std::size_t caret = p + 2;
    std::size_t pieces = 0;
    std::size_t at = p;
    // The rest of the matched line is piece 1; empty pieces between two line ends do not count.
    while (pieces < search_lines_below && at < lowered.size()) {
        std::size_t end = lowered.find("\r\n", at);
        if (end == std::string_view::npos) end = lowered.size();
        if (end > at) {
            ++pieces;
            caret += end - at + 2;
        }
        at = end + 2;
    }
    if (pieces < search_lines_below) return lowered.size();
    return std::min(caret, lowered.size());
}

DictionaryTab::DictionaryTab(Form1Members& form) : form_(form) {
    Window& window = form_.window;
    build_design(window, dictionary_boxes);
    style_notice_label(window.control(notice_label, dictionary_notice));
    window.on("DICLAB_F", EventKind::click, [this](Event& e) { DICLAB_F_Click(e.index); });
    window.on("DICLAB_L", EventKind::click, [this](Event& e) { DICLAB_L_Click(e.index); });
    window.on("DICTX_F", EventKind::change, [this](Event&) { DICTX_F_Change(); });
    window.on("DICTX_L", EventKind::change, [this](Event&) { DICTX_L_Change(); });
    // The lower-cased copy of a pane is made once a pane is filled, by the first search, not at each key.
    for (Half* half : {&forms_, &lemmas_}) {
        window.on(half->pane, EventKind::change, [half](Event& e) {
            if (e.index < 0 || e.index > dictionary_panes) return;
            const auto i = static_cast<std::size_t>(e.index);
            half->lowered[i].clear();
            half->lowered_made[i] = false;
        });
    }
}

void DictionaryTab::DICLAB_F_Click(int index) { tab_click(forms_, index); }
void DictionaryTab::DICLAB_L_Click(int index) { tab_click(lemmas_, index); }
void DictionaryTab::DICTX_F_Change() { search(forms_); }
void DictionaryTab::DICTX_L_Change() { search(lemmas_); }

void DictionaryTab::tab_click(Half& half, int index) {
    if (index < 0 || index > dictionary_panes) return;
    Window& window = form_.window;
    for (int i = 0; i <= dictionary_panes; ++i) window.control(half.pane, i).hide();
    window.control(half.pane, index).show();
    // "a" for tab "A" ... "w" for "WàZ", and the grave accent for "FRQ", which searches nothing.
    window.control(half.box).set_text(std::string(1, static_cast<char>(96 + index)));
}

void DictionaryTab::search(Half& half) {
    Window& window = form_.window;
    for (int j = 1; j <= dictionary_panes; ++j) {
        ControlRef pane = window.control(half.pane, j);
        if (!pane.visible()) continue;
        std::string typed = window.control(half.box).text();
        MINUSCULISER(typed);
        const auto i = static_cast<std::size_t>(j);
        if (!half.lowered_made[i]) {
            half.lowered[i] = pane.text();
            MINUSCULISER(half.lowered[i]);
            half.lowered_made[i] = true;
        }
        if (const auto caret = search_caret(half.lowered[i], typed)) pane.set_sel_start(*caret);
        return;
    }
    // The frequency pane shown: the search has no lettered pane to move.
}

}  // namespace vd
