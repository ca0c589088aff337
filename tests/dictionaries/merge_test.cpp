/*
 * Merges one encoded contribution into a bucket of dictionary lines and checks the outcome, the
 * reported flag, the remark codes and the exact text of the bucket afterwards. Table rows go
 * through run, which starts from a fresh dictionary, so their order does not matter. The last test
 * keeps one dictionary across several merges, because there the result of one merge is the input
 * of the next. Expected lines are compared as whole strings, so the order of analyses and the
 * order of lines are both part of what is checked.
 */
#include "dictionaries/merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace vd {
namespace {

using Lines = std::vector<std::string>;
using Codes = std::vector<std::string_view>;

struct Row {
    std::string_view name;
    Lines before;  // the bucket of the contribution's form
    std::string_view contribution;
    MergeOutcome outcome;
    // Independent of remarks: SM over SF leaves the remark 2SMSF but expects false here, since the
    // contribution is then added as an analysis of its own.
    bool reported;
    Codes remarks;
    Lines after;
};

// The std::string constructor taking a string_view is explicit, so text that passes through _w
// needs this conversion before it can stand in a braced Lines list.
std::string S(std::string_view text) { return std::string(text); }

// Copies the bucket into owned strings, so that it compares by content with Row::after and gtest
// can print both on a failure.
Lines bucket_lines(const SimpleFormDictionary& dico, const BucketKey& key) {
    const auto lines = dico.lines(key);
    return {lines.begin(), lines.end()};
}

void run(const Row& r, ParticipleRule participles = ParticipleRule::joined) {
    SCOPED_TRACE(r.name);
    EncodedContribution c;
    // A failed ASSERT returns from run only; the loop in the calling test still goes on to its
    // next row.
    ASSERT_TRUE(CODER_APPORT(r.contribution, c));
    const BucketKey key = CLE_ALPHA_LONGUEUR(c.forme);
    SimpleFormDictionary dico;
    // The lines go under the key of the contribution's form, whatever their own form is, and
    // unread: a row can therefore hold a neighbouring form or a damaged analysis.
    for (const std::string& line : r.before) dico.append(key, line);
    MergeResult result;
    FUSIONNER_APPORT(dico, key, c, participles, result);
    EXPECT_EQ(result.outcome, r.outcome);
    EXPECT_EQ(result.reported, r.reported);
    // Compares the text of the codes in the order they were raised; the views are used while
    // result is still alive.
    EXPECT_EQ(Codes(result.remarks.begin(), result.remarks.end()), r.remarks);
    EXPECT_EQ(bucket_lines(dico, key), r.after);
}

constexpr auto identical = MergeOutcome::identical;
constexpr auto existing = MergeOutcome::existing_interpretation;
constexpr auto added = MergeOutcome::new_interpretation;
constexpr auto absent = MergeOutcome::absent;

TEST(FusionnerApport, LinesAndForms) {
    // The existing outcome does not imply a changed line: SMS on chat,.SM:s/.V:1a finds .SM:s and
    // leaves the text alone. In the porte rows, SFP widens the first line from s to x, while V13
    // encodes to porte,0r.V:1c and matches the second line whole. The empty piece in .SM:s//.V
    // makes the line unreadable, and it must stay untouched.
    const Row rows[] = {
        {"the very line is there", {"chat,.SM:s"}, "chat,chat,SMS", identical, false, {}, {"chat,.SM:s"}},
        {"a new form is appended at the end", {"chat,.SM:s", "char,.SM:s"}, "chaz,chaz,SMS", absent, false, {},
         {"chat,.SM:s", "char,.SM:s", "chaz,.SM:s"}},
        {"a form in another case is another form", {"Paris,.N"}, "paris,paris,SMS", absent, false, {},
         {"Paris,.N", "paris,.SM:s"}},
        {"a long form is never merged into a longer one it begins",
         {"anticonstitutionnellement,.A"}, "anticonstitutionnel,anticonstitutionnel,JMS", absent, false, {},
         {"anticonstitutionnellement,.A", "anticonstitutionnel,.J:ms"}},
        {"only the first line of a form takes part", {"porte,.SF:s", "porte,0r.V:1c"}, "porte,porte,SFP",
         existing, false, {}, {"porte,.SF:x", "porte,0r.V:1c"}},
        {"a later line of the form may be the very line", {"porte,.SF:s", "porte,0r.V:1c"}, "porte,porter,V13",
         identical, false, {}, {"porte,.SF:s", "porte,0r.V:1c"}},
        {"an analysis already there", {"chat,.SM:s/.V:1a"}, "chat,chat,SMS", existing, false, {},
         {"chat,.SM:s/.V:1a"}},
        {"an analysis that cannot be read", {"x,.SM:s//.V"}, "x,x,SFS", MergeOutcome::unreadable_line, false, {},
         {"x,.SM:s//.V"}},
    };
    for (const Row& r : rows) run(r);
}

TEST(FusionnerApport, NewAnalysesTakeTheirPlaceInCodePointOrder) {
    // Analyses sort on their text, lemma code first: .A precedes 0.SF:s because "." comes before
    // "0", and 0r.A falls between 0.SF:s and 0r.V:1c. Bytes would mislead: in Windows-1252, 9C is
    // œ (U+0153) and sorts after FF, ÿ (U+00FF). Lemma codes are compared as written, so .SF:p
    // does not widen 0.SF:s although both lead back to porte.
    const Row rows[] = {
        {"before every analysis", {"porte,0.SF:s/0r.V:1c"}, "porte,porte,A", added, false, {},
         {"porte,.A/0.SF:s/0r.V:1c"}},
        {"between two analyses", {"porte,0.SF:s/0r.V:1c"}, "porte,porter,A", added, false, {},
         {"porte,0.SF:s/0r.A/0r.V:1c"}},
        {"after every analysis", {"porte,0.SF:s"}, "porte,porter,V13", added, false, {},
         {"porte,0.SF:s/0r.V:1c"}},
        {"a verb without flexion covers no finite form", {"x,.V"}, "x,x,V11", added, false, {}, {"x,.V/.V:1a"}},
        {"by code point, not by byte", {"x,1\x9C.N"}, "x,\xFF,N", added, false, {}, {"x,1\xFF.N/1\x9C.N"}},
        {"accented letters after z", {"x,1z.N"}, "x,é,N"_w, added, false, {}, {S("x,1z.N/1é.N"_w)}},
        {"x is no number of the noun rule", {"noix,.SF:x"}, "noix,noix,SFS", added, false, {},
         {"noix,.SF:s/.SF:x"}},
        {"another lemma code is another analysis", {"porte,0.SF:s"}, "porte,porte,SFP", added, false, {},
         {"porte,.SF:p/0.SF:s"}},
    };
    for (const Row& r : rows) run(r);
}

TEST(FusionnerApport, WideningOfTheSameAnalysis) {
    // Widening needs the same lemma code and category. Nouns turn s and p into x; V:2a with V38
    // gives person 9 for 2 and 3, and tense n for a and h. Some of the contribution can be lost:
    // JFP on .J:ms gives xs, dropping the plural, and V12 on .V:1a changes nothing yet still
    // counts as existing.
    const Row rows[] = {
        {"singular and plural noun", {"souris,.SF:s"}, "souris,souris,SFP", existing, false, {}, {"souris,.SF:x"}},
        {"epicene noun", {"enfant,.SW:p"}, "enfant,enfant,SWS", existing, false, {}, {"enfant,.SW:x"}},
        {"both genders keep the existing number", {"rouge,.J:ms"}, "rouge,rouge,JFP", existing, false, {},
         {"rouge,.J:xs"}},
        {"both numbers keep the existing gender", {"rouge,.J:ms"}, "rouge,rouge,JMP", existing, false, {},
         {"rouge,.J:mx"}},
        {"two persons", {"aime,0r.V:1a"}, "aime,aimer,V31", existing, false, {}, {"aime,0r.V:8a"}},
        {"two tenses", {"aime,0r.V:1a"}, "aime,aimer,V13", existing, false, {}, {"aime,0r.V:1j"}},
        {"two persons and two tenses", {"x,.V:2a"}, "x,x,V38", existing, false, {}, {"x,.V:9n"}},
        {"a tense pair outside the table stays", {"x,.V:1a"}, "x,x,V12", existing, false, {}, {"x,.V:1a"}},
        {"participles joined", {S("aimé,1er.V:yms"_w)}, "aimé,aimer,VYFS"_w, existing, false, {},
         {S("aimé,1er.V:yms+yfs"_w)}},
        {"a trailing colon is dropped by the rewrite", {"x,.SM:"}, "x,x,SMS", added, false, {},
         {"x,.SM/.SM:s"}},
    };
    for (const Row& r : rows) run(r);
}

TEST(FusionnerApport, CategoryRules) {
    // After its digit, a remark names the contribution's category, then the existing one, with SW
    // written as SF. The surviving flexion depends on the direction: RMP over .J:fs gives .R:mp,
    // but SMP over .J:ms keeps ms. In the rose row both analyses become .R:fs, and the duplicate
    // is not collapsed.
    const Row rows[] = {
        {"J over SF, other lemma", {"garde,.SF:s"}, "garde,garder,JFS", existing, true, {"0JSF"},
         {"garde,0r.R:fs"}},
        {"R over SF, other lemma", {"garde,.SF:s"}, "garde,garder,RFS", existing, true, {"0RSF"},
         {"garde,0r.R:fs"}},
        {"SF over J, other lemma", {"x,1y.J:ms"}, "x,x,SFS", existing, true, {"0SFJ"}, {"x,.R:ms"}},
        {"SF over R, other lemma", {"x,1y.R:ms"}, "x,x,SFS", existing, true, {"0SFR"}, {"x,1y.R:ms"}},
        {"SW over J, other lemma: no rule", {"x,1y.J:ms"}, "x,x,SWS", added, false, {}, {"x,.SW:s/1y.J:ms"}},
        {"J over R", {"rouge,.R:ms"}, "rouge,rouge,JMS", existing, true, {"2JR"}, {"rouge,.R:ms"}},
        {"J over SM", {"grand,.SM:s"}, "grand,grand,JMS", existing, true, {"1JSM"}, {"grand,.R:ms"}},
        {"SM over J", {"grand,.J:ms"}, "grand,grand,SMP", existing, true, {"1SMJ"}, {"grand,.R:ms"}},
        {"SM over R", {"grand,.R:ms"}, "grand,grand,SMP", existing, true, {"2SMR"}, {"grand,.R:ms"}},
        {"SM over SF: a remark, and a new analysis", {"x,.SF:s"}, "x,x,SMS", added, false, {"2SMSF"},
         {"x,.SF:s/.SM:s"}},
        {"SF over SM: a remark, and a new analysis", {"grand,.SM:s"}, "grand,grand,SFS", added, false, {"2SFSM"},
         {"grand,.SF:s/.SM:s"}},
        {"SW over R", {"x,.R:xs"}, "x,x,SWP", existing, true, {"0SFR"}, {"x,.R:xs"}},
        {"SW over J keeps the existing flexion", {"x,.J:fs"}, "x,x,SWP", existing, true, {"0SFJ"}, {"x,.R:fs"}},
        {"R over J", {"x,.J:fs"}, "x,x,RMP", existing, true, {"1RJ"}, {"x,.R:mp"}},
        {"several analyses act", {"rose,.J:fs/.SM:s"}, "rose,rose,RFS", existing, true, {"1RJ", "1RSM"},
         {"rose,.R:fs/.R:fs"}},
    };
    for (const Row& r : rows) run(r);
}

TEST(FusionnerApport, CorpusDictionaryLeavesParticiplesApart) {
    // Under the joined rule the same input gives yms+yfs in one analysis. Here yfs becomes a
    // separate analysis, placed before yms because f sorts before m.
    run({"participle apart", {S("aimé,1er.V:yms"_w)}, "aimé,aimer,VYFS"_w, added, false, {},
         {S("aimé,1er.V:yfs/1er.V:yms"_w)}},
        ParticipleRule::apart);
}

TEST(FusionnerApport, MergingTwiceIsNotNeutral) {
    SimpleFormDictionary dico;
    EncodedContribution c;
    MergeResult result;
    // Reuses c and result, so the checks below see the outcome of the latest merge only.
    const auto merge = [&](std::string_view line) {
        ASSERT_TRUE(CODER_APPORT(line, c));
        FUSIONNER_APPORT(dico, CLE_ALPHA_LONGUEUR(c.forme), c, ParticipleRule::joined, result);
    };
    const BucketKey souris = CLE_ALPHA_LONGUEUR("souris");
    dico.append(souris, "souris,.SF:s");
    merge("souris,souris,SFP");
    merge("souris,souris,SFP");
    // The first merge turned s into x. The noun rule does not take x as a number, so the second
    // finds nothing to widen and inserts .SF:p in front of .SF:x.
    EXPECT_EQ(result.outcome, MergeOutcome::new_interpretation);
    EXPECT_EQ(dico.lines(souris)[0], "souris,.SF:p/.SF:x");

    const BucketKey aime = CLE_ALPHA_LONGUEUR("aimé"_w);
    dico.append(aime, "aimé,1er.V:yms"_w);
    merge("aimé,aimer,VYFS"_w);
    merge("aimé,aimer,VYFS"_w);
    EXPECT_EQ(result.outcome, MergeOutcome::existing_interpretation);
    // Joining participles does not look for a flexion already in the list, so yfs is appended
    // again.
    EXPECT_EQ(dico.lines(aime)[0], "aimé,1er.V:yms+yfs+yfs"_w);

    merge("chaton,chaton,SMS");
    merge("chaton,chaton,SMS");
    // The first merge appended the line for an absent form; the second finds that very line, so
    // repetition is neutral here and the bucket still holds one line.
    EXPECT_EQ(result.outcome, MergeOutcome::identical);
    EXPECT_EQ(dico.lines(CLE_ALPHA_LONGUEUR("chaton")).size(), 1u);
}

}  // namespace
}  // namespace vd
