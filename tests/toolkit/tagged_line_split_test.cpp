/*
 * Checks how a tagged line is cut into token tags, the gaps around them and a trailing text, under
 * four rules that differ in the tag kinds they take and in where the text after the last tag goes.
 * Random lines, built along with the tags each rule should find, test the general laws; a table of
 * short lines pins exact results rule by rule; the last tests cover the entry points and a "<"
 * that opens nothing. Generator, table and loops share the order of the splitters array.
 */
#include "toolkit/tagged_line_split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text.h"

using namespace vd;

namespace {

struct Splitter {
    std::string_view name;
    LineSplitRule rule;
};

// The position here is the key: expected_tags and Expect::by are indexed by it, and the first test
// takes expected_tags[0] as the tagging rule's list. Reordering or adding a splitter means
// changing those too.
const Splitter splitters[] = {
    {"tagging", line_split_tagging},
    {"compound review", line_split_compound_review},
    {"home", line_split_home},
    {"statistics", line_split_statistics},
};

std::string joined(const LineSplit& split) {
    std::string out;
    append_joined(split, out);
    return out;
}

// Random tagged lines built from pieces whose fate is known: token tags of every kind, non-token markup,
// text with blanks and stray ">", and sometimes an unclosed "<" at the end. For each rule the generator
// records which tags it expects as tokens.
struct GeneratedLine {
    std::string text;
    std::vector<std::vector<std::string>> expected_tags;  // per splitter
};

// Appends 0 to 12 pieces, each a tag, other markup or plain text with equal chance, and notes each
// tag under the rules that take its kind. Only a last piece may leave a "<" open, so the record
// holds whatever the order of the others.
GeneratedLine generate(std::mt19937& rng) {
    const std::string_view tags[] = {
        "<M f=chat l=chat_SM x=ms >", "<M f= l=le_DÂ x=ms >"_w, "<MN f=Paris >", "<MC f=a_priori l=a_priori_A >",
        "<PC f=. l=PT >",             "<MK f=x >",              "<M f=été>"_w,   "<PC f=, l=V >"};
    // Near misses that no rule takes as tokens: a lower-case m, a kind with no blank after it as
    // in "<MC>", a longer name. They belong in gaps, so they are not recorded in expected_tags.
    const std::string_view others[] = {"<br>", "<VRDN_ATTR T=1 >", "<m f=x >", "<M>", "<cw fx=aa >", "<>",
                                       "<Mf=x >", "<MC>", "<w f=a >", "</cw>"};
    const std::string_view texts[] = {" ", "  ", "mot", "l'", " > ", "\t", "d'été"_w, "a > b"};
    GeneratedLine g;
    g.expected_tags.resize(std::size(splitters));
    std::uniform_int_distribution<int> pieces(0, 12);
    std::uniform_int_distribution<int> kind(0, 2);
    const int n = pieces(rng);
    for (int i = 0; i < n; ++i) {
        switch (kind(rng)) {
            case 0: {
                const std::string_view tag = tags[rng() % std::size(tags)];
                g.text += tag;
                for (std::size_t s = 0; s < std::size(splitters); ++s) {
                    const std::uint8_t kinds = splitters[s].rule.token_kinds;
                    // The blank in each prefix keeps "<M " from matching "<MN f=Paris >", so at
                    // most one kind bit decides for a tag.
                    const bool counted = (tag.starts_with("<M ") && (kinds & tag_m)) ||
                                         (tag.starts_with("<MN ") && (kinds & tag_mn)) ||
                                         (tag.starts_with("<MC ") && (kinds & tag_mc)) ||
                                         (tag.starts_with("<PC ") && (kinds & tag_pc)) ||
                                         (tag.starts_with("<MK ") && (kinds & tag_mk));
                    if (counted) g.expected_tags[s].emplace_back(tag);
                }
                break;
            }
            case 1: g.text += others[rng() % std::size(others)]; break;
            default: g.text += texts[rng() % std::size(texts)]; break;
        }
    }
    // One line in four ends in an open piece. It must come last: a later " > " would close "<M
    // f=cut off" into a token the record lacks.
    if (rng() % 4 == 0) g.text += rng() % 2 ? "<M f=cut off" : "<";
    return g;
}

}  // namespace

TEST(TaggedLineSplit, TaggingSplitGivesBackEveryLineExactly) {
    std::mt19937 rng(20240611);
    LineSplit split;  // reused, as the commands reuse theirs
    for (int round = 0; round < 3000; ++round) {
        const GeneratedLine g = generate(rng);
        SCOPED_TRACE(g.text);
        DECOUPER_LIGNE_BALISEE(g.text, split, line_split_tagging);
        // Holds for every line because this rule keeps the text after the last tag in the last
        // gap; the other rules leave it out.
        ASSERT_EQ(joined(split), g.text);
        // Gap i stands before tag i and one more gap ends the line, so even an empty line has one
        // empty gap.
        ASSERT_EQ(split.gaps.size(), split.tags.size() + 1);
        ASSERT_EQ(std::vector<std::string>(split.tags.begin(), split.tags.end()), g.expected_tags[0]);
    }
}

TEST(TaggedLineSplit, EverySplitterFindsItsOwnTokensAndLosesOnlyTheTail) {
    std::mt19937 rng(7);
    LineSplit split;
    for (int round = 0; round < 3000; ++round) {
        const GeneratedLine g = generate(rng);
        for (std::size_t s = 0; s < std::size(splitters); ++s) {
            SCOPED_TRACE(std::string(splitters[s].name) + ": " + g.text);
            split_tagged_line(g.text, splitters[s].rule, split);
            ASSERT_EQ(std::vector<std::string>(split.tags.begin(), split.tags.end()), g.expected_tags[s]);
            ASSERT_EQ(split.gaps.size(), split.tags.size() + 1);
            // A consuming splitter leaves out exactly the trailing text, unless it begins with an
            // unclosed piece, which joins the last gap in every splitter.
            std::string rebuilt = joined(split);
            // For example "x <M f=a > fin" joins to "x <M f=a >" and needs its trailing " fin"
            // added, while "<M f=a > <br> <M f=b" already has "<M f=b" in the last gap, and adding
            // it would write it twice.
            if (!splitters[s].rule.tail_in_last_gap && !opens_markup(split.trailing, 0)) rebuilt += split.trailing;
            ASSERT_EQ(rebuilt, g.text);
            ASSERT_TRUE(g.text.ends_with(split.trailing));
        }
    }
}

TEST(TaggedLineSplit, DifferencesBetweenTheFourSplitters) {
    // For each line: the tokens, gaps and trailing text each splitter gives, in the order tagging,
    // compound review, home, statistics. "|" separates tokens and gaps in the expected texts.
    struct Expect {
        std::vector<std::string_view> tags;
        std::vector<std::string_view> gaps;
        // What follows the last closed markup, token or not: empty for the header line, but all of
        // "plain > text", since a ">" without its "<" closes nothing. When an open piece ends the
        // line, it starts at that "<". Tagging reports it as well as keeping it in the last gap.
        std::string_view trailing;
    };
    struct Row {
        std::string_view name;
        std::string_view line;
        Expect by[4];
    };
    const std::string_view header = "<VRDN_ATTR DATE=2001 >";
    // The third row shows the kinds: tagging and statistics take MN and M, compound review MK and
    // M, home M alone. A tag of a kind not taken stays in the gap with its blanks, so home's first
    // gap is "<MN f=x > <MK f=y > ".
    const Row rows[] = {
        {"two tags side by side",
         "<M f=a ><M f=b >",
         {{{"<M f=a >", "<M f=b >"}, {"", "", ""}, ""},
          {{"<M f=a >", "<M f=b >"}, {"", "", ""}, ""},
          {{"<M f=a >", "<M f=b >"}, {"", "", ""}, ""},
          {{"<M f=a >", "<M f=b >"}, {"", "", ""}, ""}}},
        {"text header",
         header,
         {{{}, {header}, ""}, {{}, {header}, ""}, {{}, {header}, ""}, {{}, {header}, ""}}},
        {"MN and MK kinds",
         "<MN f=x > <MK f=y > <M f=z >",
         {{{"<MN f=x >", "<M f=z >"}, {"", " <MK f=y > ", ""}, ""},
          {{"<MK f=y >", "<M f=z >"}, {"<MN f=x > ", " ", ""}, ""},
          {{"<M f=z >"}, {"<MN f=x > <MK f=y > ", ""}, ""},
          {{"<MN f=x >", "<M f=z >"}, {"", " <MK f=y > ", ""}, ""}}},
        {"markup and blanks in a gap",
         "<M f=a >  <br> <PC f=. l=PT >",
         {{{"<M f=a >", "<PC f=. l=PT >"}, {"", "  <br> ", ""}, ""},
          {{"<M f=a >", "<PC f=. l=PT >"}, {"", "  <br> ", ""}, ""},
          {{"<M f=a >", "<PC f=. l=PT >"}, {"", "  <br> ", ""}, ""},
          {{"<M f=a >", "<PC f=. l=PT >"}, {"", "  <br> ", ""}, ""}}},
        {"text after the last tag",
         "x <M f=a > fin",
         {{{"<M f=a >"}, {"x ", " fin"}, " fin"},
          {{"<M f=a >"}, {"x ", ""}, " fin"},
          {{"<M f=a >"}, {"x ", ""}, " fin"},
          {{"<M f=a >"}, {"x ", ""}, " fin"}}},
        {"unclosed sign",
         "<M f=a > <br> <M f=b",
         {{{"<M f=a >"}, {"", " <br> <M f=b"}, "<M f=b"},
          {{"<M f=a >"}, {"", " <br> <M f=b"}, "<M f=b"},
          {{"<M f=a >"}, {"", " <br> <M f=b"}, "<M f=b"},
          {{"<M f=a >"}, {"", " <br> <M f=b"}, "<M f=b"}}},
        {"no tag at all",
         "plain > text",
         {{{}, {"plain > text"}, "plain > text"},
          {{}, {""}, "plain > text"},
          {{}, {""}, "plain > text"},
          {{}, {""}, "plain > text"}}},
        {"empty line",
         "",
         {{{}, {""}, ""}, {{}, {""}, ""}, {{}, {""}, ""}, {{}, {""}, ""}}},
        {"kinds are case-sensitive and need their blank",
         "<m f=a ><Mf=b ><PC>",
         {{{}, {"<m f=a ><Mf=b ><PC>"}, ""},
          {{}, {"<m f=a ><Mf=b ><PC>"}, ""},
          {{}, {"<m f=a ><Mf=b ><PC>"}, ""},
          {{}, {"<m f=a ><Mf=b ><PC>"}, ""}}},
    };
    // One split object through every row: a short line after a long one shows nothing of the long one.
    LineSplit split;
    for (const Row& r : rows) {
        for (std::size_t s = 0; s < std::size(splitters); ++s) {
            SCOPED_TRACE(std::string(r.name) + " / " + std::string(splitters[s].name));
            split_tagged_line(r.line, splitters[s].rule, split);
            const Expect& e = r.by[s];
            EXPECT_EQ(split.tags, e.tags);
            EXPECT_EQ(split.gaps, e.gaps);
            EXPECT_EQ(split.trailing, e.trailing);
            // There are count() tags and count() + 1 gaps, so both calls ask one place past the
            // end, which must give an empty text.
            EXPECT_EQ(split.tag(split.count()), "");
            EXPECT_EQ(split.gap(split.count() + 1), "");
        }
    }
}

TEST(TaggedLineSplit, WindowEntryPointsUseTheirRules) {
    const std::string line = "<MN f=x ><MK f=y >tail";
    LineSplit split;
    DECOUPER_LIGNE_BALISEE(line, split, line_split_home);
    EXPECT_EQ(split.count(), 0u);
    DECOUPER_LIGNE_BALISEE_MK(line, split);
    ASSERT_EQ(split.count(), 1u);
    EXPECT_EQ(split.tag(0), "<MK f=y >");
    DECOUPER_BALISES(line, split);
    ASSERT_EQ(split.count(), 1u);
    EXPECT_EQ(split.tag(0), "<MN f=x >");
    // Tagging takes MN too, but would have "tail" in this gap; its absence shows a rule that
    // leaves the trailing text out.
    EXPECT_EQ(split.gaps.back(), "<MK f=y >");
    EXPECT_EQ(split.trailing, "tail");
}

TEST(TaggedLineSplit, ALessThanOfTheTextOpensNoPiece) {
    // Segmentation leaves a "<" that opens no markup in the gap before the next token.
    LineSplit split;
    // Of the first three signs only the third, followed by a kind and a blank, starts a tag; the
    // other two form gap 0.
    DECOUPER_LIGNE_BALISEE("<<<M f=Bonjour >Bonjour>> <M f=x >x < <M f=y >y <br>", split, line_split_tagging);
    ASSERT_EQ(split.tags.size(), 3u);
    EXPECT_EQ(split.tags[0], "<M f=Bonjour >");
    EXPECT_EQ(split.tags[2], "<M f=y >");
    EXPECT_EQ(split.gaps[0], "<<");
    EXPECT_EQ(split.gaps[2], "x < ");
}
