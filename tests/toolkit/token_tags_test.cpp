/*
 * Checks what is read out of a token tag and what may be written into one. Tables run the
 * attribute parser, with and without offsets, then the signs of punctuation codes, the decoders
 * for the parts of an analysis such as "3al.SM:p", and the lemma key built from a form and its
 * analysis. The last test goes the other way: it writes each value the carrying rule allows into a
 * tag and expects the parser to return it unchanged.
 */
#include "toolkit/token_tags.h"

#include <gtest/gtest.h>

#include "platform/text.h"

using namespace vd;

namespace {

struct TagRow {
    std::string_view name;
    std::string_view tag;
    std::string_view form;
    std::string_view lemma;
    std::string_view x;
    // 0 stands for an absent offset and for one that cannot be used: empty, not a number, beyond
    // 32 bits or without a blank after it.
    std::int32_t k;
};

// A value runs to a blank or to the end of the text, so "f=chat>" gives "chat>" and "l=PT>"
// matches no code. A PC tag without f= gets its sign as both form and lemma: PT gives ".", S3
// gives "...". With f= both are read as written. An M tag with an empty f= gives no lemma either,
// though its x=ms is still read.
const TagRow tag_rows[] = {
    {"tagged word", "<M k=12 f=chevaux l=cheval_SM x=mp >", "chevaux", "cheval_SM", "mp", 12},
    {"attributes in any order", "<M x=3a l=porter_V f=porte >", "porte", "porter_V", "3a", 0},
    {"form only", "<M f=chat >", "chat", "", "", 0},
    {"value runs into the closing sign", "<M f=chat>", "chat>", "", "", 0},
    {"offset without a blank after it", "<M f=chat k=12>", "chat", "", "", 0},
    {"offset ending the text", "<M f=chat k=12", "chat", "", "", 0},
    {"offset that is no number", "<M k=1x2 f=chat >", "chat", "", "", 0},
    {"offset beyond 32 bits", "<M k=99999999999 f=chat >", "chat", "", "", 0},
    {"empty offset", "<M k= f=chat >", "chat", "", "", 0},
    {"punctuation with its form", "<PC f=. l=PT >", ".", "PT", "", 0},
    {"punctuation without form", "<PC l=PT >", ".", ".", "", 0},
    {"every code with a sign", "<PC l=PV >", ";", ";", "", 0},
    {"code without a sign", "<PC l=Q >", "", "", "", 0},
    {"ellipsis count", "<PC l=S3 >", "...", "...", "", 0},
    {"bare ellipsis code", "<PC l=S >", "", "", "", 0},
    {"ellipsis count that is no number", "<PC l=S3x >", "", "", "", 0},
    {"ellipsis count beyond the bound", "<PC l=S5000 >", "", "", "", 0},
    {"compact spelling", "<PC l=PT>", "", "", "", 0},
    {"hidden article", "<M f= l=le_DÂ x=ms >"_w, "", "", "ms", 0},
    {"form holding =", "<M f=a=b l=x_N >", "a=b", "x_N", "", 0},
    {"look-alike attributes", "<M fx=old fz=1 flex=fs f=new l=new_SM >", "new", "new_SM", "", 0},
    {"first occurrence wins", "<M f=one f=two k=3 k=4 >", "one", "", "", 3},
    {"analyses kept whole", "<M f=porte l=.SF/r.V:3a >", "porte", ".SF/r.V:3a", "", 0},
    {"no attribute at all", "plain text", "", "", "", 0},
    {"empty text", "", "", "", "", 0},
};

}  // namespace

TEST(TokenTags, ParserReadsEveryAttributeAsWritten) {
    for (const TagRow& r : tag_rows) {
        SCOPED_TRACE(r.name);
        const std::string tag(r.tag);
        const ParsedTag home = ANALYSER_BALISE(tag);
        EXPECT_EQ(home.balise, tag);
        EXPECT_EQ(home.forme_balise, r.form);
        EXPECT_EQ(home.lemme_balise, r.lemma);
        EXPECT_EQ(home.code_x, r.x);
        EXPECT_EQ(home.decalage_k, r.k);
        // The statistics window reads the same form, lemma and code and never an offset.
        const ParsedTag stats = ANALYSER_BALISE_FORME_LEMME(tag);
        EXPECT_EQ(stats.forme_balise, r.form);
        EXPECT_EQ(stats.lemme_balise, r.lemma);
        EXPECT_EQ(stats.code_x, r.x);
        EXPECT_EQ(stats.decalage_k, 0);
    }
}

TEST(TokenTags, SignsOfPunctuationCodes) {
    // The digits after S are a count, so S05 gives five dots; T and AO have no sign and leave form
    // and lemma empty.
    const std::pair<std::string_view, std::string_view> codes[] = {
        {"E", "!"}, {"I", "?"}, {"V", ","}, {"PT", "."}, {"DP", ":"}, {"PO", "("}, {"PF", ")"},
        {"PV", ";"}, {"T", ""}, {"AO", ""}, {"S1", "."}, {"S05", "....."}};
    for (const auto& [code, sign] : codes) {
        SCOPED_TRACE(code);
        const std::string tag = "<PC l=" + std::string(code) + " >";
        EXPECT_EQ(ANALYSER_BALISE(tag).forme_balise, sign);
        EXPECT_EQ(ANALYSER_BALISE(tag).lemme_balise, sign);
    }
}

TEST(TokenTags, AnalysisDecoders) {
    struct NumberRow { std::string_view code; std::int32_t cut; std::string_view suffix; };
    // A code without leading digits cuts nothing and is all suffix. A number too large stops at
    // 2147483647, unlike the offset k, which falls back to 0.
    const NumberRow numbers[] = {
        {"12ir", 12, "ir"}, {"ir", 0, "ir"}, {"", 0, ""}, {"0", 0, ""}, {"3al", 3, "al"},
        {"99999999999x", 2147483647, "x"}};
    for (const NumberRow& r : numbers) {
        SCOPED_TRACE(r.code);
        const InitialNumber n = NOMBRE_INITIAL(r.code);
        EXPECT_EQ(n.nb_car_coupes, r.cut);
        EXPECT_EQ(n.code_lemme, r.suffix);
    }

    struct TailRow { std::string_view tail; std::string_view category; std::string_view inflection; };
    // The first ":" parts the two, so "A:b:c" gives "A" and "b:c"; without one, all is category.
    const TailRow tails[] = {{"V:3a", "V", "3a"}, {"SM", "SM", ""}, {":s", "", "s"}, {"A:b:c", "A", "b:c"}};
    for (const TailRow& r : tails) {
        SCOPED_TRACE(r.tail);
        const CategoryInflection c = SEPARER_CATEGORIE_FLEXION(r.tail);
        EXPECT_EQ(c.chaine_travail, r.category);
        EXPECT_EQ(c.code_x, r.inflection);
    }
}

TEST(TokenTags, LemmaOfAnAnalysis) {
    struct Row { std::string_view form, analysis, lemma, suffix; std::int32_t cut; std::string_view category; };
    // The lemma is the form less its last cut characters, plus the suffix, "_" and the category:
    // chevaux less 3 is chev, with al cheval, then _SM. What follows ":" is left out.
    const Row rows[] = {
        {"chevaux", "3al.SM:p", "cheval_SM", "al", 3, "SM"},
        {"petite", ".J:fs", "petite_J", "", 0, "J"},
        {"porte", "0.SF", "porte_SF", "", 0, "SF"},
        {"porte", "r.V:3a", "porter_V", "r", 0, "V"},
        {"allé"_w, "4aller.V", "aller_V", "aller", 4, "V"},  // the whole form cut
        {"x", "1y.N_P", "y_N_P", "y", 1, "N_P"},         // the category may hold "_"
    };
    std::string lemma = "stale";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.analysis);
        const auto parts = CLE_LEMME(r.form, r.analysis, lemma);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(lemma, r.lemma);
        EXPECT_EQ(parts->code_lemme, r.suffix);
        EXPECT_EQ(parts->nb_car_coupes, r.cut);
        EXPECT_EQ(parts->chaine_travail, r.category);
    }
    // Malformed analyses are reported, not guessed at.
    EXPECT_FALSE(CLE_LEMME("chat", "SM", lemma).has_value());
    // The last row of the table left "y_N_P" in this string, so the check shows that a refusal
    // empties the key instead of leaving an old one.
    EXPECT_EQ(lemma, "");
    // The form has four characters, so five cannot be cut from it.
    EXPECT_FALSE(CLE_LEMME("chat", "5x.SM", lemma).has_value());
    EXPECT_EQ(lemma, "");
}

// Every value the rule lets through comes back whole from a tag, in each place a writer puts it; the
// rule refuses exactly the characters that end a value or a tag, begin another, break the tagged line,
// or write an attribute.
TEST(TokenTags, WhatATagCanCarry) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::string value = "a" + std::string(1, static_cast<char>(code)) + "b";
        // Comparing the int, not the char, keeps 128 to 255 from counting as below 32 where char
        // is signed.
        const bool refused = code < 32 || code == 127 || code == ' ' || code == '<' || code == '>' ||
                             code == '=' || code == '"';
        // The rule is stricter than the parser, which reads "f=a=b" as "a=b" while "=" is refused
        // here.
        EXPECT_EQ(tag_can_carry(value), !refused);
        if (refused) continue;
        const std::string tag = "<M f=" + value + " l=" + value + "_SM x=" + value + " >";
        const ParsedTag parsed = ANALYSER_BALISE(tag);
        EXPECT_EQ(parsed.forme_balise, value);
        EXPECT_EQ(parsed.lemme_balise, value + "_SM");
        EXPECT_EQ(parsed.code_x, value);
    }
    EXPECT_TRUE(tag_can_carry(""));
    EXPECT_TRUE(tag_can_carry("aujourd'hui"));
}
