// The inflector's tables and routines on fixture tables of a few rows, then on the real tables of the
// resource folder against the forms the Dicollecte lexicon gives their lemmas.

#include "dictionaries/inflector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/bytes.h"

namespace vd {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Gives an empty string for a count of 0 or less. The constants below call it while they are
// initialised, each using only constants defined before it; moving one above what it joins would
// read a string not yet built.
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Adjective rows: 1 vert, 2 chic (all cells bare), 3 doubling with a cut count that must be ignored, 4
// rapide, 5 to 20 empty lines, 21 the invariable row with the cells of row 2.
const std::string fixture_adj = "0e\t0s\t\r\n0\t0\t\r\n3#e\t0s\tnot read\r\n0\t0s\t\r\n" + repeat("\r\n", 16) + "0\t0\t\r\n";
// Row 1 cuts two letters and adds aux, cheval to chevaux. Row 2, a bare 0, makes the plural equal
// to the singular.
const std::string fixture_subst = "2aux\t\r\n0\t\r\n";
// Literals named before they are joined: clang 14 crashes on a "..."_w inside a string built in an initializer.
constexpr std::string_view endings_ames = "âmes\tâtes\tèrent\r\n"_w;
// The six cells are the endings of the three singular persons, then of the three plural ones.
constexpr std::string_view endings_a = "ai\tas\ta\tâmes\tâtes\tèrent\r\n"_w;
constexpr std::string_view endings_u = "us\tus\tut\tûmes\tûtes\turent\r\n"_w;
// Only the position of a line tells its tense: present, imperfect, simple past, present
// subjunctive, imperfect subjunctive, future. There is no line for the conditional, whose forms
// take the endings of the second line, as in appellerais.
const std::string fixture_personnelles =
    "e\tes\te\tons\tez\tent\r\nais\tais\tait\tions\tiez\taient\r\nai\tas\ta\t" + std::string(endings_ames) +
    "e\tes\te\tions\tiez\tent\r\nsse\tsses\tt\tssions\tssiez\tssent\r\nai\tas\ta\tons\tez\tont\r\n";
const std::string fixture_variables = std::string("e\tes\te\t\r\ns\ts\tt\t\r\nx\tx\tt\t\r\nds\tds\td\t\r\n") +
                                      std::string(endings_a) + "s\ts\tt\tmes\ttes\trent\r\n" +
                                      std::string(endings_u);
// Verb rows: 1 appeler (doubling, a short tense-5 string), 2 acheter (è and one copy), 3 sevrer (two
// letters copied), 4 prendre's participle without a simple past nor a present participle, 5 devoir, 6 dire
// (group code 5), 7 rendre (group code 6), 8 to 10 copies of row 1, 11 payer (two presents).
const std::string row_appeler = "appeler\t4e++\t2\t2a\t2\xE2\t\t\t\t1er\t111221\t222222\t222222\t111221\t33\t1\t2\xE9\t2";
// After a heading line, a row has 17 cells: the model verb, seven radicals (letters to cut, then
// letters to add), the future stem, five strings naming the radical of each person in a tense, the
// group code and the two participles. In the future and participle cells the leading digit names a
// radical and is not a cut: "2is" for prendre is radical 2, pr, plus is.
const std::string fixture_code = "mod\xE8le\r\n" + row_appeler + "\r\n" +
    "acheter\t4\xE8+\t2\t\t\t\t\t\t1er\t111221\t\t\t\t\t1\t2\xE9\t\r\n"
    "sevrer\t5\xE8=\t2\t\t\t\t\t\t1er\t1\t\t\t\t\t1\t\t\r\n"
    "prendre\t3\t5\t\t\t\t\t\t1dr\t111\t\t\t\t\t7\t2is\t\r\n"
    "devoir\t5oi\t3\t5u\t\t\t\t\t2r\t\t\t\t\t\t2\t3\t2\r\n"
    "dire\t2\t2s\t\t\t\t\t\t1r\t111222\t\t\t\t\t5\t1t\t2\r\n"
    "rendre\t2\t\t\t\t\t\t\t1r\t111111\t\t\t\t\t6\t\t\r\n" +
    repeat(row_appeler + "\r\n", 3) +
    "payer\t3i\t2\t\t\t\t\t\t1er\t111221\t\t\t\t\t1\t\t\r\n";

// The texts are matched to the tables by position, so their order must stay that of the struct.
InflectionTableFiles fixture_files() {
    return {fixture_adj, fixture_subst, fixture_personnelles, fixture_variables, fixture_code};
}

// Parsed once, on first use, then shared by the tests. They get it const, so one test cannot
// disturb the tables of the next.
const InflectionTables& fixture_tables() {
    static const InflectionTables tables = parse_inflection_tables(fixture_files());
    return tables;
}

// What one routine wrote: texte holds finished lines joined by CR LF, manuelles the lines whose
// forms remain to be typed by hand.
struct Inflected {
    std::string texte;
    std::vector<std::string> manuelles;
};

// The three routines have the same signature, so one helper can call whichever is passed. The
// default tables are evaluated only by a call that names none.
Inflected run(void (*routine)(const InflectionTables&, const InflectorEntry&, std::string&, std::vector<std::string>&),
        std::string_view lemme, std::string_view categorie, std::int32_t k, bool d = false,
        const InflectionTables& tables = fixture_tables()) {
    Inflected r;
    routine(tables, InflectorEntry{lemme, categorie, k, d}, r.texte, r.manuelles);
    return r;
}

// Returns copies, not views, because callers pass the texte of a temporary Inflected that is gone
// at the end of the statement.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string_view> views;
    split_lines(text, views);
    return {views.begin(), views.end()};
}

// Puts CR LF after each line, the last one included, as the routines do. No lines give an empty
// string.
std::string joined(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (const std::string_view l : lines) out.append(l).append("\r\n");
    return out;
}

TEST(Inflector, AdjectivesMergeEqualFormsUnderOneCode) {
    struct Row {
        std::string_view name, lemme, categorie;
        std::int32_t k;
        std::string expected;
    };
    // Row 1 turns vert into verte and verts, then adds s to the feminine. A masculine plural equal
    // to its singular is merged under X (JMX), a feminine equal to the masculine under W (JWS,
    // JWP). Rows 2 and 21 have the same cells, yet only 21 reduces to the single JWX. In row 3 the
    // # doubles the n of bon before the e, and cutting the 3 letters it mentions would leave
    // nothing to double.
    const Row rows[] = {
        {"four forms", "vert", "J", 1, joined({"vert,vert,JMS", "verte,vert,JFS", "verts,vert,JMP", "vertes,vert,JFP"})},
        {"the R codes", "vert", "R", 1, joined({"vert,vert,RMS", "verte,vert,RFS", "verts,vert,RMP", "vertes,vert,RFP"})},
        {"masculine plural as singular", "chic", "J", 2, joined({"chic,chic,JMX", "chic,chic,JFS", "chics,chic,JFP"})},
        {"row 21: one form", "chic", "J", 21, joined({"chic,chic,JWX"})},
        {"doubling ignores the cut count", "bon", "J", 3, joined({"bon,bon,JMS", "bonne,bon,JFS", "bons,bon,JMP", "bonnes,bon,JFP"})},
        {"feminine as masculine", "rapide", "J", 4, joined({"rapide,rapide,JWS", "rapides,rapide,JWP"})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Inflected out = run(FLECHIR_ADJECTIF, r.lemme, r.categorie, r.k);
        EXPECT_EQ(out.texte, r.expected);
        EXPECT_TRUE(out.manuelles.empty());
    }
}

TEST(Inflector, NounsTakeTheirPluralRule) {
    // Row 1 cuts "al" and adds "aux". With row 2 the two numbers are one form, so a single SMX
    // line replaces SMS and SMP.
    EXPECT_EQ(run(FLECHIR_SUBSTANTIF, "cheval", "SM", 1).texte, joined({"cheval,cheval,SMS", "chevaux,cheval,SMP"}));
    EXPECT_EQ(run(FLECHIR_SUBSTANTIF, "cheval", "SM", 2).texte, joined({"cheval,cheval,SMX"}));
}

TEST(Inflector, ModelZeroGoesToTheManualLines) {
    // The manual lines repeat the lemma as its own form and run MS, MP, FS, FP, whereas inflected
    // adjectives run MS, FS, MP, FP.
    const Inflected adj = run(FLECHIR_ADJECTIF, "vert", "R", 0);
    EXPECT_EQ(adj.texte, "");
    EXPECT_THAT(adj.manuelles, ElementsAreArray({"vert,vert,RMS", "vert,vert,RMP", "vert,vert,RFS", "vert,vert,RFP"}));
    // A negative model number is treated like 0, so it cannot reach the tables as a row index.
    EXPECT_THAT(run(FLECHIR_SUBSTANTIF, "pomme", "SF", -2).manuelles, ElementsAreArray({"pomme,pomme,SFS", "pomme,pomme,SFP"}));
    // A verb without a model gets only its infinitive line, with or without the d flag.
    EXPECT_THAT(run(CONJUGUER_VERBE, "ouir", "V", 0, true).manuelles, ElementsAreArray({"ouir,ouir,VF"}));
}

TEST(Inflector, RadicalOneCopiesLettersOfTheCutPartByItsMarker) {
    struct Row {
        std::string_view name, lemme;
        std::int32_t k;
        std::string_view first_line;
    };
    // The marker copies letters that follow the first one of the cut part. appeler loses "eler",
    // gains e and takes l twice: appell. acheter loses "eter", gains è and takes t once: achèt.
    // sevrer loses "evrer", gains è and takes the two letters vr: sèvr. The ending e of the first
    // person completes them.
    const Row rows[] = {
        {"++ doubles (jeter)", "jeter", 1, "jette,jeter,V11"},
        {"++ doubles (appeler)", "appeler", 1, "appelle,appeler,V11"},
        {"+ copies once", "acheter", 2, "achète,acheter,V11"_w},
        {"= copies two letters", "sevrer", 3, "sèvre,sevrer,V11"_w},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<std::string> lines = lines_of(run(CONJUGUER_VERBE, r.lemme, "V", r.k).texte);
        // Reading lines[0] below needs at least one line.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], r.first_line);
    }
}

// In a code such as V43 the first digit is the person, 1 to 6, and the second the tense. The
// imperative, tense 8, is written right after persons 1, 4 and 5 of the present, whose forms it
// repeats, so V28 follows V11 and not V21.
TEST(Inflector, VerbLinesComeInTheOrderOfTheSteps) {
    // A short tense-5 string gives two lines; the future and the conditional always give six.
    const std::string expected = joined({
        "appelle,appeler,V11", "appelle,appeler,V28", "appelles,appeler,V21", "appelle,appeler,V31",
        "appelons,appeler,V41", "appelons,appeler,V48", "appelez,appeler,V51", "appelez,appeler,V58",
        "appellent,appeler,V61",
        "appelais,appeler,V12", "appelais,appeler,V22", "appelait,appeler,V32", "appelions,appeler,V42",
        "appeliez,appeler,V52", "appelaient,appeler,V62",
        "appelai,appeler,V13", "appelas,appeler,V23", "appela,appeler,V33", "appelâmes,appeler,V43"_w,
        "appelâtes,appeler,V53"_w, "appelèrent,appeler,V63"_w,
        "appelle,appeler,V15", "appelles,appeler,V25", "appelle,appeler,V35", "appelions,appeler,V45",
        "appeliez,appeler,V55", "appellent,appeler,V65",
        "appelasse,appeler,V16", "appelasses,appeler,V26",
        "appellerai,appeler,V14", "appelleras,appeler,V24", "appellera,appeler,V34", "appellerons,appeler,V44",
        "appellerez,appeler,V54", "appelleront,appeler,V64",
        "appellerais,appeler,V17", "appellerais,appeler,V27", "appellerait,appeler,V37",
        "appellerions,appeler,V47", "appelleriez,appeler,V57", "appelleraient,appeler,V67",
        "appelés,appeler,VYMP"_w, "appelé,appeler,VYMS"_w, "appelée,appeler,VYFS"_w, "appelées,appeler,VYFP"_w,
        "appelant,appeler,VX", "appeler,appeler,VF"});
    // In the present, "111221" takes radical 1, appell, for persons 1, 2, 3 and 6 and radical 2,
    // appel, for persons 4 and 5. Tense 5 uses the same pattern with its own endings. "33" gives
    // tense 6 only its first two persons, on radical 3, appela. The stem "1er" makes appeller,
    // shared by the future and the conditional, which come after tense 6.
    EXPECT_EQ(run(CONJUGUER_VERBE, "appeler", "V", 1).texte, expected);
}

TEST(Inflector, VerbEdgeCases) {
    struct Row {
        std::string_view name, lemme;
        std::int32_t k;
        bool d;
        std::string expected;
    };
    // The d flag skips the tenses but keeps the participles and the infinitive. pris already ends
    // in s, so its masculine numbers merge under VYMX. devoir takes radical 3, du, and the
    // circumflex goes to the masculine singular alone: dus and due have none. The same row gives
    // redevoir redu, without it, so the accent hangs on the lemma and not on the row.
    const Row rows[] = {
        {"_D: participles and infinitive only", "appeler", 1, true,
         joined({"appelés,appeler,VYMP"_w, "appelé,appeler,VYMS"_w, "appelée,appeler,VYFS"_w,
                 "appelées,appeler,VYFP"_w, "appelant,appeler,VX", "appeler,appeler,VF"})},
        {"participle in s, empty tense strings, no present participle", "prendre", 4, true,
         joined({"pris,prendre,VYMX", "prise,prendre,VYFS", "prises,prendre,VYFP", "prendre,prendre,VF"})},
        {"the lemma devoir", "devoir", 5, true,
         joined({"dus,devoir,VYMP", "dû,devoir,VYMS"_w, "due,devoir,VYFS", "dues,devoir,VYFP", "devant,devoir,VX",
                 "devoir,devoir,VF"})},
        {"another lemma of the same row", "redevoir", 5, true,
         joined({"redus,redevoir,VYMP", "redu,redevoir,VYMS", "redue,redevoir,VYFS", "redues,redevoir,VYFP",
                 "redevant,redevoir,VX", "redevoir,redevoir,VF"})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(run(CONJUGUER_VERBE, r.lemme, "V", r.k, r.d).texte, r.expected);
    }
    // Empty person strings write no line for their tense, a one-letter string one line (and its V28);
    // the future and the conditional always have six.
    const std::vector<std::string> sevrer = lines_of(run(CONJUGUER_VERBE, "sevrer", "V", 3).texte);
    // V11 and V28, six future lines, six conditional lines and the infinitive make 15. The
    // participle cells of this row are empty and add nothing. The assertion must come before the
    // indexed reads below.
    ASSERT_EQ(sevrer.size(), 1u + 1u + 6u + 6u + 1u);
    EXPECT_EQ(sevrer[1], "sèvre,sevrer,V28"_w);
    EXPECT_EQ(sevrer[2], "sèvrerai,sevrer,V14"_w);
}

TEST(Inflector, GroupCodesFiveAndSixAndTheTwoPresentsOfRow11) {
    const std::vector<std::string> dire = lines_of(run(CONJUGUER_VERBE, "dire", "V", 6).texte);
    // Radical 1 is di and radical 2 is dis. Regular endings would make disez of person 5; group
    // code 5 gives dites instead, also for its imperative V58.
    EXPECT_THAT(std::vector<std::string>(dire.begin(), dire.begin() + 9),
                ElementsAreArray({"dis,dire,V11", "dis,dire,V28", "dis,dire,V21", "dit,dire,V31", "disons,dire,V41",
                                  "disons,dire,V48", "dites,dire,V51", "dites,dire,V58", "disent,dire,V61"}));
    const std::vector<std::string> rendre = lines_of(run(CONJUGUER_VERBE, "rendre", "V", 7).texte);
    // Index 3 is the third person because V28 stands between V11 and V21. Group code 6 leaves the
    // radical bare there, rend without a t.
    EXPECT_EQ(rendre.at(3), "rend,rendre,V31");
    const std::vector<std::string> payer = lines_of(run(CONJUGUER_VERBE, "payer", "V", 11).texte);
    // Model 11 writes the form on radical 1, pai, then the one on radical 2, pay, for each person
    // whose digit is 1. Persons 4 and 5 already use pay and appear once. Each of the two first
    // persons brings its own V28.
    EXPECT_THAT(std::vector<std::string>(payer.begin(), payer.begin() + 14),
                ElementsAreArray({"paie,payer,V11", "paie,payer,V28", "paye,payer,V11", "paye,payer,V28",
                                  "paies,payer,V21", "payes,payer,V21", "paie,payer,V31", "paye,payer,V31",
                                  "payons,payer,V41", "payons,payer,V48", "payez,payer,V51", "payez,payer,V58",
                                  "paient,payer,V61", "payent,payer,V61"}));
}

TEST(Inflector, ListLinesAreDispatchedByCategory) {
    // The list mixes the routes a line can take: the categories J, SM, SF and V with a model, the
    // same without one, and categories that are not inflected. The blank line must produce
    // nothing.
    const std::string list =
        "pomme,SF\t0\r\nvite,A\t3\r\nParis,N\r\n\r\nvert,JX\t1\r\naimer,v\t1\r\ncheval,SM\t1\r\n"
        "aimer,V\r\nfinir,V\t_D\r\nbleu,J\t\r\nvert,J\t1\r\nprendre,V\t4_D\r\n";
    const InflectorOutput out = inflect_list(fixture_tables(), list, "L.txt");
    // vite,A and vert,JX have a model number but are copied unchanged, since only the exact
    // categories are inflected; aimer,v shows that case counts. "4_D" is split into row 4 and the
    // flag, so prendre gives participles and infinitive. Lines keep the order of the list.
    EXPECT_EQ(out.flex, joined({"vite,vite,A", "Paris,Paris,N", "vert,vert,JX", "aimer,aimer,v", "cheval,cheval,SMS",
                                "chevaux,cheval,SMP", "vert,vert,JMS", "verte,vert,JFS", "verts,vert,JMP",
                                "vertes,vert,JFP", "pris,prendre,VYMX", "prise,prendre,VYFS", "prises,prendre,VYFP",
                                "prendre,prendre,VF"}));
    // Without a number (no TAB, nothing after it, "_D" alone) a line is inflected by hand.
    EXPECT_EQ(out.flexma, joined({"pomme,pomme,SFS", "pomme,pomme,SFP", "aimer,aimer,VF", "finir,finir,VF",
                                  "bleu,bleu,JMS", "bleu,bleu,JMP", "bleu,bleu,JFS", "bleu,bleu,JFP"}));
}

// The pair beside the list is one result: while either name is taken (in any letter case), both take the
// same next suffix.
TEST(Inflector, ThePairBesideTheListNeverReplacesAnEarlierOne) {
    // Files left by an earlier run would already take some names and shift the expected suffixes,
    // hence the removal first.
    const std::filesystem::path root = std::filesystem::path(VIRDALON_SCRATCH) / "inflector_pair";
    std::filesystem::remove_all(root);
    DriveTable drives;
    // Sends d: paths into the scratch folder, so the names tested look like real ones while the
    // files stay under root.
    drives.map('d', root);
    const FileSystem files(drives);
    const std::string list = "d:/MANQUANTS/DICO_GEN.txt";
    // Asks again after each file is created. Asking does not itself take a name; only the files
    // written below move the suffix on.
    const auto paths = [&] {
        const InflectorPaths p = unused_inflector_paths(files, list);
        return std::vector<std::string>{p.flex, p.flexma};
    };
    // Neither name exists, nor even the folder, so both are returned without a suffix.
    EXPECT_EQ(paths(), (std::vector<std::string>{"d:/MANQUANTS/DICO_GEN_FLEX.txt", "d:/MANQUANTS/DICO_GEN_FLEXMA.txt"}));
    // Only the FLEXMA name is taken, in other letter case, yet FLEX must move to _2 with it.
    // Inside vd, testing means vd::testing, which is why the matchers above are imported with a
    // leading "::".
    ASSERT_TRUE(testing::write_bytes(root / "MANQUANTS" / "dico_gen_flexma.TXT", ""));
    EXPECT_EQ(paths(), (std::vector<std::string>{"d:/MANQUANTS/DICO_GEN_FLEX_2.txt", "d:/MANQUANTS/DICO_GEN_FLEXMA_2.txt"}));
    // Now only FLEX_2 is taken. FLEXMA_2 is free, but the pair still goes on to 3.
    ASSERT_TRUE(testing::write_bytes(root / "MANQUANTS" / "DICO_GEN_FLEX_2.txt", ""));
    EXPECT_EQ(paths(), (std::vector<std::string>{"d:/MANQUANTS/DICO_GEN_FLEX_3.txt", "d:/MANQUANTS/DICO_GEN_FLEXMA_3.txt"}));
}

TEST(Inflector, FaultyListLinesNameTheLine) {
    struct Row {
        std::string_view name, list, what;
        long line;
    };
    const Row rows[] = {
        {"row left empty by its file", "vert,J\t1\r\nvert,J\t5\r\n", "le mod", 2},
        {"row beyond the file", "cheval,SM\t3\r\n", "le mod", 1},
        {"cut count longer than the lemma", "\r\nl,SM\t1\r\n", "moins de 2", 2},
        {"no comma", "aimer\t1\r\n", "virgule", 1},
        {"number that is none", "aimer,V\tdeux\r\n", "deux", 1},
        // What a tag cannot carry: every contribution line made of it would be refused.
        {"a lemma of two words", "vert,J\t1\r\npomme de,SF\t1\r\n", "blanc, \"<\", \">\", \"=\" ou guillemet dans la forme", 2},
        {"a category holding a sign", "vert,J>\t1\r\n", "guillemet dans l'analyse", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            inflect_list(fixture_tables(), r.list, "d:/L.txt");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            // The expected text is a fragment, so the rest of the message may change without
            // breaking the test. "le mod" stops just before the accented letter.
            EXPECT_THAT(f.what_failed(), HasSubstr(std::string(r.what)));
            EXPECT_EQ(f.file(), "d:/L.txt");
            EXPECT_EQ(f.line(), r.line);
        }
    }
}

TEST(Inflector, FaultyTablesNameTheFileAndLine) {
    // One cell short: the row ends after the past participle, without the TAB that would open cell
    // 17.
    const std::string sixteen_cells = "mod\xE8le\r\naimer\t2\t\t\t\t\t\t\t1er\t111111\t\t\t\t\t1\t1\xE9\r\n";
    // The fifth person asks for radical 2, but the row fills only radical 1.
    const std::string no_radical = "mod\xE8le\r\naimer\t2\t\t\t\t\t\t\t1er\t111121\t\t\t\t\t1\t1\xE9\t\r\n";
    // Radical 2 is left blank while the third radical cell holds "2a"; the last person's digit 3
    // is still refused.
    const std::string empty_cell = "mod\xE8le\r\naimer\t2\t\t2a\t\t\t\t\t1er\t111113\t\t\t\t\t1\t1\xE9\t\r\n";
    // "4er" builds the future on radical 4, which this row does not fill.
    const std::string bad_future = "mod\xE8le\r\naimer\t2\t\t\t\t\t\t\t4er\t111111\t\t\t\t\t1\t1\xE9\t\r\n";
    struct Case {
        std::string_view name;
        std::string adj, code, personnelles;
        std::string_view file, what;
        long line;
    };
    const Case cases[] = {
        {"verb line of 16 cells", fixture_adj, sixteen_cells, fixture_personnelles, "flexions_code.txt", "17", 2},
        {"person digit naming no radical", fixture_adj, no_radical, fixture_personnelles, "flexions_code.txt", "radical 2", 2},
        {"radical naming an empty cell", fixture_adj, empty_cell, fixture_personnelles, "flexions_code.txt", "radical 3", 2},
        {"marker without letters cut", fixture_adj, "mod\xE8le\r\naimer\t1e+\t\t\t\t\t\t\t1er\t1\t\t\t\t\t1\t\t\r\n",
         fixture_personnelles, "flexions_code.txt", "marqueur", 2},
        {"future on a missing radical", fixture_adj, bad_future, fixture_personnelles, "flexions_code.txt", "futur", 2},
        {"cut count not a digit", "0e\t0s\r\ne\t0s\r\n", fixture_code, fixture_personnelles, "flexion_adj.txt", "couper", 2},
        {"missing endings line", fixture_adj, fixture_code, "e\tes\te\tons\tez\tent\r\n", "flexions_personnelles.txt", "absente", 2},
        {"empty verb line", fixture_adj, "mod\xE8le\r\n" + row_appeler + "\r\n\r\n" + row_appeler + "\r\n", fixture_personnelles,
         "flexions_code.txt", "vide", 3},
        {"more than 50 adjective rows", repeat("0e\t0s\r\n", 51), fixture_code, fixture_personnelles, "flexion_adj.txt", "50", 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from good tables and replaces three of the texts, of which only
        // one is faulty. The failure can then be traced to that file.
        InflectionTableFiles files = fixture_files();
        files.flexion_adj = c.adj;
        files.flexions_code = c.code;
        files.flexions_personnelles = c.personnelles;
        try {
            parse_inflection_tables(files);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.file(), c.file);
            EXPECT_EQ(f.line(), c.line);
            EXPECT_THAT(f.what_failed(), HasSubstr(std::string(c.what)));
        }
    }
}

// ---- The real tables --------------------------------------------------------------------------------

std::string read_utf8(const std::filesystem::path& path) {
    // The table files are UTF-8, while the routines work on the single-byte text that the _w
    // literals also produce. Without the conversion accented endings would not match the expected
    // forms.
    return from_utf8(vd::testing::read_bytes(path));
}

const InflectionTables& real_tables() {
    // The real tables are reached from the fixture folder, two levels up and then into resources,
    // so they are the ones in the source tree and not copies.
    static const std::filesystem::path folder =
        std::filesystem::path(VIRDALON_FIXTURES) / ".." / ".." / "resources" / "lists" / "codes_flexionnels";
    // The texts are static like the tables parsed from them and are initialised first, so they
    // live as long as the tables do.
    static const std::string adj = read_utf8(folder / "flexion_adj.txt"), subst = read_utf8(folder / "flexion_subst.txt"),
                             perso = read_utf8(folder / "flexions_personnelles.txt"),
                             variables = read_utf8(folder / "flexions_perso_variables.txt"),
                             code = read_utf8(folder / "flexions_code.txt");
    static const InflectionTables tables = parse_inflection_tables({adj, subst, perso, variables, code});
    return tables;
}

// Splits at spaces into a set, which drops repeats and order. Several spaces in a row give no
// empty word, and the last word needs no space after it.
std::set<std::string> words(std::string_view text) {
    std::set<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.emplace(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(InflectorRealTables, FormsAreThoseOfTheLexicon) {
    // `lexicon`: every form the Dicollecte lexicon gives the lemma in that category (all spellings);
    // `not_made`: its forms of the common spelling that the model does not make.
    struct Row {
        // categorie also selects the routine below: V, J, and anything else as a noun. k is a row
        // of the real tables, whose numbering differs from the fixture's: appeler is row 4 here
        // and row 1 there.
        std::string_view lemme, categorie;
        std::int32_t k;
        // not_made must repeat words of lexicon. They are excused from being made, but the last
        // loop also fails if the model begins to make them, which keeps the list exact.
        std::string_view lexicon, not_made;
    };
    // For flash, the lexicon has both flashs and flashes. Model 5 makes flashes, so flashs goes in
    // the last column. For céder that column holds the future and conditional in cè-, since the
    // model keeps cé- there.
    const Row rows[] = {
        {"aimer", "V", 1, "aima aimai aimaient aimais aimait aimant aimas aimasse aimassent aimasses aimassiez aimassions "
         "aime aiment aimer aimera aimerai aimeraient aimerais aimerait aimeras aimerez aimeriez aimerions aimerons aimeront "
         "aimes aimez aimiez aimions aimons aimâmes aimât aimâtes aimèrent aimé aimée aimées aimés aimè"_w, ""},
        {"finir", "V", 15, "fini finie finies finir finira finirai finiraient finirais finirait finiras finirent finirez "
         "finiriez finirions finirons finiront finis finissaient finissais finissait finissant finisse finissent finisses "
         "finissez finissiez finissions finissons finit finîmes finît finîtes"_w, ""},
        {"payer", "V", 11, "paie paient paiera paierai paieraient paierais paierait paieras paierez paieriez paierions "
         "paierons paieront paies paya payai payaient payais payait payant payas payasse payassent payasses payassiez "
         "payassions paye payent payer payera payerai payeraient payerais payerait payeras payerez payeriez payerions "
         "payerons payeront payes payez payiez payions payons payâmes payât payâtes payèrent payé payée payées payés payè"_w,
         "payera payerai payeraient payerais payerait payeras payerez payeriez payerions payerons payeront"},
        {"appeler", "V", 4, "appela appelai appelaient appelais appelait appelant appelas appelasse appelassent appelasses "
         "appelassiez appelassions appeler appelez appeliez appelions appelle appellent appellera appellerai appelleraient "
         "appellerais appellerait appelleras appellerez appelleriez appellerions appellerons appelleront appelles appelons "
         "appelâmes appelât appelâtes appelèrent appelé appelée appelées appelés appelè"_w, ""},
        {"céder"_w, "V", 6, "cède cèdent cèdes céda cédai cédaient cédais cédait cédant cédas cédasse cédassent cédasses "
         "cédassiez cédassions céder cédera céderai céderaient céderais céderait céderas céderez céderiez céderions "
         "céderons céderont cédez cédiez cédions cédons cédâmes cédât cédâtes cédèrent cédé cédée cédées cédés cèdera "
         "cèderai cèderaient cèderais cèderait cèderas cèderez cèderiez cèderions cèderons cèderont cédè"_w,
         "cèdera cèderai cèderaient cèderais cèderait cèderas cèderez cèderiez cèderions cèderons cèderont"_w},
        {"venir", "V", 17, "venaient venais venait venant venez veniez venions venir venons venu venue venues venus viendra "
         "viendrai viendraient viendrais viendrait viendras viendrez viendriez viendrions viendrons viendront vienne "
         "viennent viennes viens vient vinrent vins vinsse vinssent vinsses vinssiez vinssions vint vînmes vînt vîntes"_w, ""},
        {"prendre", "V", 39, "prenaient prenais prenait prenant prend prendra prendrai prendraient prendrais prendrait "
         "prendras prendre prendrez prendriez prendrions prendrons prendront prends prenez preniez prenions prenne "
         "prennent prennes prenons prirent pris prise prises prisse prissent prisses prissiez prissions prit prîmes prît "
         "prîtes"_w, ""},
        {"juge", "SM", 1, "juge juges", ""},
        {"choix", "SM", 2, "choix", ""},
        {"cheval", "SM", 3, "cheval chevaux", ""},
        {"chou", "SM", 4, "chou choux", ""},
        {"flash", "SM", 5, "flash flashs flashes", "flashs"},
        {"lobby", "SM", 6, "lobby lobbys lobbies", "lobbys"},
        {"grand", "J", 1, "grand grande grandes grands", ""},
        {"rapide", "J", 2, "rapide rapides", ""},
        {"gris", "J", 3, "gris grise grises", ""},
        {"heureux", "J", 4, "heureuse heureuses heureux", ""},
        {"bon", "J", 5, "bon bonne bonnes bons", ""},
        {"gros", "J", 6, "gros grosse grosses", ""},
        {"amical", "J", 7, "amical amicale amicales amicaux", ""},
        {"beau", "J", 8, "beau beaux bel belle belles bels", "bel bels"},
        {"actif", "J", 9, "actif actifs active actives", ""},
        {"léger"_w, "J", 10, "léger légers légère légères"_w, ""},
        {"menteur", "J", 11, "menteur menteurs menteuse menteuses", ""},
        {"créateur"_w, "J", 12, "créateur créateurs créatrice créatrices"_w, ""},
        {"blanc", "J", 13, "blanc blanche blanches blancs", ""},
        {"public", "J", 14, "public publics publique publiques", ""},
        {"long", "J", 15, "long longs longue longues", ""},
        {"aigu", "J", 16, "aigu aigus aiguë aiguës aigüe aigües"_w, "aigüe aigües"_w},
        {"fou", "J", 17, "fol folle folles fols fou fous", "fol fols"},
        {"doux", "J", 18, "douce douces doux", ""},
        {"faux", "J", 19, "fausse fausses faux", ""},
        {"complet", "J", 20, "complet complets complète complètes"_w, ""},
        {"marron", "J", 21, "marron marronne marronnes marrons", "marronne marronnes marrons"},
        {"vieux", "J", 22, "vieil vieille vieilles vieux", "vieil"},
        {"bref", "J", 23, "bref brefs brève brèves"_w, ""},
        {"sec", "J", 24, "sec secs sèche sèches"_w, ""},
        {"grec", "J", 25, "grec grecque grecques grecs", ""},
        {"malin", "J", 26, "maligne malignes malin maline malines malins", "maline malines"},
        {"frais", "J", 27, "fraiche fraiches frais fraîche fraîches"_w, "fraiche fraiches"},
    };
    for (const Row& r : rows) {
        // Converted so that a failure shows accented lemmas readably on a UTF-8 terminal.
        SCOPED_TRACE(to_utf8(r.lemme));
        std::string texte;
        std::vector<std::string> manuelles;
        const InflectorEntry e{r.lemme, r.categorie, r.k, false};
        if (r.categorie == "V") CONJUGUER_VERBE(real_tables(), e, texte, manuelles);
        else if (r.categorie == "J") FLECHIR_ADJECTIF(real_tables(), e, texte, manuelles);
        else FLECHIR_SUBSTANTIF(real_tables(), e, texte, manuelles);
        std::set<std::string> made;
        // A line such as "aime,aimer,V11" is reduced to aime, the part before its first comma. The
        // set merges forms shared by several persons, so the comparison concerns spellings and not
        // codes.
        for (const std::string& line : lines_of(texte)) made.insert(line.substr(0, line.find(',')));
        const std::set<std::string> lexicon = words(r.lexicon), not_made = words(r.not_made);
        // First direction: a form the lexicon does not know is an error of the tables or of the
        // routine.
        for (const std::string& form : made) EXPECT_TRUE(lexicon.contains(form)) << "not in the lexicon: " << to_utf8(form);
        for (const std::string& form : lexicon) {
            // The lexicon's reform spellings (aimè, cèdè) and its inverted first persons are not made.
            if (form.ends_with("\xE8") || not_made.contains(form)) continue;
            // Second direction: each remaining form of the lexicon must have been made, so a tense
            // or a person that vanished is noticed.
            EXPECT_TRUE(made.contains(form)) << "not made: " << to_utf8(form);
        }
        for (const std::string& form : not_made) EXPECT_FALSE(made.contains(form)) << to_utf8(form);
    }
}

TEST(InflectorRealTables, LoadFromTheResourceFolderAndRefuseAMissingFile) {
    const std::filesystem::path root = std::filesystem::path(VIRDALON_SCRATCH) / "inflector_tables";
    // Starts from an empty folder; a flexions_code.txt left by an earlier run would hide the
    // failure this test expects.
    std::filesystem::remove_all(root);
    const std::filesystem::path folder = root / "codes_flexionnels";
    std::filesystem::create_directories(folder);
    // With no drives mapped, the files are reached by their plain scratch paths.
    const FileSystem files{DriveTable{}};
    // Four of the five tables are written and flexions_code.txt is held back, so the first load
    // has exactly one file to miss. The first element is spelled as a pair to fix the type of the
    // braced ones after it.
    for (const auto& [name, text] : {std::pair{"flexion_adj.txt", fixture_adj}, {"flexion_subst.txt", fixture_subst},
                                     {"flexions_personnelles.txt", fixture_personnelles},
                                     {"flexions_perso_variables.txt", fixture_variables}})
        files.write_file((folder / name).string(), text);
    const std::string base = folder.string();
    try {
        load_inflection_tables(files, base);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        // Only the end of the path is compared, because the failure may carry the folder as well.
        EXPECT_THAT(f.file(), HasSubstr("flexions_code.txt"));
    }
    files.write_file(base + "/flexions_code.txt", fixture_code);
    // Eleven rows: seven distinct verbs, three copies of appeler, then payer. The heading line is
    // not counted as a verb. The same folder now loads, so the missing file was the only obstacle.
    EXPECT_EQ(load_inflection_tables(files, base).verbes.size(), 11u);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace vd
