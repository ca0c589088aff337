#include "tagging/segmentation/line_segmenter.h"
#include "tagging/segmentation/segmenter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

using namespace vd;

namespace {

// Small word tables, as an installation's resource lists would hold them.
SegmentationTables sample_tables() {
    SegmentationTables t;
    for (std::string_view w : {"l", "d", "j", "m", "n", "s", "c", "qu", "jusqu", "lorsqu"}) t.formes_elidees.add(w);
    for (std::string_view w : {"il", "elle", "on", "moi", "toi", "le", "la", "les", "lui", "nous", "vous", "en"})
        t.postclitiques.add(w);
    for (std::string_view w : {"anti", "ex"}) t.prefixes.add(w);
    for (std::string_view w : {"etc", "cf"}) t.abreviations.append(CLE_ALPHA_LONGUEUR(w), w);
    for (std::string_view w : {"aujourd'hui", "inflation", "ministre", "porte"})
        t.formes_connues.append(CLE_ALPHA_LONGUEUR(w), w, "DICO");
    for (std::string_view w : {"fr", "com", "org"})
        t.domaines[static_cast<std::size_t>(CLE_ALPHA_LONGUEUR(w).classe_lettre)].add(w);
    return t;
}

struct Row {
    std::string_view name;
    std::string_view raw;
    std::string_view tagged;
};

}  // namespace

// Each expected line is the raw line's tokens written as separator, tag and source text, worked out by
// hand from the segmentation rules.
TEST(SegmentLine, GoldenLines) {
    const Row rows[] = {
        {"worked example", "Le chat dort, dit-il.",
         "<M f=Le >Le <M f=chat >chat <M f=dort >dort<PC f=, l=V > , <M f=dit >dit<M f=-il >-il<PC f=. l=PT >."},
        // A NUL byte means no character of a text from outside: it parts two words as a blank does.
        {"a NUL byte parts two words", std::string_view("te\0xte", 6), "<M f=te >te <M f=xte >xte"},
        // Elision and apostrophes.
        {"elision", "L'homme qu'il voit", "<M f=L' >L'<M f=homme >homme <M f=qu' >qu'<M f=il >il <M f=voit >voit"},
        {"curly elision keeps its source", "L’homme"_w, "<M f=L' >L’<M f=homme >homme"_w},
        {"elision at the end of the line", "jusqu'", "<M f=jusqu' >jusqu'"},
        {"word with an apostrophe", "Aujourd'hui 12,5", "<M f=Aujourd'hui >Aujourd'hui <M f=12,5 >12,5"},
        {"unknown word with an apostrophe", "prud'homme",
         "<M f=prud >prud<PC f=' l=Q > '<M f=homme >homme"},
        // Hyphens.
        {"va-t'en", "va-t'en", "<M f=va >va<M f=-t >-t<M f='en >'en"},
        {"va-t'en-guerre", "va-t'en-guerre", "<M f=va >va<M f=-t >-t<M f='en-guerre >'en-guerre"},
        {"post-clitic", "dis-moi", "<M f=dis >dis<M f=-moi >-moi"},
        {"rendez-vous is one word", "rendez-vous", "<M f=rendez-vous >rendez-vous"},
        {"post-clitic that opens the line", "-il vient", "<M f=-il >-il <M f=vient >vient"},
        {"hyphen with a blank after it", "- il", "<PC f=- l=T > - <M f=il >il"},
        {"hyphenated chain", "vis-à-vis"_w, "<M f=vis-à-vis >vis-à-vis"_w},
        {"prefix split, dash written as hyphen", "une anti–inflation"_w,
         "<M f=une >une <M f=anti- >anti-<M f=inflation >inflation"},
        {"prefix before an unknown word", "ex-femme", "<M f=ex-femme >ex-femme"},
        {"dash repaired in the form only", "semi–automatique"_w, "<M f=semi-automatique >semi–automatique"_w},
        {"word cut at the end of the line", "inter-", "<M f=inter >inter<PC f=- l=T > -"},
        {"lone dash", "oui — non"_w, "<M f=oui >oui <PC f=— l=T > — <M f=non >non"_w},
        // Numbers.
        {"ordinals", "le 1er et 21e, 3ème"_w,
         "<M f=le >le <M f=1er >1er <M f=et >et <M f=21e >21e<PC f=, l=V > , <M f=3ème >3ème"_w},
        {"ordinal suffixes that stay apart", "1 er 1ER", "<M f=1 >1 <M f=er >er <M f=1 >1<M f=ER >ER"},
        {"decimal comma and per cent", "12,5%", "<M f=12,5% >12,5%"},
        {"comma with a blank", "12, 5 a,b", "<M f=12 >12<PC f=, l=V > , <M f=5 >5 <M f=a >a<PC f=, l=V > ,<M f=b >b"},
        {"colon and operators", "10:30 3 / 4 3/4/5", "<M f=10:30 >10:30 <M f=3/4 >3/4 <M f=3/4/5 >3/4/5"},
        {"degree sign", "n°12 1º"_w, "<M f=n°12 >n°12 <M f=1° >1°"_w},
        // Full stops.
        {"decimal point", "3.14", "<M f=3.14 >3.14"},
        {"full stop before a blank and a number", "3. 14", "<M f=3 >3<PC f=. l=PT >. <M f=14 >14"},
        {"full stop that ends the line", "en 2010.", "<M f=en >en <M f=2010 >2010<PC f=. l=PT >."},
        {"ellipsis", "Oui... non.....", "<M f=Oui >Oui<PC f=... l=S > ... <M f=non >non<PC f=..... l=S > ....."},
        {"ellipsis sign", "Oui… non"_w, "<M f=Oui >Oui<PC f=… l=S > … <M f=non >non"_w},
        {"initials inside the line", "les U.S.A. ont", "<M f=les >les <M f=U.S.A. >U.S.A. <M f=ont >ont"},
        {"initials at the end of the line", "les U.S.A.", "<M f=les >les <M f=U.S.A >U.S.A<PC f=. l=PT >."},
        {"civilities", "M.Dupont MM.Durand ONU.Le",
         "<M f=M. >M.<M f=Dupont >Dupont <M f=MM. >MM.<M f=Durand >Durand <M f=ONU >ONU<PC f=. l=PT >.<M f=Le >Le"},
        {"single initial", "J. Dupont", "<M f=J. >J. <M f=Dupont >Dupont"},
        {"single initial that ends the line", "de J.", "<M f=de >de <M f=J >J<PC f=. l=PT >."},
        {"abbreviation", "Etc. et cf. Le", "<M f=Etc. >Etc. <M f=et >et <M f=cf >cf<PC f=. l=PT >. <M f=Le >Le"},
        {"e-mail address", "Écrire à jean.dupont@exemple.fr, merci"_w,
         "<M f=Écrire >Écrire <M f=à >à <M f=jean.dupont@exemple.fr >jean.dupont@exemple.fr<PC f=, l=V > , "
         "<M f=merci >merci"_w},
        {"address that opens the line", "  x@y.fr", "  <M f=x@y.fr >x@y.fr"},
        {"web address", "Voir http://www.exemple.com/page.",
         "<M f=Voir >Voir <M f=http://www.exemple.com/page >http://www.exemple.com/page<PC f=. l=PT >."},
        {"address longer than 24 pieces after its marker", "x@.a.b.c.d.e.f.g.h.i.j.k.l.m",
         "<M f=x@.a.b.c.d.e.f.g.h.i.j.k.l >x@.a.b.c.d.e.f.g.h.i.j.k.l<PC f=. l=PT >.<M f=m >m"},
        {"address longer than 20 pieces before its marker", "a.b.c.d.e.f.g.h.i.j.k@x",
         "<M f=a >a<M f=.b.c.d.e.f.g.h.i.j.k@x >.b.c.d.e.f.g.h.i.j.k@x"},
        {"domain extension", "voir site.fr demain", "<M f=voir >voir <M f=site >site<M f=.fr >.fr <M f=demain >demain"},
        {"unknown extension", "fin.zz", "<M f=fin >fin<PC f=. l=PT >.<M f=zz >zz"},
        // Markup.
        {"markup piece", "a <br> b", "<M f=a >a<br><M f=b >b"},
        {"markup tag with attributes", "<p class=\"x y\">Texte</p>", "<p class=\"x y\"><M f=Texte >Texte</p>"},
        // A "<" opens markup only before a letter, "/", "!" or "?" and when a ">" closes it; other
        // "<" and ">" stay in the gap before the next token and make no token (issue 47).
        {"unclosed markup", "a < b c", "<M f=a >a < <M f=b >b <M f=c >c"},
        {"a lone greater-than", "Il a 5 > 3 ans", "<M f=Il >Il <M f=a >a <M f=5 >5 > <M f=3 >3 <M f=ans >ans"},
        {"a less-than before a blank", "Si x < y alors", "<M f=Si >Si <M f=x >x < <M f=y >y <M f=alors >alors"},
        {"doubled quotation signs", "<<Bonjour>>", "<<<M f=Bonjour >Bonjour>>"},
        {"a sign at the end of the line", "a >", "<M f=a >a >"},
        {"a gap sign before markup", "a > <br>b", "<M f=a >a > <br><M f=b >b"},
        {"markup around an address", "<a href=\"mailto:x@y.fr\">x@y.fr</a>",
         "<a href=\"mailto:x@y.fr\"><M f=x@y.fr >x@y.fr</a>"},
        {"markup after an ellipsis", "Oui...<br>", "<M f=Oui >Oui<PC f=... l=S > ...<br>"},
        // A "<" whose piece would hold another "<" before its ">" opens nothing: it stays in the text,
        // so that no tag value holds a "<" (found by the segmenter fuzz target).
        {"a second less-than before the greater-than", "x<b<i>y</i>", "<M f=x >x<<M f=b >b<i><M f=y >y</i>"},
        {"markup holding a second less-than", "aujourdghui<M f=ujourdghui<M f=antF >",
         "<M f=aujourdghui >aujourdghui<<M f=M >M <M f=f >f<M f== >=<M f=ujourdghui >ujourdghui"
         "<<M f=M >M <M f=f >f<M f== >=<M f=antF >antF >"},
        // Markup that reads as a token tag would be a token the text never had: its "<" and ">" stay
        // signs of the text and what stands between them is cut as text.
        {"markup shaped like a word tag", "a <M f=antF > b",
         "<M f=a >a <<M f=M >M <M f=f >f<M f== >=<M f=antF >antF > <M f=b >b"},
        {"markup shaped like the other token tags", "<PC l=PT><MN x><MC y><MK z>",
         "<<M f=PC >PC <M f=l >l<M f== >=<M f=PT >PT><<M f=MN >MN <M f=x >x><<M f=MC >MC <M f=y >y>"
         "<<M f=MK >MK <M f=z >z>"},
        {"markup that only starts like one", "<Mx>a<m f=b >", "<Mx><M f=a >a<m f=b >"},
        // Characters.
        {"OE spelt out", "Œuvre c÷ur sœur"_w, "<M f=OEuvre >OEuvre <M f=coeur >coeur <M f=soeur >soeur"},
        // A line of a text read as Windows-1252 (the default) stays as it is, UTF-8-looking bytes included.
        {"Windows-1252 bytes that form no UTF-8", "cr\xE8" "me \xC3", "<M f=crème >crème <M f=Ã >Ã"_w},
        {"Windows-1252 letters that form a UTF-8 sequence", "CAUS\xC9\xA0!", "<M f=CAUSÉ >CAUSÉ <PC f=! l=E > !"_w},
        {"S, Z caron and Y diaeresis are letters", "Babiš Žižek Ÿ"_w, "<M f=Babiš >Babiš <M f=Žižek >Žižek <M f=Ÿ >Ÿ"_w},
        {"no-break spaces", "«\u00A0Bonjour\u00A0»"_w, "<PC f=« l=Q > « <M f=Bonjour >Bonjour <PC f=» l=Q > »"_w},
        {"tab", "a\tb", "<M f=a >a\t<M f=b >b"},
        {"low quotation mark read as a comma", "a‚ b"_w, "<M f=a >a<PC f=, l=V > , <M f=b >b"},
        {"signs without a punctuation code", "5 % & ¿Qué?"_w,
         "<M f=5 >5 <M f=% >% <M f=& >& <PC f=¿ l=Is >¿<M f=Qué >Qué<PC f=? l=I > ?"_w},
        {"brackets", "(a) [b] {c}",
         "<PC f=( l=PO >(<M f=a >a<PC f=) l=PF >) <PC f=[ l=CO >[<M f=b >b<PC f=] l=CF >] "
         "<PC f={ l=AO >{<M f=c >c<PC f=} l=AF >}"},
        {"trailing blanks", "a  ", "<M f=a >a"},
        {"blanks only", " \t ", ""},
        {"empty line", "", ""},
    };
    const SegmentationTables tables = sample_tables();
    LineSegmenter segmenter;
    std::string out;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        segmenter.segment_line(r.raw, tables, out);
        EXPECT_EQ(out, r.tagged);
    }
}

// A header line is neither repaired nor cut: it is written by the header writer's rule, so that its
// names and values reach the indexes as the user wrote them, and no piece of it as a tag or attribute.
TEST(SegmentLine, HeaderLines) {
    const Row rows[] = {
        {"an ordinary header", "<VRDN_ATTR AUTEUR=Adam TITRE=Mon_Village DATE=1860 >",
         "<VRDN_ATTR AUTEUR=Adam TITRE=Mon_Village DATE=1860 >"},
        {"no repair", "<VRDN_ATTR TITRE=\x8C" "uvre LIEU=caf\xC3\xA9 >", "<VRDN_ATTR TITRE=\x8C" "uvre LIEU=caf\xC3\xA9 >"},
        {"blanks as they stand", "<VRDN_ATTR  A=1   B= >  ", "<VRDN_ATTR  A=1   B= >  "},
        {"closing written against the last value", "<VRDN_ATTR DATE=1850>", "<VRDN_ATTR DATE=1850>"},
        {"no closing", "<VRDN_ATTR A=1", "<VRDN_ATTR A=1 >"},
        {"no closing after a blank", "<VRDN_ATTR A=1 ", "<VRDN_ATTR A=1 >"},
        {"signs a value cannot hold", "<VRDN_ATTR A=5<6 B=x>y C=a=b >", "<VRDN_ATTR A=5_6 B=x_y C=a_b >"},
        {"a name that is markup", "<VRDN_ATTR TITRE=x <br> >", "<VRDN_ATTR TITRE=x _br_ >"},
        {"a stray closing inside", "<VRDN_ATTR A=1 > B=2 >", "<VRDN_ATTR A=1 _ B=2 >"},
        // A value holding markup shaped like a tag stays one value: no "f" attribute, no "<".
        {"markup in a value", "<VRDN_ATTR AUTEUR=Hu<M f=go >", "<VRDN_ATTR AUTEUR=Hu_M_f_go__ >"},
        {"markup in a value, then more", "<VRDN_ATTR AUTEUR=Hu<M f=go > DATE=1 >",
         "<VRDN_ATTR AUTEUR=Hu_M_f_go__ DATE=1 >"},
        {"unclosed markup in a value", "<VRDN_ATTR A=<b c", "<VRDN_ATTR A=_b_c >"},
        // The blanks before markup are dropped: the line becomes a header, and is written as one, with
        // no tag inside (found by the segmenter fuzz target).
        {"a header behind blanks", "  <VRDN_ATTR AUTEUR=Hugo >", "<VRDN_ATTR AUTEUR=Hugo >"},
        {"a header behind blanks, words after it", " <VRDN_ATTR T=x >mot", "<VRDN_ATTR T=x __M_f=mot__mot >"},
    };
    const SegmentationTables tables = sample_tables();
    LineSegmenter segmenter;
    std::string out;
    LineSplit split;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        segmenter.segment_line(r.raw, tables, out);
        EXPECT_EQ(out, r.tagged);
        // The line no splitter reads a token from, and the one-pass cut says the same.
        out.clear();
        segmenter.append_segmented_line(r.raw, tables, out, split);
        EXPECT_EQ(split.count(), 0u);
        EXPECT_EQ(split.gaps, std::vector<std::string_view>{out});
    }
}

// The joining scan keeps its pace on very long lines (one-line HTML texts): 400,000 tokens, far past the
// 50,000 tokens a line the old data model held, come out whole.
TEST(SegmentLine, VeryLongLine) {
    constexpr int pieces = 100'000;
    std::string raw, expected;
    for (int i = 0; i < pieces; ++i) {
        if (i > 0) {
            raw += ' ';
            expected += ' ';
        }
        raw += "dit-il 3,5";
        expected += "<M f=dit >dit<M f=-il >-il <M f=3,5 >3,5";
    }
    EXPECT_EQ(segment_line(raw, sample_tables()), expected);
}

// The set is decided for each text of a raw file (the lines before the first header, then each header
// with the lines up to the next one): a text that holds UTF-8 sequences and fewer stray bytes than them
// is converted, header included, a letter Windows-1252 lacks becoming its base letter; any other text is
// taken as it is, so that "É" then a no-break space (which form U+0260) keeps its letter.
TEST(SegmentText, EachTextIsReadInOneSet) {
    const std::string raw =
        "<VRDN_ATTR TITRE=Sant\xC3\xA9 >\r\n"
        "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x99\r\n"
        "l\xE2\x80\x99" "ami \xC3\xA0 Paris\r\n"
        // The narrow no-break space of French press text, which Windows-1252 lacks, is a blank, as the
        // space it stands for: a number written with it is two, and no "?" stands for it.
        "maire\xE2\x80\xAF; 12\xE2\x80\xAF" "000 \xC3\xA9lus\xE2\x80\xAF?\r\n"
        "Erdo\xC4\x9F" "an Wa\xC5\x82\xC4\x99sa con\xEF\xAC\x81" "ance Babi\xC5\xA1\r\n"
        "<VRDN_ATTR TITRE=Sant\xE9 >\r\n"
        "ASSEZ CAUS\xC9\xA0!\r\n"
        "d\xE9j\xE0\r\n";
    const std::string expected = std::string(
        "<VRDN_ATTR TITRE=Santé >\r\n"
        "<M f=Café >Café <M f=crème >crème <PC f=’ l=Q > ’\r\n"
        "<M f=l' >l’<M f=ami >ami <M f=à >à <M f=Paris >Paris\r\n"
        "<M f=maire >maire <PC f=; l=PV >; <M f=12 >12 <M f=000 >000 <M f=élus >élus <PC f=? l=I > ?\r\n"
        "<M f=Erdogan >Erdogan <M f=Walesa >Walesa <M f=confiance >confiance <M f=Babiš >Babiš\r\n"
        "<VRDN_ATTR TITRE=Santé >\r\n"
        "<M f=ASSEZ >ASSEZ <M f=CAUSÉ >CAUSÉ <PC f=! l=E > !\r\n"
        "<M f=déjà >déjà\r\n"_w);
    std::string tagged;
    segment_text(raw, "T.txt", sample_tables(), tagged);
    EXPECT_EQ(tagged, expected);
    EXPECT_EQ(texts_read_as_utf8(raw), (std::vector<bool>{false, true, false}));
}
