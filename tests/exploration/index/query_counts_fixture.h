#pragma once
// Every count of the query engine against a count made from the tagged texts themselves by a matcher of
// its own, for every kind of query, both kinds of index and both case options.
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
// - a sequence: one unit after another within one text;
// - a list: each line once, a line that repeats an earlier one (lower-cased alike with "non") named.
//
// This header holds the matcher, the fixture's indexes and the table runner; query_counts_test.cpp the
// counts of every kind of query, query_counts_record_test.cpp what the per-position record gives beside
// them.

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

namespace vd::testing::query_counts {

namespace fs = std::filesystem;

inline const fs::path fixture = fs::path(VIRDALON_FIXTURES) / "query_counts";

// ---- The matcher ----

struct Unit {
    std::string f, l, x;
};
using Texts = std::vector<std::vector<Unit>>;

// The units of the tagged files of the list, text by text: a header line opens a text; every "<M ",
// "<MC " and "<PC " tag is a unit.
inline Texts read_tagged_units() {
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
inline const Texts& tagged_units() {
    static const Texts texts = read_tagged_units();
    return texts;
}

// A word as case-blind search compares it, spelt out here rather than taken from the code under test:
// every capital to its small letter (Š Œ Ž 16 codes up, Ÿ to ÿ, the others 32 up, × and ß kept), and an
// initial E to the small letter MINUSCULISER gives it.
inline std::string lower(std::string w) {
    char initial = 0;
    if (w.starts_with('E')) {
        std::string e = w;
        MINUSCULISER(e);
        initial = e.front();
    }
    for (char& c : w) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 192 && b <= 222 && b != 215)) c = static_cast<char>(b + 32);
        else if (b == 138 || b == 140 || b == 142) c = static_cast<char>(b + 16);
        else if (b == 159) c = static_cast<char>(255);
    }
    if (initial != 0) w.front() = initial;
    return w;
}

inline bool category_capital(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 192 && b <= 223);
}

// Whether unit `u` answers the item `item`; `mixed`: typed in the lemma field.
inline bool answers(const Unit& u, const std::string& item, bool mixed, bool casse) {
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

inline std::string without_end_blanks(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') + 1 - first);
}

// The words of `texte` cut at `separator` (and at line ends), each without the blanks at its ends,
// empty ones dropped.
inline std::vector<std::string> words_of(const std::string& texte, char separator) {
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

inline std::int64_t count_sequence(const Texts& texts, const std::vector<std::string>& items, bool mixed, bool casse) {
    std::int64_t n = 0;
    for (const auto& text : texts)
        for (std::size_t s = 0; s + items.size() <= text.size(); ++s) {
            bool all = true;
            for (std::size_t k = 0; k < items.size() && all; ++k) all = answers(text[s + k], items[k], mixed, casse);
            n += all;
        }
    return n;
}

inline std::int64_t count_truncation(const Texts& texts, const std::string& texte, bool casse) {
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
// The lines of a list as the panel counts them: a line that repeats an earlier one (as typed with "oui",
// lower-cased alike with "non"; a lemma as typed) is dropped, and named in `dropped` when given.
inline std::vector<std::string> list_lines_once(const std::string& texte, bool forms, bool casse,
                                                std::vector<std::string>* dropped = nullptr) {
    std::vector<std::string> kept, keys;
    for (const std::string& line : words_of(texte, '\n')) {
        if (!forms && line.find('_') == std::string::npos) continue;
        const std::string key = forms && !casse ? lower(line) : line;
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            if (dropped) dropped->push_back(line);
            continue;
        }
        keys.push_back(key);
        kept.push_back(line);
    }
    return kept;
}

// What the panel says of a list's repeated lines: nothing, or the one message naming them.
inline std::vector<std::string> repeated_lines_messages(std::int32_t mode, const std::string& texte, bool casse) {
    if (mode != 1 && mode != 3) return {};
    std::vector<std::string> dropped;
    list_lines_once(texte, mode == 1, casse, &dropped);
    if (dropped.empty()) return {};
    std::string message = from_utf8("Items repris d'un item précédent, comptés une seule fois : ");
    for (std::size_t i = 0; i < dropped.size(); ++i) message += (i > 0 ? ", " : "") + dropped[i];
    return {message};
}

inline std::int64_t count(const Texts& texts, std::int32_t mode, const std::string& texte, bool casse) {
    switch (mode) {
        case 0: {
            const std::string trimmed = without_end_blanks(texte);
            if (trimmed.find(' ') == std::string::npos && (trimmed.front() == '*' || trimmed.back() == '*'))
                return count_truncation(texts, trimmed, casse);
            return count_sequence(texts, words_of(texte, ' '), false, casse);
        }
        case 1: {
            std::int64_t n = 0;
            for (const std::string& line : list_lines_once(texte, true, casse)) n += count_sequence(texts, {line}, false, casse);
            return n;
        }
        case 2: return count_sequence(texts, words_of(texte, ' '), true, casse);
        default: {
            std::int64_t n = 0;
            for (const std::string& line : list_lines_once(texte, false, casse)) n += count_sequence(texts, {line}, true, casse);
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

inline const Indexes& indexes() {
    static const Indexes built;
    return built;
}

struct Row {
    std::int32_t mode;
    const char* texte;  // UTF-8
};

// Calls each(index, panel) with the query of `row` on both indexes, with "non" then "oui", the whole
// traced.
template <class Each>
void on_both_indexes_and_cases(const Row& row, Each each) {
    for (const OpenedIndex* index : {&indexes().cased, &indexes().folded})
        for (const bool casse : {false, true}) {
            SCOPED_TRACE(std::string(row.texte) + (casse ? ", oui" : ", non") +
                         (index == &indexes().cased ? ", index with case" : ", index without case"));
            QueryPanel panel;
            panel.mode = row.mode;
            panel.texte = from_utf8(row.texte);
            panel.casse = casse;
            each(*index, panel);
        }
}

// Each query run with "oui" and "non" on both indexes, its count against the matcher's.
inline void expect_counts(const std::vector<Row>& rows, bool some_found = true) {
    const Texts& texts = tagged_units();
    for (const Row& row : rows) {
        std::int64_t found = 0;
        on_both_indexes_and_cases(row, [&](const OpenedIndex& index, const QueryPanel& panel) {
            PageGrid grid = page_grid_of(*indexes().cased.files, index.corpus);
            const QueryResults r = EXECUTER_REQUETE(index.corpus, grid, panel);
            const std::int64_t expected = count(texts, row.mode, panel.texte, panel.casse);
            EXPECT_EQ(r.nb_occurrences, expected);
            // Counted whole: nothing the index cannot reach was left out, and nothing said so but the
            // lines of a list counted once.
            if (expected > 0) {
                EXPECT_EQ(r.messages, repeated_lines_messages(row.mode, panel.texte, panel.casse));
            }
            // The count box: "form count" lines adding up to the count, each form of a query of one
            // unit with the occurrences it has.
            std::int64_t listed = 0;
            std::istringstream lines(r.repartition_occ);
            for (std::string line; std::getline(lines, line);) {
                const std::int64_t n = std::stoll(line.substr(line.rfind(' ') + 1));
                listed += n;
                if (row.mode == 1 || row.mode == 3 || panel.texte.find(' ') == std::string::npos) {
                    EXPECT_GT(n, 0) << line;
                }
            }
            EXPECT_EQ(listed, r.nb_occurrences);
            found += expected;
        });
        // A row that finds nothing in any form tests nothing.
        if (some_found) {
            EXPECT_GT(found, 0) << row.texte;
        }
    }
}

inline const std::vector<Row>& sequences_of_two_and_three_items() {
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
inline const std::vector<Row>& sequences_of_frequent_units() {
    static const std::vector<Row> rows = {
        {2, "de_O $U"}, {2, "$U $SM"}, {2, "$U ,"}, {2, "$B $U"}, {2, "de $O* $SF"}, {2, "$O* $SF"},
        {0, "de la"}, {0, "il est"}, {0, "de 1848"}, {0, "est très"}, {0, "la maison est"},
        {2, "de la"}, {2, "de_O la_O*"}, {2, "il_P être_V"}, {2, "$O $O*"}, {2, "$P $V3a"},
        {2, "$V $V"}, {2, "$SF $SF"},
    };
    return rows;
}


}  // namespace vd::testing::query_counts
