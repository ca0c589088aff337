// The macro- and micro-distributions: the date range, the cell rules, the refusals and the
// windows of the co-occurrence scan.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "scratch_corpus.h"
#include "toolkit/repeated_items.h"
#include "statistics/collections/macro_distribution.h"
#include "statistics/collections/micro_distribution.h"

using namespace vd;

namespace {

TEST(MacroDistribution, DeviationsClassesAndClippingOfATableWorkedByHand) {
    // A row of 16 over two columns of 16 in 32: E = 8 and the binomial sigma is 2.
    struct Row {
        std::int64_t m;
        double z;
        long long clipped;
    };
    constexpr Row rows[] = {
        {13, 2.5, 12},  // above c = 2: E + 2 sigma
        {2, -3, 2},     // below -2: E - 2 root of E = 2.34, rounded
        {12, 2, 12},    // c itself keeps its count
        {9, 0.5, 9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.m);
        const MacroCell cell = macro_cell(r.m, 16, 16, 32, 2);
        EXPECT_EQ(cell.z, r.z);
        EXPECT_EQ(cell.clipped, r.clipped);
    }
    // Clipped from below to 0 at least: E = 1, z = -2.5 gives 1 - 2 < 0.
    EXPECT_EQ(macro_cell(0, 4, 8, 32, 2).clipped, 0);
    // A row that never occurs: E = 0, z = 0, its count kept.
    const MacroCell absent = macro_cell(0, 0, 16, 32, 2);
    EXPECT_EQ(absent.z, 0);
    EXPECT_EQ(absent.clipped, 0);

    EXPECT_EQ(specificity_class(6, 3), 1);  // z = 2s
    EXPECT_EQ(specificity_class(3, 3), 0);  // z = s
    EXPECT_EQ(specificity_class(6.01, 3), 2);
    EXPECT_EQ(specificity_class(-9, 3), 0);
    EXPECT_EQ(specificity_class(0.7, 0.35f), 1);  // single precision: 0.7f is not above 2 x 0.35f
}

TEST(MacroDistribution, NoColumnNoOccurrenceOrOneColumnHoldingEverythingIsRefusedBeforeAnyFile) {
    MacroCounts counts;
    counts.matrice_comptes = {{}, {}};
    // The key in no header: said as such, not as items that never occur.
    EXPECT_EQ(macro_refusal(counts, "AUTEUR"),
              std::string("La clé AUTEUR ne figure dans aucun en-tête de texte : la macro-distribution n'a aucune colonne."_w));
    counts.items_colonnes = {"2001", "2002"};
    counts.matrice_comptes = {{0, 0}, {0, 0}};
    ASSERT_NE(macro_refusal(counts, "DATE"), std::nullopt);
    EXPECT_TRUE(macro_refusal(counts, "DATE")->starts_with("Aucun des items en lignes "));
    counts.matrice_comptes = {{3, 0}, {1, 0}};
    ASSERT_NE(macro_refusal(counts, "DATE"), std::nullopt);
    EXPECT_TRUE(macro_refusal(counts, "DATE")->starts_with("La colonne 2001 "));
    counts.matrice_comptes = {{3, 1}, {1, 0}};
    EXPECT_EQ(macro_refusal(counts, "DATE"), std::nullopt);
}

TEST(MicroDistribution, CellsOfTheWorkedNumbers) {
    struct Row {
        const char* name;
        std::int64_t m;
        double e, c;
        double z;
        long long clipped, damped;
    };
    const std::vector<Row> rows = {
        {"E = 4, 9: z = 2.5, clipped to 8, damped 65", 9, 4, 2, 2.5, 8, 65},
        {"E = 4, 0: z = -2 keeps 0", 0, 4, 2, -2, 0, 20},
        {"E = 9, 1: z = -2.67, clipped to 3", 1, 9, 2, -2.67, 3, 50},
        {"E = 4, 0 with c = 1: clipped from below to 2", 0, 4, 1, -2, 2, 20},
        {"E = 0: the count for both", 5, 0, 2, 0, 5, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const MicroCell cell = micro_cell(r.m, r.e, r.c);
        EXPECT_EQ(cell.z, r.z);
        EXPECT_EQ(cell.clipped, r.clipped);
        EXPECT_EQ(cell.damped, r.damped);
    }
    EXPECT_EQ(micro_cell(0, 0.25, 0.4).clipped, 1);  // z = -0.5 below -0.4: 0.25 - 0.2 rounds to 0, then 1
    EXPECT_EQ(micro_matrix_name(true, true, 10, 250, "240515_1432"), "P10_250-240515_1432");
    EXPECT_EQ(micro_matrix_name(false, false, 10000, 3, "240515_1432"), "O_3-240515_1432");
}

// A tagged line of word tags holding forms only, punctuation as "<PC f=. l=PT >".
std::string line_of(std::initializer_list<const char*> forms) {
    std::string line;
    for (const char* f : forms) {
        const std::string form(f);
        if (form == "." || form == "?") line += "<PC f=" + form + " l=" + (form == "." ? "PT" : "I") + " >" + form + " ";
        else line += "<M f=" + form + " l=" + form + "_X >" + form + " ";
    }
    return line;
}

TEST(MicroDistribution, WindowsOfThePivots) {
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        NiveauReleve niveau;
        bool phrase;
        std::int32_t empan;
        std::int64_t exclus;
        std::vector<std::int64_t> expected;  // counts of the columns a, b, c, p (pivot p)
    };
    const std::vector<Row> rows = {
        {"span 5: the four nearest on each side", {line_of({"a", "b", "c", "a", "b", "p", "a", "b", "c", "a", "b"})},
         NiveauReleve::lower_forms, false, 5, 0, {3, 3, 2, 0}},
        {"span 5, the nearest excluded", {line_of({"a", "b", "c", "a", "b", "p", "a", "b", "c", "a", "b"})},
         NiveauReleve::lower_forms, false, 5, 1, {2, 2, 2, 0}},
        {"span 0 is never reached: the whole line", {line_of({"a", "b", "c", "a", "b", "p", "a", "b", "c", "a", "b"})},
         NiveauReleve::lower_forms, false, 0, 0, {4, 4, 2, 0}},
        {"sentence at level 0: the full stop ends the side, even among the excluded",
         {line_of({"a", ".", "b", "p", ".", "c"})}, NiveauReleve::lower_forms, true, 15, 2, {0, 0, 0, 0}},
        {"sentence at level 0, nothing excluded", {line_of({"a", ".", "b", "p", "?", "c"})},
         NiveauReleve::lower_forms, true, 15, 0, {0, 1, 0, 0}},
        {"sentence at level 2: the full stop ends the side, a tag without l= does not",
         {"<M f=a l=a_X >a <PC f=. l=PT >. <M f=b l=b_X >b <M f=p l=p_X >p <M f=zz >zz <M f=c l=c_X >c"},
         NiveauReleve::lemmas, true, 15, 0, {0, 1, 1, 0}},
        {"a pivot near itself: counted on its left, not on its right", {line_of({"p", "p"})},
         NiveauReleve::lower_forms, false, 15, 0, {0, 0, 0, 1}},
        {"a neighbour of two pivots counts for each", {line_of({"p", "a", "p"})}, NiveauReleve::lower_forms, false,
         15, 0, {2, 0, 0, 1}},
        {"no window crosses a line end", {line_of({"a", "b"}), line_of({"p"}), line_of({"c"})},
         NiveauReleve::lower_forms, false, 15, 0, {0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const bool lemmes = r.niveau == NiveauReleve::lemmas;
        const std::vector<std::string> pivots = {lemmes ? "p_X" : "p"};
        const std::vector<std::string> columns = lemmes ? std::vector<std::string>{"a_X", "b_X", "c_X", "p_X"}
                                                        : std::vector<std::string>{"a", "b", "c", "p"};
        const std::vector<std::string> liste;
        const MicroInput input{"d:/c", liste, pivots, columns, r.niveau, r.phrase, r.empan, r.exclus, "", 2, 10};
        MicroCounts counts;
        counts.matrice_comptes.assign(1, std::vector<std::int64_t>(4, 0));
        counts.totaux_lignes.assign(1, 0);
        counts.totaux_colonnes.assign(4, 0);
        MicroScanner scanner(input);
        for (const std::string& line : r.lines) scanner.scan_line(line, counts);
        EXPECT_EQ(counts.matrice_comptes[0], r.expected);
        std::int64_t sum = 0;
        for (std::int64_t v : r.expected) sum += v;
        EXPECT_EQ(counts.total_general, sum);
        EXPECT_EQ(counts.totaux_lignes[0], sum);
    }
}

class MacroCorpus : public vd::testing::ScratchCorpus {};

// The forms are counted lower-cased, and so are the items looked up: "Paris" and "ÉTAT" count their
// forms whatever their case; an item that folds to an earlier one's key counts nothing here, which is
// why the command drops such items first (distinct_items).
TEST_F(MacroCorpus, ItemsAreLookedUpLowerCasedAsTheFormsAreCounted) {
    write("d:/c/SORVEN_TT/A.txt", {"<VRDN_ATTR DATE=2001 >", "x", "<VRDN_ATTR DATE=2002 >", "x"});
    write("d:/c/SORVEN_TT/LEXINDEX/A.txt",
          {"<---------->", "<M f=Paris >\t2\t!", "<M f=paris >\t1\t!", std::string("<M f=État >\t1\t!"_w),
           "<---------->", "<M f=PARIS >\t4\t!", std::string("<M f=état >\t3\t!"_w)});
    const std::vector<std::string> liste = {"A"};
    const std::vector<std::string> items = {"Paris", std::string("ÉTAT"_w), "paris"};
    const MacroInput input{"d:/c", liste, items, "DATE", std::nullopt, 2, 3};
    const MacroCounts counts = count_macro_distribution(*files_, input);
    EXPECT_EQ(counts.items_colonnes, (std::vector<std::string>{"2001", "2002"}));
    EXPECT_EQ(counts.matrice_comptes, (std::vector<std::vector<std::int32_t>>{{3, 4}, {1, 3}, {0, 0}}));
}

// A date cut takes its characters from every date; one reaching past a date's end makes no column of
// what that date lacks: the counts stop and the refusal names the cut and the date.
TEST_F(MacroCorpus, DateCutsTakeTheirCharactersAndOneReachingPastADatesEndIsRefused) {
    write("d:/c/SORVEN_TT/A.txt", {"<VRDN_ATTR DATE=2001-03-15 >", "x", "<VRDN_ATTR DATE=1998-11 >", "x"});
    write("d:/c/SORVEN_TT/LEXINDEX/A.txt", {"<---------->", "<M f=paris >\t2\t!", "<---------->", "<M f=paris >\t5\t!"});
    const std::vector<std::string> liste = {"A"};
    const std::vector<std::string> items = {"paris"};
    struct Row {
        DateCut cut;
        std::vector<std::string> columns;
        std::string refusal;
    };
    const std::vector<Row> rows = {
        {{3, 2}, {"01", "98"}, ""},
        {{2, 1}, {"0", "9"}, ""},
        {{6, 2}, {"03", "11"}, ""},
        {{9, 2}, {}, "La plage 9-2 d\xE9passe la fin de la date \xAB 1998-11 \xBB (7 caract\xE8res) : rien n'a \xE9t\xE9 \xE9" "crit. Recommencez"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cut.debut);
        const MacroInput input{"d:/c", liste, items, "DATE", r.cut, 2, 3};
        const MacroCounts counts = count_macro_distribution(*files_, input);
        EXPECT_EQ(counts.date_refusal, r.refusal);
        EXPECT_EQ(macro_refusal(counts, "DATE").value_or(""), r.refusal);
        if (r.refusal.empty()) {
            EXPECT_EQ(counts.items_colonnes, r.columns);
        }
    }
}

// An item that folds to an earlier one's key is dropped, each key kept once under its first spelling, and
// named in the end message: at the levels of the forms by the fold of typed words, at the level of the
// lemmas as written.
TEST(DistinctItems, ItemsFoldingToAnEarlierOneAreCountedOnce) {
    const std::string coeur("cœur"_w), Coeur("Cœur"_w), COEUR("CŒUR"_w);
    struct Row {
        const char* name;
        std::function<std::string(std::string_view)> key_of;
        std::vector<std::string> items, kept, repris;
    };
    const std::vector<Row> rows = {
        {"macro: lower-cased, ligatures spelt out", macro_item_key, {coeur, "sang", Coeur, "coeur", COEUR, "Sang"},
         {coeur, "sang"}, {Coeur, "coeur", COEUR, "Sang"}},
        {"micro, forms as typed: the case tells them apart",
         [](std::string_view i) { return micro_item_key(i, NiveauReleve::written_forms); }, {coeur, Coeur, "coeur", COEUR},
         {coeur, Coeur, COEUR}, {"coeur"}},
        {"micro, lemmas: a line repeated", [](std::string_view i) { return micro_item_key(i, NiveauReleve::lemmas); },
         {"chat_SM", "Chat_SM", "chat_SM"}, {"chat_SM", "Chat_SM"}, {"chat_SM"}},
        {"no repeat", macro_item_key, {"a", "b"}, {"a", "b"}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const DistinctItems d = distinct_items(r.items, r.key_of);
        EXPECT_EQ(d.items, r.kept);
        EXPECT_EQ(d.repris, r.repris);
    }
    EXPECT_EQ(repeated_items_message({Coeur, COEUR}), "Items repris d'un item précédent, comptés une seule fois : Cœur, CŒUR"_w);
    EXPECT_EQ(repeated_items_message({}), "");
    // Twenty-one named whole; one more, and the twenty first are named and the rest counted.
    std::vector<std::string> many;
    for (int i = 1; i <= 21; ++i) many.push_back("m" + std::to_string(i));
    EXPECT_TRUE(repeated_items_message(many).ends_with(", m20, m21"));
    many.push_back("m22");
    EXPECT_TRUE(repeated_items_message(many).ends_with(", m19, m20 et 2 autres")) << repeated_items_message(many);
}

class MicroCorpus : public vd::testing::ScratchCorpus {};

TEST_F(MicroCorpus, ACriterionSelectsTextsByTheirHeaderAndLinesBeforeTheFirstHeaderAreNotScanned) {
    write("d:/c/SORVEN_TT/A.txt", {line_of({"p", "a"}), "<VRDN_ATTR LOC=X >", line_of({"p", "b"}),
                                    "<VRDN_ATTR LOC=Y >", line_of({"p", "c"})});
    const std::vector<std::string> liste = {"A"}, pivots = {"p"}, columns = {"a", "b", "c"};
    for (const auto& [critere, expected] : {std::pair<const char*, std::vector<std::int64_t>>{"", {0, 1, 1}},
                                            {"LOC=X", {0, 1, 0}}}) {
        SCOPED_TRACE(critere);
        const MicroInput input{"d:/c", liste, pivots, columns, NiveauReleve::lower_forms, true, 15, 0, critere, 2, 10};
        const MicroCounts counts = count_micro_distribution(*files_, input);
        EXPECT_EQ(counts.matrice_comptes[0], expected);
        EXPECT_EQ(micro_refusal(counts, critere), std::nullopt);
    }
    // A criterion in no header: said as such, not as co-occurrences that never occur.
    const MicroInput nowhere{"d:/c", liste, pivots, columns, NiveauReleve::lower_forms, true, 15, 0, "LOC=Z", 2, 10};
    EXPECT_EQ(micro_refusal(count_micro_distribution(*files_, nowhere), "LOC=Z"),
              std::string("Le critère LOC=Z ne figure dans aucun en-tête de texte : aucun texte n'est sélectionné."_w));
    const std::vector<std::string> other_pivots = {"q"};
    const MicroInput no_pivot{"d:/c", liste, other_pivots, columns, NiveauReleve::lower_forms, true, 15, 0, "LOC=X", 2, 10};
    EXPECT_TRUE(micro_refusal(count_micro_distribution(*files_, no_pivot), "LOC=X")->starts_with("Aucune cooccurrence "));
}

TEST_F(MicroCorpus, PastAMillionCooccurrencesTheTotalsAreScaledButNotTheCells) {
    const std::vector<std::string> liste, pivots = {"p"}, columns = {"a", "b"};
    const MicroInput input{"d:/c", liste, pivots, columns, NiveauReleve::lower_forms, true, 15, 0, "", 2, 10};
    MicroCounts counts;
    counts.matrice_comptes = {{1000005, 499995}};
    counts.totaux_lignes = {1500000};
    counts.totaux_colonnes = {1000005, 499995};
    counts.total_general = 1500000;
    ResultFolder folder(*files_, "d:/c/AFC_MICRO/m");
    write_micro_distribution(folder, input, counts);
    folder.commit();
    EXPECT_EQ(counts.total_general, 15000);
    EXPECT_EQ(counts.totaux_lignes[0], 150000);
    EXPECT_EQ(counts.totaux_colonnes, (std::vector<std::int64_t>{100000, 50000}));  // halves to even
    EXPECT_EQ(read("d:/c/AFC_MICRO/m/MICRO_BRUT.txt"), "\ta\tb\r\np\t1000005\t499995\r\n");
    // E = 100000 x 150000 / 15000 = 1,000,000: z = 5 / 1000, a half that rounds to the even 0.
    EXPECT_EQ(read("d:/c/AFC_MICRO/m/MICRO_ECARTS.txt"), "\ta\tb\r\np\t0\t-0,01\r\n");
}

}  // namespace
