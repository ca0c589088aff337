#include "exploration/index/query_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <thread>
#include <utility>
#include <string>
#include <vector>

#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "query_fixture.h"
#include "same_answer.h"
#include "support/bytes.h"
#include "toolkit/tagged_line_split.h"

using namespace vd;
using namespace vd::testing;

namespace {

std::vector<std::vector<std::string>> texts() { return three_texts(); }

const FixtureIndex& cased() {
    static const FixtureIndex index(texts(), false);
    return index;
}
const FixtureIndex& folded() {
    static const FixtureIndex index(texts(), true);
    return index;
}

std::vector<std::string> forms_of(const QueryResults& r) {
    std::vector<std::string> forms;
    for (const std::string_view tag : r.tab_balises_item) forms.emplace_back(ANALYSER_BALISE(tag).forme_balise);
    return forms;
}

const Cooccurrent* cooc(const BucketTable<Cooccurrent>& table, std::string_view key, std::string_view bucket_word) {
    const BucketKey b = CASIER_MOT(bucket_word);
    const std::size_t at = table.find(b, key);
    return at == BucketTable<Cooccurrent>::npos ? nullptr : &table.value(b, at);
}

// A query and what it says of itself: its messages, the occurrences it finds, and whether it says
// that the index lacks what it asks (then no "aucune occurrence" label).
struct SaidRow {
    const char* name;
    QueryPanel query;
    std::vector<std::string> messages;
    std::int32_t occurrences;
    bool not_in_index;
};

void expect_said(const FixtureIndex& index, const std::vector<SaidRow>& rows) {
    for (const SaidRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QueryResults r = index.run(row.query);
        EXPECT_EQ(r.messages, row.messages);
        EXPECT_EQ(r.nb_occurrences, row.occurrences);
        EXPECT_EQ(r.not_in_index, row.not_in_index);
        EXPECT_EQ(r.aucune_occurrence, row.occurrences == 0 && !row.not_in_index);
    }
}

std::size_t entries(const BucketTable<Cooccurrent>& table) {
    std::size_t n = 0;
    for (std::int32_t l = 0; l < nb_length_classes; ++l)
        for (std::int32_t c = 0; c < nb_letter_classes; ++c) n += table.count({l, c});
    return n;
}

}  // namespace

TEST(QueryEngine, DecodesPositionsAndFindsTheirTexts) {
    std::vector<std::int32_t> positions{7};
    DECODER_POSITIONS("\x22\x23\x21\x22\x23\x22\x22", positions);  // 220, 221 and one byte left over
    EXPECT_EQ(positions, (std::vector<std::int32_t>{7, 220, 221}));
    DECODER_POSITIONS("", positions);
    EXPECT_EQ(positions.size(), 3u);
    const std::vector<std::int64_t> fins{0, 17, 32, 35};
    EXPECT_EQ(text_of_position(fins, 1), 1);
    EXPECT_EQ(text_of_position(fins, 17), 1);
    EXPECT_EQ(text_of_position(fins, 18), 2);
    EXPECT_EQ(text_of_position(fins, 35), 3);
    EXPECT_EQ(text_of_position(fins, 36), 0);
}

TEST(QueryEngine, ResolvesFormsTruncationsAndCase) {
    struct Row {
        const char* texte;
        bool casse;
        bool sans_casse;
        std::vector<std::string> forms;
        std::vector<std::string> messages;
    };
    const std::string asterisk(std::string("Il ne doit pas figurer d'astérisque ailleurs qu'en début ou en fin de saisie"_w));
    const Row rows[] = {
        // File order: length class outer, letter class inner, entries in order of appearance.
        {"*tion", false, false, {"nation", "ration", "station"}, {}},
        {"*ion*", false, false, {"nation", "ration", "ionique", "station"}, {}},
        {"cha*", false, false, {"chat", "chats"}, {}},
        {"ch*at", false, false, {}, {asterisk}},
        {"*ch*at", false, false, {}, {asterisk}},
        {"a*", false, false, {}, {}},
        // "non" finds every spelling that lower-cases to the word typed, whatever the index folds; "oui"
        // the spelling typed. The text holds "Paris" once and "paris" once.
        {"Paris", false, false, {"Paris", "paris"}, {}},
        {"Paris", true, false, {"Paris"}, {}},
        {"Paris", false, true, {"Paris", "paris"}, {}},
        {"Paris", true, true, {"Paris"}, {}},
        {"paris", true, true, {"paris"}, {}},
        {"PARIS", false, false, {"Paris", "paris"}, {}},
        // "Etat" lower-cases to "état", filed in another bucket than the "E" of an index that tells case apart.
        {"état", false, false, {"Etat"}, {}},
        {"Etat", true, false, {"Etat"}, {}},
        {"etat", false, false, {}, {}},
        // Truncations take the case option as forms do.
        {"Par*", false, false, {"Paris", "paris"}, {}},
        {"Par*", true, false, {"Paris"}, {}},
        {"Par*", true, true, {"Paris"}, {}},
        {"par*", false, true, {"Paris", "paris"}, {}},
        {"Eta*", false, false, {"Etat"}, {}},
        {"éta*", false, false, {"Etat"}, {}},
        {"*ARIS", false, false, {"Paris", "paris"}, {}},
        {"*ARIS", true, false, {}, {}},
    };
    for (const Row& row : rows) {
        QueryPanel q = panel(0, from_utf8(row.texte));
        q.casse = row.casse;
        const QueryResults r = (row.sans_casse ? folded() : cased()).run(q);
        EXPECT_EQ(forms_of(r), row.forms) << row.texte << " casse " << row.casse << " index " << row.sans_casse;
        EXPECT_EQ(r.messages, row.messages) << row.texte;
        EXPECT_EQ(r.libelle_requete, q.texte);
    }
}

TEST(QueryEngine, ChecksComeInOrderAndStopTheQuery) {
    QueryPanel q = panel(0, "");
    q.empan_limite = true;
    q.longueur_empan = "";
    QueryResults r = cased().run(q);
    EXPECT_EQ(r.messages, (std::vector<std::string>{"Vous devez saisir un nombre dans le champ de longueur d'empan",
                                                    std::string("Vous n'avez rien saisi dans le champ coché."_w)}));
    EXPECT_FALSE(r.valide);
    EXPECT_TRUE(r.montrer_parametres);
    EXPECT_EQ(r.nb_occurrences, 0);
    EXPECT_FALSE(r.aucune_occurrence);

    q = panel(0, "chat");
    q.empan_limite = true;
    q.longueur_empan = "5a";
    r = cased().run(q);
    EXPECT_EQ(r.focus, "CFPE_long");
    EXPECT_FALSE(r.valide);
    EXPECT_TRUE(r.tab_balises_item.empty());

    // A truncated word in the lemma field: one message, the one that fits (it lacks no suffix).
    r = cased().run(panel(2, "chat*"));
    EXPECT_EQ(r.messages, (std::vector<std::string>{"Aucune troncature n'est admise pour la saisie d'un lemme"}));

    r = cased().run(panel(-1, "chat"));
    EXPECT_EQ(r.messages, (std::vector<std::string>{std::string("Vous n'avez rien saisi dans le champ coché."_w)}));

    r = cased().run(panel(1, "chat\r\nch*"));
    EXPECT_TRUE(r.requete_arretee);
    EXPECT_EQ(r.messages, (std::vector<std::string>{"Aucune troncature n'est admise dans le cas d'une saisie multiple"}));
    // A "*" that ends a category code is part of the code; any other is a truncation. A category typed
    // alone in the lemma field is the one-item sequence it is with a blank after it.
    struct Row {
        std::int32_t mode;
        const char* texte;
        bool valide;
    };
    const Row rows[] = {
        {2, "la_O*", true},   {2, "$O*", true},      {2, "$B la_O*", true},  {3, "la_O*\r\nchat_SM", true},
        {2, "$SM", true},     {2, "$V3s", true},     {2, "la_O**", false},   {2, "la*_O", false},
        {2, "la_o*", false},  {2, "*_O", false},     {2, "chat *", false},   {3, "chat*\r\nla_O*", false},
        {2, "$*", false},     {2, "SM", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.texte);
        EXPECT_EQ(cased().run(panel(row.mode, row.texte)).valide, row.valide);
    }
    r = cased().run(panel(2, "$SM"));
    EXPECT_EQ(r.nb_occurrences, 6);  // chat, est (noun), paris, chat, Etat, chats
    EXPECT_EQ(r.nb_items, 1);
}

TEST(QueryEngine, ResolvesListsAndLemmas) {
    QueryResults r = cased().run(panel(1, "Chat\r\n\r\nest_V\r\nEST"));
    EXPECT_EQ(r.messages, (std::vector<std::string>{"Cette liste ne doit pas contenir de lemmes"}));
    EXPECT_EQ(forms_of(r), (std::vector<std::string>{"chat", "est", "est"}));
    EXPECT_EQ(r.libelle_requete, "Chat_LISTE");
    EXPECT_EQ(r.nb_occurrences, 2 + 3);

    QueryPanel q = panel(1, "Chat\r\nest");
    q.casse = true;  // a tag is kept only when its form is the line as typed
    EXPECT_EQ(forms_of(cased().run(q)), (std::vector<std::string>{"est", "est"}));

    // A lemma listed twice is one item: its places once, and the line named.
    r = cased().run(panel(3, "chat_SM\r\nchien\r\nchat_SM"));
    EXPECT_EQ(forms_of(r), (std::vector<std::string>{"chat", "chats"}));
    EXPECT_EQ(r.libelle_requete, "chat_SM_LISTE");
    EXPECT_EQ(r.messages, (std::vector<std::string>{std::string("Items repris d'un item précédent, comptés une seule fois : chat_SM"_w)}));

    r = cased().run(panel(2, "pomme_de_terre_SF"));
    EXPECT_EQ(forms_of(r), (std::vector<std::string>{"pomme_de_terre"}));
    EXPECT_EQ(r.nb_occurrences, 1);
    EXPECT_EQ(cased().run(panel(3, "pomme_de_terre_SF")).nb_occurrences, 1);
}

// A no-break space or a tab typed in a field is a blank: the query counts as typed with plain blanks
// (a list line trimmed, a sequence cut, a truncation trimmed), and a field of blanks holds nothing.
TEST(QueryEngine, EveryTypedBlankIsABlank) {
    struct Row {
        std::int32_t mode;
        const char* typed;
        const char* plain;
    };
    const Row rows[] = {
        {1, "chat\xA0\r\nest", "chat\r\nest"},
        {1, "\tchat \xA0\r\nest", "chat\r\nest"},
        {0, "le\xA0" "chat", "le chat"},
        {0, "\xA0" "chat", " chat"},
        {0, "cha*\xA0", "cha*"},
        {2, "le_D\tchat_SM", "le_D chat_SM"},
        {2, "\xA0" "chat_SM", " chat_SM"},
        {3, "chat_SM\xA0\r\n\tle_D", "chat_SM\r\nle_D"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.plain);
        const QueryResults plain = cased().run(panel(row.mode, row.plain));
        const QueryResults typed = cased().run(panel(row.mode, row.typed));
        ASSERT_GT(plain.nb_occurrences, 0);
        EXPECT_EQ(typed.nb_occurrences, plain.nb_occurrences);
        EXPECT_EQ(typed.tab_corpus_occ, plain.tab_corpus_occ);
        EXPECT_EQ(typed.messages, plain.messages);
        EXPECT_EQ(typed.libelle_requete, plain.libelle_requete);
    }
    const std::vector<std::string> nothing{std::string("Vous n'avez rien saisi dans le champ coché."_w)};
    for (const auto& [mode, blanks] : std::vector<std::pair<std::int32_t, std::string>>{
             {0, " \xA0\t"}, {1, "\xA0\r\n \r\n"}, {2, " "}, {3, "\r\n\xA0"}}) {
        SCOPED_TRACE(mode);
        const QueryResults r = cased().run(panel(mode, blanks));
        EXPECT_EQ(r.messages, nothing);
        EXPECT_FALSE(r.valide);
        EXPECT_FALSE(r.aucune_occurrence);
        EXPECT_TRUE(r.montrer_parametres);
    }
}

TEST(QueryEngine, RecordsOccurrencesTagAfterTagAndOrdersThemByPosition) {
    QueryPanel q = panel(0, "est");
    q.concordance = true;
    const QueryResults r = cased().run(q);
    EXPECT_EQ(r.repartition_occ, "est 2\r\nest 1\r\n");
    EXPECT_EQ(r.nb_occurrences_prevu, 3);
    EXPECT_EQ(r.nb_occurrences, 3);
    EXPECT_EQ(r.tab_texte_occ, (std::vector<std::int32_t>{0, 1, 2, 1}));
    EXPECT_EQ(r.ordre_occ, (std::vector<std::int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(r.rang_occ, (std::vector<std::int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(r.tab_position_occ, (std::vector<std::int32_t>{0, 9, 26, 34}));
    EXPECT_EQ(r.tab_longueur_occ, (std::vector<std::int32_t>{0, 3, 3, 3}));
    EXPECT_EQ(r.tab_occ_par_texte, (std::vector<std::int32_t>{0, 2, 1, 0}));
    EXPECT_EQ(r.tab_occ_par_valeur, (std::vector<std::int32_t>{0, 3}));
    EXPECT_TRUE(r.afficher_concordance);
    EXPECT_TRUE(r.menus_resultats);
}

TEST(QueryEngine, FindsTheTagsOfAFoldingIndexUnderTheirLowerCasedBucket) {
    PageGrid grid = folded().grid();
    const QueryResults r = folded().run(grid, panel(0, "Etat"));
    EXPECT_EQ(forms_of(r), (std::vector<std::string>{"Etat"}));
    EXPECT_EQ(r.nb_occurrences_prevu, 1);
    EXPECT_EQ(r.nb_occurrences, 1);
    EXPECT_EQ(occurrence_span(r, grid, 1).k, 43);
}

TEST(QueryEngine, ReadsAPageOnlyWhenAnOutputNeedsItsText) {
    // No concordance, window or sequence needs the text: no page is read, and the offsets come from
    // the page of an occurrence only when asked for, as a query that read them would have recorded.
    PageGrid grid = cased().grid();
    const std::int32_t before = cased().pages_read;
    QueryPanel q = panel(0, "est");
    q.macro_distribution = true;
    const QueryResults r = cased().run(grid, q);
    EXPECT_EQ(cased().pages_read, before);
    EXPECT_TRUE(r.offsets_deferred);
    EXPECT_EQ(r.tab_occ_par_texte, (std::vector<std::int32_t>{0, 2, 1, 0}));
    q.concordance = true;
    const QueryResults read = cased().run(q);
    EXPECT_FALSE(read.offsets_deferred);
    for (std::int32_t o = 1; o <= 3; ++o) {
        EXPECT_EQ(occurrence_span(r, grid, o).k, read.tab_position_occ[static_cast<std::size_t>(o)]);
        EXPECT_EQ(occurrence_span(r, grid, o).longueur, read.tab_longueur_occ[static_cast<std::size_t>(o)]);
    }
    // A one-item mixed sequence is settled by its tag: no page either.
    const std::int32_t reads = cased().pages_read;
    const QueryResults one = cased().run(panel(2, "$SMs "));
    EXPECT_EQ(one.nb_occurrences, 4);  // chat twice, the noun "est", "Etat"
    EXPECT_EQ(cased().pages_read, reads);
}

TEST(QueryEngine, ThroughTheRecordASequenceReadsPagesOnlyForWhatIsShown) {
    // A sequence through the per-position record is found by its units' tag numbers: no page is read
    // for its count, and its spans come from its pages when asked for, as a concordance records them.
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "sequence_through_record";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FixtureIndex index(three_texts(), false);
    index.corpus.record = fixture_record(three_texts(), folder.string(), index.corpus.taille_corpus);
    const struct {
        std::int32_t mode;
        const char* texte;
        std::int32_t found;
    } rows[] = {{2, "le_D $SM", 3}, {0, "chat est", 1}, {2, "la $SF", 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.texte);
        PageGrid grid = index.grid();
        const std::int32_t before = index.pages_read;
        const QueryResults r = index.run(grid, panel(row.mode, row.texte));
        EXPECT_EQ(index.pages_read, before);
        ASSERT_EQ(r.nb_occurrences, row.found);
        EXPECT_TRUE(r.offsets_deferred);
        QueryPanel q = panel(row.mode, row.texte);
        q.concordance = true;
        const QueryResults read = index.run(q);
        ASSERT_EQ(read.nb_occurrences, row.found);
        EXPECT_FALSE(read.offsets_deferred);
        for (std::int32_t o = 1; o <= row.found; ++o) {
            EXPECT_EQ(occurrence_span(r, grid, o).k, read.tab_position_occ[static_cast<std::size_t>(o)]);
            EXPECT_EQ(occurrence_span(r, grid, o).longueur, read.tab_longueur_occ[static_cast<std::size_t>(o)]);
        }
    }
}

TEST(QueryEngine, ARecordCompanionIsMadeOnceAndSharedByTheRecordsCopies) {
    // What the engine settles once per index lives with the record's data: every copy sees it, a record
    // loaded again starts without it, and an absent record holds none.
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "record_companion";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::int64_t taille = cased().corpus.taille_corpus;
    const UnitRecord record = fixture_record(three_texts(), folder.string(), taille);
    const UnitRecord copy = record;
    std::int32_t made = 0;
    const auto make = [&] {
        ++made;
        return std::make_shared<std::int32_t>(made);
    };
    const std::shared_ptr<void> first = record.companion(make);
    EXPECT_EQ(copy.companion(make), first);
    EXPECT_EQ(made, 1);
    const UnitRecord reloaded = fixture_record(three_texts(), folder.string(), taille);
    EXPECT_NE(reloaded.companion(make), first);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(UnitRecord{}.companion(make), nullptr);
    EXPECT_EQ(made, 2);
}

TEST(QueryEngine, ARecordGivesEachTagItsPlacesHoweverManyTagsAreAsked) {
    // Three thousand tags of three categories and a few codes, each at a handful of positions spread over
    // the corpus, asked for in an order unlike that of their places in the file: a few tags, then all.
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "record_places";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    constexpr std::uint32_t tags = 3000, taille = 5 * tags;
    std::string lines;
    for (std::uint32_t n = 0; n < tags; ++n) {
        const char* categories[] = {"SM", "SF", "V"};
        lines += "<M f=w" + std::to_string(n) + " l=w" + std::to_string(n) + "_" + categories[n % 3] + " x=" +
                 std::string(1, static_cast<char>('a' + n % 7)) + " >\t5\r\n";
    }
    std::vector<std::uint32_t> numbers(taille);
    std::vector<std::vector<std::uint32_t>> expected(tags);
    for (std::uint32_t p = 1; p <= taille; ++p) {
        numbers[p - 1] = (p * 7919u) % tags;
        expected[numbers[p - 1]].push_back(p);
    }
    const FileSystem files{DriveTable{}};
    write_unit_record(files.folder_writer(folder.string()), lines, numbers, fixture_identity);
    const UnitRecord record = UnitRecord::load(files, folder.string(), taille, fixture_identity);
    ASSERT_TRUE(record.present());
    for (const std::uint32_t asked : {std::uint32_t{5}, tags}) {
        SCOPED_TRACE(asked);
        std::vector<std::uint32_t> wanted;
        for (std::uint32_t k = 0; k < asked; ++k) wanted.push_back((tags - 1 - k * 13) % tags);
        std::vector<std::uint8_t> visited(wanted.size());
        record.places(wanted, [&](std::size_t i, std::span<const std::uint32_t> places) {
            ASSERT_LT(i, wanted.size());
            EXPECT_FALSE(visited[i]);
            visited[i] = 1;
            EXPECT_EQ(std::vector<std::uint32_t>(places.begin(), places.end()), expected[wanted[i]]) << wanted[i];
        });
        EXPECT_EQ(std::count(visited.begin(), visited.end(), 1), static_cast<std::ptrdiff_t>(wanted.size()));
    }
}

TEST(QueryEngine, AFrequentCategoryPastTheDisplayOrderKeepsTheTextsOfItsOccurrencesNotTheirPlaces) {
    // Past the display order's limit and without cooccurrents no view reads the occurrences' positions,
    // so none is kept; their texts and counts are those the same query gives with the cooccurrents, which
    // keep them. "$V" is read from the index's places, or, where "est" has none there, from the record's.
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "record_past_order";
    std::vector<std::vector<std::string>> texts(2);
    for (int i = 0; i < 6000; ++i) {
        texts[0].push_back(W("est", "etre_V", "3s"));
        if (i % 600 == 0) texts[0].push_back(W("chat", "chat_SM", "s"));
    }
    for (int i = 0; i < 5000; ++i) texts[1].push_back(W("dit", "dire_V", "3s"));
    for (const std::vector<std::string>& courts : {std::vector<std::string>{}, std::vector<std::string>{"est"}}) {
        SCOPED_TRACE(courts.size());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        FixtureIndex index(texts, false, courts);
        index.corpus.record = fixture_record(texts, folder.string(), index.corpus.taille_corpus);

        const QueryResults alone = index.run(panel(2, "$V"));
        QueryPanel with_cooccurrents = panel(2, "$V");
        with_cooccurrents.micro_distribution = true;
        const QueryResults walked = index.run(with_cooccurrents);
        ASSERT_EQ(alone.nb_occurrences, 11000);
        EXPECT_EQ(alone.tab_corpus_occ.size(), 1u);
        ASSERT_EQ(walked.tab_corpus_occ.size(), 11001u);
        EXPECT_EQ(alone.tab_texte_occ, walked.tab_texte_occ);
        EXPECT_EQ(alone.tab_occ_par_texte, (std::vector<std::int32_t>{0, 6000, 5000}));
        EXPECT_EQ(alone.tab_occ_par_texte, walked.tab_occ_par_texte);
        EXPECT_EQ(alone.repartition_occ, walked.repartition_occ);
        for (std::size_t o = 1; o < walked.tab_corpus_occ.size(); ++o)
            ASSERT_EQ(walked.tab_texte_occ[o], text_of_position(index.corpus.tab_fins_textes, walked.tab_corpus_occ[o])) << o;
        // Within the limit the positions are kept, for the display order.
        const QueryResults dire = index.run(panel(2, "dire_V"));
        ASSERT_EQ(dire.nb_occurrences, 5000);
        EXPECT_EQ(dire.tab_corpus_occ.size(), 5001u);
        EXPECT_EQ(dire.ordre_occ.size(), 5001u);
    }
}

TEST(QueryEngine, ARecordTakesItsTagTableFromTheLayoutOnlyWhereItDescribesTheTagFileExactly) {
    // The layout saves the first query the parse of the tag file: it is written beside it where every line
    // is as "Indexer" writes it, and read only where each of its entries is the line it stands for. A
    // layout that disagrees anywhere (the manifest written again over it, as a writer that made it so would)
    // leaves the table to the parse, which gives what it gave without one.
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "record_layout";
    const std::string lines = "<M f=w0 l=w0_SM x=s >\t3\r\n<PC f=. l=PT >\t2\r\n<U f=1830 >\t1\r\n<V f=est l=etre_V x=3s >\t0004\r\n";
    const std::vector<std::uint32_t> numbers = {0, 1, 2, 3, 0, 3, 1, 3, 0, 3};
    const FileSystem files{DriveTable{}};
    const auto layout_file = folder / std::string(unit_record_layout_file);
    const auto tags_file = folder / std::string(unit_record_tags_file);
    // The table of the files as they are, each tag's parts and count, and whether the layout gave it.
    const auto table_of = [&](bool& from_layout) {
        const UnitRecord record = UnitRecord::load(files, folder.string(), 10, fixture_identity);
        const RecordTable t = record.table();
        from_layout = record.table_from_layout();
        std::vector<std::string> read;
        for (std::size_t n = 0; n < t.size(); ++n)
            read.push_back(std::string(t[n].balise) + "|" + std::string(t[n].forme) + "|" + std::string(t[n].lemme) + "|" +
                           std::string(t[n].code_x) + "|" + std::to_string(t[n].frequence) + (t[n].ponctuation ? "|sign" : ""));
        return read;
    };
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    write_unit_record(files.folder_writer(folder.string()), lines, numbers, fixture_identity);
    const std::string layout = read_bytes(layout_file);
    ASSERT_EQ(layout.size(), 4u * 24u);
    bool from_layout = false;
    const std::vector<std::string> read = table_of(from_layout);
    EXPECT_TRUE(from_layout);
    EXPECT_EQ(read, (std::vector<std::string>{"<M f=w0 l=w0_SM x=s >|w0|w0_SM|s|3", "<PC f=. l=PT >|.|PT||2|sign",
                                              "<U f=1830 >|1830|||1", "<V f=est l=etre_V x=3s >|est|etre_V|3s|4"}));

    // Byte `at` of the layout set to `value`.
    const auto set = [](std::string bytes, std::size_t at, unsigned char value) {
        bytes[at] = static_cast<char>(value);
        return bytes;
    };
    struct Row {
        const char* name;
        std::string layout, tags;
    };
    std::string form_blank = lines;
    form_blank.replace(form_blank.find("w0 l"), 2, "w ");
    const std::vector<Row> rows = {
        {"a count changed", set(layout, 24 + 4, 3), lines},
        {"a line's start moved", set(layout, 48, static_cast<unsigned char>(layout[48] + 1)), lines},
        {"a form a byte short", set(layout, 12, 1), lines},
        {"a form placed past the file", set(layout, 10, 0xFF), lines},
        {"a lemma lost", set(layout, 16, 0), lines},
        {"a code where there is none", set(layout, 48 + 20, 1), lines},
        {"a sign no longer one", set(layout, 24 + 22, 0), lines},
        {"a flag past 1", set(layout, 22, 2), lines},
        {"a line missing", layout.substr(0, 72), lines},
        {"a byte too many", layout + '\0', lines},
        {"a blank inside a form, the lines' lengths unchanged", layout, form_blank},
        {"a count the tag file writes otherwise", layout, std::string(lines).replace(lines.rfind("0004"), 4, "0005")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        write_bytes(tags_file, row.tags);
        std::filesystem::remove(layout_file);
        reseal_record(folder);
        const std::vector<std::string> parsed = table_of(from_layout);
        ASSERT_FALSE(from_layout);
        write_bytes(layout_file, row.layout);
        reseal_record(folder);
        EXPECT_EQ(table_of(from_layout), parsed);
        EXPECT_FALSE(from_layout);
    }

    // A tag file with a line "Indexer" does not write (l= before f=) has no layout.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    write_unit_record(files.folder_writer(folder.string()), "<M l=w0_SM f=w0 >\t1\r\n", {0}, fixture_identity);
    EXPECT_FALSE(std::filesystem::exists(layout_file));
}

TEST(QueryEngine, QueriesOnThreadsShareWhatTheRecordSettles) {
    // Queries run side by side on one index fill its record's settled tags together: each answers as
    // the same query run alone afterwards.
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "record_threads";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FixtureIndex index(three_texts(), true);
    index.corpus.record = fixture_record(three_texts(), folder.string(), index.corpus.taille_corpus);
    const std::vector<QueryPanel> queries{panel(2, "$SM"), panel(2, "le_D $SM"), panel(2, "etre_V"), panel(0, "la table"),
                                          panel(2, "$s"), panel(2, "$D $SF")};
    std::vector<std::vector<QueryResults>> side_by_side(4);
    {
        std::vector<std::jthread> threads;
        for (auto& results : side_by_side)
            threads.emplace_back([&] {
                for (const QueryPanel& q : queries) results.push_back(index.run(q));
            });
    }
    for (std::size_t i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(queries[i].texte);
        const QueryResults alone = index.run(queries[i]);
        EXPECT_GT(alone.nb_occurrences, 0);
        for (const auto& results : side_by_side) {
            EXPECT_EQ(results[i].tab_corpus_occ, alone.tab_corpus_occ);
            EXPECT_EQ(results[i].repartition_occ, alone.repartition_occ);
        }
    }
}

TEST(QueryEngine, QueryWithoutOccurrenceShowsTheLabelAndClearsTheOrder) {
    const QueryResults r = cased().run(panel(0, "licorne"));
    EXPECT_TRUE(r.aucune_occurrence);
    EXPECT_TRUE(r.montrer_parametres);
    EXPECT_TRUE(r.menus_resultats);
    EXPECT_EQ(r.nb_occurrences, 0);
    EXPECT_EQ(r.ordre_occ, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(no_occurrence_caption(), "Votre requête n'a aucune occurrence dans le corpus"_w);
}

// A sequence of forms, with "non", finds every spelling of its words; with "oui", the spelling typed.
// Blanks at its ends or doubled between its words do not count, and no occurrence spans two texts.
// The same in an index with and without case distinction.
TEST(QueryEngine, MatchesSequencesOfForms) {
    struct Row {
        const char* texte;
        bool casse;
        std::vector<std::int32_t> positions;  // of the first unit of each occurrence, in the fixture
    };
    const Row rows[] = {
        {"le chat", false, {0, 1, 18}},  // "Le chat" (text 1), "le chat" (text 2)
        {"le chat", true, {0, 18}},
        {"Le chat", true, {0, 1}},
        {"la  nation", false, {0, 22}},
        {" la nation ", false, {0, 22}},
        {"Paris est une", false, {0, 8}},
        {"paris est une", true, {0}},
        {"la ration et", false, {0, 25}},
        {". le", false, {0}},          // "." ends text 1, "le" opens text 2
        {"chats . truc", false, {0}},  // across the end of text 2
    };
    for (const FixtureIndex* index : {&cased(), &folded()})
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.texte) + (row.casse ? " oui" : " non") + (index == &cased() ? " cased" : " folded"));
            QueryPanel q = panel(0, row.texte);
            q.casse = row.casse;
            EXPECT_EQ(index->run(q).tab_corpus_occ, row.positions);
        }
    QueryPanel q = panel(0, "Paris est une");
    q.casse = true;
    q.concordance = true;
    const QueryResults r = cased().run(q);
    EXPECT_EQ(r.nb_items, 3);
    EXPECT_EQ(r.item_rare, 1);  // "Paris" and "une" once each: the first
    EXPECT_EQ(r.tab_longueur_occ[1], 13);
    EXPECT_EQ(r.tab_forme_occ[1], "Paris");
    EXPECT_EQ(r.tab_contexte_droit[1].substr(0, 14), "Paris est une ");
}

// Capitalised words in sequences, mixed ones included, in both kinds of index.
TEST(QueryEngine, SequencesOfCapitalsFindEverySpellingWithoutCase) {
    const std::vector<std::vector<std::string>> texts{
        {W("Madame", "madame_SF", "s"), W("Bovary", "Bovary_NP"), W("dit", "dire_V", "3s"), P("."),
         W("madame", "madame_SF", "s"), W("bovary", "bovary_SM", "s"), W("Etat", "etat_SM", "s"), W("Madame", "madame_SF", "s")}};
    const FixtureIndex folding(texts, true), casing(texts, false);
    struct Row {
        const char* texte;
        std::int32_t mode;
        bool casse;
        std::vector<std::int32_t> positions;
    };
    const Row rows[] = {
        {"Madame Bovary", 0, false, {0, 1, 5}},
        {"Madame Bovary", 0, true, {0, 1}},
        {"madame bovary", 0, false, {0, 1, 5}},
        {"madame bovary", 0, true, {0, 5}},
        {"MADAME BOVARY", 0, false, {0, 1, 5}},
        {"MADAME BOVARY", 0, true, {0}},
        {"Etat Madame", 0, false, {0, 7}},
        {"Etat Madame", 0, true, {0, 7}},
        {"état madame", 0, false, {0, 7}},  // "Etat" lower-cases to "état"
        {"état madame", 0, true, {0}},
        {"Bovary dit .", 0, false, {0, 2}},
        {"Madame $NP", 2, true, {0, 1}},
        {"madame $NP", 2, false, {0, 1}},
        {"madame $NP", 2, true, {0}},
    };
    for (const FixtureIndex* index : {&casing, &folding})
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.texte) + (row.casse ? " oui" : " non") + (index == &casing ? " cased" : " folded"));
            QueryPanel q = panel(row.mode, from_utf8(row.texte));
            q.casse = row.casse;
            const QueryResults r = index->run(q);
            EXPECT_EQ(r.tab_corpus_occ, row.positions);
            if (row.positions.size() > 1) {
                EXPECT_TRUE(r.messages.empty());
            }
        }
}

TEST(QueryEngine, MatchesMixedSequences) {
    struct Row {
        const char* texte;
        std::vector<std::int32_t> positions;
    };
    const Row rows[] = {
        {"le_D $SM", {0, 1, 1, 56}},   // "Le chat", "le chat", "les chats"
        {"$D $SMp", {0, 56}},          // "les chats"
        {"$D $p", {0, 56}},
        {"chat $V3s", {0, 4, 4}},      // "chat est", "chat dort"
        {"le_D $", {0}},               // "$" alone matches no unit
    };
    for (const Row& row : rows) {
        QueryPanel q = panel(2, row.texte);
        q.concordance = true;
        const QueryResults r = cased().run(q);
        EXPECT_EQ(r.tab_position_occ.size(), row.positions.size()) << row.texte;
        for (std::size_t i = 1; i < std::min(row.positions.size(), r.tab_position_occ.size()); ++i)
            EXPECT_EQ(r.tab_position_occ[i], row.positions[i]) << row.texte;
    }
    const QueryResults r = cased().run(panel(2, "chat $V3s"));
    EXPECT_EQ(r.tab_types_items, (std::vector<std::string>{"f", "c"}));
    EXPECT_EQ(r.tab_longueur_occ[1], 8);  // "chat est": k of "est" + 3 - k of "chat"
    EXPECT_TRUE(cased().run(panel(2, "licorne dragon")).messages ==
                std::vector<std::string>{"Saisie incorrecte ou items absents du corpus"});

    // The full stop ending text 1 and "le" opening text 2 are no occurrence; ". la" lies within text 2.
    QueryPanel across = panel(2, ". $D");
    across.concordance = true;
    const QueryResults a = cased().run(across);
    EXPECT_EQ(a.tab_texte_occ, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(a.tab_longueur_occ, (std::vector<std::int32_t>{0, 4}));
    for (const char* texte : {". le_D", ". $D", ". la"}) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(cased().run(panel(2, texte)).tab_texte_occ, (std::vector<std::int32_t>{0, 2}));
    }
}

TEST(QueryEngine, SequenceAcrossAPageBoundaryIsCountedInTheTextOfItsFirstUnit) {
    // "le" at position 220 (slot 220 of page 1), "chat" at 221 (page 2), in text 1; text 1 ends with
    // "le" and text 2 opens with "chat": no occurrence there.
    std::vector<std::string> first(214, W("mot", "mot_SF", "s"));
    for (int i = 0; i < 6; ++i) first.push_back(W("le", "le_D", "ms"));
    first.insert(first.end(), {W("chat", "chat_SM", "s"), W("dort", "dormir_V", "3s"), W("le", "le_D", "ms")});
    const FixtureIndex index({first, {W("chat", "chat_SM", "s")}}, false);
    PageGrid grid = index.grid();
    const QueryResults r = index.run(grid, panel(0, "le chat"));
    EXPECT_EQ(r.item_rare, 2);
    EXPECT_EQ(r.tab_corpus_occ, (std::vector<std::int32_t>{0, 220}));
    EXPECT_EQ(r.tab_texte_occ, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(r.tab_occ_par_texte, (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_TRUE(grid.page_looked_for(1));
    EXPECT_EQ(grid.cell(220).forme, "le");
    EXPECT_EQ(grid.cell(224).texte, 2);
    // Pages are read once a run.
    const std::int32_t reads = index.pages_read;
    index.run(grid, panel(0, "le chat"));
    EXPECT_EQ(index.pages_read, reads);
}

TEST(QueryEngine, TooManyForAConcordanceStillOrdersAndCounts) {
    const FixtureIndex index({std::vector<std::string>(2600, W("x", "x_SM", "s"))}, false);
    QueryPanel q = panel(0, "x");
    q.concordance = true;
    q.macro_distribution = true;
    q.micro_distribution = true;
    const QueryResults r = index.run(q);
    EXPECT_EQ(r.messages, (std::vector<std::string>{
                              std::string("Votre requête recense 2600 occurrences. C'est trop pour afficher une concordance."_w)}));
    EXPECT_EQ(r.nb_occurrences, 2600);
    EXPECT_FALSE(r.afficher_concordance);
    // Both tables all the same: the macro-distribution and the cooccurrents.
    EXPECT_TRUE(r.histogrammes);
    EXPECT_TRUE(r.montrer_statistiques);
    EXPECT_EQ(r.tab_occ_par_texte, (std::vector<std::int32_t>{0, 2600}));
    EXPECT_TRUE(r.listes_cooccurrents && r.montrer_cooccurrents);
    const Cooccurrent* x = cooc(r.cooc_formes, "x", "x");
    ASSERT_NE(x, nullptr);
    EXPECT_GT(r.nb_unites_contextes, 2600);
    EXPECT_EQ(x->nb, r.nb_unites_contextes);
    EXPECT_EQ(r.tab_contexte_gauche.size(), 1u);  // no context recorded
    PageGrid grid = index.grid();
    EXPECT_EQ(occurrence_span(r, grid, 2600).k, 2 * 2599 + 1);
    EXPECT_EQ(r.ordre_occ.size(), 2601u);
}

// The concordance and the recorded offsets go by the occurrences found: a sequence whose rarest item
// has more places than the limits but few matches is shown whole (it used to be said too many, with
// the count of its rarest item), and one that finds more than the limit says so with the count found.
TEST(QueryEngine, SequenceLimitsGoByTheOccurrencesFound) {
    std::vector<std::string> tags;
    for (int i = 0; i < 2600; ++i) {
        tags.push_back(i % 1000 == 7 ? W("le", "le_D", "ms") : W("un", "un_D", "ms"));
        tags.push_back(W("roi", "roi_SM", "s"));
        tags.push_back(W("le", "le_D", "ms"));
    }
    // "x" and "y" each more than 10,000 times, side by side once.
    for (int i = 0; i < 10'002; ++i) tags.push_back(W("x", "x_SM", "s"));
    for (int i = 0; i < 10'001; ++i) tags.push_back(W("y", "y_SM", "s"));
    const FixtureIndex index({tags}, false);
    struct Row {
        const char* texte;
        std::int64_t prevu;
        std::int32_t found;
        bool concordance;  // shown, with its contexts
        bool offsets;      // offsets, forms and the display order recorded
    };
    const Row rows[] = {
        {"le roi", 2600, 3, true, true},
        {"un roi", 2597, 2597, false, true},
        {"x y", 10'001, 1, true, true},
        {"x x", 10'002, 10'001, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.texte);
        QueryPanel q = panel(0, row.texte);
        q.concordance = true;
        q.macro_distribution = true;
        const QueryResults r = index.run(q);
        EXPECT_EQ(r.nb_occurrences_prevu, row.prevu);
        ASSERT_EQ(r.nb_occurrences, row.found);
        std::string too_many("Votre requête recense "_w);
        too_many += std::to_string(row.found);
        too_many += " occurrences. C'est trop pour afficher une concordance."_w;
        EXPECT_EQ(r.messages, row.concordance ? std::vector<std::string>{} : std::vector<std::string>{too_many});
        EXPECT_EQ(r.afficher_concordance, row.concordance);
        EXPECT_EQ(r.montrer_statistiques, !row.concordance);
        EXPECT_EQ(r.contexts_recorded, row.concordance);
        EXPECT_EQ(r.tab_contexte_droit.size(), row.concordance ? static_cast<std::size_t>(row.found) + 1 : 1u);
        if (row.concordance) {
            const std::string typed = std::string(row.texte) + " ";
            EXPECT_EQ(r.tab_contexte_droit[1].substr(0, typed.size()), typed);
        }
        EXPECT_EQ(r.offsets_recorded, row.offsets);
        EXPECT_EQ(r.tab_forme_occ.size(), row.offsets ? static_cast<std::size_t>(row.found) + 1 : 1u);
        EXPECT_EQ(r.ordre_occ.size(), row.offsets ? static_cast<std::size_t>(row.found) + 1 : 0u);
        for (const auto* v : {&r.tab_position_occ, &r.tab_longueur_occ})
            EXPECT_EQ(v->size(), row.offsets ? static_cast<std::size_t>(row.found) + 1 : 1u);
        if (row.offsets) {
            EXPECT_EQ(r.tab_longueur_occ[static_cast<std::size_t>(row.found)], static_cast<std::int32_t>(std::string_view(row.texte).size()));
        }
    }
}

TEST(QueryEngine, ConcordanceContextsStayInTheTextOfTheOccurrence) {
    QueryPanel q = panel(0, "station");
    q.concordance = true;
    QueryResults r = cased().run(q);
    const std::string left = "Le chat est sur la table . Paris est une ";
    EXPECT_EQ(r.tab_contexte_gauche[1], std::string(60 - left.size(), ' ') + left);
    const std::string right = "station , paris aussi ! pomme_de_terre . ";
    EXPECT_EQ(r.tab_contexte_droit[1], right + std::string(77 - right.size(), ' '));
    EXPECT_EQ(entries(r.cooc_formes), 0u);

    // The first unit of text 2: nothing of text 1 on its left.
    q = panel(0, "le");
    q.casse = true;
    q.concordance = true;
    r = cased().run(q);
    ASSERT_EQ(r.nb_occurrences, 1);
    EXPECT_EQ(r.tab_contexte_gauche[1], std::string(60, ' '));
    EXPECT_EQ(r.tab_contexte_droit[1].substr(0, 14), "le chat dort .");
}

TEST(QueryEngine, CooccurrentWindows) {
    struct Row {
        const char* name;
        const char* texte;
        bool empan;
        std::int32_t cote;
        const char* longueur;
        bool phrase;
        std::int64_t units;
    };
    const Row rows[] = {
        {"span 5 both sides", "station", true, 0, "5", false, 4 + 3},
        {"span 5 and sentence", "station", true, 0, "5", true, 3 + 2},
        {"left side only", "station", true, 1, "1", true, 1 + 2},
        {"no limit, within the text", "station", false, 0, "15", false, 9 + 3},
        {"three items", "Paris est une", true, 0, "2", false, 1 + 1},
    };
    for (const Row& row : rows) {
        QueryPanel q = panel(0, row.texte);
        q.micro_distribution = true;
        q.empan_limite = row.empan;
        q.cote_empan = row.cote;
        q.longueur_empan = row.longueur;
        q.limite_phrase = row.phrase;
        const QueryResults r = cased().run(q);
        EXPECT_EQ(r.nb_unites_contextes, row.units) << row.name;
        EXPECT_TRUE(r.listes_cooccurrents && r.montrer_cooccurrents) << row.name;
        EXPECT_EQ(r.tab_contexte_gauche.size(), 1u) << row.name;  // no context recorded
    }
    QueryPanel q = panel(0, "station");
    q.micro_distribution = true;
    q.empan_limite = true;
    q.longueur_empan = "5";
    q.limite_phrase = false;
    PageGrid grid = cased().grid();
    const QueryResults r = cased().run(grid, q);
    const Cooccurrent* paris = cooc(r.cooc_formes, "paris", "paris");
    ASSERT_NE(paris, nullptr);  // "Paris" and "paris" are one entry
    EXPECT_EQ(paris->nb, 2);
    const auto sites = cooccurrent_sites(r, cased().corpus, grid, "paris", false);
    ASSERT_EQ(sites.size(), 2u);
    for (const auto& [site, k] : {std::pair{sites[0], 28}, std::pair{sites[1], 52}}) {
        EXPECT_EQ(site.texte, 1);
        EXPECT_EQ(site.k, k);
        EXPECT_EQ(site.occurrence, 1);
    }
    EXPECT_EQ(cooc(r.cooc_formes, "Paris", "Paris"), nullptr);
    const Cooccurrent* np = cooc(r.cooc_lemmes, "Paris_NP", "Paris");
    ASSERT_NE(np, nullptr);
    ASSERT_EQ(np->nb, 1);
    EXPECT_EQ(cooccurrent_sites(r, cased().corpus, grid, "Paris_NP", true)[0].longueur, 5);
    EXPECT_EQ(entries(r.cooc_formes), 6u);  // table, paris, est, une, aussi, pomme_de_terre

    // Unknown and ambiguous lemmas add their forms only.
    q = panel(0, "zorro");
    q.micro_distribution = true;
    const QueryResults z = cased().run(q);
    EXPECT_EQ(z.nb_unites_contextes, 2);
    EXPECT_EQ(entries(z.cooc_formes), 2u);
    EXPECT_EQ(entries(z.cooc_lemmes), 0u);
}

TEST(QueryEngine, SequenceItemsBeyondTheLoadedPagesLoadTheirPage) {
    // "y" opens the corpus (page 1); the last of 445 items lies on page 3, beyond the pages loaded
    // around the rarest item.
    std::vector<std::string> tags{W("y", "y_SM", "s")};
    std::string texte = "y";
    for (int i = 0; i < 444; ++i) {
        tags.push_back(W("x", "x_SM", "s"));
        texte += " x";
    }
    const FixtureIndex index({tags}, false);
    PageGrid grid = index.grid();
    const QueryResults r = index.run(grid, panel(0, texte));
    EXPECT_EQ(r.item_rare, 1);
    EXPECT_EQ(r.nb_occurrences, 1);
    EXPECT_EQ(r.tab_longueur_occ[1], static_cast<std::int32_t>(texte.size()));
    EXPECT_TRUE(grid.page_looked_for(3));
}

TEST(QueryEngine, FormsTooFrequentToBeIndexedAreSaidSoAndLeftOut) {
    // "le", "Le" and "la" are short frequent forms: the index counts them but records no place.
    const FixtureIndex index(texts(), false, {"le", "Le", "la"});
    const std::string la = not_indexed_message({"la"});
    EXPECT_EQ(la, "Forme(s) trop fréquente(s), non indexée(s) : la. L'index n'en relève pas les occurrences."_w);
    expect_said(index, {
        {"the form alone", panel(0, "la"), {la}, 0, true},
        {"with other forms, which are found", panel(1, "la\r\nchat"), {la}, 2, false},
        {"a sequence of such forms only", panel(0, "Le la"), {std::string(sequence_not_indexed_message())}, 0, true},
        // "Le" and "le" are rarer than "chat" but have no places: the sequence starts from "chat" and
        // finds "Le chat" and "le chat".
        {"a sequence starts from an indexed word", panel(0, "Le chat"), {}, 2, false},
        {"a frequent form checked on the line", panel(0, "la table"), {}, 1, false},
        // Every determiner (7 in the texts) is filed under the category, 2 of them with their places:
        // alone, the count leaves out the others and says so.
        {"a category whose forms are not all indexed", panel(2, "$D"), {partial_sequence_message("$D", {"Le", "la", "le"})}, 2, false},
        // Beside an item whose forms all have places, nothing is left out: "la table", "une station",
        // "la nation", "la ration".
        {"a category beside a whole item", panel(2, "$D $SF"), {}, 4, false},
        {"a partial count that finds nothing", panel(2, "$D $D"), {partial_sequence_message("$D", {"Le", "la", "le"})}, 0, true},
        {"a lemma whose forms are all frequent", panel(2, "le_D"), {not_indexed_message({"Le", "la", "le"})}, 1, false},
        // Frequency is blamed only when every item was found: an absent item is named, and the sequence
        // has no occurrence.
        {"a sequence of an absent word and such forms", panel(0, "licorne la"),
         {absent_items_message({"licorne"})}, 0, false},
        {"a sequence of absent words only", panel(0, "licorne dragon"),
         {"Saisie incorrecte ou items absents du corpus"}, 0, false},
    });
    // The expected count leaves out what cannot be found.
    EXPECT_EQ(index.run(panel(1, "la\r\nchat")).nb_occurrences_prevu, 2);
    EXPECT_EQ(partial_sequence_message("$D", {"Le", "la"}),
              "Compte partiel : aucun mot de la séquence n'a toutes ses formes indexées. Les occurrences où « $D » "
              "s'écrit Le, la (formes trop fréquentes, non indexées) ne sont pas comptées."_w);
}

// A category that starts a sequence takes every tag its item test accepts, whatever keys the category
// index files the tag under ("$fp" matches the participle "yfp", which has no key "fp"; "$p" the
// verbs, which have no key "p"); a "*" that ends a category code is part of it.
TEST(QueryEngine, CategoriesStartWithEveryTagTheirTestAccepts) {
    const FixtureIndex index({{W("les", "le_D", "p"), W("belles", "beau_J", "fp"), W("sont", "etre_V", "6a"),
                               W("venues", "venir_V", "yfp"), P("."), W("il", "il_P", "3ms"), W("la", "la_O*"),
                               W("voit", "voir_V", "3a"), W("dans", "dans_B"), W("la", "la_O*"), W("maison", "maison_SF", "s"),
                               P("."), W("Les", "le_D", "p"), W("chats", "chat_SM", "p"), W("venus", "venir_V", "ymp")}},
                             false, {"sont"});
    struct Row {
        const char* texte;
        std::int32_t occurrences;  // counted on the units above
    };
    const Row rows[] = {
        {"$fp", 2},        // belles, venues
        {"$p", 6},         // les, belles, venues, Les, chats, venus ("6a" holds no "p")
        {"$p $p", 3},      // les belles, Les chats, chats venus
        {"$ymp", 1},
        {"$O*", 2},
        {"la_O*", 2},
        {"$B la_O*", 1},
        {"il la_O* $V3a", 1},
        {"$J $V", 1},      // belles sont: "sont" has no places, and is checked on the line
        {"$SM $Vymp", 1},  // chats venus
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.texte);
        const QueryResults r = index.run(panel(2, row.texte));
        EXPECT_TRUE(r.valide);
        EXPECT_EQ(r.nb_occurrences, row.occurrences);
    }
}

// Numbers and post-clitics are in no per-text lexicon: the index keeps no place for them. A query of
// such a form says so rather than that the corpus has none; in a sequence they are tested at their place.
TEST(QueryEngine, FormsTheIndexLeavesOutAreSaidSo) {
    const FixtureIndex index({{W("dit", "dire_V", "3s"), W("-il", "il_PP", "3ms"), W("en", "en_P"), W("1830", "1830_U"),
                               P("."), W("-il", "il_PP", "3ms")}},
                             false, {"en"});
    EXPECT_EQ(not_recorded_message({"-il"}),
              "Forme(s) non relevée(s) par l'index : -il. L'index ne relève pas ces formes (nombres, post-clitiques, "
              "formes qui ne commencent pas par une lettre)."_w);
    expect_said(index, {
        {"a post-clitic", panel(0, "-il"), {not_recorded_message({"-il"})}, 0, true},
        {"a number, case counting", [] { QueryPanel q = panel(0, "1830"); q.casse = true; return q; }(),
         {not_recorded_message({"1830"})}, 0, true},
        {"a list with an indexed form", panel(1, "1830\r\ndit\r\n-il"), {not_recorded_message({"1830", "-il"})}, 1, false},
        {"a sequence starting from an indexed word", panel(0, "dit -il"), {}, 1, false},
        {"a mixed sequence", panel(2, "dire_V -il"), {}, 1, false},
        {"a sequence of such forms only", panel(0, "1830 -il"), {sequence_not_indexed_message({"1830", "-il"}, false)}, 0, true},
        {"with a frequent form", panel(0, "en 1830"), {sequence_not_indexed_message({"1830"}, true)}, 0, true},
        {"an absent form", panel(0, "licorne"), {}, 0, false},
    });
    EXPECT_EQ(sequence_not_indexed_message({"1830"}, true),
              "Aucun mot de la séquence n'est indexé : l'index ne relève pas 1830 (nombres, post-clitiques, formes qui "
              "ne commencent pas par une lettre) et les autres formes sont trop fréquentes. Une séquence doit compter "
              "au moins un mot indexé."_w);
}

TEST(QueryEngine, IndexWithoutLemmasSaysSoForLemmasAndCategories) {
    // An index made before the texts were tagged: no tag carries a lemma.
    const FixtureIndex index({{"<M f=le >", "<M f=chat >", "<M f=dort >"}}, false);
    for (const QueryPanel& q : {panel(2, "chat_SM"), panel(3, "chat_SM"), panel(2, "le $SM")}) {
        SCOPED_TRACE(q.texte);
        const QueryResults r = index.run(q);
        EXPECT_EQ(r.messages, (std::vector<std::string>{std::string(no_lemma_message())}));
        EXPECT_TRUE(r.not_in_index);
        EXPECT_FALSE(r.aucune_occurrence);
    }
    EXPECT_EQ(no_lemma_message(), "l'index ne porte aucun lemme : lancez « Réindexer » puis « Indexer »"_w);
    // Forms are still found, in the lemma field too.
    EXPECT_EQ(index.run(panel(2, "le chat")).nb_occurrences, 1);
}

TEST(QueryEngine, ContextsReadEveryPageTheyReach) {
    // "x" at positions 5 (page 1) and 435 (page 2, 5 units before its end): reading pages around the
    // first occurrence once left the second one's context cut where page 3 began.
    std::vector<std::string> tags(700, W("a", "a_SM", "s"));
    tags[4] = W("x", "x_SM", "s");
    tags[434] = W("x", "x_SM", "s");
    const FixtureIndex index({tags}, false);
    QueryPanel q = panel(0, "x");
    q.concordance = true;
    const QueryResults r = index.run(q);
    std::string right = "x";
    while (right.size() < 77) right += " a";
    EXPECT_EQ(r.tab_contexte_droit[2], right.substr(0, 77));
}

// Places recorded without reading a page take their text from a table of runs of 4,096 positions: texts
// that are empty, shorter than a run, or that end on a run's last position must give the same text as
// text_of_position, for a lemma, a category and a one-item sequence alike.
TEST(QueryEngine, PlacesTakeTheTextHoldingThemAcrossEmptyAndShortTexts) {
    const std::string chat = W("chat", "chat_SM", "s"), mot = W("mot", "mot_SF", "s");
    std::vector<std::vector<std::string>> texts;
    const auto text = [&](std::size_t size) {
        std::vector<std::string> t(size, mot);
        if (size > 0) t.front() = t.back() = chat;
        texts.push_back(std::move(t));
    };
    for (const std::size_t size : {0, 4095, 0, 0, 1, 2, 4097, 0, 3000, 1, 4096, 0})
        text(size);
    const FixtureIndex index(texts, false);
    for (const char* query : {"chat_SM", "$SMs ", "chat_SM "}) {
        SCOPED_TRACE(query);
        const QueryResults r = index.run(panel(2, query));
        ASSERT_EQ(r.nb_occurrences, 12);
        std::vector<std::int32_t> par_texte(texts.size() + 1, 0);
        for (std::size_t o = 1; o <= 12; ++o) {
            const std::int32_t texte = text_of_position(index.corpus.tab_fins_textes, r.tab_corpus_occ[o]);
            EXPECT_EQ(r.tab_texte_occ[o], texte) << "position " << r.tab_corpus_occ[o];
            ++par_texte[static_cast<std::size_t>(texte)];
        }
        EXPECT_EQ(r.tab_occ_par_texte, par_texte);
    }
}

// A grid keeps the pages it reads in large blocks: pages that fill several blocks, and one larger than a
// block, read back tag for tag whatever block they landed in.
TEST(PageGrid, PagesFillingSeveralBlocksReadBackTagForTag) {
    const std::int32_t nb_pages = 40;
    const std::vector<std::int64_t> fins{0, std::int64_t{nb_pages} * positions_per_page};
    // Page n: 220 tags whose form says page and slot, padded so that a page weighs about 200 KB (the
    // last page about 5 MB).
    const auto tag_of = [](std::int32_t page, std::int32_t slot) {
        const std::size_t pad = page == nb_pages ? 24'000 : 900;
        return "<M f=p" + std::to_string(page) + "s" + std::to_string(slot) + " l=" + std::string(pad, 'x') + "_SM >";
    };
    std::int32_t reads = 0;
    PageGrid grid(fins, [&](std::int32_t page, std::string& bytes) {
        ++reads;
        bytes.clear();
        for (std::int32_t slot = 1; slot <= positions_per_page; ++slot) bytes += tag_of(page, slot);
        return true;
    });
    for (std::int32_t page = nb_pages; page >= 1; --page) grid.load_page(page);
    for (std::int32_t page = 1; page <= nb_pages; ++page)
        for (const std::int32_t slot : {1, 137, positions_per_page}) {
            const std::int64_t p = std::int64_t{page - 1} * positions_per_page + slot;
            EXPECT_EQ(grid.tag(p), tag_of(page, slot)) << "position " << p;
            EXPECT_EQ(grid.unit(p).forme, "p" + std::to_string(page) + "s" + std::to_string(slot));
            EXPECT_EQ(grid.cell(p).texte, 1);
        }
    EXPECT_EQ(reads, nb_pages);  // each page read once
    EXPECT_TRUE(grid.tag(fins.back() + 1).empty());
    EXPECT_FALSE(grid.page_looked_for(nb_pages + 1));
}

// Pages asked for all at once are read on the grid's threads: each once, whatever the order and the
// repeats of the list, into blocks where they read back tag for tag (pages of several sizes, the room
// made ready for them from the first ones read falling short or left over). A page that cannot be read,
// first, last or between, is left unread, for the query to report when it comes to it.
TEST(PageGrid, PagesReadOnThreadsOnceEachAndMissingOnesLeftForTheirReader) {
    const std::int32_t nb_pages = 300;
    const std::set<std::int32_t> missing{1, 137, 151, 300};
    const std::vector<std::int64_t> fins{0, std::int64_t{nb_pages} * positions_per_page};
    const auto tag_of = [](std::int32_t page, std::int32_t slot) {
        return "<M f=p" + std::to_string(page) + "s" + std::to_string(slot) + " l=" + std::string(page % 7 * 300, 'x') + "_SM >";
    };
    std::vector<std::atomic<std::int32_t>> reads(nb_pages + 2);
    PageGrid grid(fins, [&](std::int32_t page, std::string& bytes) {
        ++reads[static_cast<std::size_t>(page)];
        if (missing.contains(page)) return false;
        bytes.clear();
        for (std::int32_t slot = 1; slot <= positions_per_page; ++slot) bytes += tag_of(page, slot);
        return true;
    }, "pages", 4);
    grid.load_page(5);
    std::vector<std::int32_t> wanted{0, nb_pages + 1};
    for (std::int32_t page = nb_pages; page >= 1; --page) wanted.insert(wanted.end(), {page, page});
    grid.load_pages(wanted);
    for (std::int32_t page = 1; page <= nb_pages; ++page) {
        ASSERT_EQ(reads[static_cast<std::size_t>(page)], 1) << "page " << page;
        if (missing.contains(page)) continue;
        for (const std::int32_t slot : {1, 99, positions_per_page}) {
            const std::int64_t p = std::int64_t{page - 1} * positions_per_page + slot;
            EXPECT_EQ(grid.tag(p), tag_of(page, slot)) << "position " << p;
        }
    }
    EXPECT_EQ(reads[0] + reads[nb_pages + 1], 0);
    for (const std::int32_t page : missing) {
        EXPECT_FALSE(grid.page_looked_for(page));
        EXPECT_THROW(grid.tag(std::int64_t{page - 1} * positions_per_page + 1), Failure) << "page " << page;
    }
}

// A query reads the pages of its occurrences on the grid's threads and finds what it finds on one: the
// sequences checked on their neighbours' pages, the offsets, lengths and contexts of a concordance.
TEST(QueryEngine, ResultsOnThreadsAreThoseOfOneThread) {
    std::vector<std::vector<std::string>> texts;
    for (int t = 0; t < 3; ++t) {
        std::vector<std::string> text;
        for (int i = 0; i < 40 * 220; ++i) {
            switch (i % 11) {
                case 3: text.push_back(i % 2 ? W("une", "un_D", "fs") : W("la", "le_D", "fs")); break;
                case 4: text.push_back(W(i % 3 ? "maison" : "maisons", "maison_SF", i % 3 ? "s" : "p")); break;
                case 8: text.push_back(P(".")); break;
                default: text.push_back(W("chat", "chat_SM", "s")); break;
            }
        }
        texts.push_back(std::move(text));
    }
    const FixtureIndex index(texts, true, {"une", "la"});
    std::vector<QueryPanel> queries{panel(2, "$Dfs maison_SF"), panel(0, "la maison"), panel(0, "maisons")};
    queries.back().concordance = true;
    for (const QueryPanel& q : queries) {
        SCOPED_TRACE(q.texte);
        PageGrid one = index.grid(1), four = index.grid(4);
        const QueryResults a = index.run(one, q), b = index.run(four, q);
        ASSERT_GT(a.nb_occurrences, 500);
        expect_same_occurrences(b, a);
    }
}

// A page is cut into the tags the home window's splitter finds in it, whatever else the line holds: text
// or other markup between the tags, pieces of other kinds, a "<" of the text, an unclosed tag at the end.
TEST(PageGrid, CutsAPageIntoTheTagsOfTheHomeSplitter) {
    const std::string a = "<M f=a l=a_SM >", pc = "<PC f=. l=PT >", mc = "<MC f=b_c l=b_c_SF >";
    const std::vector<std::string> lines = {
        a + pc + mc + a,
        a + "texte" + pc,
        a + "<br>" + mc + "<cw fx=1 >" + a,
        "<MN f=x l=x_SM >" + a + "<MK f=y >" + pc,
        a + "a < b <5 " + pc,
        "<M" + a + " >" + pc,
        a + pc + "<M f=fin l=fin_SM",
        " " + a + pc + " ",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        LineSplit expected;
        DECOUPER_LIGNE_BALISEE(line, expected, line_split_home);
        const auto count = static_cast<std::int64_t>(expected.count());
        ASSERT_GT(count, 0);
        PageGrid grid({0, count}, [&](std::int32_t, std::string& bytes) {
            bytes = line;
            return true;
        });
        for (std::int64_t p = 1; p <= count; ++p) EXPECT_EQ(grid.tag(p), expected.tags[static_cast<std::size_t>(p - 1)]);
        // One tag more or less than the corpus gives the page is a damaged index.
        PageGrid more({0, count + 1}, [&](std::int32_t, std::string& bytes) {
            bytes = line;
            return true;
        });
        EXPECT_THROW(more.load_page(1), Failure);
    }
}

TEST(QueryEngine, ThroughTheRecordALemmaListedTwiceCountsItsPlacesOnce) {
    // A list that names a lemma twice lists its places once, in corpus order, and counts them once by
    // text: as the lemmas queried one by one, put end to end, the repeated line left out and named.
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / "lemma_listed_twice";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // "est" left without places in the index: etre_V's places are read from the record.
    FixtureIndex index(three_texts(), false, {"est"});
    index.corpus.record = fixture_record(three_texts(), folder.string(), index.corpus.taille_corpus);
    const QueryResults etre = index.run(panel(2, "etre_V")), chat = index.run(panel(2, "chat_SM"));
    ASSERT_GT(etre.nb_occurrences, 0);
    ASSERT_GT(chat.nb_occurrences, 0);
    const QueryResults r = index.run(panel(3, "etre_V\r\nchat_SM\r\netre_V"));
    std::vector<std::int32_t> places, texts;
    for (const QueryResults* one : {&etre, &chat}) {
        places.insert(places.end(), one->tab_corpus_occ.begin() + 1, one->tab_corpus_occ.end());
        texts.insert(texts.end(), one->tab_texte_occ.begin() + 1, one->tab_texte_occ.end());
    }
    EXPECT_EQ(r.nb_occurrences, static_cast<std::int32_t>(places.size()));
    EXPECT_EQ(std::vector<std::int32_t>(r.tab_corpus_occ.begin() + 1, r.tab_corpus_occ.end()), places);
    EXPECT_EQ(std::vector<std::int32_t>(r.tab_texte_occ.begin() + 1, r.tab_texte_occ.end()), texts);
    std::vector<std::int32_t> by_text(etre.tab_occ_par_texte.size());
    for (std::size_t t = 0; t < by_text.size(); ++t) by_text[t] = etre.tab_occ_par_texte[t] + chat.tab_occ_par_texte[t];
    EXPECT_EQ(r.tab_occ_par_texte, by_text);
    EXPECT_EQ(r.repartition_occ, etre.repartition_occ + chat.repartition_occ);
    EXPECT_EQ(r.messages, (std::vector<std::string>{std::string("Items repris d'un item précédent, comptés une seule fois : etre_V"_w)}));
}
