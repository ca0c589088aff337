// An exploration index damaged after it was written (a disk, a copy, a hand edit): opening it or a
// query over it refuses with "index endommagé : relancez « Indexer »" and the file, rather than answer
// wrongly.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exploration/index/corpus_loading.h"
#include "exploration/index/index_builder.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/position_code.h"
#include "exploration/index/query_engine.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "query_fixture.h"
#include "small_index.h"
#include "toolkit/bucket_keys.h"

using namespace vd;
using vd::testing::read_bytes;
using vd::testing::write_bytes;
using vd::testing::build_index;
namespace fs = std::filesystem;

namespace {

// Loads the index as "VALIDATION" does, checks it, then runs a concordance of "chat" and of "chien", and of
// their lemmas.
void open_and_query(const FileSystem& files, const fs::path& index) {
    OpenCorpus corpus;
    corpus.dossier_index = index.string();
    read_sizes(read_bytes(index / "LONPARTS_M.txt"), "LONPARTS_M.txt", corpus);
    load_index_tables(files, corpus.dossier_index, corpus.tables);
    corpus.tab_valeur_texte.assign(static_cast<std::size_t>(corpus.nb_textes) + 1, 0);
    check_index(files, corpus);
    PageGrid grid = page_grid_of(files, corpus);
    // The lemmas too: a bucket of each index file is read when a query first asks for it.
    for (const auto& [mode, typed] : {std::pair{0, "chat"}, {0, "chien"}, {2, "chat_SM"}, {2, "chien_SM"}}) {
        QueryPanel q;
        q.mode = mode;
        q.texte = typed;
        q.concordance = true;
        const QueryResults r = EXECUTER_REQUETE(corpus, grid, q);
        EXPECT_EQ(r.nb_occurrences, 2) << typed;
    }
    // The full text of every text, as its tab reads it.
    for (std::int32_t t = 1; t <= corpus.nb_textes; ++t) {
        const fs::path text = index / "TEXTE_AFFICHE" / (std::to_string(t) + ".txt");
        check_display_text(grid, t, read_bytes(text), text.string());
    }
}

// Drops the last line of a file.
void drop_last_line(const fs::path& p) {
    std::string bytes = read_bytes(p);
    bytes.resize(bytes.size() - 2);
    bytes.resize(bytes.rfind("\r\n") + 2);
    write_bytes(p, bytes);
}

// The file of `folder` (LEXINDEX buckets) whose line begins with `tag`, and that line's position.
std::pair<fs::path, std::size_t> line_of(const fs::path& folder, std::string_view tag) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string bytes = read_bytes(entry.path());
        if (const std::size_t at = bytes.find(std::string(tag) + "\t"); at != std::string::npos) return {entry.path(), at};
    }
    return {};
}

// Replaces the positions of `tag` in its LEXINDEX line.
void set_positions(const fs::path& index, std::string_view tag, std::string_view positions) {
    const auto [file, at] = line_of(index / "LEXINDEX", tag);
    std::string bytes = read_bytes(file);
    const std::size_t start = bytes.find('\t', bytes.find('\t', at) + 1) + 1;
    bytes.replace(start, bytes.find("\r\n", start) - start, positions);
    write_bytes(file, bytes);
}

// Replaces the first `from` in the files of `folder` by `to`.
void replace_in(const fs::path& folder, std::string_view from, std::string_view to) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string bytes = read_bytes(entry.path());
        if (const std::size_t found = bytes.find(from); found != std::string::npos) {
            bytes.replace(found, from.size(), to);
            write_bytes(entry.path(), bytes);
            return;
        }
    }
    FAIL() << "not found: " << from;
}

}  // namespace

TEST(DamagedIndex, RefusesWithTheFileThatDisagrees) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "DamagedIndex";
    const std::string chat = "<M f=chat l=chat_SM x=s >", chien = "<M f=chien l=chien_SM x=s >";
    const std::string chat_bucket = "LEXINDEX/" + FICHIER_SEAU(CASIER_MOT("chat"));
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> damage;
        std::string file;  // the end of the path named; empty: the index is sound
    };
    const std::vector<Row> rows = {
        {"intact", [](const fs::path&) {}, ""},
        {"running sizes a line short", [](const fs::path& i) { drop_last_line(i / "LONPARTS_M.txt"); }, "LONPARTS_M.txt"},
        {"metadata a line short", [](const fs::path& i) { drop_last_line(i / "METADONNEES_VRDN/TITRE.txt"); },
         "METADONNEES_VRDN/TITRE.txt"},
        {"display text missing", [](const fs::path& i) { fs::remove(i / "TEXTE_AFFICHE/3.txt"); }, "TEXTE_AFFICHE/3.txt"},
        // Its last word lost: only the full text meets it.
        {"display text cut", [](const fs::path& i) {
             const std::string text = read_bytes(i / "TEXTE_AFFICHE/3.txt");
             write_bytes(i / "TEXTE_AFFICHE/3.txt", text.substr(0, text.size() - 6));
         }, "TEXTE_AFFICHE/3.txt"},
        {"last page missing", [](const fs::path& i) { fs::remove(i / "TEXTE_ETIQUETE/2.txt"); }, "TEXTE_ETIQUETE/2.txt"},
        {"a page that does not parse", [](const fs::path& i) { write_bytes(i / "TEXTE_ETIQUETE/1.txt", "<M k=1 f=chat"); },
         "TEXTE_ETIQUETE/1.txt"},
        // Position 441 ("\"$\"") lies past the 245 tokens.
        {"a position past the corpus", [&](const fs::path& i) { set_positions(i, chat, "\"\"\"\"$\""); }, chat_bucket},
        {"positions fewer than occurrences", [&](const fs::path& i) { set_positions(i, chat, "\"\"\""); }, chat_bucket},
        // Only the query meets it: the last position, 245, is the corpus's last.
        {"a position past the corpus before the last", [&](const fs::path& i) { set_positions(i, chien, "\"$\"\"#:"); },
         "LEXINDEX/" + FICHIER_SEAU(CASIER_MOT("chien"))},
        // The form index: a damaged form would find nothing, a damaged tag or count would miscount.
        {"a form's bytes damaged", [](const fs::path& i) { replace_in(i / "LEXINDEX_F", "chat\t", "ch\xE2t\t"); },
         "LEXINDEX_F/" + FICHIER_SEAU(CASIER_MOT("chat"))},
        {"a form's count damaged", [](const fs::path& i) { replace_in(i / "LEXINDEX_F", "chat\t2\t", "chat\t3\t"); },
         "LEXINDEX_F/" + FICHIER_SEAU(CASIER_MOT("chat"))},
        {"a form's tag damaged", [](const fs::path& i) { replace_in(i / "LEXINDEX_F", "l=chat_SM", "l=chot_SM"); },
         "LEXINDEX_F/" + FICHIER_SEAU(CASIER_MOT("chat"))},
    };
    DriveTable drives;
    const FileSystem files(drives);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path index = build_index(root);
        row.damage(index);
        if (row.file.empty()) {
            EXPECT_NO_THROW(open_and_query(files, index));
            continue;
        }
        try {
            open_and_query(files, index);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), "index endommagé : relancez « Indexer »"_w);
            EXPECT_TRUE(f.file().ends_with(row.file)) << f.file();
        }
    }
}

// A negative count is no count: the line is refused with the file and the line, whichever index file
// holds it.
TEST(DamagedIndex, NegativeFrequencyIsRefused) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "DamagedIndexNegative";
    DriveTable drives;
    const FileSystem files(drives);
    for (const char* folder : {"LEXINDEX", "LEXINDEX_F", "LEXINDEX_L"}) {
        SCOPED_TRACE(folder);
        const fs::path index = build_index(root);
        replace_in(index / folder, "\t2\t", "\t-2\t");
        try {
            open_and_query(files, index);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), "ligne d'index de fréquence négative"_w);
            EXPECT_NE(f.file().find(std::string(folder) + "/"), std::string::npos) << f.file();
            EXPECT_EQ(f.line(), 1);
        }
    }
}

namespace {

// What the damaged record tests ask of each record: a category the index places whole, a sequence from the
// record's places of its rare item, a sequence and a single item found from the places of "." (which has
// none in the index), then the first two with their cooccurrents, whose walks read the numbers around
// each occurrence.
struct Asked {
    const char* texte;
    bool cooccurrents;
};
constexpr Asked asked[] = {{"$SM ", false}, {"chat_SM .", false}, {". .", false}, {". ", false},
                           {"$SM ", true},  {"chat_SM .", true}};

// An answer as a test compares it: the count and the count box, or the failure's message and file.
struct Answer {
    std::int32_t count = 0;
    std::string repartition, failure, file;
};

// Opens `index` as "VALIDATION" does, then asks each query of `asked` of a record opened afresh (none
// read yet): an answer each, or the opening's failure alone.
std::vector<Answer> answers_of(const FileSystem& files, const fs::path& index, bool& opened) {
    OpenCorpus corpus;
    corpus.dossier_index = index.string();
    read_sizes(read_bytes(index / "LONPARTS_M.txt"), "LONPARTS_M.txt", corpus);
    load_index_tables(files, corpus.dossier_index, corpus.tables);
    corpus.tab_valeur_texte.assign(static_cast<std::size_t>(corpus.nb_textes) + 1, 0);
    PageGrid grid = page_grid_of(files, corpus);
    std::vector<Answer> answers;
    opened = false;
    const std::uint64_t identity = index_mark_of(files, index.string()).identity;
    try {
        UnitRecord::load(files, index.string(), corpus.taille_corpus, identity);
    } catch (const Failure& f) {
        return {{0, {}, f.what_failed(), f.file()}};
    }
    opened = true;
    for (const Asked& a : asked) {
        corpus.record = UnitRecord::load(files, index.string(), corpus.taille_corpus, identity);
        QueryPanel q;
        q.mode = 2;
        q.texte = a.texte;
        q.micro_distribution = a.cooccurrents;
        try {
            const QueryResults r = EXECUTER_REQUETE(corpus, grid, q);
            answers.push_back({r.nb_occurrences, r.repartition_occ, {}, {}});
        } catch (const Failure& f) {
            answers.push_back({0, {}, f.what_failed(), f.file()});
        }
    }
    return answers;
}

// A damage of the record's files in `index`.
using Damage = std::function<void(const fs::path&)>;

// Edits the bytes of the record file `name`.
Damage edit(std::string_view name, std::function<void(std::string&)> change) {
    return [name = std::string(name), change](const fs::path& i) {
        std::string bytes = read_bytes(i / name);
        change(bytes);
        write_bytes(i / name, bytes);
    };
}

// Sets number `at` of a file of four-byte numbers (low byte first) to `n`.
void set_number(std::string& bytes, std::size_t at, std::uint32_t n) {
    for (std::size_t b = 0; b < 4; ++b) bytes[4 * at + b] = static_cast<char>((n >> (8 * b)) & 0xFF);
}

// The damage, then the record's manifest written again as if "Indexer" had written the files so: what
// only the reader's own checks can find.
Damage resealed(const Damage& damage) {
    return [damage](const fs::path& i) {
        damage(i);
        vd::testing::reseal_record(i);
    };
}

struct RecordRow {
    const char* name;
    Damage damage;
    const char* file;  // the end of the path named; nullptr: the record is sound
    bool at_opening = false;
    // Where the manifest is written again over the damage, the queries (of `asked`) that must refuse; the
    // others may answer otherwise.
    std::vector<std::size_t> refused_at_least = {};
};

// Builds the index afresh for each row, damages it and asks the queries: each either refuses with the
// damaged-index message and the file, or answers exactly as the undamaged index does; a damage is
// refused by the opening or by one query at least. A row that names the queries it must refuse asks
// only that of them.
void expect_named(const std::vector<RecordRow>& rows, const fs::path& root) {
    DriveTable drives;
    const FileSystem files(drives);
    bool opened = false;
    const std::vector<Answer> intact = answers_of(files, build_index(root), opened);
    ASSERT_TRUE(opened);
    for (const Answer& a : intact) ASSERT_TRUE(a.failure.empty()) << a.failure;
    EXPECT_EQ(intact[0].count, 4);
    EXPECT_EQ(intact[2].count, 237);
    for (const RecordRow& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path index = build_index(root);
        row.damage(index);
        const std::vector<Answer> answers = answers_of(files, index, opened);
        EXPECT_EQ(opened, !row.at_opening);
        bool refused = false;
        for (std::size_t k = 0; k < answers.size(); ++k) {
            SCOPED_TRACE(opened ? std::string(asked[k].texte) + (asked[k].cooccurrents ? " with its cooccurrents" : "") : "opening");
            const Answer& a = answers[k];
            const auto& must = row.refused_at_least;
            if (!a.failure.empty()) {
                refused = true;
                EXPECT_EQ(a.failure, "index endommagé : relancez « Indexer »"_w);
                EXPECT_TRUE(row.file && a.file.ends_with(row.file)) << a.file;
                continue;
            }
            ASSERT_TRUE(opened);
            EXPECT_TRUE(std::find(must.begin(), must.end(), k) == must.end()) << "not refused";
            if (!must.empty()) continue;
            EXPECT_EQ(a.count, intact[k].count);
            EXPECT_EQ(a.repartition, intact[k].repartition);
        }
        EXPECT_EQ(refused, row.file != nullptr);
    }
}

}  // namespace

// The per-position record, proven against its manifest: a file missing, not of its size, or a manifest not
// as written refuse the opening; each block of the other files is proven by the first query that reads
// it, which refuses before it answers, and every other query answers as from the undamaged record.
TEST(DamagedIndex, RecordIsCheckedBeforeAnyAnswer) {
    // The places file: a head of three tags (chat, chien, "."), then the places of ".", its category
    // being none, from word 3 on, then chat's two, then chien's two.
    const char* places = "unit_record_places.bin";
    const char* numbers = "unit_record.bin";
    const char* tags = "unit_record_tags.txt";
    const char* manifest = "unit_record_manifest.txt";
    const std::string chat_bucket = "LEXINDEX/" + FICHIER_SEAU(CASIER_MOT("chat"));
    const auto remove = [](const char* name) { return [name](const fs::path& i) { fs::remove(i / name); }; };
    const std::vector<RecordRow> rows = {
        {"intact", [](const fs::path&) {}, nullptr},
        {"tags missing", remove(tags), tags, true},
        {"numbers missing", remove(numbers), numbers, true},
        {"places missing", remove(places), places, true},
        {"layout missing", remove("unit_record_layout.bin"), "unit_record_layout.bin", true},
        {"numbers cut short", [&](const fs::path& i) { fs::resize_file(i / numbers, 4 * 244); }, numbers, true},
        {"places cut short", [&](const fs::path& i) { fs::resize_file(i / places, 4 * (3 + 244)); }, places, true},
        {"a manifest line cut", edit(manifest, [](std::string& m) { m.erase(m.find('\t'), 1); }), manifest, true},
        {"a file the manifest does not know", edit(manifest, [](std::string& m) { m += "autre.bin\t0\t\r\n"; }), manifest, true},
        {"a checksum changed", edit(manifest, [](std::string& m) {
             char& digit = m[m.rfind("\r\n") - 1];
             digit = digit == '0' ? '1' : '0';
         }), places},
        {"a number past the tags", edit(numbers, [](std::string& b) { set_number(b, 244, 1000); }), numbers},
        {"a number swapped", edit(numbers, [](std::string& b) { set_number(b, 244, 0); }), numbers},
        {"a tag line without its count", edit(tags, [](std::string& t) { t.replace(t.find('\t'), 1, " "); }), tags},
        {"a count that is no count", edit(tags, [](std::string& t) { t.insert(t.find('\t') + 1, "-"); }), tags, true},
        {"a count past the corpus", edit(tags, [](std::string& t) { t.insert(t.find('\t') + 1, "99999"); }), tags, true},
        {"a layout entry changed", edit("unit_record_layout.bin", [](std::string& l) { l[4] ^= 1; }), "unit_record_layout.bin"},
        {"places of a tag past the end", edit(places, [](std::string& b) { set_number(b, 2, 244); }), places},
        {"places out of order", edit(places, [](std::string& b) { set_number(b, 3 + 1, 2); }), places},
        {"a place past the corpus", edit(places, [](std::string& b) { set_number(b, 3 + 241 + 1, 246); }), places},
        // Without the manifest's checksums, only the reader's own checks: the places head must cover each
        // place once, and a place read beside its number must hold its tag.
        {"places resealed, a tag pointed at another's places",
         resealed(edit(places, [](std::string& b) { set_number(b, 0, 0); })), places},
        {"places resealed, two tags' places exchanged",
         resealed(edit(places, [](std::string& b) { std::swap_ranges(b.begin() + 4 * (3 + 241), b.begin() + 4 * (3 + 243), b.begin() + 4 * (3 + 243)); })),
         places, false, {5}},
        {"tags resealed, a count past the corpus", resealed(edit(tags, [](std::string& t) { t.insert(t.find('\t') + 1, "99999"); })),
         tags},
        // A tag the index does not hold, though its form is one the index holds: chien renamed, its count
        // kept. The category's count would be the same; its tags are not the index's.
        {"tags resealed, a tag renamed", resealed(edit(tags, [](std::string& t) {
             t.replace(t.find("chien"), 5, "chion");
             t.replace(t.find("chien"), 5, "chion");
         })), tags, false, {0, 4}},
        // The index's places of chat moved onto two full stops: the walk of a category placed whole by
        // the index reads the record's number there.
        {"a LEXINDEX place of another tag", [](const fs::path& i) {
             set_positions(i, "<M f=chat l=chat_SM x=s >", std::string(CODE_POSITION(2)->view()) + std::string(CODE_POSITION(3)->view()));
         }, chat_bucket.c_str(), false, {4}},
        {"numbers resealed, a number past the tags", resealed(edit(numbers, [](std::string& b) { set_number(b, 244, 1000); })),
         numbers},
    };
    expect_named(rows, fs::path(VIRDALON_SCRATCH) / "DamagedRecord");
}

// Damages that keep every size and count, each of which once gave a wrong answer with no message: a tag
// line renamed with its count kept (chat counted as "chot"), a NUL inside a tag, the places file's head
// pointing chat at the places of ".", the places of two tags of one count exchanged. The manifest's
// checksums name each.
TEST(DamagedIndex, RecordDamagesThatKeepSizesAndCountsAreNamed) {
    const char* places = "unit_record_places.bin";
    const char* tags = "unit_record_tags.txt";
    const std::vector<RecordRow> rows = {
        {"a tag line renamed, its count kept", edit(tags, [](std::string& t) {
             t.replace(t.find("chat"), 4, "chot");
             t.replace(t.find("chat"), 4, "chot");
         }), tags},
        {"a NUL inside a tag", edit(tags, [](std::string& t) { t[t.find("chien") + 2] = '\0'; }), tags},
        // The head's first number, chat's first place, moved onto the places of ".".
        {"the places head pointing a tag at another's places", edit(places, [](std::string& b) { set_number(b, 0, 0); }), places},
        {"the places of two tags exchanged",
         edit(places, [](std::string& b) { std::swap_ranges(b.begin() + 4 * (3 + 241), b.begin() + 4 * (3 + 243), b.begin() + 4 * (3 + 243)); }),
         places},
    };
    expect_named(rows, fs::path(VIRDALON_SCRATCH) / "DamagedRecordSilent");
}

// Once a query has named a damage, the index answers nothing more: a later query that reads none of the
// damaged files is refused with the same message and file, until the index is opened again.
TEST(DamagedIndex, ADamageNamedClosesTheIndexUntilItIsOpenedAgain) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "DamagedIndexClosed";
    DriveTable drives;
    const FileSystem files(drives);
    const fs::path index = build_index(root);
    // A place of chien's past the corpus, which only a query of chien meets.
    set_positions(index, "<M f=chien l=chien_SM x=s >", "\"$\"\"#:");
    const std::string chien_bucket = FICHIER_SEAU(CASIER_MOT("chien"));
    const auto opened = [&] {
        OpenCorpus corpus;
        corpus.dossier_index = index.string();
        read_sizes(read_bytes(index / "LONPARTS_M.txt"), "LONPARTS_M.txt", corpus);
        load_index_tables(files, corpus.dossier_index, corpus.tables);
        corpus.tab_valeur_texte.assign(static_cast<std::size_t>(corpus.nb_textes) + 1, 0);
        return corpus;
    };
    const auto ask = [&](const OpenCorpus& corpus, PageGrid& grid, const char* form) {
        QueryPanel q;
        q.texte = form;
        q.concordance = true;
        try {
            return std::to_string(EXECUTER_REQUETE(corpus, grid, q).nb_occurrences);
        } catch (const Failure& f) {
            return f.what_failed() + " " + f.file().substr(f.file().rfind('/') + 1);
        }
    };
    const std::string refused = std::string("index endommagé : relancez « Indexer »"_w) + " " + chien_bucket;
    OpenCorpus corpus = opened();
    PageGrid grid = page_grid_of(files, corpus);
    EXPECT_EQ(ask(corpus, grid, "chat"), "2");
    EXPECT_EQ(ask(corpus, grid, "chien"), refused);
    EXPECT_EQ(ask(corpus, grid, "chat"), refused);
    // A copy of the corpus is the same open index.
    const OpenCorpus copy = corpus;
    EXPECT_EQ(ask(copy, grid, "chat"), refused);
    // Opened again: it answers what it can until it meets the damage.
    OpenCorpus again = opened();
    PageGrid fresh = page_grid_of(files, again);
    EXPECT_EQ(ask(again, fresh, "chat"), "2");
}

// A token page or a display text of another index (part of an index folder restored from another index's
// backup) holds its tags and its words as this index's do, and passed every check of their shapes: each is
// refused when it is first read, naming it, and once named the index answers nothing more. The other
// indexes are of the same size: "chat" and "chien" exchanged in text 1 (page 1, display text 1 differ), or
// "chat" opening text 3 (the last page and display text 3 differ; the opening reads the last page).
TEST(DamagedIndex, PagesAndDisplayTextsOfAnotherIndexAreRefusedWhenRead) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "DamagedIndexOther";
    const fs::path other = build_index(root / "other", true);
    const fs::path swapped = build_index(root / "swapped", false, true);
    const FileSystem files{DriveTable{}};
    const std::string damaged(damaged_index_message());
    struct Row {
        const char* name;
        fs::path from;
        std::string file;  // empty: the index is sound
        bool at_opening = false;
    };
    const std::vector<Row> rows = {
        {"intact", {}, ""},
        {"the first page of an index of the same words swapped", swapped, "TEXTE_ETIQUETE/1.txt"},
        {"the last page of another index", other, "TEXTE_ETIQUETE/2.txt", true},
        {"a display text of an index of the same words swapped", swapped, "TEXTE_AFFICHE/1.txt"},
        {"a display text of another index", other, "TEXTE_AFFICHE/3.txt"},
    };
    // What a read gives: "answered", or the failure's message and the end of its file.
    const auto outcome = [](const std::function<void()>& read) {
        try {
            read();
            return std::string("answered");
        } catch (const Failure& f) {
            return f.what_failed() + " " + f.file();
        }
    };
    const auto named = [&](const std::string& file) { return damaged + " " + file; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path index = build_index(root / "index");
        if (!row.file.empty()) {
            ASSERT_NE(read_bytes(row.from / row.file), read_bytes(index / row.file));
            fs::copy_file(row.from / row.file, index / row.file, fs::copy_options::overwrite_existing);
        }
        const std::string path = row.file.empty() ? "" : (index / row.file).string();
        std::optional<LoadedCorpus> loaded;
        const std::string opening = outcome([&] { loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; }); });
        if (row.at_opening) {
            EXPECT_EQ(opening, named(path));
            continue;
        }
        ASSERT_EQ(opening, "answered");
        const OpenCorpus& corpus = loaded->corpus;
        PageGrid grid = page_grid_of(files, corpus);
        const auto ask = [&](const char* typed, std::int32_t expected) {
            QueryPanel q;
            q.mode = 2;
            q.texte = typed;
            q.concordance = true;
            EXPECT_EQ(EXECUTER_REQUETE(corpus, grid, q).nb_occurrences, expected);
        };
        // The concordance of "chat_SM" reads both pages, the full text of each text its display text.
        std::string first = outcome([&] { ask("chat_SM", 2); });
        for (std::int32_t t = 1; t <= corpus.nb_textes && first == "answered"; ++t)
            first = outcome([&] { read_display_text(files, corpus, grid, t); });
        EXPECT_EQ(first, row.file.empty() ? "answered" : named(path));
        // A later query, which reads none of it, is refused all the same.
        EXPECT_EQ(outcome([&] { ask("chien_SM", 2); }), row.file.empty() ? "answered" : named(path));
    }
}

// The opening reads every bucket file for the index's identity, but reads a bucket's file again only when a
// query first asks for the bucket: a file changed or gone in between is refused then as damaged, naming it,
// rather than answered from, and the next query is refused too.
TEST(DamagedIndex, BucketFilesChangedAfterTheOpeningAreRefusedWhenRead) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "DamagedIndexLater";
    const fs::path other = build_index(root / "other", true);
    const FileSystem files{DriveTable{}};
    const std::string chat_file = FICHIER_SEAU(CASIER_MOT("chat"));
    struct Row {
        const char* name;
        std::string file;  // empty: the index is as it was
        bool removed = false;
    };
    const std::vector<Row> rows = {
        {"as it was", ""},
        {"the forms of another index", "LEXINDEX_F/" + chat_file},
        {"the full tags of another index", "LEXINDEX/" + chat_file},
        {"the forms gone", "LEXINDEX_F/" + chat_file, true},
    };
    const auto outcome = [](const std::function<std::int32_t()>& ask) {
        try {
            return std::to_string(ask());
        } catch (const Failure& f) {
            return f.what_failed() + " " + f.file();
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path index = build_index(root / "index");
        std::optional<LoadedCorpus> loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; });
        ASSERT_TRUE(loaded);
        if (row.removed) fs::remove(index / row.file);
        else if (!row.file.empty()) fs::copy_file(other / row.file, index / row.file, fs::copy_options::overwrite_existing);
        PageGrid grid = page_grid_of(files, loaded->corpus);
        const auto ask = [&](const char* typed) {
            QueryPanel q;
            q.texte = typed;
            q.concordance = true;
            return outcome([&] { return EXECUTER_REQUETE(loaded->corpus, grid, q).nb_occurrences; });
        };
        const std::string refused = std::string(damaged_index_message()) + " " + (index / row.file).string();
        EXPECT_EQ(ask("chat"), row.file.empty() ? "2" : refused);
        EXPECT_EQ(ask("chien"), row.file.empty() ? "2" : refused);
    }
}

namespace {

// What an index answers, opened as "VALIDATION" opens it: the counts and count boxes of the concordances
// of "chat_SM" and "chien_SM", and the full text of every text; or the failure's message and the end of
// its file, from the opening or the first read that meets it.
std::string answers_of_index(const FileSystem& files, const fs::path& index) {
    try {
        std::optional<LoadedCorpus> loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; });
        const OpenCorpus& corpus = loaded->corpus;
        PageGrid grid = page_grid_of(files, corpus);
        std::string answers;
        for (const char* typed : {"chat_SM", "chien_SM"}) {
            QueryPanel q;
            q.mode = 2;
            q.texte = typed;
            q.concordance = true;
            const QueryResults r = EXECUTER_REQUETE(corpus, grid, q);
            answers += std::to_string(r.nb_occurrences) + " " + r.repartition_occ;
        }
        for (std::int32_t t = 1; t <= corpus.nb_textes; ++t) answers += read_display_text(files, corpus, grid, t);
        return answers;
    } catch (const Failure& f) {
        return f.what_failed() + " " + fs::path(f.file()).filename().string();
    }
}

// Changes one byte of `file`, its size kept.
void flip_byte(const fs::path& file, std::size_t at) {
    std::string bytes = read_bytes(file);
    bytes[at] = bytes[at] == 'a' ? 'b' : 'a';
    write_bytes(file, bytes);
}

}  // namespace

// A byte changed in a file of each kind of the index's table (index_files.h) is found as its kind says: a
// file of the identity by the opening, which names the mark; a page or a display text, a record file or the
// manifest by the read that proves it, naming it; the mark itself, named. The user's own files are never
// proven, and change no answer. Every kind of the table has its row here.
TEST(DamagedIndex, AFileOfEachKindIsProvenAsItsKindSays) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "DamagedIndexKinds";
    const FileSystem files{DriveTable{}};
    namespace index_files = vd::index_files;
    using index_files::Kind;
    const std::string damaged(damaged_index_message());
    struct Row {
        Kind kind;
        std::string file;  // in the index folder
        std::string named;  // empty: the answers are the intact index's
        std::size_t at = std::string::npos;  // the byte changed; npos: the middle one
    };
    const std::vector<Row> rows = {
        {Kind::identity, "LEXINDEX_L/" + FICHIER_SEAU(CASIER_MOT("chat")), "index_mark.txt"},
        {Kind::identity, "DICTIONNAIRES/C_FORMES.txt", "index_mark.txt"},
        {Kind::identity, "METADONNEES_VRDN/TITRE.txt", "index_mark.txt"},
        {Kind::paged, "TEXTE_ETIQUETE/1.txt", "1.txt"},
        {Kind::paged, "TEXTE_AFFICHE/2.txt", "2.txt"},
        {Kind::record, "unit_record_tags.txt", "unit_record_tags.txt"},
        // A digit of the identity each names.
        {Kind::manifest, "unit_record_manifest.txt", "unit_record_manifest.txt", 32},
        {Kind::mark, "index_mark.txt", "index_mark.txt", 40},
        {Kind::users, "METADONNEES_VRDN/TITRE_COURT.txt", ""},
        {Kind::users, "SAUVEGARDES/CONCORDANCES/chat_20240102_030405.txt", ""},
    };
    std::set<Kind> kinds;
    for (const index_files::Row& row : index_files::table) kinds.insert(row.kind);
    for (const Row& row : rows) kinds.erase(row.kind);
    EXPECT_TRUE(kinds.empty()) << "a kind without its row";

    const std::string intact = answers_of_index(files, build_index(root));
    ASSERT_EQ(intact.substr(0, 2), "2 ");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const fs::path index = build_index(root);
        const std::string names = read_bytes(index / "METADONNEES_VRDN/index.txt");
        const index_files::Row* table_row = index_files::row_of(row.file, names);
        ASSERT_NE(table_row, nullptr);
        EXPECT_EQ(table_row->kind, row.kind);
        if (fs::exists(index / row.file)) {
            flip_byte(index / row.file, row.at != std::string::npos ? row.at : read_bytes(index / row.file).size() / 2);
        } else {
            write_bytes(index / row.file, "Un\r\nDeux\r\nTrois\r\n");
        }
        EXPECT_EQ(answers_of_index(files, index), row.named.empty() ? intact : damaged + " " + row.named);
    }
}

// The record's numbers rewritten in place while the index is open, after a query has proven them: the
// numbers of "chat" and "chien" in text 1 exchanged, every size and count kept. The numbers are mapped
// (a record of two megabytes and more), so the next query reads the new ones where the index's positions
// say "chat": it is refused naming the record's numbers, the file that changed, not the LEXINDEX file
// whose positions it compared them with, nor the places (whose check of a place meets the same numbers).
TEST(DamagedIndex, ARecordOverwrittenInPlaceIsNamed) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "DamagedIndexInPlace";
    const FileSystem files{DriveTable{}};
    struct Row {
        const char* name;
        const char* texte;
        bool cooccurrents;
    };
    // A category the index places whole, with its concordance; a sequence with its cooccurrents, whose
    // walk reads the numbers around each place.
    const Row rows[] = {{"a category", "$SM ", false}, {"a sequence with its cooccurrents", "chat_SM .", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path index = build_index(root, false, false, 600'000);
        ASSERT_GE(fs::file_size(index / "unit_record.bin"), std::uintmax_t{1} << 21);
        std::optional<LoadedCorpus> loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; });
        ASSERT_TRUE(loaded);
        PageGrid grid = page_grid_of(files, loaded->corpus);
        const auto ask = [&]() -> std::string {
            QueryPanel q;
            q.mode = 2;
            q.texte = row.texte;
            q.concordance = true;
            q.micro_distribution = row.cooccurrents;
            try {
                return std::to_string(EXECUTER_REQUETE(loaded->corpus, grid, q).nb_occurrences);
            } catch (const Failure& f) {
                return f.what_failed() + " " + f.file();
            }
        };
        const std::string first = ask();
        ASSERT_TRUE(first == "4" || first == "2") << first;
        {
            // Positions 1 ("chat") and 225 ("chien") of text 1, in the first block of the numbers.
            std::fstream numbers(index / "unit_record.bin", std::ios::in | std::ios::out | std::ios::binary);
            char chat[4], chien[4];
            numbers.seekg(0);
            numbers.read(chat, 4);
            numbers.seekg(4 * 224);
            numbers.read(chien, 4);
            ASSERT_NE(std::string(chat, 4), std::string(chien, 4));
            numbers.seekp(0);
            numbers.write(chien, 4);
            numbers.seekp(4 * 224);
            numbers.write(chat, 4);
        }
        EXPECT_EQ(ask(), std::string(damaged_index_message()) + " " + (index / "unit_record.bin").string());
    }
}
