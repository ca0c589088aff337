/*
 * Checks the one-line text header in both directions: names and values are written into one string
 * between an opening and a close, and a line is split back into pairs. Two small helpers turn both
 * directions into plain pairs, so a single table row serves for writing, reading and recognising.
 * The other tests pin what is replaced on writing and where a value ends on reading.
 */
#include "toolkit/formats/text_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

using namespace vd;

namespace {

std::string header_of(const std::vector<std::pair<std::string_view, std::string_view>>& attributes) {
    std::string out;
    begin_text_header(out);
    for (const auto& [name, value] : attributes) add_header_attribute(out, name, value);
    end_text_header(out);
    return out;
}

std::vector<std::pair<std::string_view, std::string_view>> read(std::string_view line) {
    std::vector<HeaderAttribute> attributes;
    read_header_attributes(line, attributes);
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (const HeaderAttribute& a : attributes) out.emplace_back(a.name, a.value);
    return out;
}

}  // namespace

TEST(TextHeader, WrittenAndReadBack) {
    struct Row {
        std::string_view line;
        std::vector<std::pair<std::string_view, std::string_view>> attributes;
    };
    // Lines are compared byte for byte: one blank stands before an attribute and before the
    // closing sign. An empty value keeps its "=", and with no attributes only the opening and the
    // close remain.
    const Row rows[] = {
        {"<VRDN_ATTR JOURNAL=Le_Courrier_de_Valnor DATE=2012_05_16 >",
         {{"JOURNAL", "Le_Courrier_de_Valnor"}, {"DATE", "2012_05_16"}}},
        {"<VRDN_ATTR N\xB0=2 AUTEUR= DATE=1850 >", {{"N\xB0", "2"}, {"AUTEUR", ""}, {"DATE", "1850"}}},
        {"<VRDN_ATTR >", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(header_of(row.attributes), row.line);
        EXPECT_EQ(read(row.line), row.attributes);
        EXPECT_TRUE(is_text_header(row.line));
    }
}

TEST(TextHeader, WhatAHeaderCannotHoldBecomesAnUnderscore) {
    // A name or value never holds "<", ">", "=" or a line end, a name no blank either: a source's
    // `Le>Soir` would close the header, `<VRDN_ATTR` or `a=b` would read as other attributes.
    struct Row {
        std::string_view name, attribute_name, value, header;
    };
    // Replacement is one underscore per character, so "\r\n" gives two. Dots and slashes pass
    // unchanged, as in "../../x_".
    const Row rows[] = {
        {"signs of markup", "../../x>", "Le>Soir", "<VRDN_ATTR ../../x_=Le_Soir >"},
        {"a header opening as a name", "<VRDN_ATTR", "a=b", "<VRDN_ATTR _VRDN_ATTR=a_b >"},
        {"blanks: out of a name, kept in a value", "TYPE D ARTICLE", "Paris Nord", "<VRDN_ATTR TYPE_D_ARTICLE=Paris Nord >"},
        {"line ends and a TAB", "A\tB", "x\r\ny", "<VRDN_ATTR A_B=x__y >"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(header_of({{row.attribute_name, row.value}}), row.header);
    }
    // A value from a source whose cells can hold blanks is read back whole: its blanks become "_".
    std::string joined;
    begin_text_header(joined);
    // By default a value keeps its blanks; joined replaces them one by one. The double blank gives
    // "__", and ">" with the last blank gives the "__" at the end.
    add_header_attribute(joined, "LIEU", " Paris  Nord<b> ", ValueBlanks::joined);
    add_header_attribute(joined, "N", "1");
    end_text_header(joined);
    EXPECT_EQ(joined, "<VRDN_ATTR LIEU=_Paris__Nord_b__ N=1 >");
    EXPECT_EQ(read(joined), (std::vector<std::pair<std::string_view, std::string_view>>{{"LIEU", "_Paris__Nord_b__"}, {"N", "1"}}));
    std::string words;
    // Words go in with a blank before them. In "a=b=c" the first "=" stays as the sign between
    // name and value, and the second becomes "_".
    add_header_words(words, "rg1 a=b=c <x>  d");
    EXPECT_EQ(words, " rg1 a=b_c _x_  d");
}

TEST(TextHeader, ValueWithABlankEndsThere) {
    // The reader cuts at the blank, so "Nord" comes out as an attribute of its own with an empty
    // value.
    const std::vector<std::pair<std::string_view, std::string_view>> expected = {{"LIEU", "Paris"}, {"Nord", ""}};
    EXPECT_EQ(read("<VRDN_ATTR LIEU=Paris Nord >"), expected);
    EXPECT_TRUE(read("texte <VRDN_ATTR A=b >").empty());
}

TEST(TextHeader, LinesThatOpenAText) {
    // The closing sign is not needed for a line to count as a header, but the opening must start
    // the line and have something after its blank.
    EXPECT_TRUE(is_text_header("<VRDN_ATTR x"));
    EXPECT_FALSE(is_text_header("<VRDN_ATTR "));   // nothing after the opening
    EXPECT_FALSE(is_text_header("<VRDN_ATTRIB >"));
    EXPECT_FALSE(is_text_header(" <VRDN_ATTR A=b >"));
}
