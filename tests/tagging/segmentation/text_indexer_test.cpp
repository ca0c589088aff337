#include "tagging/segmentation/text_indexer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/line_cutter.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"
#include "support/bytes.h"

using namespace vd;

namespace {

const std::string separator_line = std::string(SEPARATEUR_TEXTES) + "\r\n";

std::string fixture_bytes(const std::string& relative) {
    return vd::testing::read_bytes(std::filesystem::path(VIRDALON_FIXTURES) / "corpus_index" / relative);
}

IndexFiles index_text(std::string_view tagged, std::string_view short_forms = "le\r\nde\r\n") {
    TextIndexer indexer;
    indexer.lexicon().set_short_forms(short_forms);
    IndexFiles out;
    indexer.index(tagged, "SORVEN_TT\\T.txt", out);
    return out;
}

// The blocks of a per-text file, as its readers cut it: at every separator line, the piece before the
// first dropped.
std::vector<std::string> blocks(const std::string& file) {
    StringSplit pieces;
    DECOUPER_CHAINE(file, separator_line, pieces);
    EXPECT_TRUE(pieces[0].empty()) << "a per-text file begins with the separator";
    std::vector<std::string> out;
    for (std::size_t i = 1; i < pieces.size(); ++i) out.emplace_back(pieces[i]);
    return out;
}

std::vector<std::string> lines_of(std::string_view block) {
    std::vector<std::string_view> views;
    split_lines(block, views);
    return {views.begin(), views.end()};
}

bool is_counted(std::string_view tag) {
    return tag.starts_with("<M ") || tag.starts_with("<MC ") || tag.starts_with("<PC ");
}

std::string accentless(std::string_view word) {
    std::string w(word);
    MINUSCULES_SANS_ACCENTS(w);
    return w;
}

// Every tag of the fixture's token lines points at its form in the plain and lower-cased texts of
// its own text; the counts, the line marks and the partition codes of the lexicon agree with the
// counted tags, text by text; the separators stand before every text and never end a file.
TEST(TextIndexer, OffsetsCountsAndCodesOfTheFixtureAgreeWithTheTokenLines) {
    const IndexFiles out = index_text(fixture_bytes("SORVEN_TT/RECUEIL.txt"), "le\r\nla\r\nde\r\nau\r\n");

    const auto nu = blocks(out.texte_nu), min = blocks(out.texte_min), etiq = blocks(out.texte_etiq),
               lex = blocks(out.lexindex), marks = blocks(out.repere_lignes);
    StringSplit counts;
    DECOUPER_CHAINE(out.nb_partitions, "\r\n", counts);
    ASSERT_EQ(lines_of(out.metadonnees).size(), 3u);
    for (const auto* file : {&nu, &min, &etiq, &lex, &marks}) ASSERT_EQ(file->size(), 3u);
    ASSERT_EQ(counts.size(), 3u);
    for (const std::string* file : {&out.texte_nu, &out.texte_min, &out.texte_etiq, &out.lexindex, &out.repere_lignes})
        EXPECT_FALSE(file->ends_with(separator_line));

    std::size_t tags_seen = 0, codes_seen = 0;
    for (std::size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE("text " + std::to_string(t + 1));
        ASSERT_EQ(nu[t].size(), min[t].size());
        // The counted tags of the text in reading order; a text's token lines follow its header.
        std::vector<std::string> counted;
        LineSplit split;
        bool in_text = false;
        for (const std::string& line : lines_of(etiq[t])) {
            if (is_text_header(line)) {
                in_text = true;
                continue;
            }
            if (!in_text) continue;
            split_tagged_line(line, line_split_tagging, split);
            for (const std::string_view tag : split.tags) {
                const ParsedTag p = ANALYSER_BALISE(tag);
                ASSERT_GE(p.decalage_k, 1) << tag;
                const auto at = static_cast<std::size_t>(p.decalage_k - 1);
                EXPECT_EQ(nu[t].substr(at, p.forme_balise.size()), p.forme_balise) << tag;
                EXPECT_EQ(accentless(min[t].substr(at, p.forme_balise.size())), accentless(p.forme_balise)) << tag;
                if (is_counted(tag)) counted.emplace_back(tag);
                ++tags_seen;
            }
        }
        EXPECT_EQ(counts[t], std::to_string(counted.size()));
        const auto mark_lines = lines_of(marks[t]);
        if (!mark_lines.empty()) {
            EXPECT_EQ(mark_lines.back(), std::to_string(counted.size()));
        }
        EXPECT_EQ(mark_lines.size(), lines_of(nu[t]).size());

        // Each code of an entry names a counted token that carries the entry's form and analysis.
        for (const std::string& entry : lines_of(lex[t])) {
            StringSplit fields;
            DECOUPER_CHAINE(entry, "\t", fields);
            ASSERT_EQ(fields.size(), 3u) << entry;
            const ParsedTag key = ANALYSER_BALISE(fields[0]);
            if (fields[2] == "!") continue;
            ASSERT_EQ(std::to_string(fields[2].size() / 3), std::string(fields[1])) << entry;
            for (std::size_t c = 0; c < fields[2].size(); c += 3) {
                const auto b = [&](std::size_t i) { return static_cast<unsigned char>(fields[2][c + i]) - 33; };
                const std::size_t number = ((b(0) - 1) * 220 + b(1) - 1) * 220 + b(2);
                ASSERT_LE(number, counted.size()) << entry;
                const ParsedTag token = ANALYSER_BALISE(counted[number - 1]);
                EXPECT_EQ(token.forme_balise, key.forme_balise) << entry;
                EXPECT_EQ(token.lemme_balise, key.lemme_balise) << entry;
                ++codes_seen;
            }
        }
    }
    EXPECT_EQ(tags_seen, 28u);
    EXPECT_EQ(codes_seen, 15u);
}

// Small texts, each a header (H) then tagged lines: the plain text, the token lines, the line marks
// and the count.
TEST(TextIndexer, PlainTextOffsetsAndCounts) {
    const std::string h = "<VRDN_ATTR N=1 >";
    const std::string s = separator_line;
    struct Row {
        const char* name;
        std::string tagged, nu, etiq, marks, count;
    };
    const Row rows[] = {
        {"a full stop glued to the last word",
         h + "\r\n<M f=Le >Le <M f=chat >chat <M f=dort >dort<PC f=. l=PT >.\r\n", s + "Le chat dort.\r\n",
         s + h + "\r\n<M k=1 f=Le >Le <M k=4 f=chat >chat <M k=9 f=dort >dort<PC k=13 f=. l=PT >.\r\n",
         s + "4\r\n", "4"},
        {"runs of blanks give one blank, a blank and <br> two; <MN moves k but is not counted",
         h + "\r\n<M f=a >a   <MN f=b >b <br><M f=c >c\r\n", s + "a b  c\r\n",
         s + h + "\r\n<M k=1 f=a >a   <MN k=3 f=b >b <br><M k=6 f=c >c\r\n", s + "2\r\n", "2"},
        {"a line of markup alone leaves no trace; empty lines neither",
         h + "\r\n<br>\r\n\r\n<M f=x >x\r\n", s + "x\r\n", s + h + "\r\n<M k=1 f=x >x\r\n", s + "1\r\n", "1"},
        {"markup followed by text is a line without tokens, written",
         h + "\r\n<br> libre\r\n<M f=x >x\r\n", s + "\r\nx\r\n", s + h + "\r\n<br> libre\r\n<M k=3 f=x >x\r\n",
         s + "0\r\n1\r\n", "1"},
        {"tags followed by nothing are written all the same", h + "\r\n<M f=a ><M f=b >\r\n<M f=c >c\r\n",
         s + "ab\r\nc\r\n", s + h + "\r\n<M k=1 f=a ><M k=2 f=b >\r\n<M k=5 f=c >c\r\n", s + "2\r\n3\r\n", "3"},
        {"a tag with an old offset keeps its form, lemma and code only; a compound's source text holds a blank",
         h + "\r\n<M k=40 f=chat l=chat_SM x=ms fz=1 >chat <MC k=45 f=a_priori l=a_priori_A flex=x >a priori\r\n",
         s + "chat a_priori \r\n",
         s + h + "\r\n<M k=1 f=chat l=chat_SM x=ms >chat <MC k=6 f=a_priori l=a_priori_A >a priori\r\n",
         s + "2\r\n", "2"},
        {"a punctuation tag without form takes its sign and keeps its code",
         h + "\r\n<M f=non >non<PC l=E >!\r\n", s + "non!\r\n", s + h + "\r\n<M k=1 f=non >non<PC k=4 f=! l=E >!\r\n",
         s + "2\r\n", "2"},
        {"an empty file", "", s, s, s, "0"},
        {"lines before the first header stay in the token file only",
         "<M f=a >a\r\n<br>\r\n" + h + "\r\n", s, s + "<M f=a >a\r\n<br>\r\n" + h + "\r\n", s, "0"},
        {"two headers in a row: an empty first text",
         h + "\r\n" + h + "\r\n<M f=a >a\r\n", s + s + "a\r\n", s + h + "\r\n" + s + h + "\r\n<M k=1 f=a >a\r\n",
         s + s + "1\r\n", "0\r\n1"},
        {"lines end at CR LF, a lone CR or a lone LF", h + "\n<M f=a >a\r<M f=b >b", s + "a\r\nb\r\n",
         s + h + "\r\n<M k=1 f=a >a\r\n<M k=4 f=b >b\r\n", s + "1\r\n2\r\n", "2"},
        // A header edited by hand that holds a tag: written by the header writer's rule, so that the
        // index does not count a token in it (found by the indexer fuzz target).
        {"a header holding a tag", "<VRDN_ATTR T=x <M f=a >a >\r\n<M f=b >b\r\n", s + "b\r\n",
         s + "<VRDN_ATTR T=x _M_f=a__a >\r\n<M k=1 f=b >b\r\n", s + "1\r\n", "1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const IndexFiles out = index_text(r.tagged);
        EXPECT_EQ(out.texte_nu, r.nu);
        EXPECT_EQ(out.texte_etiq, r.etiq);
        EXPECT_EQ(out.repere_lignes, r.marks);
        EXPECT_EQ(out.nb_partitions, r.count);
    }
}

// The lower-cased text treats a whole line as one word for the initial E: "Elle dit" is not the word
// "Elle", and a later Etat keeps a plain e; the lexicon lower-cases each form alone (elle, état).
TEST(TextIndexer, LowerCasedTextAndLexiconBucketsOfAnInitialE) {
    const IndexFiles out = index_text("<VRDN_ATTR N=1 >\r\n<M f=Elle >Elle <M f=dit >dit <M f=Etat >Etat\r\n");
    EXPECT_EQ(out.texte_nu, separator_line + "Elle dit Etat\r\n");
    EXPECT_EQ(out.texte_min, separator_line + std::string("élle dit etat\r\n"_w));
    // dit (3 letters) first, then elle and état, both in the bucket of e, in text order.
    EXPECT_EQ(out.lexindex, separator_line + "<M f=dit >\t1\t\"\"#\r\n<M f=Elle >\t1\t\"\"\"\r\n<M f=Etat >\t1\t\"\"$\r\n");
}

std::string code(std::int64_t token) {
    const std::int64_t p = (token - 1) / 220 + 1, r = (token - 1) % 220 + 1;
    return {static_cast<char>(33 + p / 220 + 1), static_cast<char>(33 + p % 220), static_cast<char>(33 + r)};
}

// One entry per distinct tag, by length class, letter class and first occurrence; short frequent
// forms with "!"; forms opening with a digit or a sign counted but not entered, forms opening with any
// letter entered in the bucket of its base letter (ùber and Ÿvonne with u to z, Škoda with s, Ørsted
// with o); codes restart with each text.
TEST(TextIndexer, LexiconEntriesOrderAndCodes) {
    const std::string tagged =
        "<VRDN_ATTR N=1 >\r\n"
        "<M f=Le >Le <M f=le >le <M f=chat >chat <M f=1900 >1900 <M f=\xF9" "ber >\xF9" "ber<PC f=, l=V > ,"
        "<M f=chat >chat <M f=Chat >Chat <M f=chat >chat <M f=a >a\r\n"
        "<VRDN_ATTR N=2 >\r\n"
        "<M f=chat >chat <M f=le >le <M f=\x8Akoda >\x8Akoda <M f=-il >-il <M f=\xD8rsted >\xD8rsted "
        "<M f=\x9Fvonne >\x9Fvonne <M f=sel >sel <M f=\xC1ngel >\xC1ngel\r\n";
    const IndexFiles out = index_text(tagged);
    const std::string s = separator_line;
    EXPECT_EQ(out.lexindex, s + "<M f=a >\t1\t" + code(10) + "\r\n" +               //
                                "<M f=Le >\t1\t!\r\n<M f=le >\t1\t!\r\n" +             //
                                "<M f=chat >\t3\t" + code(3) + code(7) + code(9) + "\r\n" +  //
                                "<M f=Chat >\t1\t" + code(8) + "\r\n" +                //
                                "<M f=\xF9" "ber >\t1\t" + code(5) + "\r\n" +              //
                                s + "<M f=le >\t1\t!\r\n" +                            //
                                "<M f=sel >\t1\t" + code(7) + "\r\n" +                 //
                                "<M f=chat >\t1\t" + code(1) + "\r\n" +                //
                                "<M f=\xC1ngel >\t1\t" + code(8) + "\r\n" +            //
                                "<M f=\x8Akoda >\t1\t" + code(3) + "\r\n" +            //
                                "<M f=\x9Fvonne >\t1\t" + code(6) + "\r\n" +           //
                                "<M f=\xD8rsted >\t1\t" + code(5) + "\r\n");
    EXPECT_EQ(out.nb_partitions, "10\r\n8");
}

// A word at tokens 1, 220, 221 and 48,181 of a text (the first token of partition 220, whose code has
// "!" as its second byte), punctuation between them.
TEST(TextIndexer, CodesAtPartitionBoundaries) {
    const std::int64_t at[] = {1, 220, 221, 48'181};
    std::string tagged = "<VRDN_ATTR N=1 >\r\n";
    std::int64_t next = 0;
    for (std::int64_t token = 1; token <= 48'181; ++token) {
        tagged += token == at[next] ? "<M f=mot >mot " : "<PC f=; l=PV >;";
        if (token == at[next]) ++next;
        if (token % 100 == 0) tagged += "\r\n";
    }
    const IndexFiles out = index_text(tagged);
    EXPECT_EQ(out.lexindex, separator_line + "<M f=mot >\t4\t\"\"\"\"\"\xFD\"#\"#!\"\r\n");
    EXPECT_EQ(out.nb_partitions, "48181");
}

}  // namespace

namespace {

// Partition codes have three bytes: a text of more counted tokens than they can number is refused,
// naming the file and the line of the first token past the limit. (The counter's own test reaches the
// real limit; a text of ten million tokens is too slow for a unit test, so the limit is lowered here.)
TEST(TextIndexer, ATextPastItsTokenLimitIsRefused) {
    const std::string text = "<VRDN_ATTR N=1 >\r\n<M f=a >a <PC f=. l=PT >.\r\n<VRDN_ATTR N=2 >\r\n"
                             "<M f=b >b <MN f=c >c <M f=d >d\r\n<br>\r\n<PC f=! l=E > !\r\n";
    struct Row {
        std::int64_t limit;
        long line;  // 0: no failure
    };
    // Each text is counted on its own: 2 tokens, then 3 (the <MN tag is not counted).
    const Row rows[] = {{3, 0}, {2, 6}, {1, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.limit);
        TextIndexer indexer(r.limit);
        indexer.lexicon().set_short_forms("");
        IndexFiles out;
        try {
            indexer.index(text, "SORVEN_TT\\T.txt", out);
            EXPECT_EQ(r.line, 0);
            EXPECT_EQ(out.nb_partitions, "2\r\n3");
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), "plus de " + std::to_string(r.limit) + std::string(" jetons comptés dans un texte"_w));
            EXPECT_EQ(f.file(), "SORVEN_TT\\T.txt");
            EXPECT_EQ(f.line(), r.line);
        }
    }
}

// Lines of a tagged text edited by hand that would break the index files for every reader of them are
// refused, naming the line: the separator of the index files, which would cut a text in two, whether
// the line comes before the first header, is a header or holds tokens; a tab inside a word tag, which
// would split its lexicon line. A tab elsewhere is kept. (Found by the indexer fuzz target.)
TEST(TextIndexer, LinesThatWouldBreakTheIndexFilesAreRefused) {
    const std::string header = "<VRDN_ATTR N=1 >\r\n";
    const std::string sep(SEPARATEUR_TEXTES);
    const std::string separator_refused("ligne contenant le séparateur de textes <---------->"_w);
    const std::string tab_refused = "balise de mot contenant une tabulation";
    struct Row {
        std::string text;
        long line;  // 0: indexed
        std::string what_failed;
    };
    const Row rows[] = {
        {sep + "\r\n" + header, 1, separator_refused},
        {header + "<VRDN_ATTR N=" + sep + " >\r\n", 2, separator_refused},
        {header + "<M f=a >a " + sep + "\r\n", 2, separator_refused},
        {header + "\r\n<M f=a >a\r\n<M f=" + sep, 4, separator_refused},
        {header + "<M f=a >a\r\n<M f=b\t l=c >b\r\n", 3, tab_refused},
        {header + "<MC f=a\tb >a b\r\n", 2, tab_refused},
        {header + "<M f=a >a\t<M f=b >b\r\n<PC f=\t >\t\r\n", 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        for (const bool by_lines : {false, true}) {
            TextIndexer indexer;
            indexer.lexicon().set_short_forms("");
            IndexFiles out;
            try {
                if (by_lines) {
                    // As the segmentation's one pass hands its lines over, each with its cut.
                    indexer.begin("T.txt", out);
                    std::vector<std::string_view> lines;
                    split_lines(row.text, lines);
                    LineSplit split;
                    for (const std::string_view l : lines) {
                        split_tagged_line(l, line_split_tagging, split);
                        indexer.add_line(l, split, out);
                    }
                    indexer.end(out);
                } else {
                    indexer.index(row.text, "T.txt", out);
                }
                if (row.line != 0) ADD_FAILURE() << "no failure";
                else EXPECT_EQ(out.lexindex, separator_line + "<M f=a >\t1\t\"\"\"\r\n<M f=b >\t1\t\"\"#\r\n");
            } catch (const Failure& f) {
                EXPECT_EQ(f.what_failed(), row.what_failed);
                EXPECT_EQ(f.line(), row.line);
            }
        }
    }
}

}  // namespace

TEST(LineCutter, CutsAsSplitLinesDoes) {
    const std::string_view cases[] = {"",          "a",          "a\r\n",        "a\r\nb",     "a\rb\nc\r\nd",
                                      "\r\n\r\n",  "\n\r",       "a\r\r\nb",     "a\n\nb\r\r", "\r",
                                      "ab\r\ncd\r", "x\n\r\ny\n"};
    for (const std::string_view text : cases) {
        std::vector<std::string_view> expected;
        split_lines(text, expected);
        std::vector<std::string_view> got;
        LineCutter lines(text);
        for (std::string_view line; lines.next(line);) got.push_back(line);
        EXPECT_EQ(got, expected) << ::testing::PrintToString(std::string(text));
    }
}
