#pragma once
// The notice of an index whose corpus has changed since "Indexer" (IndexCommands::corpus_notice), where a
// view of the open index shows it: a label of its tab, INDEX_NOTICE, in red above what the view shows, so
// that the counts of the dictionary tab, the charts and cooccurrents of the statistics tab and a full text
// never stand on screen without it. Each view's design table holds its own element of the array.

#include <string_view>

#include "platform/controls/window.h"

namespace vd {

inline constexpr std::string_view notice_label = "INDEX_NOTICE";
// The element of each tab.
inline constexpr int statistics_notice = 0;
inline constexpr int dictionary_notice = 1;
inline constexpr int full_text_notice = 2;

// The look every notice label takes once built: red, its caption wrapped at its width.
void style_notice_label(ControlRef label);
// Shows `notice` in `label`, or hides the label when `notice` is empty.
void show_corpus_notice(ControlRef label, std::string_view notice);

}  // namespace vd
