// The readers of an exploration index. The first byte chooses the file the rest of the input is:
// 0 LONPARTS_M.txt (the running sizes); 1 one file of LEXINDEX, LEXINDEX_F, LEXINDEX_L or
// LEXINDEX_C/CATEG.txt (the next two bytes choose which; the others are empty), loaded from memory;
// 2 a token page of TEXTE_ETIQUETE, read by the page grid and walked by a concordance over a small
// index; 3 text headers, one a line, into the metadata table; 4 a metadata file (line k: the value of
// text k) describing the texts, partitioning them and giving their short titles; 5 an answer to the
// date question, as each window reads it, the date part it keeps checked against a fixed metadata file
// and cut from it; 6 the index's mark
// (index_mark.txt), and the identity of index files cut from it; 7 the per-position record's manifest
// (unit_record_manifest.txt), and the same bytes as the sums of the token pages and display texts
// (page_sums.txt), whose writer is also fed pieces of the input as pages and texts.

#include "exploration/index/index_mark.h"
#include "exploration/index/metadata_header.h"
#include "exploration/index/record_manifest.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/page_sums.h"
#include "exploration/index/position_code.h"
#include "exploration/index/query_engine.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tests/exploration/index/query_fixture.h"
#include "toolkit/formats/bucket_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>

using namespace vd;
using vd::testing::P;
using vd::testing::W;

namespace {

void sizes(std::string_view input) {
    OpenCorpus corpus;
    try {
        read_sizes(input, "LONPARTS_M.txt", corpus);
    } catch (const Failure&) {
        return;
    }
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    fuzz::check(corpus.nb_textes == static_cast<std::int32_t>(lines.size()), "one text a line");
    fuzz::check(corpus.taille_corpus > 0, "a corpus read holds tokens");
    double parts = 0;
    for (std::int32_t k = 1; k <= corpus.nb_textes; ++k) {
        const auto i = static_cast<std::size_t>(k);
        fuzz::check(corpus.tab_tailles_textes[i] >= 0, "a text size is not negative");
        fuzz::check(corpus.tab_fins_textes[i] == corpus.tab_fins_textes[i - 1] + corpus.tab_tailles_textes[i],
                    "running sizes add the sizes");
        parts += corpus.tab_parts_textes[i];
    }
    fuzz::check(std::abs(parts - 1) < 1e-6, "the shares of the texts make the whole");
}

// The index folder of a corpus in memory: every bucket file of the three folders, and CATEG.txt.
struct IndexFolder {
    static constexpr std::string_view folder = "c:/corpus/LISTE_VRDN_INDEX";
    FileReader::Texts texts;
    std::vector<std::string> paths;  // LEXINDEX, LEXINDEX_F, LEXINDEX_L by bucket file, then CATEG

    IndexFolder() {
        for (std::string_view sub : {"LEXINDEX/", "LEXINDEX_F/", "LEXINDEX_L/"})
            for (std::size_t i = 0; i < nb_bucket_files; ++i)
                paths.push_back(std::string(folder) + "/" + std::string(sub) + FICHIER_SEAU(bucket_of_file(i)));
        paths.push_back(std::string(folder) + "/LEXINDEX_C/CATEG.txt");
        for (const std::string& p : paths) texts.emplace(p, std::string{});
    }
};

void index_tables(std::string_view input) {
    static IndexFolder index;
    const unsigned hi = fuzz::take_byte(input), lo = fuzz::take_byte(input);
    const std::size_t file = (hi * 256 + lo) % index.paths.size();
    std::string& text = index.texts.at(index.paths[file]);
    text.assign(input);
    ExplorationTables tables;
    bool refused = false;
    try {
        load_index_tables(FileReader(index.texts), IndexFolder::folder, tables);
    } catch (const Failure&) {
        refused = true;
    }
    text.clear();
    if (refused) return;
    // A bucket's lines are read when it is first asked for: a line refused is refused then, and at every ask.
    const auto count_entries = [&] {
        return std::array<std::size_t, 4>{fuzz::entries(tables.lexindex), fuzz::entries(tables.formes),
                                          fuzz::entries(tables.lemmes), tables.categories.size()};
    };
    std::array<std::size_t, 4> loaded{};
    try {
        loaded = count_entries();
    } catch (const Failure& first) {
        try {
            count_entries();
            fuzz::check(false, "a bucket refused once is refused at every ask");
        } catch (const Failure& again) {
            fuzz::check(again.what_failed() == first.what_failed() && again.file() == first.file() && again.line() == first.line(),
                        "a bucket refused once is refused at every ask, with the same file and line");
        }
        return;
    }
    const std::size_t table = std::min<std::size_t>(file / nb_bucket_files, 3);
    for (std::size_t t = 0; t < 4; ++t)
        fuzz::check(loaded[t] == (t == table ? fuzz::non_empty_lines(input) : 0), "one entry a line of its own file");
    // The keys and entries point into the file's text that the tables keep, not into the reader's,
    // cleared above.
    const auto from_input = [&](std::string_view field) {
        fuzz::check(input.find(field) != std::string_view::npos, "a loaded field holds bytes of its file");
    };
    for (const BucketKey key : all_buckets()) {
        for (const TagEntry& e : tables.lexindex.values(key)) from_input(e.positions);
        for (const KeyEntry& e : tables.formes.values(key)) from_input(e.balises);
        for (const KeyEntry& e : tables.lemmes.values(key)) from_input(e.balises);
        for (const auto* table : {&tables.formes, &tables.lemmes})
            for (const std::string_view k : table->keys(key)) from_input(k);
        for (const std::string_view k : tables.lexindex.keys(key)) from_input(k);
    }
    for (std::size_t i = 0; i < tables.categories.size(); ++i) from_input(tables.categories.entry(i).balises);
    // A key read alone from a bucket not read yet (a rare form's first query) is the first entry of that key
    // that the whole read makes: on tables loaded afresh, every key of the file's bucket is asked in turn,
    // past the point where the buckets are read whole.
    if (table < 3) {
        ExplorationTables fresh;
        text.assign(input);
        load_index_tables(FileReader(index.texts), IndexFolder::folder, fresh);
        text.clear();
        const auto agrees = [&](const auto& whole, const auto& alone, const auto& third) {
            for (const BucketKey key : all_buckets()) {
                const auto keys = whole.keys(key);
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    const auto* found = alone.find_entry(key, keys[i]);
                    fuzz::check(found != nullptr, "a key the whole read finds is found alone");
                    const std::size_t first = whole.find(key, keys[i]);
                    fuzz::check(found->frequence == whole.value(key, first).frequence &&
                                    third(*found) == third(whole.value(key, first)),
                                "a key found alone is its first entry of the whole read");
                }
            }
        };
        if (table == 0) agrees(tables.lexindex, fresh.lexindex, [](const TagEntry& e) { return e.positions.view(); });
        if (table == 1) agrees(tables.formes, fresh.formes, [](const KeyEntry& e) { return e.balises.view(); });
        if (table == 2) agrees(tables.lemmes, fresh.lemmes, [](const KeyEntry& e) { return e.balises.view(); });
    }
    // The form buckets are checked as they are first read: a bucket refused is refused at every ask.
    for (const BucketKey key : all_buckets()) {
        bool refused_once = false;
        for (int ask = 0; ask < 2; ++ask) {
            try {
                tables.check_forms(key);
                fuzz::check(!refused_once, "a form bucket refused stays refused");
            } catch (const Failure&) {
                fuzz::check(ask == 0 || refused_once, "a form bucket accepted stays accepted");
                refused_once = true;
            }
        }
    }
}

const vd::testing::FixtureIndex& fixture() {
    static const vd::testing::FixtureIndex index(
        {{W("Le", "le_D", "ms"), W("chat", "chat_SM", "s"), W("dort", "dormir_V", "3s"), P("."), W("le", "le_D", "ms"),
          W("chien", "chien_SM", "s"), W("aboie", "aboyer_V", "3s"), P("!")},
         {W("un", "un_D", "ms"), W("chat", "chat_SM", "s"), W("passe", "passer_V", "3s"), P(".")}},
        true);
    return index;
}

void token_page(std::string_view input) {
    const vd::testing::FixtureIndex& index = fixture();
    // Page 1 read from the input; a grid over the fixture's sizes reads the cells back.
    PageGrid grid(index.corpus.tab_fins_textes, [&](std::int32_t n, std::string& bytes) {
        if (n != 1) return false;
        bytes = input;
        return true;
    });
    try {
        grid.load_page(1);
    } catch (const Failure&) {
        return;  // a damaged index: the page holds other than one tag a position of its texts
    }
    for (std::int64_t p = 1; p <= positions_per_page; ++p) {
        const GridCell& c = grid.cell(p);
        if (c.balise.empty()) continue;
        fuzz::check(c.balise.front() == '<' && c.balise.back() == '>', "a cell holds a tag");
        fuzz::check(c.texte == text_of_position(index.corpus.tab_fins_textes, p), "a cell knows its text");
    }
    fuzz::check(grid.cell(positions_per_page + 1).balise.empty(), "a page fills its own cells only");

    // A concordance and the cooccurrents of "chat" over that page, whatever it holds.
    PageGrid walked(index.corpus.tab_fins_textes, [&](std::int32_t n, std::string& bytes) {
        if (n != 1) return false;
        bytes = input;
        return true;
    });
    QueryPanel panel;
    panel.texte = "chat";
    panel.concordance = panel.micro_distribution = true;
    const QueryResults r = EXECUTER_REQUETE(index.corpus, walked, panel);
    fuzz::check(r.nb_occurrences == 2, "the index gives the occurrences, whatever the page");
    for (std::size_t i = 1; i <= 2; ++i)
        fuzz::check(r.tab_contexte_gauche[i].size() == 60 && r.tab_contexte_droit[i].size() == 77, "contexts keep their width");
}

void headers(std::string_view input) {
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    MetadataTable table;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        read_header(lines[k], pairs);
        for (const auto& [name, value] : pairs) {
            fuzz::check(name.empty() || fuzz::views_into(name, lines[k]), "a name views into its header");
            fuzz::check(value.empty() || fuzz::views_into(value, lines[k]), "a value views into its header");
        }
        table.add_header(static_cast<std::int32_t>(k + 1), lines[k]);
    }
    fuzz::check(table.names().size() <= MetadataTable::max_names, "at most ten names");
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < table.names().size(); ++i) {
        distinct.insert(table.names()[i]);
        const std::string file = metadata_file_name(table.names()[i]);
        fuzz::check(file.ends_with(".txt") && file.find_first_of("/\\:") == std::string::npos, "a metadata file stays in its folder");
        for (std::size_t k = 0; k < lines.size(); ++k) table.value(i, static_cast<std::int32_t>(k + 1));
    }
    fuzz::check(distinct.size() == table.names().size(), "a name is numbered once");
}

OpenCorpus corpus_of(std::int32_t nb_textes) {
    OpenCorpus corpus;
    std::string lonparts;
    for (std::int32_t k = 1; k <= nb_textes; ++k) lonparts += std::to_string(10 * k) + "\r\n";
    read_sizes(lonparts, "LONPARTS_M.txt", corpus);
    return corpus;
}

void check_partition(const OpenCorpus& corpus) {
    const std::int32_t n = corpus.nb_valeurs_partition();
    fuzz::check(corpus.tab_valeur_texte.size() == static_cast<std::size_t>(corpus.nb_textes) + 1, "a value slot a text");
    std::int64_t covered = 0;
    std::vector<int> seen(static_cast<std::size_t>(corpus.nb_textes) + 1, 0);
    for (std::int32_t j = 1; j <= n; ++j) {
        std::int64_t size = 0;
        for (const std::int32_t k : corpus.textes_valeurs[static_cast<std::size_t>(j)]) {
            fuzz::check(k >= 1 && k <= corpus.nb_textes, "a value's text exists");
            fuzz::check(++seen[static_cast<std::size_t>(k)] == 1, "a text has one value");
            fuzz::check(corpus.tab_valeur_texte[static_cast<std::size_t>(k)] == j, "a text knows its value");
            size += corpus.tab_tailles_textes[static_cast<std::size_t>(k)];
        }
        fuzz::check(size == corpus.tab_tailles_valeurs[static_cast<std::size_t>(j)], "a value's size is its texts'");
        covered += size;
    }
    fuzz::check(covered <= corpus.taille_corpus, "values cover the corpus at most once");
}

void metadata_file(std::string_view input) {
    const unsigned choice = fuzz::take_byte(input);
    const auto nb = static_cast<std::int32_t>(choice % 8) + 1;
    OpenCorpus corpus = corpus_of(nb);
    const std::string_view names[] = {"TITRE", "JOURNAL", "DATE"};
    const std::string_view name = names[(choice >> 3) % 3];
    describe_texts({name, "AUTEUR"}, {input, input}, corpus);
    fuzz::check(corpus.tab_descriptions.size() == static_cast<std::size_t>(nb) + 1, "a description a text");
    for (std::int32_t k = 1; k <= nb; ++k)
        fuzz::check(corpus.tab_descriptions[static_cast<std::size_t>(k)].starts_with(std::to_string(k) + "."),
                    "a description opens with its text's number");
    if (choice & 0x40) {
        corpus.debut_date = static_cast<std::int32_t>(choice >> 5 & 3);
        corpus.longueur_date = 2;
    }
    build_partition(name, input, corpus);
    check_partition(corpus);
    const std::string content(input);
    set_short_titles((choice & 0x80) ? &content : nullptr, corpus);
    fuzz::check(corpus.tab_titres_courts.size() == static_cast<std::size_t>(nb) + 1, "a short title a text");
    fuzz::check(corpus.liste_textes.size() <= static_cast<std::size_t>(nb), "at most one chooser entry a text");
}

void date_answer(std::string_view input) {
    // The statistics window takes fewer answers than the home window, never one the home window refuses.
    const DateCutAnswer in_statistics = read_date_cut(input, DateCutForm::statistics);
    const DateCutAnswer answer = read_date_cut(input, DateCutForm::home);
    fuzz::check(in_statistics.cut.has_value() != !in_statistics.refusal.empty() && answer.cut.has_value() != !answer.refusal.empty(),
                "an answer is taken or refused with a message");
    if (in_statistics.cut)
        fuzz::check(answer.cut && answer.cut->debut == in_statistics.cut->debut && answer.cut->longueur == in_statistics.cut->longueur &&
                        in_statistics.cut->debut > 0 && trim_typed_blanks(input).size() <= 4,
                    "a cut the statistics window takes is the home window's, from a character, of 3 or 4 characters");
    if (!answer.cut) return;
    fuzz::check(answer.cut->debut >= 0 && answer.cut->longueur > 0, "an accepted cut keeps characters");
    OpenCorpus corpus = corpus_of(5);
    corpus.debut_date = answer.cut->debut;
    corpus.longueur_date = answer.cut->longueur;
    const std::string_view dates = "2001-05-01\r\n1999-12-31\r\n\r\n2001-06-01\r\n1999\r\n";
    const std::optional<std::string_view> past = date_past_cut(*answer.cut, dates);
    fuzz::check(!past || (!past->empty() && static_cast<std::int64_t>(answer.cut->debut) - 1 + answer.cut->longueur >
                                                 static_cast<std::int64_t>(past->size())),
                "a date is named only when the cut reaches past its end");
    build_partition("DATE", dates, corpus);
    check_partition(corpus);
    for (std::size_t j = 1; j < corpus.tab_valeurs_partition.size(); ++j)
        fuzz::check(corpus.tab_valeurs_partition[j].size() <= static_cast<std::size_t>(corpus.longueur_date) ||
                        corpus.debut_date == 0,
                    "a date value is cut to its part");
    // A cut that no date's end stops keeps exactly its characters of every dated text.
    if (!past && answer.cut->debut > 0)
        for (std::size_t j = 1; j < corpus.tab_valeurs_partition.size(); ++j)
            fuzz::check(corpus.tab_valeurs_partition[j].size() == static_cast<std::size_t>(corpus.longueur_date) ||
                            corpus.tab_valeurs_partition[j].empty(),
                        "a cut within every date keeps its characters");
}

// A mark is of this version only when it is the mark written for the identity read; one whose first line
// names another version is earlier or later by that number, whatever follows; anything else is damaged.
void mark(std::string_view input) {
    const IndexMark read = read_index_mark(input);
    const bool names_version = input.starts_with("virdalon_index ");
    switch (read.state) {
        case IndexMark::State::current:
            fuzz::check(input == index_mark_text(read.identity, read.folds_case, read.corpus), "a mark of this version is the mark written");
            break;
        case IndexMark::State::earlier:
        case IndexMark::State::later:
            fuzz::check(names_version && !input.starts_with("virdalon_index " + std::to_string(index_version) + "\r\n"),
                        "another version is said by a first line that names it");
            break;
        case IndexMark::State::damaged: break;
    }
}

// The identity the opening recomputes is that of the files whatever order they are met in, none while one
// of them is missing, and another when a byte of one of them changes: the files are pieces of `input`.
void identity(std::string_view input) {
    // The metadata named by its index.txt, the first file met.
    const std::string metadata_names = "DATE\r\nTITRE\r\n";
    const std::vector<std::string> names = index_files::identity_files(metadata_names);
    std::vector<std::string> files(names.size());
    for (std::size_t i = 0; i < names.size() && !input.empty(); ++i) {
        const std::size_t cut = std::min<std::size_t>(input.size(), static_cast<unsigned char>(input[0]) % 8);
        files[i].assign(input.substr(0, cut));
        input.remove_prefix(cut == 0 ? 1 : cut);
    }
    std::vector<FileSum> in_order;
    IdentitySums met_backwards, one_missing;
    for (std::size_t i = 0; i < names.size(); ++i) in_order.push_back(file_sum(files[i]));
    const auto index_txt = std::find(names.begin(), names.end(), metadata_names_path());
    files[static_cast<std::size_t>(index_txt - names.begin())] = metadata_names;
    for (std::size_t i = 0; i < names.size(); ++i) in_order[i] = file_sum(files[i]);
    for (std::size_t i = names.size(); i-- > 0;) {
        met_backwards.add(names[i], files[i]);
        if (i != 0) one_missing.add(names[i], files[i]);
    }
    const std::uint64_t expected = index_identity(in_order);
    fuzz::check(met_backwards.identity() == expected, "the identity is the files', in whatever order they are met");
    fuzz::check(!one_missing.identity(), "no identity without every file");
    files.back() += 'x';
    in_order.back() = file_sum(files.back());
    fuzz::check(index_identity(in_order) != expected, "a file changed changes the identity");
}

// A manifest read as sound gives back, written again, what it read: the identity and every file's name,
// size and checksums; one of another version is said only from its first line.
void manifest(std::string_view input) {
    const RecordManifest read = read_manifest(input);
    if (read.state == RecordManifest::State::unknown_version) {
        fuzz::check(input.starts_with("unit_record_manifest ") &&
                        !input.starts_with("unit_record_manifest " + std::to_string(index_version) + "\r\n"),
                    "another version is said by the first line");
        return;
    }
    if (read.state != RecordManifest::State::sound) return;
    const RecordManifest again = read_manifest(manifest_text(read.files, read.identity));
    fuzz::check(again.state == RecordManifest::State::sound && again.identity == read.identity &&
                    again.files.size() == read.files.size(),
                "a manifest read is read again as written");
    for (std::size_t f = 0; f < read.files.size() && f < again.files.size(); ++f)
        fuzz::check(again.files[f].name == read.files[f].name && again.files[f].size == read.files[f].size &&
                        again.files[f].blocks == read.files[f].blocks,
                    "each file of a manifest read is written as read");
}

void page_sums(std::string_view input) {
    // Read as written or not at all: the counts of the first line fit the file's size (a first line of 29
    // bytes, 27 a line of sums), and nothing outside the counts holds.
    if (const std::optional<PageSums> read = PageSums::read(std::string(input))) {
        fuzz::check(input.size() == 29 + 27 * static_cast<std::size_t>(read->pages() + read->texts()),
                    "a sums file read holds the lines its counts say");
        fuzz::check(!read->page_holds(0, input) && !read->page_holds(read->pages() + 1, input) &&
                        !read->text_holds(0, input) && !read->text_holds(read->texts() + 1, input),
                    "nothing outside the counts holds");
        for (std::int64_t n = 1; n <= std::min<std::int64_t>(read->pages(), 64); ++n) read->page_holds(n, input);
        for (std::int64_t t = 1; t <= std::min<std::int64_t>(read->texts(), 64); ++t) read->text_holds(t, input);
    }
    // Written, then read back: each piece of the input (cut at LF), as a page or a display text, holds its own
    // sums and no other piece's.
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at <= input.size() && pieces.size() < 64;) {
        const std::size_t lf = std::min(input.find('\n', at), input.size());
        pieces.push_back(input.substr(at, lf - at));
        at = lf + 1;
    }
    const std::size_t nb_pages = pieces.size() / 2 + 1;
    std::vector<FileSum> pages, texts;
    for (std::size_t i = 0; i < pieces.size(); ++i) (i < nb_pages ? pages : texts).push_back(file_sum(pieces[i]));
    const std::optional<PageSums> back = PageSums::read(page_sums_text(pages, texts, "page_sums.txt"));
    fuzz::check(back && back->pages() == static_cast<std::int64_t>(pages.size()) &&
                    back->texts() == static_cast<std::int64_t>(texts.size()),
                "a sums file is read as written");
    const auto holds = [&](std::size_t i, std::string_view bytes) {
        return i < nb_pages ? back->page_holds(static_cast<std::int64_t>(i + 1), bytes)
                            : back->text_holds(static_cast<std::int64_t>(i - nb_pages + 1), bytes);
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        fuzz::check(holds(i, pieces[i]), "a page or text holds its own sums");
        const std::string_view other = pieces[(i + 1) % pieces.size()];
        if (other != pieces[i]) fuzz::check(!holds(i, other), "a page or text does not hold another's sums");
    }
}

}  // namespace

VD_FUZZ_ENTRY(exploration_index) {
    std::string_view input = fuzz::bytes_of(data, size);
    switch (fuzz::take_byte(input) % 8) {
        case 0: sizes(input); break;
        case 1: index_tables(input); break;
        case 2: token_page(input); break;
        case 3: headers(input); break;
        case 4: metadata_file(input); break;
        case 5: date_answer(input); break;
        case 6:
            mark(input);
            identity(input);
            break;
        default:
            manifest(input);
            page_sums(input);
            break;
    }
    return 0;
}
