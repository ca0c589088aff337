// An exploration index damaged after it was written (a disk, a copy, a hand edit): opening it or a
// query over it refuses with "index endommagé : réindexez le corpus" and the file, rather than answer
// wrongly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "exploration/index/index_builder.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/query_engine.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "toolkit/bucket_keys.h"

using namespace vd;
using vd::testing::read_bytes;
using vd::testing::write_bytes;
namespace fs = std::filesystem;

namespace {

// The per-text code of the token at ordinal n of its text.
std::string partition_code(int n) {
    const int partition = (n - 1) / 220 + 1, rank = (n - 1) % 220 + 1;
    return {static_cast<char>(33 + (partition - 1) / 220 + 1), static_cast<char>(33 + (partition - 1) % 220 + 1),
            static_cast<char>(33 + rank)};
}

// Three texts of 230, 10 and 5 tokens (two pages): "chat" opens texts 1 and 2, "chien" is token 225
// of text 1 and token 5 of text 3, full stops elsewhere; each header carries a title.
fs::path build_index(const fs::path& root) {
    fs::remove_all(root);
    const fs::path tt = root / "CORPUS/SORVEN_TT";
    const int sizes[] = {230, 10, 5};
    std::string counts, etiq, lexindex, nu;
    for (int t = 0; t < 3; ++t) {
        counts += std::to_string(sizes[t]) + "\r\n";
        etiq += "<---------->\r\n<VRDN_ATTR TITRE=T" + std::to_string(t + 1) + " >\r\n";
        lexindex += "<---------->\r\n";
        nu += "<---------->\r\n";
        const int chat = t < 2 ? 1 : 0;
        const int chien = t == 0 ? 225 : t == 2 ? 5 : 0;
        for (int i = 1; i <= sizes[t]; ++i) {
            const std::string k = std::to_string(2 * i - 1);
            etiq += i == chat    ? "<M k=" + k + " f=chat l=chat_SM x=s >"
                    : i == chien ? "<M k=" + k + " f=chien l=chien_SM x=s >"
                                 : "<PC k=" + k + " f=. l=PT >";
            nu += i == chat ? "chat " : i == chien ? "chien " : ". ";
        }
        etiq += "\r\n";
        nu += "\r\n";
        if (chat) lexindex += "<M f=chat l=chat_SM x=s >\t1\t" + partition_code(chat) + "\r\n";
        if (chien) lexindex += "<M f=chien l=chien_SM x=s >\t1\t" + partition_code(chien) + "\r\n";
    }
    write_bytes(tt / "NB_PARTITIONS/F.txt", counts);
    write_bytes(tt / "TEXTE_ETIQ/F.txt", etiq);
    write_bytes(tt / "LEXINDEX/F.txt", lexindex);
    write_bytes(tt / "TEXTE_NU/F.txt", nu);
    DriveTable drives;
    const FileSystem files(drives);
    const fs::path index = root / "CORPUS/LISTE_VRDN_INDEX";
    build_exploration_index(files, {(root / "CORPUS").string(), {"F"}}, index.string(), true);
    return index;
}

// Loads the index as "VALIDATION" does, checks it, then runs a concordance of "chat" and of "chien".
void open_and_query(const FileSystem& files, const fs::path& index) {
    OpenCorpus corpus;
    corpus.dossier_index = index.string();
    read_sizes(read_bytes(index / "LONPARTS_M.txt"), "LONPARTS_M.txt", corpus);
    load_index_tables(files, corpus.dossier_index, corpus.tables);
    corpus.tab_valeur_texte.assign(static_cast<std::size_t>(corpus.nb_textes) + 1, 0);
    check_index(files, corpus);
    PageGrid grid = page_grid_of(files, corpus);
    for (const char* form : {"chat", "chien"}) {
        QueryPanel q;
        q.texte = form;
        q.concordance = true;
        const QueryResults r = EXECUTER_REQUETE(corpus, grid, q);
        EXPECT_EQ(r.nb_occurrences, 2) << form;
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
            EXPECT_EQ(f.what_failed(), "index endommagé : réindexez le corpus"_w);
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

// The per-position record: a file missing or numbers that do not cover the corpus refuse the opening.
// Each other file is checked when it is first read, and a damage found then refuses every answer that
// would come from it: the tag table refuses everything, the numbers what reads them (the cooccurrents,
// the neighbours of a rare sequence item, the record's own look-ups), the places the queries that read
// them. A record without places (made
// before they were kept) is sound and answers through its numbers.
TEST(DamagedIndex, RecordIsCheckedBeforeAnyAnswer) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "DamagedRecord";
    const auto set_number = [](const fs::path& file, std::size_t at, std::uint32_t n) {
        std::string bytes = read_bytes(file);
        for (std::size_t b = 0; b < 4; ++b) bytes[4 * at + b] = static_cast<char>((n >> (8 * b)) & 0xFF);
        write_bytes(file, bytes);
    };
    // The queries asked of each record (below), a bit each in `refused`.
    constexpr unsigned category = 1, chat_then_point = 2, two_points = 4, point = 8, with_cooccurrents = 16, all = 31;
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* file;  // the file named; nullptr: the record is sound
        bool at_opening;   // refused by the opening, else by the first read
        unsigned refused = all;    // the queries that read the damage
        bool look_ups_refused = true;  // the record's own look-ups (they read the table and the numbers)
    };
    // The places file: a head of three tags (chat, chien, "."), then the places of ".", its category
    // being none, from word 3 on, then chat's two, then chien's two.
    const auto places = [](const fs::path& i) { return i / "unit_record_places.bin"; };
    // A damage that edits the tag file's bytes.
    const auto edit_tags = [](void (*edit)(std::string&)) {
        return [edit](const fs::path& i) {
            std::string bytes = read_bytes(i / "unit_record_tags.txt");
            edit(bytes);
            write_bytes(i / "unit_record_tags.txt", bytes);
        };
    };
    const std::vector<Row> rows = {
        {"intact", [](const fs::path&) {}, nullptr, false},
        {"tags missing", [](const fs::path& i) { fs::remove(i / "unit_record_tags.txt"); }, "unit_record_tags.txt", true},
        {"numbers missing", [](const fs::path& i) { fs::remove(i / "unit_record.bin"); }, "unit_record.bin", true},
        {"numbers cut short", [](const fs::path& i) { fs::resize_file(i / "unit_record.bin", 4 * 244); },
         "unit_record.bin", true},
        {"a number past the tags", [&](const fs::path& i) { set_number(i / "unit_record.bin", 244, 1000); },
         "unit_record.bin", false, chat_then_point | with_cooccurrents},
        {"a number swapped", [&](const fs::path& i) { set_number(i / "unit_record.bin", 244, 0); },
         "unit_record_tags.txt", false, chat_then_point | with_cooccurrents},
        {"a tag line without its count", edit_tags([](std::string& t) { t.replace(t.find('\t'), 1, " "); }),
         "unit_record_tags.txt", false},
        {"a count that is no count", edit_tags([](std::string& t) { t.insert(t.find('\t') + 1, "-"); }),
         "unit_record_tags.txt", false},
        {"a count past the corpus", edit_tags([](std::string& t) { t.insert(t.find('\t') + 1, "99999"); }),
         "unit_record_tags.txt", false},
        {"places missing", [&](const fs::path& i) { fs::remove(places(i)); }, nullptr, false},
        {"places cut short", [&](const fs::path& i) { fs::resize_file(places(i), 4 * (3 + 244)); },
         "unit_record_places.bin", false, chat_then_point | two_points | point, false},
        {"places of a tag past the end", [&](const fs::path& i) { set_number(places(i), 2, 244); },
         "unit_record_places.bin", false, chat_then_point | two_points | point, false},
        {"places out of order", [&](const fs::path& i) { set_number(places(i), 3 + 1, 2); },
         "unit_record_places.bin", false, two_points | point, false},
        {"a place past the corpus", [&](const fs::path& i) { set_number(places(i), 3 + 241 + 1, 246); },
         "unit_record_places.bin", false, chat_then_point, false},
    };
    DriveTable drives;
    const FileSystem files(drives);
    const auto expect_damaged = [](const std::function<void()>& ask, const char* file) {
        try {
            ask();
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), "index endommagé : réindexez le corpus"_w);
            EXPECT_TRUE(f.file().ends_with(file)) << f.file();
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path index = build_index(root);
        row.damage(index);
        const auto open = [&] { return UnitRecord::load(files, index.string(), 245); };
        if (row.at_opening) {
            expect_damaged([&] { open(); }, row.file);
            continue;
        }
        // Every way a query reads the record, each on a record not yet asked: a category placed whole by
        // the index, a sequence from the places of its rare item whose other item is read from the numbers
        // around them, a sequence and a single item found from the places of "." (which has none in the
        // index), then the first with its cooccurrents, which read the numbers around each occurrence.
        OpenCorpus corpus;
        corpus.dossier_index = index.string();
        read_sizes(read_bytes(index / "LONPARTS_M.txt"), "LONPARTS_M.txt", corpus);
        load_index_tables(files, corpus.dossier_index, corpus.tables);
        corpus.tab_valeur_texte.assign(static_cast<std::size_t>(corpus.nb_textes) + 1, 0);
        PageGrid grid = page_grid_of(files, corpus);
        struct Asked {
            unsigned bit;
            const char* texte;
            std::int32_t count;
        };
        const Asked queries[] = {
            {category, "$SM ", 4}, {chat_then_point, "chat_SM .", 2}, {two_points, ". .", 237}, {point, ". ", 241},
            {with_cooccurrents, "$SM ", 4},
        };
        for (const Asked& a : queries) {
            SCOPED_TRACE(std::string(a.texte) + (a.bit == with_cooccurrents ? " with its cooccurrents" : ""));
            corpus.record = open();
            QueryPanel q;
            q.mode = 2;
            q.texte = a.texte;
            q.micro_distribution = a.bit == with_cooccurrents;
            if (!row.file || !(row.refused & a.bit)) {
                EXPECT_EQ(EXECUTER_REQUETE(corpus, grid, q).nb_occurrences, a.count);
                continue;
            }
            expect_damaged([&] { EXECUTER_REQUETE(corpus, grid, q); }, row.file);
        }

        const UnitRecord record = open();
        ASSERT_TRUE(record.present());
        if (!row.file || !row.look_ups_refused) {
            ASSERT_EQ(record.tag_count(), 3u);
            EXPECT_EQ(record.tag(record.number_at(1)).forme, "chat");
            EXPECT_EQ(record.tag(record.number_at(245)).forme, "chien");
            EXPECT_EQ(record.find("<M f=chien l=chien_SM x=s >"), record.number_at(245));
            continue;
        }
        expect_damaged([&] { record.tag_count(); }, row.file);
        expect_damaged([&] { record.find("<M f=chat l=chat_SM x=s >"); }, row.file);
    }
}
