#include "exploration/views/extraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

using namespace vd;

namespace {

// A tagged line as segmentation writes it: each token tag followed by its text and the separators.
constexpr std::string_view le_chat_dort = "<M f=Le >Le <M f=chat >chat <M f=dort >dort<PC f=. l=PT >.";

std::string sentences(std::string_view line, std::string_view answer, bool by_list) {
    SentenceExtractor extractor(read_extraction_strings(answer, !by_list), by_list);
    std::string out;
    extractor.scan_line(line, out);
    return out;
}

}  // namespace

TEST(ExtractionStrings, AnswerCutAtPercentThenSlashes) {
    struct Row {
        std::string_view answer;
        bool with_exclusions;
        std::vector<std::string> chaines;
        std::vector<std::string> exclues;
        std::string_view name;
    };
    const Row rows[] = {
        {"chat", true, {"chat"}, {}, "chat"},
        {"chat/chien%chateau", true, {"chat", "chien"}, {"chateau"}, "chat_ETC"},
        {"/chat//chien/%%x/y", true, {"chat", "chien"}, {"%x", "y"}, "chat_ETC"},
        {"chat%chateau", false, {"chat%chateau"}, {}, "chat%chateau"},
        {"", true, {}, {}, ""},
        {"/", false, {}, {}, ""},
        {"%chat", true, {}, {"chat"}, ""},
        // A no-break space is a blank: between words it is the blank of the texts; alone, no string.
        {"le\xA0" "chat/\xA0/ %\xA0\t", true, {"le chat"}, {}, "le chat"},
        // The blanks at the ends of a string are no part of it, nor of the name it gives (issue 102).
        {" chat / Madame\xA0 Bovary\t% chaton ", true, {"chat", "Madame  Bovary"}, {"chaton"}, "chat_ETC"},
        {"\xA0" "chat ", false, {"chat"}, {}, "chat"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        const ExtractionStrings s = read_extraction_strings(r.answer, r.with_exclusions);
        EXPECT_EQ(s.chaines, r.chaines);
        EXPECT_EQ(s.exclues, r.exclues);
        EXPECT_EQ(extraction_name(s), r.name);
    }
}

TEST(SentenceExtractor, SentencesOfOneLine) {
    struct Row {
        std::string_view name;
        std::string_view line;
        std::string_view answer;
        bool by_list;
        std::string_view expected;
    };
    const Row rows[] = {
        // The full stop closes the sentence and is not copied; the blanks are those of the source.
        {"match inside", le_chat_dort, "chat", false, "Le chat dort\r\n"},
        // The matched word is always followed by one blank.
        {"match before the stop", le_chat_dort, "dort", false, "Le chat dort \r\n"},
        {"form equal by list", le_chat_dort, "chat", true, "Le chat dort\r\n"},
        {"part of a form by list", le_chat_dort, "cha", true, ""},
        // The forms are compared lower-cased, and so are the typed strings.
        {"capital typed", le_chat_dort, "Chat", false, "Le chat dort\r\n"},
        {"capital typed by list", le_chat_dort, "Le", true, "Le chat dort\r\n"},
        {"capital in the text", le_chat_dort, "le", true, "Le chat dort\r\n"},
        {"excluded string", "<M f=Le >Le <M f=chateau >chateau <M f=du >du <M f=chien >chien<PC f=. l=PT >.",
         "chat/chien%chateau", false, "Le chateau du chien \r\n"},
        // By string, once for each matching word of a sentence closed on the right; by list once.
        {"two matches by string",
         "<M f=le >le <M f=chat >chat <M f=et >et <M f=chaton >chaton<PC f=. l=PT >. <M f=fin >fin", "chat", false,
         "le chat et chaton\r\nle chat et chaton \r\n"},
        {"two matches by list",
         "<M f=le >le <M f=chat >chat <M f=et >et <M f=chaton >chaton<PC f=. l=PT >. <M f=fin >fin", "chat/chaton",
         true, "le chat et chaton\r\n"},
        // A sentence that runs to the end of the line ends the scan of the line.
        {"open sentence by string", "<M f=le >le <M f=chat >chat <M f=et >et <M f=chaton >chaton", "chat", false,
         "le chat et chaton\r\n"},
        {"next sentence by list",
         "<M f=un >un <M f=chat >chat<PC f=! l=E > ! <M f=deux >deux <M f=chat >chat<PC f=? l=I > ?", "chat", true,
         "un chat \r\ndeux chat \r\n"},
        {"compound left out", "<M f=un >un <MC f=pomme_de_terre >pomme de terre <M f=chat >chat", "chat", false,
         "un chat \r\n"},
        {"compound is no boundary", "<M f=chat >chat <MC f=a_priori >a priori<BR><M f=x >x", "chat", false,
         "chat x\r\n"},
        {"ellipsis is a boundary", "<M f=oui >oui<PC f=... l=S3 >... <M f=chat >chat", "chat", false, "chat \r\n"},
        {"comma is no boundary", "<M f=Le >Le <M f=chat >chat<PC f=, l=V > , <M f=dort >dort", "chat", false,
         "Le chat ,  dort\r\n"},
        // "<BR>" after a word ends the sentence at that word on either side, but never after the match.
        {"<BR> on both sides",
         "<M f=Il >Il <M f=va >va<BR><M f=chat >chat <M f=loin >loin<BR><M f=vite >vite", "chat", false, "chat \r\n"},
        {"<BR> after the match", "<M f=chat >chat<BR><M f=dort >dort", "chat", false, "chat dort\r\n"},
        {"<br> as imports write it", "<M f=Il >Il <M f=va >va<br><M f=chat >chat <M f=loin >loin", "chat", false,
         "chat loin\r\n"},
        {"punctuation is no word", "<PC f=chat l=X >chat <M f=x >x", "chat", false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(sentences(r.line, r.answer, r.by_list), r.expected);
    }
}

// A typed word is folded as every typed word is: "œ" spelt "oe" as the tagged texts spell it, lower-cased
// where the forms are compared lower-cased (sentences), case kept where the line is searched as it
// stands (paragraphs).
TEST(ExtractionStrings, TypedWordsAreFoldedAsTheTaggedTextsSpellThem) {
    constexpr std::string_view line = "<M f=Le >Le <M f=Coeur >Coeur <M f=bat >bat<PC f=. l=PT >.";
    struct Row {
        std::string typed;
        std::string_view paragraph;  // what "Extraire §" finds
    };
    const Row rows[] = {
        {std::string("cœur"_w), ""},
        {std::string("Cœur"_w), "\r\n<M f=Le >Le <M f=Coeur >Coeur <M f=bat >bat<PC f=. l=PT >.\r\n"},
        {"coeur", ""},
        {std::string("CŒUR"_w), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(sentences(line, r.typed, false), "Le Coeur bat\r\n");
        EXPECT_EQ(sentences(line, r.typed, true), "Le Coeur bat\r\n");
        std::string entete, out;
        std::vector<std::string_view> lines;
        extract_paragraphs(line, read_extraction_strings(r.typed, true), entete, lines, out);
        EXPECT_EQ(out, r.paragraph);
    }
}

TEST(SentenceExtractor, DocumentsUnderTheirHeadersAcrossTexts) {
    SentenceExtractor extractor(read_extraction_strings("chat", true), false);
    std::string entete;
    std::string first;
    // Extracts before the first header of the run stand under an empty line; empty lines are skipped;
    // a header is never searched; a document without extracts leaves nothing.
    extractor.extract_text(
        "<M f=chat >chat\r\n\r\n<VRDN_ATTR TITRE=chat >\r\n<M f=rien >rien\r\n<VRDN_ATTR TITRE=B >\n"
        "<M f=un >un <M f=chat >chat\r<M f=le >le <M f=chat >chat\r\n",
        entete, first);
    EXPECT_EQ(first, "\r\nchat \r\n<VRDN_ATTR TITRE=B >\r\nun chat \r\nle chat \r\n");
    // A text without header writes under the last header of an earlier text.
    std::string second;
    extractor.extract_text("<M f=chat >chat", entete, second);
    EXPECT_EQ(second, "<VRDN_ATTR TITRE=B >\r\nchat \r\n");
    std::string third;
    extractor.extract_text("<M f=chien >chien\r\n", entete, third);
    EXPECT_EQ(third, "");
}

TEST(ParagraphExtraction, LinesUnderTheHeaderOfTheirDocument) {
    const std::string_view text =
        "<M f=avant >avant\r\n"
        "<VRDN_ATTR TITRE=chien >\r\n"
        "<M f=Le l=le_D >Le <M f=chien l=chien_SM >chien\r\n"
        "<M f=Les l=le_D >Les <M f=chats l=chat_SM >chats\r\n"
        "<M f=rien >rien\r\n"
        "<M f=un >un <M f=chien >chien\r\n";
    struct Row {
        std::string_view name;
        std::string_view answer;
        bool with_exclusions;
        std::string_view expected;
    };
    const Row rows[] = {
        // Two extracted lines of one document give two copies of its header; a header holding the
        // string is not extracted.
        {"second string only", "chat_SM/chien", false,
         "<VRDN_ATTR TITRE=chien >\r\n<M f=Le l=le_D >Le <M f=chien l=chien_SM >chien\r\n"
         "<VRDN_ATTR TITRE=chien >\r\n<M f=Les l=le_D >Les <M f=chats l=chat_SM >chats\r\n"
         "<VRDN_ATTR TITRE=chien >\r\n<M f=un >un <M f=chien >chien\r\n"},
        {"lemma of the markup", "l=chat_SM", false,
         "<VRDN_ATTR TITRE=chien >\r\n<M f=Les l=le_D >Les <M f=chats l=chat_SM >chats\r\n"},
        {"excluded string", "chien%le_D", true, "<VRDN_ATTR TITRE=chien >\r\n<M f=un >un <M f=chien >chien\r\n"},
        // Before the first header of the run, the header is empty.
        {"before the first header", "avant", false, "\r\n<M f=avant >avant\r\n"},
        {"case-sensitive", "Chien", false, ""},
        // A string of several words is sought in the text of the line, where markup does not stand
        // between its words (issue 104); excluded strings alike.
        {"two words", "Les chats", false, "<VRDN_ATTR TITRE=chien >\r\n<M f=Les l=le_D >Les <M f=chats l=chat_SM >chats\r\n"},
        {"two words and one", "un chien/rien", false,
         "<VRDN_ATTR TITRE=chien >\r\n<M f=rien >rien\r\n<VRDN_ATTR TITRE=chien >\r\n<M f=un >un <M f=chien >chien\r\n"},
        {"two words excluded", "chien%Le chien", true, "<VRDN_ATTR TITRE=chien >\r\n<M f=un >un <M f=chien >chien\r\n"},
        {"words of two lines", "chats rien", false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string entete, out;
        std::vector<std::string_view> lines;
        extract_paragraphs(text, read_extraction_strings(r.answer, r.with_exclusions), entete, lines, out);
        EXPECT_EQ(out, r.expected);
        EXPECT_EQ(entete, "<VRDN_ATTR TITRE=chien >");
    }
}

// The text of a line as the per-text index writes it: forms with one blank where the source has a
// blank or a line break, markup and signs' own blanks as the texts hold them.
TEST(ParagraphExtraction, TextOfALine) {
    struct Row {
        std::string_view line;
        std::string_view text;
    };
    const Row rows[] = {
        {"<M f=Madame l=madame_SM >Madame <M f=Bovary l=Bovary_NP >Bovary<PC f=, l=V > , <M f=dit >dit", "Madame Bovary, dit"},
        {"<M f=Il >Il <M f=va >va<br><M f=chat >chat", "Il va chat"},
        {"<M f=porte- >porte-<BR><M f=avion >avion", "porte-avion"},
        {"<M f=un >un <MC f=pomme_de_terre >pomme de terre <M f=x >x", "un pomme_de_terre x"},
        {"texte sans balise", ""},
    };
    LineSplit split;
    std::string plain;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        plain_text_of_line(r.line, split, plain);
        EXPECT_EQ(plain, r.text);
    }
}

TEST(ExpressionExtractor, SentencesOfOneLine) {
    struct Row {
        std::string_view name;
        std::string_view line;
        std::string_view expected;
        std::int64_t occurrences;
    };
    const Row rows[] = {
        // A comma does not stop a sentence, a semicolon does; forms are joined by single blanks.
        {"comma and semicolon",
         "<M f=Il >Il <M f=a >a <M f=un >un <M f=de >de <M f=ces >ces <M f=chats >chats<PC f=, l=V > , "
         "<M f=vraiment >vraiment<PC f=; l=PV > ; <M f=oui >oui",
         "\r\nIl a un de ces chats , vraiment", 1},
        {"colon on the left", "<M f=dit >dit<PC f=: l=DP > : <M f=une >une <M f=de >de <M f=ces >ces",
         "\r\nune de ces", 1},
        {"capital U", "<M f=Un >Un <M f=de >de <M f=ces >ces <M f=jours >jours", "", 0},
        // Every token takes part: compounds and signs are copied.
        {"compound and signs copied",
         "<MC f=pomme_de_terre >pomme de terre <M f=un >un <M f=de >de <M f=ces >ces<PC f=( l=PO >(<M f=x >x<PC f=. "
         "l=PT >.",
         "\r\npomme_de_terre un de ces ( x", 1},
        // After a stop on the right the scan resumes past it; without one it goes on with the next token.
        {"two sentences", "<M f=un >un <M f=de >de <M f=ces >ces<PC f=! l=E >!<M f=une >une <M f=de >de <M f=ces >ces",
         "\r\nun de ces\r\nune de ces", 2},
        {"open sentence", "<M f=un >un <M f=de >de <M f=ces >ces <M f=un >un <M f=de >de <M f=ces >ces",
         "\r\nun de ces un de ces\r\nun de ces un de ces", 2},
        {"too short", "<M f=un >un <M f=de >de", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ExpressionExtractor extractor;
        std::string block;
        extractor.scan_line(r.line, block);
        EXPECT_EQ(block, r.expected);
        EXPECT_EQ(extractor.occurrences(), r.occurrences);
    }
}

TEST(ExpressionExtractor, DocumentsOfOneTextOnly) {
    ExpressionExtractor extractor;
    std::string raw;
    extractor.extract_text(
        "<M f=un >un <M f=de >de <M f=ces >ces\r\n"
        "<VRDN_ATTR TITRE=A >\r\n<M f=rien >rien\r\n"
        "<VRDN_ATTR TITRE=B >\r\n\r\n<M f=une >une <M f=de >de <M f=ces >ces\r\n<M f=un >un <M f=de >de <M f=ces >ces",
        raw);
    EXPECT_EQ(raw, "\r\nun de ces\r\n<VRDN_ATTR TITRE=B >\r\nune de ces\r\nun de ces\r\n");
    // Nothing of the last document passes into the next text.
    std::string next;
    extractor.extract_text("<M f=rien >rien\r\n", next);
    EXPECT_EQ(next, "");
    EXPECT_EQ(extractor.occurrences(), 3);
}
