// What the per-position record gives beside the index's own answers, against the matcher of
// query_counts_fixture.h: both ways of testing a sequence, the count box's order, contexts and
// cooccurrents walked through the record, and a corpus without the record.

#include "query_counts_fixture.h"
#include "same_answer.h"

using namespace vd;
using namespace vd::testing::query_counts;

namespace {

// At each place of a sequence's start item, the record's engine tests each other item by a set of its
// positions or by the record's numbers around the place, whichever its estimate finds cheaper, and the
// estimate counts what the session's earlier queries spent. Forced each way on the same sequences, both
// indexes and both case options, every count, place and text is the one the estimate's choice gives.
TEST(QueryCounts, BothWaysOfTestingASequenceGiveTheSameAnswer) {
    std::vector<Row> rows = sequences_of_two_and_three_items();
    rows.insert(rows.end(), sequences_of_frequent_units().begin(), sequences_of_frequent_units().end());
    for (const Row& row : rows)
        on_both_indexes_and_cases(row, [&](const OpenedIndex& index, QueryPanel panel) {
            panel.concordance = true;
            const auto run = [&](SequenceTest test) {
                PageGrid grid = page_grid_of(*indexes().cased.files, index.corpus);
                return EXECUTER_REQUETE(index.corpus, grid, panel, test);
            };
            const QueryResults cheaper = run(SequenceTest::cheaper);
            for (const SequenceTest forced : {SequenceTest::by_positions, SequenceTest::by_numbers}) {
                SCOPED_TRACE(forced == SequenceTest::by_positions ? "by positions" : "by numbers");
                vd::testing::expect_same_occurrences(run(forced), cheaper);
            }
        });
}

// A corpus without its per-position record (only a corpus built in memory has none: the opening refuses an
// index of this version without it) answers from the index's places, and its lemma, category and sequence
// answers are flagged as counts that may leave frequent forms and numbers out; a form typed alone has
// nothing more to gain.
TEST(QueryCounts, CorpusWithoutTheRecordSaysItsCountsArePartial) {
    const Texts& texts = tagged_units();
    const OpenCorpus& corpus = indexes().former.corpus;
    PageGrid grid = page_grid_of(*indexes().cased.files, corpus);
    QueryPanel panel;
    panel.mode = 2;
    panel.texte = "$V3a";
    const QueryResults category = EXECUTER_REQUETE(corpus, grid, panel);
    EXPECT_TRUE(category.counts_without_record);
    EXPECT_GT(category.nb_occurrences, 0);
    EXPECT_LT(category.nb_occurrences, count(texts, 2, "$V3a", false));
    panel.mode = 0;
    panel.texte = "maison";
    const QueryResults form = EXECUTER_REQUETE(corpus, grid, panel);
    EXPECT_FALSE(form.counts_without_record);
    EXPECT_EQ(form.nb_occurrences, count(texts, 0, "maison", false));
}

// Through the record, a category's or lemma's count box lists first the tags in the order the index lists
// them, as an index without the record lists them, then the tags only the record holds (numbers,
// post-clitics).
TEST(QueryCounts, ThroughTheRecordTheCountBoxKeepsTheIndexsOrder) {
    const OpenedIndex& former = indexes().former;
    for (const char* texte : {"$V", "$s", "$SF", "$p", "$DFS", "être_V", "un_DFS"}) {
        SCOPED_TRACE(texte);
        QueryPanel panel;
        panel.mode = 2;
        panel.texte = from_utf8(texte);
        PageGrid by_pages = page_grid_of(*indexes().cased.files, former.corpus);
        const QueryResults p = EXECUTER_REQUETE(former.corpus, by_pages, panel);
        ASSERT_FALSE(p.tab_balises_item.empty());
        PageGrid by_record = page_grid_of(*indexes().cased.files, indexes().cased.corpus);
        const QueryResults r = EXECUTER_REQUETE(indexes().cased.corpus, by_record, panel);
        ASSERT_GE(r.tab_balises_item.size(), p.tab_balises_item.size());
        EXPECT_TRUE(std::equal(p.tab_balises_item.begin(), p.tab_balises_item.end(), r.tab_balises_item.begin()));
    }
}

// An index whose lexicons list tags no text shows (per-text files edited by hand): the record holds
// fewer of the index's tags than the index has, and an inflection alone still lists its tags in the
// index's order, the record's other tags (numbers, post-clitics) after them.
TEST(QueryCounts, TagsNoTextShowsLeaveTheIndexsOrderAsItIs) {
    // As many such tags as the record has tags the index does not hold.
    const auto with_unshown_tags = [](const OpenCorpus& opened) {
        OpenCorpus corpus = opened;
        for (std::size_t i = 0; i < indexes().cased.corpus.record.table().size(); ++i) {
            const std::string form = "zzz" + std::to_string(i);
            const std::string_view tag = corpus.tables.keep_file("<M f=" + form + " l=zzz_SF x=s >");
            corpus.tables.lexindex.append_kept(CASIER_MOT(form), tag, TagEntry{1, {}, 0});
        }
        return corpus;
    };
    const OpenCorpus record = with_unshown_tags(indexes().cased.corpus), former = with_unshown_tags(indexes().former.corpus);
    for (const char* texte : {"$s", "$p"}) {
        SCOPED_TRACE(texte);
        QueryPanel panel;
        panel.mode = 2;
        panel.texte = texte;
        PageGrid a = page_grid_of(*indexes().cased.files, record), b = page_grid_of(*indexes().cased.files, former);
        const QueryResults by_record = EXECUTER_REQUETE(record, a, panel), by_pages = EXECUTER_REQUETE(former, b, panel);
        // The index's tags that some text shows, in the index's order, open the record's list.
        std::vector<std::string_view> shown;
        for (const std::string_view tag : by_pages.tab_balises_item)
            if (!tag.starts_with("<M f=zzz")) shown.push_back(tag);
        ASSERT_FALSE(shown.empty());
        ASSERT_GE(by_record.tab_balises_item.size(), shown.size());
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), by_record.tab_balises_item.begin()));
    }
}

// The concordance contexts and the cooccurrents, walked through the per-position record, are those
// the token pages give, place for place, under every window option; queries whose count both indexes
// give whole.
TEST(QueryCounts, ContextsAndCooccurrentsThroughTheRecordAreThoseOfThePages) {
    struct Window {
        bool empan;
        std::int32_t cote;
        const char* longueur;
        bool phrase;
    };
    const Window windows[] = {{false, 0, "15", true}, {true, 0, "3", false}, {true, 1, "5", true}, {true, 2, "2", false}};
    const auto sites_of = [](const QueryResults& r, bool lemme, const OpenCorpus& corpus, PageGrid& grid) {
        const BucketTable<Cooccurrent>& table = lemme ? r.cooc_lemmes : r.cooc_formes;
        std::vector<std::string> lines;
        for (const BucketKey b : all_buckets())
            for (std::size_t e = 0; e < table.count(b); ++e) {
                std::string line = table.key(b, e) + " " + std::to_string(table.value(b, e).nb) + ":";
                const auto sites = cooccurrent_sites(r, corpus, grid, table.key(b, e), lemme);
                EXPECT_EQ(sites.size(), static_cast<std::size_t>(table.value(b, e).nb)) << table.key(b, e);
                for (const CooccurrentSite& site : sites)
                    line += " " + std::to_string(site.texte) + "-" + std::to_string(site.k) + "/" +
                            std::to_string(site.longueur) + "/" + std::to_string(site.occurrence);
                lines.push_back(line);
            }
        return lines;
    };
    for (const Row& row : std::vector<Row>{{0, "maison"}, {2, "maison_SF"}, {0, "la maison"}, {2, "$SF de"}})
        for (const Window& w : windows) {
            SCOPED_TRACE(std::string(row.texte) + ", span " + w.longueur);
            QueryPanel panel;
            panel.mode = row.mode;
            panel.texte = from_utf8(row.texte);
            panel.concordance = panel.micro_distribution = true;
            panel.empan_limite = w.empan;
            panel.cote_empan = w.cote;
            panel.longueur_empan = w.longueur;
            panel.limite_phrase = w.phrase;
            PageGrid by_record = page_grid_of(*indexes().cased.files, indexes().cased.corpus);
            PageGrid by_pages = page_grid_of(*indexes().cased.files, indexes().former.corpus);
            const QueryResults r = EXECUTER_REQUETE(indexes().cased.corpus, by_record, panel);
            const QueryResults p = EXECUTER_REQUETE(indexes().former.corpus, by_pages, panel);
            ASSERT_GT(r.nb_occurrences, 0);
            ASSERT_EQ(r.nb_occurrences, p.nb_occurrences);
            EXPECT_GT(r.nb_unites_contextes, 0);
            EXPECT_EQ(r.nb_unites_contextes, p.nb_unites_contextes);
            EXPECT_EQ(r.tab_contexte_gauche, p.tab_contexte_gauche);
            EXPECT_EQ(r.tab_contexte_droit, p.tab_contexte_droit);
            for (const bool lemme : {false, true})
                EXPECT_EQ(sites_of(r, lemme, indexes().cased.corpus, by_record), sites_of(p, lemme, indexes().former.corpus, by_pages));
        }
}

// Sequences that the texts hold only across the end of one text and the start of the next, within one
// file or from one file to the next: none is an occurrence.
TEST(QueryCounts, NoSequenceSpansTwoTexts) {
    const Texts& texts = tagged_units();
    Texts joined(1);
    for (const auto& text : texts) joined[0].insert(joined[0].end(), text.begin(), text.end());
    const std::vector<Row> rows = {{0, "carreaux . Chapitre"}, {0, ". Chapitre"}, {0, "maison maison"},
                                   {2, "$SF maison_SF"}, {2, "maison_SF $SF"}, {0, "voit la maison maison"}};
    for (const Row& row : rows) {
        EXPECT_EQ(count(texts, row.mode, row.texte, false), 0) << row.texte;
        EXPECT_GT(count(joined, row.mode, row.texte, false), 0) << row.texte << ": the texts joined hold it";
    }
    expect_counts(rows, false);
}

// A form typed with "œ" is looked for as the tagged texts spell it ("oe"); a lemma as the dictionary
// spells it, with "œ" (œil_SM) or without (soeur_SF).
TEST(QueryCounts, LigaturesAreSpeltAsTheTextsSpellThem) {
    const Texts& texts = tagged_units();
    for (const auto& [typed, spelt] : {std::pair{"cœur", "coeur"}, {"Œil", "OEil"}, {"sœur_SF", "soeur_SF"},
                                       {"œil_SM", "œil_SM"}, {"cœur de", "coeur de"}, {"sœur_SF .", "soeur_SF ."},
                                       {"*œur", "*oeur"}}) {
        SCOPED_TRACE(typed);
        const std::int32_t mode = std::string_view(typed).find_first_of("_$") == std::string_view::npos ? 0 : 2;
        QueryPanel panel;
        panel.mode = mode;
        panel.texte = from_utf8(typed);
        PageGrid grid = page_grid_of(*indexes().folded.files, indexes().folded.corpus);
        const std::int64_t expected = count(texts, mode, from_utf8(spelt), false);
        ASSERT_GT(expected, 0);
        EXPECT_EQ(EXECUTER_REQUETE(indexes().folded.corpus, grid, panel).nb_occurrences, expected);
    }
}

}  // namespace