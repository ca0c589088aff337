// Every count of the query engine against a count made from the tagged texts themselves by a matcher of
// this file's own, for every kind of query, both kinds of index and both case options.
//
// The fixture (tests/fixtures/query_counts) is two tagged files of four texts and an empty one, and a
// third of words opening with letters outside the French set (Škoda, Ørsted, Ÿvonne ...); its short
// frequent forms (la, une, de, il, est ...) have no places in the index. Its index is made as the
// workbench makes it: the per-text index files by "Réindexer", then "Indexer" with and without case
// distinction. The matcher reads the tagged lines and follows the rules the Aide gives a user:
// - a form: the same spelling with "oui"; with "non", the same word once lower-cased, Š, Ž, Ÿ paired with
//   š, ž, ÿ;
// - a truncation: the same, for the forms that begin with, end with or hold the rest, taken without the
//   blanks at its ends, as each line of a list is;
// - a lemma: the whole l= value; a category: the capitals end the l= value after "_", and the x= value
//   holds the other characters;
// - a sequence: one unit after another within one text.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "exploration/index/index_builder.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/query_engine.h"
#include "exploration/index/query_messages.h"
#include "exploration/index/unit_record.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "tagging/segmentation/per_text_index.h"
#include "tagging/segmentation/progress.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

const fs::path fixture = fs::path(VIRDALON_FIXTURES) / "query_counts";

// ---- The matcher ----

struct Unit {
    std::string f, l, x;
};
using Texts = std::vector<std::vector<Unit>>;

// The units of the tagged files of the list, text by text: a header line opens a text; every "<M ",
// "<MC " and "<PC " tag is a unit.
Texts read_tagged_units() {
    Texts texts;
    std::istringstream list(vd::testing::read_bytes(fixture / "REPERTOIRE.txt"));
    for (std::string name; std::getline(list, name);) {
        if (!name.empty() && name.back() == '\r') name.pop_back();
        if (name.empty()) continue;
        std::istringstream file(vd::testing::read_bytes(fixture / "SORVEN_TT" / (name + ".txt")));
        for (std::string line; std::getline(file, line);) {
            if (line.starts_with("<VRDN_ATTR ")) {
                texts.emplace_back();
                continue;
            }
            for (std::size_t open = line.find('<'); open != std::string::npos; open = line.find('<', open + 1)) {
                const std::size_t close = line.find('>', open);
                const std::string inside = line.substr(open + 1, close - open - 1);
                if (!inside.starts_with("M ") && !inside.starts_with("MC ") && !inside.starts_with("PC ")) continue;
                Unit u;
                std::istringstream words(inside);
                for (std::string w; words >> w;) {
                    if (w.starts_with("f=")) u.f = w.substr(2);
                    if (w.starts_with("l=")) u.l = w.substr(2);
                    if (w.starts_with("x=")) u.x = w.substr(2);
                }
                texts.back().push_back(u);
            }
        }
    }
    return texts;
}

// The units, read once for every test.
const Texts& tagged_units() {
    static const Texts texts = read_tagged_units();
    return texts;
}

std::string lower(std::string w) {
    fold_case_blind(w);
    return w;
}

bool category_capital(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 192 && b <= 223);
}

// Whether unit `u` answers the item `item`; `mixed`: typed in the lemma field.
bool answers(const Unit& u, const std::string& item, bool mixed, bool casse) {
    if (mixed && item.find('_') != std::string::npos) return u.l == item;
    if (mixed && item.starts_with('$')) {
        std::string categorie, flexion;
        for (std::size_t i = 1; i < item.size(); ++i) {
            const bool code = category_capital(item[i]) || (item[i] == '*' && category_capital(item[i - 1]));
            (code ? categorie : flexion) += item[i];
        }
        if (categorie.empty() && flexion.empty()) return false;
        if (!categorie.empty() && !u.l.ends_with("_" + categorie)) return false;
        return u.x.find(flexion) != std::string::npos;
    }
    return casse ? u.f == item : lower(u.f) == lower(item);
}

std::string without_end_blanks(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') + 1 - first);
}

// The words of `texte` cut at `separator` (and at line ends), each without the blanks at its ends,
// empty ones dropped.
std::vector<std::string> words_of(const std::string& texte, char separator) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : texte + separator) {
        if (c == separator || c == '\r') {
            if (!without_end_blanks(word).empty()) words.push_back(without_end_blanks(word));
            word.clear();
        } else if (c != '\n') {
            word += c;
        }
    }
    return words;
}

std::int64_t count_sequence(const Texts& texts, const std::vector<std::string>& items, bool mixed, bool casse) {
    std::int64_t n = 0;
    for (const auto& text : texts)
        for (std::size_t s = 0; s + items.size() <= text.size(); ++s) {
            bool all = true;
            for (std::size_t k = 0; k < items.size() && all; ++k) all = answers(text[s + k], items[k], mixed, casse);
            n += all;
        }
    return n;
}

std::int64_t count_truncation(const Texts& texts, const std::string& texte, bool casse) {
    const bool lead = texte.front() == '*', trail = texte.back() == '*';
    const std::string rest = texte.substr(lead, texte.size() - lead - trail);
    const std::string part = casse ? rest : lower(rest);
    std::int64_t n = 0;
    for (const auto& text : texts)
        for (const Unit& u : text) {
            const std::string form = casse ? u.f : lower(u.f);
            n += lead && trail ? form.find(part) != std::string::npos : lead ? form.ends_with(part) : form.starts_with(part);
        }
    return n;
}

// The occurrences of a query typed in field `mode` (0 forms, 1 list of forms, 2 lemma or sequence, 3 list
// of lemmas).
std::int64_t count(const Texts& texts, std::int32_t mode, const std::string& texte, bool casse) {
    switch (mode) {
        case 0: {
            const std::string trimmed = without_end_blanks(texte);
            if (trimmed.find(' ') == std::string::npos && (trimmed.front() == '*' || trimmed.back() == '*'))
                return count_truncation(texts, trimmed, casse);
            return count_sequence(texts, words_of(texte, ' '), false, casse);
        }
        case 1: {
            std::int64_t n = 0;
            for (const std::string& line : words_of(texte, '\n')) n += count_sequence(texts, {line}, false, casse);
            return n;
        }
        case 2: return count_sequence(texts, words_of(texte, ' '), true, casse);
        default: {
            std::int64_t n = 0;
            for (const std::string& line : words_of(texte, '\n'))
                if (line.find('_') != std::string::npos) n += count_sequence(texts, {line}, true, casse);
            return n;
        }
    }
}

// ---- The engine, over the index the workbench makes of the fixture ----

struct OpenedIndex {
    std::unique_ptr<FileSystem> files;
    OpenCorpus corpus;
};

// The corpus indexed per text, then into an exploration index with or without case distinction, loaded
// as "VALIDATION" loads it.
class Indexes {
public:
    Indexes() {
        // A folder of each test's own: CTest runs the tests of this file side by side.
        const fs::path root = fs::path(VIRDALON_SCRATCH) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fixture / "drive", root / "c", fs::copy_options::recursive);
        drives_.map('c', root / "c");
        const std::vector<std::string> names{"PREMIER", "SECOND", "TROISIEME"};
        for (const bool sans_casse : {false, true}) {
            const fs::path corpus = root / (sans_casse ? "sans_casse" : "casse");
            fs::create_directories(corpus);
            fs::copy(fixture / "SORVEN_TT", corpus / "SORVEN_TT");
            fs::copy(fixture / "REPERTOIRE.txt", corpus / "REPERTOIRE.txt");
            OpenedIndex& opened = sans_casse ? folded : cased;
            opened.files = std::make_unique<FileSystem>(drives_);
            NoProgress progress;
            INDEXER_TEXTES({*opened.files, progress}, "c", corpus.string(), names);
            const fs::path index = corpus / "REPERTOIRE_VRDN_INDEX";
            build_exploration_index(*opened.files, {corpus.string(), names}, index.string(), sans_casse);
            opened.corpus.dossier_index = index.string();
            read_sizes(vd::testing::read_bytes(index / "LONPARTS_M.txt"), "LONPARTS_M.txt", opened.corpus);
            load_index_tables(*opened.files, opened.corpus.dossier_index, opened.corpus.tables);
            opened.corpus.tab_valeur_texte.assign(static_cast<std::size_t>(opened.corpus.nb_textes) + 1, 0);
            opened.corpus.record = UnitRecord::load(*opened.files, opened.corpus.dossier_index, opened.corpus.taille_corpus,
                                                    index_mark_of(*opened.files, opened.corpus.dossier_index).identity);
        }
        // The same index as one built before "Indexer" kept its per-position record.
        former.corpus = cased.corpus;
        former.corpus.record = {};
    }
    OpenedIndex cased, folded;
    OpenedIndex former;  // its corpus only; the files are cased's

private:
    DriveTable drives_;
};

const Indexes& indexes() {
    static const Indexes built;
    return built;
}

struct Row {
    std::int32_t mode;
    const char* texte;  // UTF-8
};

// Each query run with "oui" and "non" on both indexes, its count against the matcher's.
void expect_counts(const std::vector<Row>& rows, bool some_found = true) {
    const Texts& texts = tagged_units();
    for (const Row& row : rows) {
        const std::string texte = from_utf8(row.texte);
        std::int64_t found = 0;
        for (const OpenedIndex* index : {&indexes().cased, &indexes().folded})
            for (const bool casse : {false, true}) {
                SCOPED_TRACE(std::string(row.texte) + (casse ? ", oui" : ", non") +
                             (index == &indexes().cased ? ", index with case" : ", index without case"));
                QueryPanel panel;
                panel.mode = row.mode;
                panel.texte = texte;
                panel.casse = casse;
                PageGrid grid = page_grid_of(*indexes().cased.files, index->corpus);
                const QueryResults r = EXECUTER_REQUETE(index->corpus, grid, panel);
                const std::int64_t expected = count(texts, row.mode, texte, casse);
                EXPECT_EQ(r.nb_occurrences, expected);
                // Counted whole: nothing the index cannot reach was left out, and nothing said so.
                if (expected > 0) {
                    EXPECT_EQ(r.messages, std::vector<std::string>{});
                }
                // The count box: "form count" lines adding up to the count, each form of a query of one
                // unit with the occurrences it has.
                std::int64_t listed = 0;
                std::istringstream lines(r.repartition_occ);
                for (std::string line; std::getline(lines, line);) {
                    const std::int64_t n = std::stoll(line.substr(line.rfind(' ') + 1));
                    listed += n;
                    if (row.mode == 1 || row.mode == 3 || texte.find(' ') == std::string::npos) {
                        EXPECT_GT(n, 0) << line;
                    }
                }
                EXPECT_EQ(listed, r.nb_occurrences);
                found += expected;
            }
        // A row that finds nothing in any form tests nothing.
        if (some_found) {
            EXPECT_GT(found, 0) << row.texte;
        }
    }
}

TEST(QueryCounts, FormsListsAndTruncations) {
    expect_counts({
        {0, "maison"}, {0, "Maison"}, {0, "MAISON"}, {0, "Paris"}, {0, "paris"}, {0, "Madame"}, {0, "état"},
        {0, "Etat"}, {0, "ETAT"}, {0, "chats"}, {0, "parce_que"}, {0, "OEil"}, {0, "Était"}, {0, "très"},
        {0, "mais*"}, {0, "*aison"}, {0, "*ais*"}, {0, "Par*"}, {0, "*tat"}, {0, "Éta*"}, {0, "*AIS*"},
        {1, "maison\r\nParis\r\nmaison"}, {1, "Etat\r\nchat\r\n\r\nMADAME"},
    });
}

// A word opening with any letter of the set is indexed like one opening with a to z; case-blind search
// pairs Š, Ž, Ÿ with š, ž, ÿ; a list line or a truncation is taken without the blanks at its ends.
TEST(QueryCounts, WordsOpeningWithAnyLetterListsAndTruncationsWithBlanks) {
    expect_counts({
        {0, "Škoda"}, {0, "škoda"}, {0, "ŠKODA"}, {0, "Žižkov"}, {0, "žižkov"}, {0, "Ústí"}, {0, "Östersund"},
        {0, "Ørsted"}, {0, "ørsted"}, {0, "Ángel"}, {0, "Ÿvonne"}, {0, "ÿvonne"}, {0, "Ñandú"}, {0, "Íñigo"},
        {0, "Ólafur"}, {0, "Über"}, {0, "Åse"}, {0, "ško*"}, {0, "ŠKO*"}, {0, "*koda"}, {0, "*rsted*"},
        {0, "Škoda de"}, {0, "voit ØRSTED"}, {1, "Škoda\r\nØrsted\r\nÿvonne"}, {2, "škoda_N"}, {2, "à ústí_N"},
        {1, "maison \r\n chat"}, {1, " Ørsted \r\nmaison"}, {3, "maison_SF \r\n chat_SM"}, {0, "mais* "},
        {0, " *aison"}, {0, " *ais* "}, {0, "ŠKO* "},
    });
}

TEST(QueryCounts, LemmasAndCategories) {
    expect_counts({
        {2, "maison_SF"}, {2, "voir_V"}, {2, "œil_SM"}, {2, "soeur_SF"}, {2, "parce_que_CS"}, {2, "venir_V"},
        {3, "maison_SF\r\nchat_SM\r\nchien"}, {3, "fille_SF\r\nfille_SF"},
        {2, "$SF"}, {2, "$SFp"}, {2, "$J"}, {2, "$Jfp"}, {2, "$fp"}, {2, "$p"}, {2, "$Vy"}, {2, "$ymp"},
        {2, "$N"}, {2, "$A "}, {2, " $SM"},
    });
}

const std::vector<Row>& sequences_of_two_and_three_items() {
    static const std::vector<Row> rows = {
        {0, "la maison"}, {0, "il était"}, {0, "je suis"}, {0, "madame bovary"}, {0, "Madame Bovary"},
        {0, "maison de"}, {0, " la  maison "}, {0, "IL ÉTAIT"}, {0, "il était grand"}, {0, "la maison de"},
        {0, "madame bovary dit"}, {0, "dans la maison"},
        {2, "$DFS $SF"}, {2, "$SF $J"}, {2, "être_V $J"}, {2, "était $J"}, {2, "$SF de"}, {2, "la_O* maison_SF"},
        {2, "$N $V"}, {2, "$fp $p"}, {2, "Madame $N"}, {2, "madame $N $V"}, {2, "$DFS $J $SF"},
        {2, "il être_V $J"}, {2, "la $SF de"}, {2, "$B la_O* $SF"},
    };
    return rows;
}

// Sequences whose units include frequent forms and numbers, which the index gives no places.
const std::vector<Row>& sequences_of_frequent_units() {
    static const std::vector<Row> rows = {
        {2, "de_O $U"}, {2, "$U $SM"}, {2, "$U ,"}, {2, "$B $U"}, {2, "de $O* $SF"}, {2, "$O* $SF"},
        {0, "de la"}, {0, "il est"}, {0, "de 1848"}, {0, "est très"}, {0, "la maison est"},
        {2, "de la"}, {2, "de_O la_O*"}, {2, "il_P être_V"}, {2, "$O $O*"}, {2, "$P $V3a"},
        {2, "$V $V"}, {2, "$SF $SF"},
    };
    return rows;
}

TEST(QueryCounts, SequencesOfTwoAndThreeItems) { expect_counts(sequences_of_two_and_three_items()); }

// Frequent forms (courts_frequents.txt) and numbers have no places in the index: lemmas, categories and
// sequences count them through the per-position record all the same.
TEST(QueryCounts, FrequentFormsAndNumbersCountInLemmasCategoriesAndSequences) {
    expect_counts({
        {2, "être_V"}, {2, "la_O*"}, {2, "il_P"}, {2, "de_O"}, {3, "être_V\r\nla_O*\r\nêtre_V"}, {2, "1830_U"},
        {2, "$U"}, {2, "$V3a"}, {2, "$O*"}, {2, "$P"}, {2, "$O"}, {2, "$3ms"},
    });
    expect_counts(sequences_of_frequent_units());
}

// At each place of a sequence's start item, the record's engine tests each other item by a set of its
// positions or by the record's numbers around the place, whichever its estimate finds cheaper, and the
// estimate counts what the session's earlier queries spent. Forced each way on the same sequences, both
// indexes and both case options, every count, place and text is the one the estimate's choice gives.
TEST(QueryCounts, BothWaysOfTestingASequenceGiveTheSameAnswer) {
    std::vector<Row> rows = sequences_of_two_and_three_items();
    rows.insert(rows.end(), sequences_of_frequent_units().begin(), sequences_of_frequent_units().end());
    for (const Row& row : rows)
        for (const OpenedIndex* index : {&indexes().cased, &indexes().folded})
            for (const bool casse : {false, true}) {
                SCOPED_TRACE(std::string(row.texte) + (casse ? ", oui" : ", non") +
                             (index == &indexes().cased ? ", index with case" : ", index without case"));
                QueryPanel panel;
                panel.mode = row.mode;
                panel.texte = from_utf8(row.texte);
                panel.casse = casse;
                panel.concordance = true;
                const auto run = [&](SequenceTest test) {
                    PageGrid grid = page_grid_of(*indexes().cased.files, index->corpus);
                    return EXECUTER_REQUETE(index->corpus, grid, panel, test);
                };
                const QueryResults cheaper = run(SequenceTest::cheaper);
                for (const SequenceTest forced : {SequenceTest::by_positions, SequenceTest::by_numbers}) {
                    SCOPED_TRACE(forced == SequenceTest::by_positions ? "by positions" : "by numbers");
                    const QueryResults r = run(forced);
                    EXPECT_EQ(r.nb_occurrences, cheaper.nb_occurrences);
                    EXPECT_EQ(r.nb_occurrences_prevu, cheaper.nb_occurrences_prevu);
                    EXPECT_EQ(r.repartition_occ, cheaper.repartition_occ);
                    EXPECT_EQ(r.tab_occ_par_texte, cheaper.tab_occ_par_texte);
                    EXPECT_EQ(r.tab_corpus_occ, cheaper.tab_corpus_occ);
                    EXPECT_EQ(r.tab_texte_occ, cheaper.tab_texte_occ);
                    EXPECT_EQ(r.tab_contexte_droit, cheaper.tab_contexte_droit);
                }
            }
}

// A form, a list of forms or a truncation typed alone answers as the index has it: the places of a
// frequent form or a number are not in it, and the query says so, naming the way to count such a form
// whole (its own lemma as the index knows it, or a sequence, which the per-position record gives); the
// count box lists only the forms it counted.
TEST(QueryCounts, FormsTypedAloneKeepTheIndexAnswer) {
    const std::string head("Forme(s) trop fréquente(s), non indexée(s) : "_w);
    const std::string est = head + std::string("est. L'index n'en relève pas les occurrences : comptez-la comme lemme, "
                                               "par exemple être_V, ou dans une séquence."_w);
    struct Case {
        std::int32_t mode;
        const char* texte;
        std::vector<std::string> messages;
        const char* repartition;
    };
    const std::vector<Case> cases = {
        {0, "est", {est}, ""},
        {0, "de",
         {head + std::string("de. L'index n'en relève pas les occurrences : comptez-la comme lemme, par exemple de_O, "
                             "ou dans une séquence."_w)},
         ""},
        {0, "1830", {not_recorded_message({"1830"})}, ""},
        {1, "est\r\nmaison", {est}, "maison 38\r\n"},
        {1, " est \r\nmaison", {est}, "maison 38\r\n"},
        {1, "est\r\nla",
         {head + std::string("est, la, La. L'index n'en relève pas les occurrences : comptez-les comme lemmes, par exemple "
                             "être_V, la_O*, ou dans une séquence."_w)},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texte);
        QueryPanel panel;
        panel.mode = c.mode;
        panel.texte = c.texte;
        PageGrid grid = page_grid_of(*indexes().cased.files, indexes().cased.corpus);
        const QueryResults r = EXECUTER_REQUETE(indexes().cased.corpus, grid, panel);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.repartition_occ, c.repartition);
        EXPECT_FALSE(r.counts_without_record);
    }
}

// A corpus without its per-position record (only a corpus built in memory has none: an index of this
// version always has it) answers as the index has it, and every lemma, category or sequence answer says
// that its count may leave frequent forms and numbers out; a form typed alone has nothing more to gain.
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
