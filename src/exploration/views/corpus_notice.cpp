/*
 * Gives a tab's notice label its look, then sets its text, an empty notice hiding the label.
 */
#include "exploration/views/corpus_notice.h"

namespace vd {

void style_notice_label(ControlRef label) {
    label.set_fore_color(rgb(192, 0, 0));
    label.set_word_wrap(true);
}

void show_corpus_notice(ControlRef label, std::string_view notice) {
    label.set_caption(notice);
    label.set_visible(!notice.empty());
}

}  // namespace vd
