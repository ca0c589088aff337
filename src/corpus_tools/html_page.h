#pragma once
// One HTML page of a digitised newspaper into paragraph text. The pages come from an optical reading
// tool: the text stands in a table, each paragraph opens with a division "<div class=paragraph", lines
// end with "<br>", a word cut at a line end ends with "-", and the character styles are ".font" rules
// in the page head.
//
// The page is worked on as bytes, not parsed: character references stay as written, text between
// tags stays where it is, and a "<" that opens no tag is kept as text. Positions count bytes from 1.

#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct HtmlPage {
    // The page up to its first ".font" (empty for a page without "</head>").
    std::string head;
    // The text of each ".font" rule line of the head after its first blank, in page order (a line ends
    // at CR LF, a lone LF or a lone CR).
    std::vector<std::string> rules;
    // One paragraph a line, each as "<p>" ... "</p>" and preceded by CR LF (no final line end); the
    // page's own line ends, of whatever kind, are dropped, so no other CR or LF stands in it. A word
    // cut at a line end is rebuilt on the first line and marked "<tiret v=n>", n the number of
    // characters moved from the next line (-1 when the whole next line was moved). Of the tags only
    // u, i, b (opening and closing), br and the join marks are kept.
    std::string text;
    // How many paragraph divisions the page holds: a page without any (a plain page, not the reading
    // tool's) gives all its text as one paragraph.
    std::size_t paragraph_count = 0;
};

HtmlPage convert_html_page(std::string_view page);

}  // namespace vd
