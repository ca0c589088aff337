// The file tools of the technical panel as procedures: line lengths and the text of HTML pages.

#include <gtest/gtest.h>

#include <string>

#include "corpus_tools/system_panel.h"

using namespace vd;

namespace {

TEST(LineLengthCheck, LinesEndAtACarriageReturnOnly) {
    struct Row {
        std::string_view bytes;
        std::int64_t bytes_count, lines_and_ends;
    };
    const Row rows[] = {
        {"ab\r\nc\r\n", 7, 7},  // every line ends with CR LF
        {"ab\nc\n", 5, 7},      // LF alone: one line of five characters
        {"ab\r\nc", 5, 7},      // no final line end
        {"a\r\r\n", 4, 5},      // a lone CR, then an empty line
        {"", 0, 0},
    };
    for (const Row& r : rows) {
        const LengthCheck check = check_line_lengths(r.bytes);
        EXPECT_EQ(check.bytes, r.bytes_count) << r.bytes;
        EXPECT_EQ(check.lines_and_ends, r.lines_and_ends) << r.bytes;
    }
}

TEST(HtmlPageLines, KeepsStretchesOfThreeCharactersOrMoreBetweenTagsFromTheBody) {
    EXPECT_EQ(html_page_lines("<html><head><title>Titre long</title></head><body class=x><p>Bonjour</p>"
                              "<p>abc</p><p>ab</p>\r\n<p>&eacute;t&eacute;\r\nsuite</p></body>fin"),
              "Bonjour\r\nabc\r\n&eacute;t&eacute;\r\nsuite\r\n");
    // Without a body the whole page is read; its first piece is never written, nor the text after the
    // last ">".
    EXPECT_EQ(html_page_lines("avant le premier<p>texte long</p>reste"), "texte long\r\n");
    EXPECT_EQ(html_page_lines(""), "");
}

}  // namespace
