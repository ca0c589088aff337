/*
 * Feeds lines of tagged tokens to a ContextPass and compares the rewritten text, the counts and
 * the index of words still ambiguous. The resources are loaded first, since the pass draws on them
 * for its decisions. An M token whose l= value lists several well-formed readings separated by "/"
 * is a case: its neighbours narrow the list, and a single remaining reading is written as
 * lemma_category, with its code in x=. What stays ambiguous goes to the AmbiguityIndex handed to
 * the pass. The resource loaders are then tested alone, for duplicates, elided forms and short
 * records.
 */
#include "tagging/autotag/context_pass.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/failure.h"
#include "platform/text.h"

using namespace vd;

namespace {

ContextResources line_resources() {
    ContextResources resources;
    // After "il", code 3 keeps the V:3s readings of "porte" and drops 0.SF:s. The tab before the
    // line end matters: it supplies the second code, here empty.
    resources.add_context_entries("il\t3\t\r\n", 1, "preverb.txt");
    // D and DS match the category of a settled word, not its form: "cette" is in no list, but its
    // l=ce_D leads to the D record, and "des" with l=un_DS to the DS record. "la" is matched by
    // form, so it helps even while still ambiguous.
    resources.add_context_entries("D\t3\r\nDS\t4\r\nla\t3\r\n", 2, "prenom.txt");
    resources.add_context_entries("", 3, "prevernom.txt");
    // "-je" appears twice on purpose. The first record counts, so "ai" before "-je" becomes
    // avoir_V with 1s; the second would have picked its 6p reading. Class 9 of "-nous" matches no
    // reading in the rows.
    resources.add_postclitics("-je\t1\r\n-nous\t9\r\n-il\t3\r\n-je\t6\r\n", "POSTCLIT_DESAMB.txt");
    // The first line is taken as a header, so no verb has a class in these tests.
    resources.add_verb_classes("VERBE\tC2\tC3\tC4\r\n", "CATEGORIES_DE_VERBES_.txt");
    return resources;
}

// One input line with what a new pass must produce from it.
struct Row {
    std::string_view name;
    std::string_view line;
    std::string_view expected;
    // A case is an ambiguous word submitted, whether or not it gets settled. An identification
    // leaves one reading; a simplification leaves a shorter list of several. One word can be
    // identified twice: "pas" before "-je" gives 2 identifications for 1 case.
    std::int64_t identifications, simplifications, cases;
    // Only words left ambiguous appear, with the list as rewritten. The last number is the token's
    // place in the line, punctuation included: "porte" after "cette" and a comma has 3.
    std::string_view index;  // "#INDEX_ms.txt" after the line alone
};


}  // namespace

TEST(ContextPass, DecisionsOnOneLine) {
    // A reading starts with the number of letters to cut from the end of the form, then the
    // letters to add: 1er on "porte" gives "porter", 2avoir on "ai" gives "avoir". With no number
    // the whole form is the lemma. Capitals are lowered first, so VEILLEE with 1 gives "veille".
    // Dropping the .N reading of lower-case "rose" shortens the list without counting as a
    // simplification, and an item without a point, as in 0.SM/x, keeps the whole value out of the
    // cases.
    const Row rows[] = {
        {"nothing ambiguous", "<M f=chat l=chat_SM x=s > <M f=x l=a/b.c > <M f=y l=y_O > <MC f=a_b l=0.A/0.B >",
         "<M f=chat l=chat_SM x=s > <M f=x l=a/b.c > <M f=y l=y_O > <MC f=a_b l=0.A/0.B >", 0, 0, 0, ""},
        {"-t then -en: second person", "<M f=va l=0.V:2s/0.V:3s/0.SM:s ><M f=-t ><M f=-en >",
         "<M f=va l=va_V x=2s ><M f=-t ><M f=-en >", 1, 0, 1, ""},
        {"-t then another word: third person", "<M f=va l=0.V:2s/0.V:3s/0.SM:s ><M f=-t ><M f=-il >",
         "<M f=va l=va_V x=3s ><M f=-t ><M f=-il >", 1, 0, 1, ""},
        {"-t ending the line", "<M f=va l=0.V:2s/0.V:3s/0.SM:s ><M f=-t >",
         "<M f=va l=0.V:2s/0.V:3s/0.SM:s ><M f=-t >", 0, 0, 1, "<M f=va l=0.V:2s/0.V:3s/0.SM:s >\t1\t1\r\n"},
        {"class of the first equal post-clitic", "<M f=ai l=2avoir.V:1s/0.V:6p/0.SM:s ><M f=-je >",
         "<M f=ai l=avoir_V x=1s ><M f=-je >", 1, 0, 1, ""},
        {"a class no reading has keeps the word whole", "<M f=la l=le_D > <M f=porte l=0.SF:s/1er.V:3s ><M f=-je >",
         "<M f=la l=le_D > <M f=porte l=0.SF:s/1er.V:3s ><M f=-je >", 0, 0, 1, "<M f=porte l=0.SF:s/1er.V:3s >\t1\t2\r\n"},
        {"an unknown class keeps the word whole", "<M f=la l=le_D > <M f=porte l=0.SF:s/1er.V:3s ><M f=-nous >",
         "<M f=la l=le_D > <M f=porte l=0.SF:s/1er.V:3s ><M f=-nous >", 0, 0, 1,
         "<M f=porte l=0.SF:s/1er.V:3s >\t1\t2\r\n"},
        {"a post-clitic class overrides a rule", "<M f=ne ><M f=pas l=0.A/0.V:1s ><M f=-je >",
         "<M f=ne ><M f=pas l=pas_V x=1s ><M f=-je >", 2, 0, 1, ""},
        {"a context word", "<M f=la l=0.D:fs/0.P:fs > <M f=porte l=0.SF:s/1er.V:3s >",
         "<M f=la l=0.D:fs/0.P:fs > <M f=porte l=porte_SF x=s >", 1, 0, 2, "<M f=la l=0.D:fs/0.P:fs >\t1\t1\r\n"},
        {"a settled determiner", "<M f=cette l=ce_D x=fs > <M f=porte l=0.SF:s/1er.V:3s >",
         "<M f=cette l=ce_D x=fs > <M f=porte l=porte_SF x=s >", 1, 0, 1, ""},
        {"a word in capitals gets a lower-case lemma", "<M f=cette l=ce_D x=fs > <M f=PORTE l=.SF:s/1er.V:3s >",
         "<M f=cette l=ce_D x=fs > <M f=PORTE l=porte_SF x=s >", 1, 0, 1, ""},
        {"its cut lemma too", "<M f=cette l=ce_D x=fs > <M f=VEILLEE l=1.SF:s/2r.V:3s >",
         "<M f=cette l=ce_D x=fs > <M f=VEILLEE l=veille_SF x=s >", 1, 0, 1, ""},
        {"a plural determiner", "<M f=des l=un_DS > <M f=portes l=1.SF:p/2er.V:2s >",
         "<M f=des l=un_DS > <M f=portes l=porte_SF x=p >", 1, 0, 1, ""},
        {"an ambiguous word outside the lists stops the context",
         "<M f=ferme l=0.SF:s/0.J:fs > <M f=porte l=0.SF:s/1er.V:3s >",
         "<M f=ferme l=0.SF:s/0.J:fs > <M f=porte l=0.SF:s/1er.V:3s >", 0, 0, 2,
         "<M f=ferme l=0.SF:s/0.J:fs >\t1\t1\r\n<M f=porte l=0.SF:s/1er.V:3s >\t2\t2\r\n"},
        {"punctuation stops the context", "<M f=cette l=ce_D > <PC f=, l=V > <M f=porte l=0.SF:s/1er.V:3s >",
         "<M f=cette l=ce_D > <PC f=, l=V > <M f=porte l=0.SF:s/1er.V:3s >", 0, 0, 1,
         "<M f=porte l=0.SF:s/1er.V:3s >\t1\t3\r\n"},
        {"a settled word informs the next one",
         "<M f=pour l=pour_BX > <M f=une l=0.D:fs/0.SF:s > <M f=porte l=0.SF:s/1er.V:3s >",
         "<M f=pour l=pour_BX > <M f=une l=une_D x=fs > <M f=porte l=porte_SF x=s >", 2, 0, 2, ""},
        {"a word settled once its right neighbour is",
         "<M f=la l=0.D:fs/0.SM:s > <M f=porte l=0.SF:s/1er.V:3s >",
         "<M f=la l=la_D x=fs > <M f=porte l=porte_SF x=s >", 2, 0, 2, ""},
        {"after a preposition, the grammatical reading", "<M f=pour l=pour_BX > <M f=bien l=0.A/0.SM:s >",
         "<M f=pour l=pour_BX > <M f=bien l=bien_A >", 1, 0, 1, ""},
        {"every reading kept: rewritten, not simplified", "<M f=il l=il_P > <M k=5 f=porte l=1er.V:3s/0.V:3s >",
         "<M f=il l=il_P > <M f=porte l=1er.V:3s/0.V:3s >", 0, 0, 1, "<M f=porte l=1er.V:3s/0.V:3s >\t1\t2\r\n"},
        {"a shorter list is indexed as such", "<M f=il l=il_P > <M f=porte l=1er.V:3s/0.SF:s/0.V:3s >",
         "<M f=il l=il_P > <M f=porte l=1er.V:3s/0.V:3s >", 0, 1, 1, "<M f=porte l=1er.V:3s/0.V:3s >\t1\t2\r\n"},
        {"capitalised proper noun", "<M f=Rose l=.N/0.SF:s/0.J:fs >", "<M f=Rose l=rose_N >", 1, 0, 1, ""},
        {"proper noun removed before the filter", "<M f=cette l=ce_D > <M f=rose l=.N/0.SF:s/0.J:fs >",
         "<M f=cette l=ce_D > <M f=rose l=0.SF:s/0.J:fs >", 0, 0, 1, "<M f=rose l=0.SF:s/0.J:fs >\t1\t2\r\n"},
        {"a value with a malformed analysis is left alone", "<M f=a l=0.SM/x > ", "<M f=a l=0.SM/x > ", 0, 0, 0, ""},
        {"a line without tokens", "<VRDN_ATTR NOM=x >", "<VRDN_ATTR NOM=x >", 0, 0, 0, ""},
    };
    // Shared by the rows because it is only read; the index and the pass are made anew for each
    // row so that counts and positions start afresh.
    const ContextResources resources = line_resources();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AmbiguityIndex index;
        ContextPass pass(resources, index);
        std::string out;
        pass.rewrite_line(r.line, out);
        EXPECT_EQ(out, r.expected);
        EXPECT_EQ(pass.counts().nb_identifications, r.identifications);
        EXPECT_EQ(pass.counts().nb_simplifications, r.simplifications);
        EXPECT_EQ(pass.counts().nb_cas_soumis, r.cases);
        EXPECT_EQ(index.make_reports().index_ms, r.index);
        // The line is swept until nothing changes, so a second pass over what it wrote changes nothing.
        AmbiguityIndex again_index;
        ContextPass again(resources, again_index);
        std::string twice;
        again.rewrite_line(out, twice);
        EXPECT_EQ(twice, out);
        // Words settled by the first pass no longer carry a list, and those still ambiguous must
        // not become decidable on a second reading.
        EXPECT_EQ(again.counts().nb_identifications, 0);
    }
}

TEST(ContextPass, TextIsRewrittenWithoutEmptyLinesOrFinalLineEnd) {
    const ContextResources resources = line_resources();
    AmbiguityIndex index;
    ContextPass pass(resources, index);
    std::string out;
    // The empty line goes and so does the last "\r\n", while line ends between kept lines stay.
    // Lines without tokens are copied as they are.
    pass.rewrite_text("<VRDN_ATTR NOM=a >\r\n\r\n<M f=il l=il_P > <PC f=. l=PT >\r\nplain text\r\n", out);
    EXPECT_EQ(out, "<VRDN_ATTR NOM=a >\r\n<M f=il l=il_P > <PC f=. l=PT >\r\nplain text");
    // The M and PC tokens count, but neither the attribute line nor the plain text adds a
    // position.
    EXPECT_EQ(pass.counts().nb_positions, 2);
    // Without this, text left from the first call could hide what the empty input gives.
    out.clear();
    pass.rewrite_text("", out);
    EXPECT_EQ(out, "");
}

TEST(ContextResources, EntriesVocabularyAndFirstRecordWins) {
    ContextResources resources;
    resources.add_context_entries("il\t1\t\r\ntout le\t\t\r\n", 1, "preverb.txt");
    // "il" comes back with another nature and is ignored: the lookup below still finds nature 1
    // and the verbal code from preverb.txt.
    resources.add_context_entries("il\t3\r\n2 fois\t8\r\nune\t3\r\n", 2, "prenom.txt");
    // The three codes go in order to trait_nominal, trait_verbal_1 and trait_verbal_2, and the
    // elided "c'" carries the same three.
    resources.add_context_entries("ce\t5\t3\t1\r\n", 3, "prevernom.txt");
    ASSERT_NE(resources.find_entry("il"), nullptr);
    EXPECT_EQ(resources.find_entry("il")->nature_entree, 1);
    EXPECT_EQ(resources.find_entry("il")->trait_verbal_1, "1");
    ASSERT_NE(resources.find_entry("un'"), nullptr);  // elided form of an entry ending in "e"
    EXPECT_EQ(resources.find_entry("un'")->trait_nominal, "3");
    ASSERT_NE(resources.find_entry("c'"), nullptr);
    EXPECT_EQ(resources.find_entry("c'")->trait_nominal, "5");
    EXPECT_EQ(resources.find_entry("c'")->trait_verbal_1, "3");
    EXPECT_EQ(resources.find_entry("c'")->trait_verbal_2, "1");
    // The lookup is case-sensitive.
    EXPECT_EQ(resources.find_entry("Il"), nullptr);
    ASSERT_NE(resources.find_entry("2 fois"), nullptr);
    ASSERT_NE(resources.find_entry("tout l'"), nullptr);
    EXPECT_EQ(resources.nb_entries(), 9u);
    // The vocabulary holds the single words of an entry and of its elided form: "tout le" gives
    // "tout", "le" and "l'".
    for (const std::string_view word : {"il", "tout", "le", "l'", "une", "un'", "ce", "c'"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(resources.in_vocabulary(word));
    }
    // An entry that does not begin with a letter gives no vocabulary.
    EXPECT_FALSE(resources.in_vocabulary("fois"));
    EXPECT_FALSE(resources.in_vocabulary("2"));
}

TEST(ContextResources, PostCliticsAndVerbClasses) {
    ContextResources resources;
    // "-nous" has its tab but nothing after it, so its class is an empty string, which differs
    // from the missing value returned for "-elle". The repeated "-il" keeps 3.
    resources.add_postclitics("-il\t3\r\n\r\n-il\t6\r\n-nous\t\r\n", "POSTCLIT_DESAMB.txt");
    EXPECT_EQ(resources.postclitic_class("-il"), "3");
    EXPECT_EQ(resources.postclitic_class("-nous"), "");
    EXPECT_FALSE(resources.postclitic_class("-elle").has_value());

    // "aimer" is marked in all three columns yet must not be stored, because it stands on the
    // header line. The second "a" marks another column and is ignored, so its class stays 1.
    resources.add_verb_classes("aimer\tx\tx\tx\r\n"
                               "a\tx\t\t\r\nb\t\tx\t\r\nc\t\t\tx\r\nd\tx\tx\tx\r\ne\tx\tx\t\r\nf\tx\t\tx\r\ng\t\tx\tx\r\n"
                               "h\t\t\t\r\ni\tX\t\t\r\na\t\tx\t\r\n",
                               "CATEGORIES_DE_VERBES_.txt");
    EXPECT_FALSE(resources.verb_class("aimer").has_value());  // the header line
    // The code tells which columns hold an "x": 1, 2 and 3 for one column alone, 4 for all three,
    // 5 for the first two, 6 for the first and third, 7 for the last two.
    const std::pair<std::string_view, std::int32_t> codes[] = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4},
                                                               {"e", 5}, {"f", 6}, {"g", 7}};
    for (const auto& [verb, code] : codes) {
        SCOPED_TRACE(verb);
        EXPECT_EQ(resources.verb_class(verb), code);
    }
    // A verb with no mark has no class, and a capital X is not a mark.
    EXPECT_FALSE(resources.verb_class("h").has_value());
    EXPECT_FALSE(resources.verb_class("i").has_value());
}

TEST(ContextResources, RecordsLackingAFieldNameTheFileAndTheLine) {
    struct Bad {
        std::string_view name;
        std::function<void(ContextResources&)> load;
        std::string_view file;
        long line;
    };
    const Bad rows[] = {
        {"preverb needs two codes", [](ContextResources& r) { r.add_context_entries("il\t1\t\r\nelle\t1\r\n", 1, "preverb.txt"); },
         "preverb.txt", 2},
        {"prenom needs one code", [](ContextResources& r) { r.add_context_entries("le\r\n", 2, "prenom.txt"); }, "prenom.txt", 1},
        {"prevernom needs three codes",
         [](ContextResources& r) { r.add_context_entries("\r\nce\t5\t3\r\n", 3, "prevernom.txt"); }, "prevernom.txt", 2},
        {"a post-clitic needs its class", [](ContextResources& r) { r.add_postclitics("-il\t3\r\n-elle\r\n", "POSTCLIT_DESAMB.txt"); },
         "POSTCLIT_DESAMB.txt", 2},
        {"a verb needs three columns",
         [](ContextResources& r) { r.add_verb_classes("VERBE\tC2\tC3\tC4\r\naimer\tx\t\r\n", "CATEGORIES_DE_VERBES_.txt"); },
         "CATEGORIES_DE_VERBES_.txt", 2},
    };
    for (const Bad& r : rows) {
        SCOPED_TRACE(r.name);
        ContextResources resources;
        try {
            r.load(resources);
            // Shows a loader that let a short record through; the loop then goes on to the next
            // row.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.file(), r.file);
            EXPECT_EQ(failure.line(), r.line);
        }
    }
}
