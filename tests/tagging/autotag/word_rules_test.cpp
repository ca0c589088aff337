/*
 * Runs each word rule on short tagged lines and compares its decision with the expected tag. A row
 * goes through check, which splits the line, fills a TokenWindow, reads the analyses of the token
 * under work and calls the rule. Rules come in two shapes, with or without access to the readings,
 * and two small adapters bring them to the one signature that check takes. A rule either returns
 * false, leaving the word open, or fills a RuleDecision with a tag of its own or with one built
 * from a remaining reading.
 */
#include "tagging/autotag/word_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/text.h"
#include "toolkit/tagged_line_split.h"

using namespace vd;

namespace {

// One row: a tagged line, the token under work (from 1), and what the rule writes: the new tag (empty
// when the rule decides nothing) and, for a tag of the rule's own, the lemma the window takes.
struct Row {
    std::string_view name;
    std::string_view line;
    std::size_t token;
    std::string_view tag;
    std::string_view lemma = {};
};

using Rule = std::function<bool(const TokenWindow&, std::size_t, Readings&, RuleDecision&)>;

void check(const Row& r, const Rule& rule) {
    SCOPED_TRACE(r.name);
    const std::string line(r.line);
    LineSplit split;
    split_tagged_line(line, line_split_tagging, split);
    TokenWindow window;
    window.assign(split);
    // The window puts padding before the first token, so token 1 sits at pads + 1, the index
    // written out as 6 in NomPropreLeavesTheOtherReadings.
    const std::size_t i = r.token + TokenWindow::pads;
    Readings readings;
    // A fatal assertion leaves check only; the caller's loop goes on with the next row.
    ASSERT_TRUE(readings.assign(window.forms[i], window.lemmas[i]));
    RuleDecision decision;
    const bool settled = rule(window, i, readings, decision);
    // An empty tag in the row means the rule must return false, and the decision is then not
    // looked at. An empty lemma beside a tag means the tag must come from a reading, with own_tag
    // false.
    EXPECT_EQ(settled, !r.tag.empty());
    if (!settled) return;
    EXPECT_EQ(decision.tag, r.tag);
    EXPECT_EQ(decision.own_tag, !r.lemma.empty());
    if (decision.own_tag) {
        EXPECT_EQ(decision.lemma, r.lemma);
    }
}

// For rules that judge by the neighbours alone: the readings are accepted and dropped. The
// function is captured by value, so the Rule does not depend on the argument's lifetime.
template <class F>
Rule window_only(F f) {
    return [f](const TokenWindow& w, std::size_t i, Readings&, RuleDecision& out) { return f(w, i, out); };
}

template <class F>
Rule with_readings(F f) {
    return [f](const TokenWindow& w, std::size_t i, Readings& r, RuleDecision& out) { return f(w, i, r, out); };
}

constexpr std::string_view pas = "<M f=pas l=0.A/0.SM:s >";

}  // namespace

TEST(WordRules, Pas) {
    // The negation may stand up to four tokens back: in the row with three words between, ne is
    // token 1 and pas token 5, while at token 6 nothing is decided. Each word between must allow a
    // verb, pronoun or adverb reading, so est passes despite its noun reading, but chat_SM blocks
    // the rule. The new tag keeps the token's k, or gets k=0 when it had none.
    const Row rows[] = {
        {"right after ne", "<M f=ne ><M f=pas l=0.A/0.SM:s >", 2, "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"right after n'", "<M f=n' ><M f=pas l=0.A/0.SM:s >", 2, "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"right after Ne", "<M f=Ne ><M f=pas l=0.A/0.SM:s >", 2, "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"right after N'", "<M f=N' ><M f=pas l=0.A/0.SM:s >", 2, "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"NE is not the negation", "<M f=NE ><M f=pas l=0.A/0.SM:s >", 2, ""},
        {"an ambiguous verb between", "<M f=n' ><M f=est l=0.V:3a/0.SM:s ><M f=pas l=0.A/0.SM:s >", 3,
         "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"a pronoun between", "<M f=n' ><M f=y l=y_P ><M f=pas l=0.A/0.SM:s >", 3, "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"a noun between", "<M f=n' ><M f=chat l=chat_SM ><M f=pas l=0.A/0.SM:s >", 3, ""},
        {"an undecided word and a pronoun between", "<M f=ne ><M f=le l=le_P ><M f=lui l=lui_O* ><M f=pas l=0.A/0.SM:s >",
         4, "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"a post-clitic between", "<M f=N' ><M f=est l=0.V:3a/0.SM:s ><M f=-il ><M f=pas l=0.A/0.SM:s >", 4,
         "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"three verb-like words between",
         "<M f=ne ><M f=me l=me_P ><M f=l' l=le_P ><M f=a l=avoir_V x=3a ><M f=pas l=0.A/0.SM:s >", 5,
         "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"one of three words between is a noun",
         "<M f=ne ><M f=me l=me_P ><M f=chat l=chat_SM ><M f=a l=avoir_V x=3a ><M f=pas l=0.A/0.SM:s >", 5, ""},
        {"an adverb reading between", "<M f=n' ><M f=ai l=1voir.V:1s ><M f=plus l=0.A/0.SM:s ><M f=pas l=0.A/0.SM:s >",
         4, "<M k=0 f=pas l=pas_A >", "pas_A"},
        {"capital kept in the form", "<M f=ne ><M f=Pas l=0.A/0.SM:s >", 2, "<M k=0 f=Pas l=pas_A >", "pas_A"},
        {"offset carried over", "<M f=ne ><M k=17 f=pas l=0.A/0.SM:s >", 2, "<M k=17 f=pas l=pas_A >", "pas_A"},
        {"at the start of a line", pas, 1, ""},
        {"the negation five tokens back", "<M f=ne ><M f=me l=me_P ><M f=l' l=le_P ><M f=y l=y_P ><M f=a l=avoir_V ><M f=pas l=0.A/0.SM:s >",
         6, ""},
    };
    for (const Row& r : rows) check(r, window_only(REGLE_PAS));
}

TEST(WordRules, NomPropre) {
    // A capital together with a proper-noun reading settles the word as _N. With a small letter
    // the proper-noun readings are dropped, and the word is settled only if exactly one other
    // remains: .N/0.N:s/0.SF:s leaves 0.SF:s, hence rose_SF, while 0.SF:s/.N/0.J:fs leaves two and
    // stays open.
    const Row rows[] = {
        {"capitalised form", "<M f=Paris l=.N/0.SM:p >", 1, "<M f=Paris l=paris_N >", "paris_N"},
        {"initial E takes its accent in the lemma", "<M f=Etienne l=0.N/1r.V:1s >", 1,
         "<M f=Etienne l=étienne_N >"_w, "étienne_N"_w},
        {"small letter: the other reading", "<M f=rose l=.N/0.SF:s >", 1, "<M f=rose l=rose_SF x=s >"},
        {"two proper-noun readings side by side", "<M f=rose l=.N/0.N:s/0.SF:s >", 1, "<M f=rose l=rose_SF x=s >"},
        {"two readings left", "<M f=rose l=0.SF:s/.N/0.J:fs >", 1, ""},
        {"capital without a proper-noun reading", "<M f=Rose l=0.SF:s/0.J:fs >", 1, ""},
    };
    for (const Row& r : rows) check(r, with_readings(REGLE_NOM_PROPRE));
}

TEST(WordRules, NomPropreLeavesTheOtherReadings) {
    const std::string line = "<M f=rose l=0.SF:s/.N/0.J:fs/0.N:p >";
    LineSplit split;
    split_tagged_line(line, line_split_tagging, split);
    TokenWindow window;
    window.assign(split);
    Readings readings;
    ASSERT_TRUE(readings.assign(window.forms[6], window.lemmas[6]));
    RuleDecision decision;
    // Returning false does not mean nothing happened: the rule has removed the second and fourth
    // readings from the caller's object and kept the others in order. This matters to whatever
    // uses the same readings next, as rules like REGLE_NOM_ADJACENT decide on two readings but not
    // on three.
    EXPECT_FALSE(REGLE_NOM_PROPRE(window, 6, readings, decision));
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].analysis, "0.SF:s");
    EXPECT_EQ(readings[1].analysis, "0.J:fs");
    EXPECT_EQ(readings[1].code, "Jfs");
    EXPECT_EQ(readings[1].candidate_tag, "<M f=rose l=rose_J x=fs >");
}

TEST(WordRules, Est) {
    // The reading 0.V:3a cuts nothing and would give est_V, so the rule has to write its own tag
    // to reach the lemma être_V.
    constexpr std::string_view settled = "<M k=0 f=est l=être_V x=3a >"_w;
    constexpr std::string_view lemma = "être_V"_w;
    // The token just before decides, except that l' passes the question to the word before it: on
    // lets the rule settle, chat does not. A capitalised word settles it too, but Sud and Nord are
    // excluded, since est may be a compass point after them.
    const Row rows[] = {
        {"after a pronoun", "<M f=il l=il_P ><M f=est l=0.V:3a/0.SM:s >", 2, settled, lemma},
        {"after en", "<M f=en l=0.P/0.BX ><M f=est l=0.V:3a/0.SM:s >", 2, settled, lemma},
        {"after a comma", "<PC f=, l=V > <M f=est l=0.V:3a/0.SM:s >", 2, settled, lemma},
        {"after et", "<M f=et ><M f=est l=0.V:3a/0.SM:s >", 2, settled, lemma},
        {"after l' after a pronoun", "<M f=on l=on_P ><M f=l' ><M f=est l=0.V:3a/0.SM:s >", 3, settled, lemma},
        {"after l' after a noun", "<M f=chat ><M f=l' ><M f=est l=0.V:3a/0.SM:s >", 3, ""},
        {"after a capitalised word", "<M f=Pierre ><M f=est l=0.V:3a/0.SM:s >", 2, settled, lemma},
        {"after Sud", "<M f=Sud ><M f=est l=0.V:3a/0.SM:s >", 2, ""},
        {"after Nord", "<M f=Nord ><M f=est l=0.V:3a/0.SM:s >", 2, ""},
        {"after a lower-case noun", "<M f=chat l=chat_SM x=s ><M f=est l=0.V:3a/0.SM:s >", 2, ""},
        {"at the start of a line", "<M f=est l=0.V:3a/0.SM:s >", 1, ""},
    };
    for (const Row& r : rows) check(r, window_only(REGLE_EST));
}

TEST(WordRules, Soit) {
    constexpr std::string_view settled = "<M k=0 f=soit l=être_V x=3e >"_w;
    constexpr std::string_view lemma = "être_V"_w;
    // The forms of quel must stand right before que, whereas quelque is found with a word between.
    // Case matters for que: Que and QUE decide nothing, though Quel is accepted.
    const Row rows[] = {
        {"quel que", "<M f=quel ><M f=que ><M f=soit l=0.V:3e/0.CS >", 3, settled, lemma},
        {"Quel que", "<M f=Quel ><M f=que ><M f=soit l=0.V:3e/0.CS >", 3, settled, lemma},
        {"quelle que", "<M f=quelle ><M f=que ><M f=soit l=0.V:3e/0.CS >", 3, settled, lemma},
        {"quels que", "<M f=quels ><M f=que ><M f=soit l=0.V:3e/0.CS >", 3, settled, lemma},
        {"quelles que", "<M f=quelles ><M f=que ><M f=soit l=0.V:3e/0.CS >", 3, settled, lemma},
        {"quelque ... que", "<M f=quelque ><M f=chose ><M f=que ><M f=soit l=0.V:3e/0.CS >", 4, settled, lemma},
        {"Que", "<M f=quel ><M f=Que ><M f=soit l=0.V:3e/0.CS >", 3, ""},
        {"QUE", "<M f=quel ><M f=QUE ><M f=soit l=0.V:3e/0.CS >", 3, ""},
        {"que alone", "<M f=il ><M f=que ><M f=soit l=0.V:3e/0.CS >", 3, ""},
    };
    for (const Row& r : rows) check(r, window_only(REGLE_SOIT));
}

TEST(WordRules, Etre) {
    constexpr std::string_view settled = "<M k=0 f=être l=être_V x=f >"_w;
    constexpr std::string_view lemma = "être_V"_w;
    // Only the preceding token counts, through the category in its l=, so a line start leaves the
    // word open.
    const Row rows[] = {
        {"after an adverb", "<M f=peut l=peut_A ><M f=être l=0.V:f/0.SM:s >"_w, 2, settled, lemma},
        {"after a pronoun", "<M f=se l=se_P ><M f=être l=0.V:f/0.SM:s >"_w, 2, settled, lemma},
        {"after a noun", "<M f=chat l=chat_SM ><M f=être l=0.V:f/0.SM:s >"_w, 2, ""},
        {"at the start of a line", "<M f=être l=0.V:f/0.SM:s >"_w, 1, ""},
    };
    for (const Row& r : rows) check(r, window_only(REGLE_ETRE));
}

TEST(WordRules, Etaient) {
    constexpr std::string_view settled = "<M k=0 f=étaient l=être_V x=6b >"_w;
    constexpr std::string_view lemma = "être_V"_w;
    // This rule looks forward. The next word may still carry raw analyses, as fermés does with
    // 2er.V:y1p/0.J:mp, and the last token of a line has nothing after it to decide by.
    const Row rows[] = {
        {"before a participle", "<M f=étaient l=0.V:6b/0.SM:p ><M f=partis l=partir_V x=y1p >"_w, 1, settled, lemma},
        {"before an ambiguous participle", "<M f=étaient l=0.V:6b/0.SM:p ><M f=fermés l=2er.V:y1p/0.J:mp >"_w, 1,
         settled, lemma},
        {"before an adjective", "<M f=étaient l=0.V:6b/0.SM:p ><M f=grands l=1.J:mp >"_w, 1, settled, lemma},
        {"before a noun-adjective", "<M f=étaient l=0.V:6b/0.SM:p ><M f=jeunes l=1.R:xp >"_w, 1, settled, lemma},
        {"before a punctuation sign", "<M f=étaient l=0.V:6b/0.SM:p ><PC f=. l=PT >"_w, 1, ""},
        {"before a noun", "<M f=étaient l=0.V:6b/0.SM:p ><M f=chats l=chat_SM x=p >"_w, 1, ""},
        {"at the end of a line", "<M f=ils ><M f=étaient l=0.V:6b/0.SM:p >"_w, 2, ""},
    };
    for (const Row& r : rows) check(r, window_only(REGLE_ETAIENT));
}

TEST(WordRules, ParticipeNom) {
    // Needs exactly two readings, a participle and a noun, in either order. The result is the
    // participle's own candidate tag: for porté, 1er takes off é and adds er, giving porter_V
    // x=y1s. A pronoun before it is not enough.
    const Row rows[] = {
        {"after avoir", "<M f=a l=avoir_V x=3a ><M f=porté l=1er.V:y1s/0.SM:s >"_w, 2,
         "<M f=porté l=porter_V x=y1s >"_w},
        {"verb reading second, after être", "<M f=était l=être_V x=3b ><M f=passé l=0.SM:s/1er.V:y1s >"_w, 2,
         "<M f=passé l=passer_V x=y1s >"_w},
        {"after a noun", "<M f=chat l=chat_SM x=s ><M f=porté l=1er.V:y1s/0.SM:s >"_w, 2,
         "<M f=porté l=porter_V x=y1s >"_w},
        {"after an adverb", "<M f=bien l=bien_A ><M f=porté l=1er.V:y1s/0.SM:s >"_w, 2,
         "<M f=porté l=porter_V x=y1s >"_w},
        {"other reading not a noun", "<M f=a l=avoir_V x=3a ><M f=porté l=1er.V:y1s/0.J:ms >"_w, 2, ""},
        {"after a pronoun", "<M f=il l=il_P ><M f=porté l=1er.V:y1s/0.SM:s >"_w, 2, ""},
        {"three readings", "<M f=a l=avoir_V ><M f=porté l=1er.V:y1s/0.SM:s/0.J:ms >"_w, 2, ""},
    };
    for (const Row& r : rows) check(r, with_readings(REGLE_PARTICIPE_NOM));
}

TEST(WordRules, NomAdjacent) {
    // Of two readings the one that is not a noun wins when a noun stands on either side. The
    // neighbour counts through its l=, so chat without one does not help, and with two noun
    // readings there is nothing to prefer.
    const Row rows[] = {
        {"before a noun", "<M f=ferme l=0.SF:s/0.J:fs ><M f=porte l=porte_SF x=s >", 1, "<M f=ferme l=ferme_J x=fs >"},
        {"after a noun", "<M f=porte l=porte_SF x=s ><M f=ferme l=0.SF:s/0.J:fs >", 2, "<M f=ferme l=ferme_J x=fs >"},
        {"noun reading second", "<M f=ferme l=0.J:fs/0.SF:s ><M f=porte l=porte_SF x=s >", 1,
         "<M f=ferme l=ferme_J x=fs >"},
        {"both readings nouns", "<M f=garde l=0.SM:s/0.SF:s ><M f=porte l=porte_SF >", 1, ""},
        {"no noun beside", "<M f=il l=il_P ><M f=ferme l=0.SF:s/0.J:fs ><M f=bien l=bien_A >", 2, ""},
        {"last of its line, a word before", "<M f=chat ><M f=ferme l=0.SF:s/0.J:fs >", 2, ""},
        {"three readings", "<M f=ferme l=0.SF:s/0.J:fs/1r.V:1s ><M f=porte l=porte_SF >", 1, ""},
    };
    for (const Row& r : rows) check(r, with_readings(REGLE_NOM_ADJACENT));
}
