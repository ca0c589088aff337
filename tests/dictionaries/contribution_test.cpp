/*
 * Checks how CODER_APPORT turns a "form,lemma,code" line into a dictionary line that stores the
 * lemma as an edit of the form. A table covers the code families and the odd inputs, and shorter
 * tests cover refused lines, the two readings of PS codes and a result object reused between
 * lines. The tests are pure string comparisons and touch no files.
 */
#include "dictionaries/contribution.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace vd {
namespace {

// One case: the input line and the parts expected from it. An empty code_x means the code has no
// flexion, and ligne_dico then ends at the category with no colon.
struct Row {
    std::string_view name;
    std::string_view line;
    std::string_view categorie;
    std::string_view code_x;
    std::string_view ligne_dico;
};

TEST(CoderApport, EncodesEveryFamilyOfCodes) {
    // The lemma edit is a count of characters cut from the end of the form, then the letters to
    // add: chevaux and cheval share "cheva", so 2 go and "l" is added, giving 2l. Equal words give
    // no edit at all, while a lemma that only extends the form keeps its zero, as in 0r. Verb
    // tense digits 1 to 5 become a to e and 6 to 8 become g to i, so V46 gives 4g.
    const Row rows[] = {
        {"noun plural, cut count with suffix", "chevaux,cheval,SMP", "SM", "p", "chevaux,2l.SM:p"},
        {"noun, lemma equal to the form", "chat,chat,SMS", "SM", "s", "chat,.SM:s"},
        {"epicene noun", "enfant,enfant,SWX", "SW", "x", "enfant,.SW:x"},
        {"a lone S", "x,x,S", "S", "s", "x,.S:s"},
        {"two-letter noun code", "x,x,SM", "SM", "m", "x,.SM:m"},
        {"adjective, cut count without suffix", "bleue,bleu,JFS", "J", "fs", "bleue,1.J:fs"},
        {"combined noun and adjective", "belles,beau,RFP", "R", "fp", "belles,4au.R:fp"},
        {"finite verb, tense digit to letter", "aimons,aimer,V41", "V", "4a", "aimons,3er.V:4a"},
        {"tense 6 skips the letter F", "aimassions,aimer,V46", "V", "4g", "aimassions,7er.V:4g"},
        {"tense 8", "aime,aimer,V28", "V", "2i", "aime,0r.V:2i"},
        {"tense digit 9 stays", "x,x,V19", "V", "19", "x,.V:19"},
        {"tense digit 0 stays", "x,x,V20", "V", "20", "x,.V:20"},
        {"participle", "aimée,aimer,VYFS"_w, "V", "yfs", "aimée,2er.V:yfs"_w},
        {"a lone V has no flexion", "aller,aller,V", "V", "", "aller,.V"},
        {"tense letter E lower-cased by the case rule", "x,y,V5", "V", "e", "x,1y.V:e"},
        {"past participle code PS", "pris,prendre,PSMX", "PS", "mx", "pris,2endre.PS:mx"},
        {"adverb", "vite,vite,R", "R", "", "vite,.R"},
        {"other code kept whole", "vite,vite,A", "A", "", "vite,.A"},
        {"longer code kept whole", "M.,monsieur,ABR", "ABR", "", "M.,2monsieur.ABR"},
        {"lower-case code is no noun code", "chat,chat,sms", "sms", "", "chat,.sms"},
        {"case-sensitive prefix", "Paris,paris,N", "N", "", "Paris,5paris.N"},
        {"lemma extends the form", "grand,grandeur,SFS", "SF", "s", "grand,0eur.SF:s"},
        {"empty lemma cuts everything", "abc,,N", "N", "", "abc,3.N"},
        {"extra commas belong to the code", "a,b,c,d", "c,d", "", "a,1b.c,d"},
        {"blanks are kept", " , ,N", "N", "", " ,.N"},
        {"empty code", "abc,abc,", "", "", "abc,."},
    };
    EncodedContribution c;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(CODER_APPORT(r.line, c));
        EXPECT_EQ(c.categorie, r.categorie);
        EXPECT_EQ(c.code_x, r.code_x);
        EXPECT_EQ(c.ligne_dico, r.ligne_dico);
        // The full line must stay the form, a comma and the analysis, whichever family the code
        // belongs to.
        EXPECT_EQ(c.ligne_dico, std::string(c.forme) + "," + c.analyse);
    }
}

TEST(CoderApport, RefusesLinesWithFewerThanTwoCommas) {
    EncodedContribution c;
    // Only the number of commas matters: an empty code after a second comma is accepted in the
    // table above.
    for (std::string_view line : {"chat", "chat,chat", ",", "", "chatSMS"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(CODER_APPORT(line, c));
    }
}

TEST(CoderApport, CorpusDictionaryReadsPsCodesWhole) {
    EncodedContribution c;
    // With whole, PSFP stays one category without flexion; split cuts it after PS and lower-cases
    // the rest. The table's PSMX row, which passes no mode, expects the split form.
    ASSERT_TRUE(CODER_APPORT("pris,prendre,PSFP", c, PsCodes::whole));
    EXPECT_EQ(c.ligne_dico, "pris,2endre.PSFP");
    ASSERT_TRUE(CODER_APPORT("pris,prendre,PSFP", c, PsCodes::split));
    EXPECT_EQ(c.ligne_dico, "pris,2endre.PS:fp");
}

TEST(CoderApport, KeepsNothingFromTheLineBefore) {
    // The result is reused from line to line: a line without flexion after one with a long one.
    EncodedContribution c;
    // This line fills the flexion with 4g and the lemma edit with 7er, both of which the next line
    // must leave empty.
    ASSERT_TRUE(CODER_APPORT("aimassions,aimer,V46", c));
    ASSERT_TRUE(CODER_APPORT("vite,vite,A", c));
    EXPECT_EQ(c.code_x, "");
    EXPECT_EQ(c.code_lemme, "");
    EXPECT_EQ(c.ligne_dico, "vite,.A");
}

}  // namespace
}  // namespace vd
