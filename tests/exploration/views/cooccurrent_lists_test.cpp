// The cooccurrent lists: formats, thresholds, orders, marks and the look-up of the double click.

#include "exploration/views/cooccurrent_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/text.h"
#include "toolkit/bucket_keys.h"

namespace vd {
namespace {

struct Table {
    BucketTable<Cooccurrent> cooc;
    std::map<std::string, std::int64_t> freq;

    void add(const std::string& w, std::int32_t k, std::int64_t f) {
        Cooccurrent c;
        c.nb = k;
        cooc.append(CASIER_MOT(w), w, c);
        freq[w] = f;
    }
    CooccurrentListTexts lists(double part, std::map<std::string, std::int32_t> items = {},
                               std::vector<MapMark>* marks = nullptr) const {
        return LISTES_COOCCURRENTS(
            cooc, part,
            [this](std::string_view w) {
                const auto it = freq.find(std::string(w));
                return it == freq.end() ? std::int64_t{0} : it->second;
            },
            [items](std::string_view w) {
                const auto it = items.find(std::string(w));
                return it == items.end() ? 0 : it->second;
            },
            marks);
    }
};

TEST(FullListLine, CountEndsInColumn28AndLongFormsAreCut) {
    EXPECT_EQ(full_list_line("abcdefghij", 12), "abcdefghij" + std::string(16, ' ') + "12");
    const std::string thirty(30, 'x');
    EXPECT_EQ(full_list_line(thirty, 9), std::string(25, 'x') + " 9");
    EXPECT_EQ(full_list_line("maison", 12345), "maison" + std::string(17, ' ') + "12345");
}

TEST(CooccurrentLists, FrequentThresholdsAndTheFrequentLineFormat) {
    Table t;
    t.add("huit", 8, 1);    // e = 0.5, k = 8: frequent
    t.add("sept", 7, 4);    // e = 2, k = 7: not
    t.add("trois", 3, 5);   // e = 2.5: frequent
    const std::string thirty = "anticonstitutionnellementxx" "abc";
    t.add(thirty, 9, 2);    // shown whole here, cut in the full lists
    const CooccurrentListTexts out = t.lists(0.5);
    // z(huit) = (8 - 0.5) / 0.5 = 15; z(trois) = 0.5 / sqrt(1.25) = 0.447.. -> 0.45; z(30 chars) = 8 / 0.707 = 11.31
    EXPECT_EQ(out.frequentes, "15\t8\thuit\r\n11,31\t9\t" + thirty + "\r\n0,45\t3\ttrois\r\n");
    EXPECT_NE(out.alpha.find(thirty.substr(0, 25) + " 9\r\n"), std::string::npos);
    EXPECT_EQ(out.alpha.find(thirty), std::string::npos);
}

TEST(CooccurrentLists, ExtremeDeviationsCloseAndOpenTheFrequentList) {
    Table t;
    t.add("rare", 1, 400);   // e = 200, s = 10: z = -19.9, bucket 0
    t.add("moyen", 10, 16);  // e = 8, s = 2: z = 1
    t.add("moins", 1, 72);   // e = 36, s = sqrt(18): z = -8.25, bucket 0 as well, after "rare"? no: visit order
    t.add("fort", 1000, 8);  // z far above 25: bucket 2000
    const CooccurrentListTexts out = t.lists(0.5);
    EXPECT_EQ(out.frequentes.substr(0, out.frequentes.find("\r\n")), "704,28\t1000\tfort");
    EXPECT_NE(out.frequentes.find("1\t10\tmoyen\r\n"), std::string::npos);
    // Lines of one bucket keep the order of the visit: length class 4 ("fort", "rare") before 5.
    EXPECT_TRUE(out.frequentes.ends_with("-19,9\t1\trare\r\n-8,25\t1\tmoins\r\n"));
}

TEST(CooccurrentLists, AlphabeticalAndCountOrders) {
    Table t;
    t.add(std::string("été"_w), 2, 0);
    t.add("etat", 2, 0);
    t.add("Zebre", 3, 0);
    t.add("big", 12000, 0);
    t.add("aaa", 10000, 0);
    const CooccurrentListTexts out = t.lists(0.1);
    const auto line = [](std::string_view w, std::int64_t k) { return full_list_line(w, k) + "\r\n"; };
    // Keys without accents nor capitals: aaa, big, etat, ete, zebre.
    EXPECT_EQ(out.alpha, line("aaa", 10000) + line("big", 12000) + line("etat", 2) + line("été"_w, 2) + line("Zebre", 3));
    // Counts above 10,000 go with those of 10,000, at the head; alphabetical within a count.
    EXPECT_EQ(out.num, line("aaa", 10000) + line("big", 12000) + line("Zebre", 3) + line("etat", 2) + line("été"_w, 2));
    EXPECT_EQ(out.frequentes.find("Zebre"), std::string::npos);  // corpus frequency 0: e = 0, k < 8
}

TEST(CooccurrentLists, MapMarksAboveOnePointFive) {
    // The cooccurrent windows hold a fifth of the corpus, f = 250,000: e = 50,000, s = 200.
    Table t;
    t.add("egal", 50300, 250000);     // z = 1.5: no mark
    t.add("orange", 50302, 250000);   // z = 1.51
    t.add("rouge", 50402, 250000);    // z = 2.01
    t.add("absent", 60000, 250000);   // no map item of that label
    std::vector<MapMark> marks;
    t.lists(0.2, {{"egal", 1}, {"orange", 2}, {"rouge", 3}}, &marks);
    ASSERT_EQ(marks.size(), 2u);
    // Visit order: length class 5 ("rouge") before 6 ("orange").
    EXPECT_EQ(marks[0].item, 3);
    EXPECT_TRUE(marks[0].rouge);
    EXPECT_EQ(marks[1].item, 2);
    EXPECT_FALSE(marks[1].rouge);
}

TEST(CooccurrentLists, RoundingOfTheDeviation) {
    EXPECT_EQ(cooccurrent_deviation(50302, 250000, 0.2), 1.51);
    EXPECT_EQ(cooccurrent_deviation(5, 0, 0.5), 0);   // frequency 0
    EXPECT_EQ(cooccurrent_deviation(5, 10, 1.0), 0);  // windows over the whole corpus
}

// Literals named once (Debian's clang 14 fails on a "_w" literal inside a table's rows).
const std::string_view ete_capital = "Été"_w, ete = "été"_w, etat = "état"_w, etat_capitals = "ÉTAT"_w;

// A cooccurrent form's frequency sums the index's spellings that lower-case to it: its own and those with
// capitals, in its bucket or, for an initial "é" or "ê", in that of "e" (Etat lower-cases to état). In an
// index without case distinction, its own entry alone.
TEST(LoweredFormFrequencies, SumsTheSpellingsThatLowerCaseToTheForm) {
    const auto tables_of = [](std::vector<std::pair<std::string_view, std::int64_t>> forms) {
        ExplorationTables tables;
        for (const auto& [key, frequence] : forms) {
            KeyEntry entry;
            entry.frequence = frequence;
            tables.formes.append(CASIER_MOT(key), key, entry);
        }
        return tables;
    };
    const ExplorationTables keeping = tables_of({{"Paris", 3}, {"paris", 4}, {"PARIS", 2}, {ete_capital, 1}, {"Etat", 2},
                                                 {etat, 5}, {etat_capitals, 1}, {"Paul", 6}});
    const ExplorationTables folding = tables_of({{"paris", 4}, {etat, 5}});
    struct Row {
        const char* name;
        const ExplorationTables& tables;
        std::string_view form;
        std::int64_t frequence;
    };
    const Row rows[] = {
        {"its own and its capitals", keeping, "paris", 9},
        {"capitals alone", keeping, ete, 1},
        {"an initial E from the bucket of e", keeping, etat, 8},
        {"capitals of another form", keeping, "paul", 6},
        {"none", keeping, "pain", 0},
        {"without case distinction", folding, "paris", 4},
        {"without case distinction, an initial é", folding, etat, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoweredFormFrequencies frequencies(row.tables);
        EXPECT_EQ(frequencies(row.form), row.frequence);
        EXPECT_EQ(frequencies(row.form), row.frequence);  // once its buckets are summed
    }
}

TEST(FindCutKey, AnEntryLongerThan25IsFoundByItsCutOnly) {
    BucketTable<Cooccurrent> table;
    const std::string longer = "anticonstitutionnellement" "ment";
    const std::string cut = longer.substr(0, 25);
    table.append(CASIER_MOT(longer), longer, Cooccurrent{2});
    table.append(CASIER_MOT("maison"), "maison", Cooccurrent{1});
    EXPECT_EQ(find_cut_key(table, CASIER_MOT(longer), longer), nullptr);
    const std::string* found = find_cut_key(table, CASIER_MOT(cut), cut);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, longer);
    ASSERT_NE(find_cut_key(table, CASIER_MOT("maison"), "maison"), nullptr);
    EXPECT_EQ(find_cut_key(table, CASIER_MOT("maiso"), "maiso"), nullptr);
    EXPECT_EQ(find_cut_key(table, CASIER_MOT(""), ""), nullptr);
}

}  // namespace
}  // namespace vd
