// The importers' conversion of an HTML page of a digitised newspaper: the input is the page.

#include "corpus_tools/html_page.h"
#include "fuzz/fuzz_support.h"

using namespace vd;

namespace {

// Whether every "<" of the page is closed by a ">" before the next "<".
bool tags_well_formed(std::string_view page) {
    for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
        const std::size_t close = page.find_first_of("<>", at + 1);
        if (close == std::string_view::npos || page[close] == '<') return false;
    }
    return true;
}

}  // namespace

VD_FUZZ_ENTRY(html_page) {
    const std::string_view page = fuzz::bytes_of(data, size);
    const HtmlPage converted = convert_html_page(page);
    fuzz::check(converted.head.size() <= page.size() && page.starts_with(converted.head), "the head begins the page");
    for (const std::string& rule : converted.rules)
        fuzz::check(page.find(rule) != std::string_view::npos, "a rule is taken from the page");
    // Paragraphs stand one a line, each line opened by CR LF and "<p>", on a page whose every "<" opens a
    // tag (a "<" kept as text can meet a later ">" and read as one).
    if (tags_well_formed(page))
        fuzz::check(converted.text.empty() || converted.text.starts_with("\r\n<p>"), "the text opens a paragraph line");
    // The page's own line ends, of any kind, are gone: every CR and LF left opens a paragraph line.
    const std::string& text = converted.text;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r') fuzz::check(text.compare(at, 5, "\r\n<p>") == 0, "a CR opens a paragraph line");
        if (text[at] == '\n') fuzz::check(at > 0 && text.compare(at - 1, 5, "\r\n<p>") == 0, "a LF opens a paragraph line");
    }
    for (const std::string& rule : converted.rules)
        fuzz::check(rule.find_first_of("\r\n") == std::string::npos, "a rule is one line");
    return 0;
}
