/*
 * Converts small HTML pages held in memory and compares the text, head and style rules that come
 * back, with no window or disk involved. The first test pins the text for one page shape per row.
 * The second converts a CR LF page, checks that result against literals, then uses it as the
 * reference for the same page with other line ends. The last checks how a page is split between
 * head and rules, and what is left of both without a closing head tag.
 */
#include "corpus_tools/html_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

using namespace vd;

TEST(HtmlPage, PageTextOfTheTable) {
    struct Row {
        std::string_view name;
        std::string_view page;
        std::string_view text;
    };
    // The number in the tiret tag tells how much was moved up to complete the cut word: "con-"
    // takes the 4 letters of "seil", so v=4. It is -1 when the whole next line moved, its br
    // staying behind, and 0 when a tag comes first and nothing moves. Before a division the two
    // characters CR LF move, hence v=2.
    const Row rows[] = {
        {"word cut at a line end",
         "<html><head></head><body><table><tr><td>\r\n<div class=paragraph>Le con-<br>seil municipal<br>a vot\xE9."
         "</div></td></tr></table></body></html>",
         "\r\n<p>Le conseil<tiret v=4><br>municipal<br>a vot\xE9.</p>"},
        {"whole next line moved",
         "</head><table><div class=paragraph>Le con-<br>seil<br>a vot\xE9.</table>",
         "\r\n<p>Le conseil<tiret v=-1><br><br>a vot\xE9.</p>"},
        {"word cut before a tag", "</head><table><div class=paragraph>con-<br><i>seil</i> fin</table>",
         "\r\n<p>con<tiret v=0><br><i>seil</i> fin</p>"},
        // The line end put before a division is what the join moves up.
        {"cut at the end of a paragraph",
         "</head><table><div class=paragraph>fin-<br><div class=paragraph>Suite du</table>",
         "\r\n<p>fin<tiret v=2><br></p>\r\n<p>Suite du</p>"},
        {"a < that opens no tag", "</head><table><div class=paragraph>a < b et c<br></table>",
         "\r\n<p>a < b et c<br></p>"},
        {"kept tags, references, dropped spans and empty paragraphs",
         "</head><table><div class=paragraph><span class=font0><i>L&apos;\xE9t\xE9</i></span></div>"
         "<div class=paragraph></div><div class=paragraph><b>Fin</b> <u>x</u></div></table>",
         "\r\n<p><i>L&apos;\xE9t\xE9</i></p>\r\n<p><b>Fin</b> <u>x</u></p>"},
        {"caption before the first paragraph",
         "</head><table><tr><td>L\xE9gende</td></tr><tr><td><div class=paragraph>Texte</div></td></tr></table>",
         "\r\n<p>L\xE9gende\r\n<p>Texte</p>"},
        {"no paragraph division", "</head><table><td>Seul texte</td></table>", "\r\n<p>Seul texte</p>"},
        {"text outside the table dropped", "</head><body>avant<table><div class=paragraph>dedans</table>apr\xE8s",
         "\r\n<p>dedans</p>"},
        {"no closing table: the body runs to the end", "</head><table><div class=paragraph>un<br>deux",
         "\r\n<p>un<br>deux</p>"},
        {"no head: the whole page is the body", "<html><body><table><div class=paragraph>Bonjour</table>",
         "\r\n<p>Bonjour</p>"},
        {"no head and no table", "Avant <b>gras</b>", "\r\n<p>Avant <b>gras</b></p>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(convert_html_page(row.page).text, row.text);
    }
}

// A page saved with bare line feeds, or lone carriage returns, reads as its CR LF twin: none of its line
// ends stays inside a paragraph line, where a reader would cut the line in two.
TEST(HtmlPage, EveryKindOfLineEndReadsAsCrLf) {
    const std::string crlf_page =
        "<html><head><style>\r\n.font0 { font-style: italic }\r\n.font1 {x}\r\n</style></head><body>\r\n"
        "<table><tr><td>\r\n<div class=paragraph>Le con-<br>\r\nseil<br>\r\nmunicipal</div>\r\n"
        "<div class=paragraph>Fin.</div></td></tr></table>\r\n</body></html>\r\n";
    // The reference is itself held to literals, so the comparisons below cannot pass on two
    // equally wrong results. The CR LF after a br does not count as moved text: "seil" is still a
    // whole line, v=-1.
    const HtmlPage twin = convert_html_page(crlf_page);
    EXPECT_EQ(twin.text, "\r\n<p>Le conseil<tiret v=-1><br><br>municipal</p>\r\n<p>Fin.</p>");
    EXPECT_EQ(twin.rules, (std::vector<std::string>{"{ font-style: italic }", "{x}"}));
    for (const std::string_view line_end : {"\n", "\r"}) {
        SCOPED_TRACE(line_end == "\n" ? "LF" : "CR");
        std::string page;
        for (std::size_t at = 0; at < crlf_page.size(); ++at) {
            if (crlf_page.compare(at, 2, "\r\n") == 0) {
                page += line_end;
                // Steps over the LF of the pair. Otherwise it would be copied too, and the lone CR
                // round would rebuild the CR LF page and prove nothing.
                ++at;
            } else {
                page += crlf_page[at];
            }
        }
        const HtmlPage converted = convert_html_page(page);
        EXPECT_EQ(converted.text, twin.text);
        EXPECT_EQ(converted.rules, twin.rules);
    }
}

TEST(HtmlPage, HeadTextAndStyleRules) {
    const HtmlPage page = convert_html_page(
        "<html><head><style>\r\n.font0 { font-family: Arial }\r\n.font7 {x}\r\n.font8\r\n</style></head>"
        "<body><table><div class=paragraph>a</table></body></html>");
    EXPECT_EQ(page.head, "<html><head><style>\r\n");
    // Rules come in page order, not at their font number: .font7 is at index 1. Each keeps what
    // follows the first blank; .font8 has none, so its "8" remains.
    EXPECT_EQ(page.rules, (std::vector<std::string>{"{ font-family: Arial }", "{x}", "8"}));
    EXPECT_EQ(page.text, "\r\n<p>a</p>");

    // Without a closing head tag the whole page is body, so even a well-formed .font0 rule is not
    // collected.
    const HtmlPage headless = convert_html_page("<style>.font0 {x}</style><table>a</table>");
    EXPECT_EQ(headless.head, "");
    EXPECT_TRUE(headless.rules.empty());
}
