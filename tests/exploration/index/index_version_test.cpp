// The index's mark and identity: an index of another version is named at its opening with what to run,
// and a record that belongs to another index is refused as damaged before anything is answered from it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "exploration/index/corpus_loading.h"
#include "exploration/index/corpus_watch.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/page_sums.h"
#include "exploration/index/record_manifest.h"
#include "exploration/index/query_engine.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "small_index.h"
#include "support/bytes.h"

using namespace vd;
using vd::testing::build_index;
using vd::testing::read_bytes;
using vd::testing::write_bytes;
namespace fs = std::filesystem;

// A mark written is read back with its identity; a mark of another version is told earlier or later
// whatever follows its first line; anything else is damaged.
TEST(IndexVersion, MarkReadsWhatItWritesAndRefusesTheRest) {
    const IndexMark read = read_index_mark(index_mark_text(0x0123456789ABCDEFull, true));
    EXPECT_EQ(read.state, IndexMark::State::current);
    EXPECT_EQ(read.identity, 0x0123456789ABCDEFull);
    EXPECT_TRUE(read.folds_case);
    EXPECT_EQ(index_mark_text(0x0123456789ABCDEFull, true), "virdalon_index 6\r\nidentity 0123456789ABCDEF\r\ncase folded\r\n");
    EXPECT_FALSE(read_index_mark(index_mark_text(0x0123456789ABCDEFull, false)).folds_case);
    // With the corpus it was made from, read back as written: the list's names in order (one in
    // Windows-1252, one without any file, one whose tagged text is newer than its per-text files), each
    // with its files.
    const CorpusState corpus = {{{"F\xE9",
                                  {{"SORVEN_TT/F\xE9.txt", 12, 0xFEDCBA9876543210ull, 1'700'000'000'123'456'789},
                                   {"SORVEN_TT/LEXINDEX/F\xE9.txt", 0, 0, -5}}},
                                 {"G", {}},
                                 {"H",
                                  {{"SORVEN_TT/H.txt", 3, 1, 20, true},
                                   {"SORVEN_TT/TEXTE_ETIQ/H.txt", 4, 2, 10}}}}};
    const std::string with_corpus = index_mark_text(7, false, corpus);
    EXPECT_EQ(with_corpus, "virdalon_index 6\r\nidentity 0000000000000007\r\ncase kept\r\n"
                           "text F\xE9\r\n"
                           "file SORVEN_TT/F\xE9.txt\t12\tFEDCBA9876543210\t1700000000123456789\r\n"
                           "file SORVEN_TT/LEXINDEX/F\xE9.txt\t0\t0000000000000000\t-5\r\n"
                           "text G\r\n"
                           "text H\r\n"
                           "stale SORVEN_TT/H.txt\t3\t0000000000000001\t20\r\n"
                           "file SORVEN_TT/TEXTE_ETIQ/H.txt\t4\t0000000000000002\t10\r\n");
    EXPECT_EQ(read_index_mark(with_corpus).state, IndexMark::State::current);
    EXPECT_EQ(read_index_mark(with_corpus).corpus, corpus);
    EXPECT_FALSE(read_index_mark(with_corpus).folds_case);

    const std::string head = "virdalon_index 6\r\nidentity 0123456789ABCDEF\r\ncase kept\r\n";
    struct Row {
        const char* name;
        std::string text;
        IndexMark::State state;
    };
    const Row rows[] = {
        {"an earlier version", "virdalon_index 1\r\n", IndexMark::State::earlier},
        {"the version before the texts' state", "virdalon_index 2\r\nidentity 0123456789ABCDEF\r\n", IndexMark::State::earlier},
        {"the version before the page sums", "virdalon_index 3\r\nidentity 0123456789ABCDEF\r\n", IndexMark::State::earlier},
        {"the version before the list, the metadata and the case line",
         "virdalon_index 4\r\nidentity 0123456789ABCDEF\r\ntext SORVEN_TT/LEXINDEX/F.txt\t0\t0123456789ABCDEF\r\n",
         IndexMark::State::earlier},
        {"the version that took a tagged text newer than its per-text files for the text indexed",
         "virdalon_index 5\r\nidentity 0123456789ABCDEF\r\ncase kept\r\ntext F\r\n", IndexMark::State::earlier},
        {"a later version, lines of its own", "virdalon_index 7\r\nidentite X\r\nautre\r\n", IndexMark::State::later},
        {"empty", "", IndexMark::State::damaged},
        {"no version", "virdalon_index \r\nidentity 0123456789ABCDEF\r\n", IndexMark::State::damaged},
        {"a signed version", "virdalon_index +2\r\nidentity 0123456789ABCDEF\r\n", IndexMark::State::damaged},
        {"no identity", "virdalon_index 6\r\n", IndexMark::State::damaged},
        {"an identity cut short", "virdalon_index 6\r\nidentity 0123456789ABCDE\r\n", IndexMark::State::damaged},
        {"small letters", "virdalon_index 6\r\nidentity 0123456789abcdef\r\n", IndexMark::State::damaged},
        {"no case line", "virdalon_index 6\r\nidentity 0123456789ABCDEF\r\n", IndexMark::State::damaged},
        {"a case line of another word", "virdalon_index 6\r\nidentity 0123456789ABCDEF\r\ncase Kept\r\n", IndexMark::State::damaged},
        {"a text line where the case line stands", "virdalon_index 6\r\nidentity 0123456789ABCDEF\r\ntext F\r\n",
         IndexMark::State::damaged},
        {"a line without CR LF", head.substr(0, head.size() - 2), IndexMark::State::damaged},
        {"a line more", head + "\r\n", IndexMark::State::damaged},
        {"a line of no kind the mark knows", head + "texte F\r\n", IndexMark::State::damaged},
        {"a text without its name", head + "text \r\n", IndexMark::State::damaged},
        {"a file before any text", head + "file a.txt\t0\t0123456789ABCDEF\t0\r\n", IndexMark::State::damaged},
        {"a file line short of a field", head + "text a\r\nfile a.txt\t0\t0123456789ABCDEF\r\n", IndexMark::State::damaged},
        {"a file line with a field more", head + "text a\r\nfile a.txt\t0\t0123456789ABCDEF\t0\t0\r\n",
         IndexMark::State::damaged},
        {"a file line with a size that is no number", head + "text a\r\nfile a.txt\tx\t0123456789ABCDEF\t0\r\n",
         IndexMark::State::damaged},
        {"a file line with a size spelt otherwise", head + "text a\r\nfile a.txt\t+1\t0123456789ABCDEF\t0\r\n",
         IndexMark::State::damaged},
        {"a file line with a time spelt otherwise", head + "text a\r\nfile a.txt\t1\t0123456789ABCDEF\t01\r\n",
         IndexMark::State::damaged},
        {"a stale line before any text", head + "stale a.txt\t0\t0123456789ABCDEF\t0\r\n", IndexMark::State::damaged},
        {"a stale line short of a field", head + "text a\r\nstale a.txt\t0\t0123456789ABCDEF\r\n", IndexMark::State::damaged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_index_mark(row.text).state, row.state);
    }
}

// The page sums are read as written, each file's line found by its number; a file of another shape (its
// first line, its size against its counts, a line of sums) proves nothing.
TEST(PageSums, ReadsWhatItWritesAndRefusesTheRest) {
    const std::vector<FileSum> pages = {file_sum("<M k=1 f=chat >"), file_sum("")};
    const std::vector<FileSum> texts = {file_sum("chat\r\n"), file_sum("chien\r\n"), file_sum("loup\r\n")};
    const std::string text = page_sums_text(pages, texts, "page_sums.txt");
    EXPECT_EQ(text.substr(0, 29), "page_sums 00000002 00000003\r\n");
    EXPECT_EQ(text.substr(29, 27), "0000000F " + checksum_text(record_checksum("<M k=1 f=chat >")) + "\r\n");
    EXPECT_EQ(text.size(), 29u + 5 * 27);
    const std::optional<PageSums> read = PageSums::read(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pages(), 2);
    EXPECT_EQ(read->texts(), 3);
    EXPECT_TRUE(read->page_holds(1, "<M k=1 f=chat >"));
    EXPECT_TRUE(read->page_holds(2, ""));
    EXPECT_TRUE(read->text_holds(2, "chien\r\n"));
    EXPECT_TRUE(read->text_holds(3, "loup\r\n"));
    // Another file's bytes, another number's, or a number outside the counts.
    EXPECT_FALSE(read->page_holds(1, "<M k=1 f=chot >"));
    EXPECT_FALSE(read->text_holds(1, "chien\r\n"));
    EXPECT_FALSE(read->text_holds(2, "chat\r\n"));
    EXPECT_FALSE(read->page_holds(0, ""));
    EXPECT_FALSE(read->page_holds(3, ""));
    EXPECT_FALSE(read->text_holds(4, "loup\r\n"));
    // A line of sums not as written proves nothing, though the size in it is right.
    std::string small_letters = text;
    small_letters.replace(29 + 27 + 9, 16, "abcdefabcdefabcd");
    EXPECT_FALSE(PageSums::read(small_letters)->page_holds(2, ""));

    struct Row {
        const char* name;
        std::string text;
    };
    const Row rows[] = {
        {"empty", ""},
        {"a line short", text.substr(0, text.size() - 27)},
        {"a line more", text + text.substr(29, 27)},
        {"counts in small letters", "page_sums 0000000a 00000000\r\n" + std::string(10 * 27, ' ')},
        {"another head", "page_somme 00000002 00000003\r\n" + text.substr(29)},
        {"a count cut short", "page_sums 0000002 00000003\r\n" + text.substr(29) + " "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(PageSums::read(row.text));
    }
}

namespace {

// How an opening ends: refused with a message before anything is loaded (`refusal`), refused as damaged
// (`failure`, naming `file`) by the loading or by the first query, or answered (`count` of "chat").
struct Outcome {
    std::string refusal, failure, file;
    std::int32_t count = -1;
};
Outcome refused(std::string message) { return {std::move(message), {}, {}, -1}; }
Outcome damaged_naming(std::string_view file) { return {{}, std::string("index endommagé : relancez « Indexer »"_w), std::string(file), -1}; }
Outcome answered(std::int32_t count) { return {{}, {}, {}, count}; }

// Opens `index` as "&Ouvrir" then "VALIDATION" do, then asks for "chat_SM" with its concordance.
Outcome open_and_ask(const fs::path& index) {
    const FileSystem files{DriveTable{}};
    Outcome outcome;
    try {
        outcome.refusal = index_version_refusal(files, index.string(), index_mark_of(files, index.string()));
        if (!outcome.refusal.empty()) return outcome;
        std::optional<LoadedCorpus> loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; });
        PageGrid grid = page_grid_of(files, loaded->corpus);
        QueryPanel q;
        q.mode = 2;
        q.texte = "chat_SM";
        q.concordance = true;
        outcome.count = EXECUTER_REQUETE(loaded->corpus, grid, q).nb_occurrences;
    } catch (const Failure& f) {
        outcome.failure = f.what_failed();
        outcome.file = f.file();
    }
    return outcome;
}

}  // namespace

// Each index is refused with what mends it, or answers exactly: an index made before the mark (with the
// record, without its manifest, as the build before the manifest made it; or before the record), one of
// another version, one whose mark is damaged, one whose record lacks its manifest, and the record of
// another index copied in: its files alone, or with its mark too (the counts then disagree with LEXINDEX).
TEST(IndexVersion, AnotherVersionOrAnotherIndexsRecordIsNamedAtTheOpening) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "IndexVersion";
    const fs::path other = build_index(root / "other", true);
    const std::string earlier(
        "Cet index a été fait par une version antérieure de VIRDALON : relancez « Indexer » pour l'explorer."_w);
    const auto remove = [](std::vector<std::string_view> names) {
        return [names](const fs::path& i) {
            for (const std::string_view name : names) fs::remove(i / name);
        };
    };
    const auto from_other = [&](std::vector<std::string_view> names) {
        return [&other, names](const fs::path& i) {
            for (const std::string_view name : names) fs::copy_file(other / name, i / name, fs::copy_options::overwrite_existing);
        };
    };
    const auto mark_of_version = [](const char* version) {
        return [version](const fs::path& i) { write_bytes(i / "index_mark.txt", std::string("virdalon_index ") + version + "\r\n"); };
    };
    const std::vector<std::string_view> record(unit_record_files.begin(), unit_record_files.end());
    std::vector<std::string_view> record_and_manifest = record;
    record_and_manifest.push_back(unit_record_manifest_file);
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> change;
        Outcome expected;
    };
    const std::vector<Row> rows = {
        {"intact", [](const fs::path&) {}, answered(2)},
        {"made before the mark, its record without manifest", remove({"index_mark.txt", "unit_record_manifest.txt"}), refused(earlier)},
        {"made before the record",
         remove({"index_mark.txt", "unit_record_manifest.txt", "unit_record_tags.txt", "unit_record.bin",
                 "unit_record_places.bin", "unit_record_layout.bin"}),
         refused(std::string("Cet index a été fait par une version antérieure de VIRDALON, sans le relevé de chaque "
                             "position : relancez « Indexer » pour l'explorer."_w))},
        {"an earlier version", mark_of_version("1"), refused(earlier)},
        {"the version before the page sums", mark_of_version("3"), refused(earlier)},
        {"the version before the list, the metadata and the case line", mark_of_version("4"), refused(earlier)},
        {"the version before the stale tagged texts", mark_of_version("5"), refused(earlier)},
        {"a later version", mark_of_version("7"),
         refused(std::string("Cet index a été fait par une version plus récente de VIRDALON : relancez « Indexer » "
                             "avec cette version-ci pour l'explorer."_w))},
        {"a damaged mark", mark_of_version("6"), damaged_naming("index_mark.txt")},
        {"the record's manifest missing", remove({"unit_record_manifest.txt"}), damaged_naming("unit_record_manifest.txt")},
        {"the record of another index", from_other(record_and_manifest), damaged_naming("unit_record_manifest.txt")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path index = build_index(root / "index");
        row.change(index);
        const Outcome got = open_and_ask(index);
        EXPECT_EQ(got.refusal, row.expected.refusal);
        EXPECT_EQ(got.failure, row.expected.failure);
        EXPECT_TRUE(got.file.ends_with(row.expected.file)) << got.file;
        EXPECT_EQ(got.count, row.expected.count);
    }
}

// Every file of another index put into an index, alone or with others (half an index folder restored from
// another index's backup): the opening recomputes the identity from the files it reads and refuses the
// index as damaged, naming its mark, before anything is answered. The other index is of another corpus of
// the same size, or of the same words with the same counts in another order, whose answers would differ
// only in their places.
TEST(IndexVersion, FilesOfAnotherIndexAreRefusedAtTheOpening) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "IndexVersionOther";
    const fs::path other = build_index(root / "other", true);
    const fs::path swapped = build_index(root / "swapped", false, true);
    const auto copied = [](const fs::path& from, std::vector<std::string> names) {
        return [&from, names](const fs::path& i) {
            for (const std::string& name : names) {
                if (fs::is_directory(from / name)) fs::remove_all(i / name);
                fs::copy(from / name, i / name, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
            }
        };
    };
    std::vector<std::string> record_and_mark(unit_record_files.begin(), unit_record_files.end());
    record_and_mark.emplace_back(unit_record_manifest_file);
    record_and_mark.emplace_back(index_mark_file);
    const std::vector<std::string> tables = {"LEXINDEX", "LEXINDEX_F", "LEXINDEX_L", "LEXINDEX_C"};
    std::vector<std::string> tables_and_mark = tables;
    tables_and_mark.emplace_back(index_mark_file);
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> change;
    };
    const std::vector<Row> rows = {
        {"the mark of another index", copied(other, {"index_mark.txt"})},
        {"the record and mark of another index", copied(other, record_and_mark)},
        {"the record and mark of an index of the same words swapped", copied(swapped, record_and_mark)},
        {"LEXINDEX of another index", copied(other, {"LEXINDEX"})},
        {"LEXINDEX of an index of the same words swapped", copied(swapped, {"LEXINDEX"})},
        {"the forms of another index", copied(other, {"LEXINDEX_F"})},
        {"the lemmas of another index", copied(other, {"LEXINDEX_L"})},
        {"the categories of another index", copied(other, {"LEXINDEX_C"})},
        {"the four LEXINDEX folders of another index", copied(other, tables)},
        {"the four LEXINDEX folders and the mark of another index", copied(other, tables_and_mark)},
        {"the running sizes of another index", [](const fs::path& i) { write_bytes(i / "LONPARTS_M.txt", "229\r\n240\r\n245\r\n"); }},
        {"the dictionaries of another index", copied(other, {"DICTIONNAIRES"})},
        {"the page sums of another index", copied(other, {"page_sums.txt"})},
        {"the pages, display texts and page sums of another index", copied(other, {"TEXTE_ETIQUETE", "TEXTE_AFFICHE", "page_sums.txt"})},
        // The values of two texts exchanged (dates swapped by hand): the distributions by that metadata
        // would be another corpus's.
        {"the values of two texts exchanged in a metadata file", [](const fs::path& i) {
             write_bytes(i / "METADONNEES_VRDN/TITRE.txt", "T2\r\nT1\r\nT3\r\n");
         }},
        {"a metadata name left out", [](const fs::path& i) { write_bytes(i / "METADONNEES_VRDN/index.txt", ""); }},
        {"the numbered names edited", [](const fs::path& i) { write_bytes(i / "controle.txt", "1\tTITRES\r\n"); }},
    };
    const fs::path intact = build_index(root / "index");
    ASSERT_EQ(open_and_ask(intact).count, 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path index = build_index(root / "index");
        row.change(index);
        const Outcome got = open_and_ask(index);
        EXPECT_EQ(got.refusal, "");
        EXPECT_EQ(got.failure, "index endommagé : relancez « Indexer »"_w);
        EXPECT_TRUE(got.file.ends_with("index_mark.txt")) << got.file;
        EXPECT_EQ(got.count, -1);
    }
}

// The mark says whether the forms are filed lower-cased, which the opening takes from it rather than from a
// scan of every form: so for an index made without case distinction, and for one made with it from a corpus
// without a capital; not for one with case distinction and a capital. The identity covers that line: a mark
// whose case line alone was changed is damaged.
TEST(IndexVersion, TheMarkSaysWhetherTheFormsAreFiledLowerCased) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "IndexVersionCase";
    const FileSystem files{DriveTable{}};
    struct Row {
        const char* name;
        bool capital, sans_casse, folded;
    };
    const Row rows[] = {
        {"a capital, without case distinction", true, true, true},
        {"a capital, with case distinction", true, false, false},
        {"no capital, with case distinction", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path index = build_index(root);
        if (row.capital)
            for (const char* text : {"TEXTE_ETIQ/F.txt", "LEXINDEX/F.txt"}) {
                const fs::path file = root / "CORPUS/SORVEN_TT" / text;
                std::string bytes = read_bytes(file);
                for (std::size_t at = bytes.find("f=chat "); at != std::string::npos; at = bytes.find("f=chat ", at)) bytes[at + 2] = 'C';
                write_bytes(file, bytes);
            }
        fs::remove_all(index);
        build_exploration_index(files, {(root / "CORPUS").string(), {"F"}}, index.string(), row.sans_casse);
        EXPECT_EQ(index_mark_of(files, index.string()).folds_case, row.folded);
        ExplorationTables scanned;
        load_index_tables(files, index.string(), scanned);
        EXPECT_EQ(scanned.folds_case(), row.folded);
        std::optional<LoadedCorpus> loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; });
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->corpus.tables.folds_case(), row.folded);
        EXPECT_EQ(open_and_ask(index).count, 2);

        std::string mark = read_bytes(index / "index_mark.txt");
        const std::string said = row.folded ? "case folded\r\n" : "case kept\r\n";
        ASSERT_NE(mark.find(said), std::string::npos);
        mark.replace(mark.find(said), said.size(), row.folded ? "case kept\r\n" : "case folded\r\n");
        write_bytes(index / "index_mark.txt", mark);
        const Outcome got = open_and_ask(index);
        EXPECT_EQ(got.failure, "index endommagé : relancez « Indexer »"_w);
        EXPECT_TRUE(got.file.ends_with("index_mark.txt")) << got.file;
    }
}

namespace {

// Every file under `folder` and the folders themselves `age` in the past, as a corpus made long ago.
void age_tree(const fs::path& folder, std::chrono::seconds age) {
    const auto then = fs::file_time_type::clock::now() - age;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) fs::last_write_time(entry.path(), then);
    fs::last_write_time(folder, then);
}

// The index of small_index.h, of a corpus whose files are an hour old, and whose list names F, then G
// (F's files copied) when `two`.
fs::path build_aged_index(const fs::path& root, bool two = false, bool swapped = false) {
    fs::path index = build_index(root, false, swapped);
    const fs::path corpus = root / "CORPUS";
    if (two) {
        for (const auto& entry : fs::recursive_directory_iterator(corpus / "SORVEN_TT"))
            if (entry.path().filename() == "F.txt") fs::copy_file(entry.path(), entry.path().parent_path() / "G.txt");
        write_bytes(corpus / "LISTE.txt", "F\r\nG\r\n");
    }
    fs::remove_all(index);
    age_tree(corpus, std::chrono::hours(1));
    const FileSystem files{DriveTable{}};
    build_exploration_index(files, {corpus.string(), two ? std::vector<std::string>{"F", "G"} : std::vector<std::string>{"F"}},
                            index.string(), true);
    return index;
}

}  // namespace

// The mark records what the index was made from: the list's names in their order, the tagged text and
// each per-text file. An index whose corpus differs (a text retagged, reviewed or corrected, a file grown or
// gone, texts restored from a backup with their times, a text added to the list or dropped or moved, the
// index folder of another state of the corpus put back) is named at the opening and on each answer; one
// whose corpus holds what it held is not, a copy elsewhere (its times changed) or a list written again
// with other line ends included. A file whose size and time are the mark's is taken as it was, unread.
TEST(IndexVersion, AnIndexWhoseCorpusHasChangedIsNamed) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "IndexVersionStale";
    const FileSystem files{DriveTable{}};
    const auto corpus = [](const fs::path& r) { return r / "CORPUS"; };
    const auto tagged = [&](const fs::path& r) { return corpus(r) / "SORVEN_TT/F.txt"; };
    const auto etiq = [&](const fs::path& r) { return corpus(r) / "SORVEN_TT/TEXTE_ETIQ/F.txt"; };
    const auto index_of = [&](const fs::path& r) { return corpus(r) / "LISTE_VRDN_INDEX"; };
    // The bytes of `file` with one l= value changed, the size kept (a review's choice, a correction).
    const auto retag = [](const fs::path& file) {
        std::string bytes = read_bytes(file);
        bytes.replace(bytes.find("l=chat_SM"), 9, "l=chat_SF");
        write_bytes(file, bytes);
    };
    const auto set_time = [](const fs::path& file, fs::file_time_type time) { fs::last_write_time(file, time); };
    struct Row {
        const char* name;
        bool two;  // a list of two texts, F and G
        std::function<fs::path(const fs::path&)> change;  // returns the index to open
        std::string notice;  // what the opening and each answer say first; empty: nothing
    };
    const std::string reindex(corpus_changed_message(CorpusCure::reindex_then_index));
    const std::string index(corpus_changed_message(CorpusCure::index));
    const std::vector<Row> rows = {
        {"untouched", false, index_of, ""},
        {"the corpus copied elsewhere, its times changed", false, [&](const fs::path& r) {
             fs::copy(corpus(r), r / "COPIE", fs::copy_options::recursive);
             return r / "COPIE/LISTE_VRDN_INDEX";
         }, ""},
        {"the tagged text written again, the same bytes", false, [&](const fs::path& r) {
             write_bytes(tagged(r), read_bytes(tagged(r)));
             return index_of(r);
         }, ""},
        {"the list written again with other line ends", false, [&](const fs::path& r) {
             write_bytes(corpus(r) / "LISTE.txt", "F\n\n");
             return index_of(r);
         }, ""},
        // Newer than its per-text files, which "Indexer" would read: "Réindexer" first.
        {"the tagged text retagged (a review saved), its size kept", false, [&](const fs::path& r) {
             retag(tagged(r));
             return index_of(r);
         }, reindex},
        {"a per-text file retagged, its size kept", false, [&](const fs::path& r) {
             retag(etiq(r));
             return index_of(r);
         }, index},
        {"a per-text file grown", false, [&](const fs::path& r) {
             write_bytes(etiq(r), read_bytes(etiq(r)) + "\r\n");
             return index_of(r);
         }, index},
        {"a per-text lexicon gone", false, [&](const fs::path& r) {
             fs::remove(corpus(r) / "SORVEN_TT/LEXINDEX/F.txt");
             return index_of(r);
         }, index},
        {"a per-text file the index was made without, made since", false, [&](const fs::path& r) {
             write_bytes(corpus(r) / "SORVEN_TT/METADONNEES/F.txt", "<VRDN_ATTR TITRE=T1 >\r\n");
             return index_of(r);
         }, index},
        {"the tagged text restored from a backup with an older time, other bytes of the same size", false,
         [&](const fs::path& r) {
             const auto marked = fs::last_write_time(tagged(r));
             retag(tagged(r));
             set_time(tagged(r), marked - std::chrono::hours(24));
             return index_of(r);
         }, index},
        {"a text added to the list", false, [&](const fs::path& r) {
             write_bytes(corpus(r) / "LISTE.txt", "F\r\nG\r\n");
             return index_of(r);
         }, index},
        {"a text left out of the list", true, [&](const fs::path& r) {
             write_bytes(corpus(r) / "LISTE.txt", "F\r\n");
             return index_of(r);
         }, index},
        {"the list reordered", true, [&](const fs::path& r) {
             write_bytes(corpus(r) / "LISTE.txt", "G\r\nF\r\n");
             return index_of(r);
         }, index},
        {"the list made invalid", false, [&](const fs::path& r) {
             write_bytes(corpus(r) / "LISTE.txt", "F\r\n\r\nG\r\n");
             return index_of(r);
         }, index},
        // Made from the corpus with "chat" and "chien" swapped in text 1, then put back over the index of
        // the corpus as it is: its answers are those of the other state.
        {"the index folder of another state of the corpus", false, [&](const fs::path& r) {
             const fs::path other = r.parent_path() / (r.filename().string() + "_other");
             build_aged_index(other, false, true);
             fs::remove_all(index_of(r));
             fs::copy(index_of(other), index_of(r), fs::copy_options::recursive);
             return index_of(r);
         }, index},
        // The time only spares the reading: bytes changed under the size and time the mark holds are not
        // read, as a file as it was.
        {"a file's bytes changed under the mark's size and time", false, [&](const fs::path& r) {
             const auto marked = fs::last_write_time(etiq(r));
             retag(etiq(r));
             set_time(etiq(r), marked);
             return index_of(r);
         }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        build_aged_index(root, row.two);
        const fs::path index = row.change(root);
        const IndexMark mark = index_mark_of(files, index.string());
        ASSERT_EQ(mark.state, IndexMark::State::current);
        EXPECT_EQ(mark.corpus.texts.size(), row.two ? 2u : 1u);
        // The tagged text and the four per-text files "Indexer" read, for each text.
        for (const CorpusText& text : mark.corpus.texts) EXPECT_EQ(text.files.size(), 5u) << text.name;
        // Each answer says so.
        std::optional<LoadedCorpus> loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; });
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(loaded->corpus.corpus_watch);
        EXPECT_EQ(loaded->corpus.corpus_watch->changed(), !row.notice.empty());
        EXPECT_EQ(loaded->corpus.corpus_watch->notice(), row.notice);
        PageGrid grid = page_grid_of(files, loaded->corpus);
        QueryPanel q;
        q.texte = "chat";
        const QueryResults r = EXECUTER_REQUETE(loaded->corpus, grid, q);
        EXPECT_EQ(r.nb_occurrences, row.two ? 4 : 2);
        EXPECT_EQ(r.notice, row.notice);
        EXPECT_EQ(r.messages.empty() ? std::string() : r.messages.front(), row.notice);
    }
}

// Looked at again before each answer, the corpus shows a change made after the opening: a file written as
// the workbench writes one (aside, then renamed into place) moves its folder's time, which the next check
// looks at first; folders and files as they were cost a look at their times alone.
TEST(IndexVersion, ACorpusChangedAfterTheOpeningIsSeenByTheNextCheck) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "IndexVersionWatch";
    const FileSystem files{DriveTable{}};
    const fs::path index = build_aged_index(root);
    const fs::path tagged = root / "CORPUS/SORVEN_TT/F.txt";
    std::optional<LoadedCorpus> loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; });
    ASSERT_TRUE(loaded);
    CorpusWatch& watch = *loaded->corpus.corpus_watch;
    EXPECT_FALSE(watch.changed());
    const std::string marked = read_bytes(tagged);
    std::string retagged = marked;
    retagged.replace(retagged.find("l=chat_SM"), 9, "l=chat_SF");
    // Bytes changed in place under the same size, the file's and its folder's times put back: the check
    // looks at the times alone and reads nothing, so it does not see them.
    const auto file_time = fs::last_write_time(tagged), folder_time = fs::last_write_time(tagged.parent_path());
    write_bytes(tagged, retagged);
    fs::last_write_time(tagged, file_time);
    fs::last_write_time(tagged.parent_path(), folder_time);
    EXPECT_FALSE(watch.check(files));
    // The marked bytes written back as the workbench writes a file: its folder's time moves, the file is
    // read, and it holds what the index was made from.
    files.write_file(tagged.string(), marked);
    EXPECT_FALSE(watch.check(files));
    // Retagged so: the next check says so, and so does every later one, whatever the file holds then.
    files.write_file(tagged.string(), retagged);
    EXPECT_TRUE(watch.check(files));
    files.write_file(tagged.string(), marked);
    EXPECT_TRUE(watch.check(files));
    EXPECT_TRUE(watch.changed());
}

// A corpus file rewritten in place by another program while the index is open (an editor saving a tagged
// text over itself: the same file, its folder's time unmoved) is seen by the next check, which looks at each
// recorded file's own time; the notice names the cure, "Réindexer" first while the tagged text is newer than
// its per-text files, "Indexer" alone once they are written after it.
TEST(IndexVersion, AFileRewrittenInPlaceIsSeenByTheNextCheck) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "IndexVersionInPlace";
    const FileSystem files{DriveTable{}};
    const fs::path index = build_aged_index(root);
    const fs::path tt = root / "CORPUS/SORVEN_TT", tagged = tt / "F.txt";
    std::optional<LoadedCorpus> loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; });
    ASSERT_TRUE(loaded);
    CorpusWatch& watch = *loaded->corpus.corpus_watch;
    EXPECT_FALSE(watch.check(files));
    EXPECT_EQ(watch.notice(), "");
    std::string retagged = read_bytes(tagged);
    retagged.replace(retagged.find("l=chat_SM"), 9, "l=chat_SF");
    const auto inode = [](const fs::path& p) {
        struct stat st{};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode(tagged);
    const auto folder_time = fs::last_write_time(tt);
    {
        std::ofstream editor(tagged, std::ios::binary | std::ios::trunc);
        editor << retagged;
    }
    fs::last_write_time(tt, folder_time);
    ASSERT_EQ(inode(tagged), before);
    EXPECT_TRUE(watch.check(files));
    EXPECT_EQ(watch.notice(), std::string(corpus_changed_message(CorpusCure::reindex_then_index)));
    // The per-text files written again after it, as "Réindexer" writes them: "Indexer" is what is left.
    const auto later = fs::last_write_time(tagged) + std::chrono::seconds(1);
    for (const char* folder : {"TEXTE_ETIQ", "LEXINDEX"}) fs::last_write_time(tt / folder / "F.txt", later);
    EXPECT_TRUE(watch.check(files));
    EXPECT_EQ(watch.notice(), std::string(corpus_changed_message(CorpusCure::index)));
}

// Every kind of answer of an index whose corpus has changed says so first, before its own messages: a
// concordance, a count past the concordance's limit, no occurrence, the distributions alone (the
// concordance unticked), a lemma through the per-position record; a query refused for what was typed
// answers nothing, and says nothing of the corpus.
TEST(IndexVersion, EveryAnswerOfAChangedCorpusSaysSoFirst) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "IndexVersionAnswers";
    fs::remove_all(root);
    // One text of 2,600 "chat", one a token.
    const fs::path corpus = root / "CORPUS", tt = corpus / "SORVEN_TT";
    constexpr int size = 2'600;
    std::string etiq = "<---------->\r\n<VRDN_ATTR TITRE=T1 >\r\n", codes, nu = "<---------->\r\n", tagged = "<VRDN_ATTR TITRE=T1 >\r\n";
    for (int i = 1; i <= size; ++i) {
        etiq += "<M k=" + std::to_string(5 * i - 4) + " f=chat l=chat_SM x=s >";
        tagged += "<M f=chat l=chat_SM x=s >chat ";
        codes += vd::testing::partition_code(i);
        nu += "chat ";
    }
    write_bytes(tt / "F.txt", tagged + "\r\n");
    write_bytes(tt / "NB_PARTITIONS/F.txt", std::to_string(size) + "\r\n");
    write_bytes(tt / "TEXTE_ETIQ/F.txt", etiq + "\r\n");
    write_bytes(tt / "LEXINDEX/F.txt", "<---------->\r\n<M f=chat l=chat_SM x=s >\t" + std::to_string(size) + "\t" + codes + "\r\n");
    write_bytes(tt / "TEXTE_NU/F.txt", nu + "\r\n");
    write_bytes(corpus / "LISTE.txt", "F\r\n");
    age_tree(corpus, std::chrono::hours(1));
    const FileSystem files{DriveTable{}};
    const fs::path index = corpus / "LISTE_VRDN_INDEX";
    build_exploration_index(files, {corpus.string(), {"F"}}, index.string(), true);
    // Retagged since "Indexer".
    write_bytes(tt / "F.txt", "<VRDN_ATTR TITRE=T1 >\r\n");

    std::optional<LoadedCorpus> loaded = load_corpus(files, index.string(), "", {}, [](std::string_view) { return std::nullopt; });
    ASSERT_TRUE(loaded);
    PageGrid grid = page_grid_of(files, loaded->corpus);
    // The tagged text, written after its per-text files: "Réindexer" first.
    const std::string notice("Le corpus a changé depuis « Indexer » : relancez « Réindexer » puis « Indexer »"_w);
    const std::string too_many("Votre requête recense 2600 occurrences. C'est trop pour afficher une concordance."_w);
    struct Row {
        const char* name;
        QueryPanel panel;
        std::int32_t count;
        std::vector<std::string> messages;
    };
    const auto panel = [](std::int32_t mode, const char* typed, bool concordance, bool distributions) {
        QueryPanel q;
        q.mode = mode;
        q.texte = typed;
        q.concordance = concordance;
        q.macro_distribution = distributions;
        return q;
    };
    const Row rows[] = {
        {"a concordance", panel(0, "chat", true, true), size, {notice, too_many}},
        {"no occurrence", panel(0, "chien", true, true), 0, {notice}},
        {"the distributions alone", panel(0, "chat", false, true), size, {notice}},
        {"a lemma through the record", panel(2, "chat_SM", false, false), size, {notice}},
        {"a sequence", panel(2, "chat chat", false, true), size - 1, {notice}},
        {"a query refused for what was typed", panel(2, "chat", true, true), 0,
         {std::string("Vous devez saisir un lemme avec son suffixe catégoriel précédé de l'underscore"_w)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QueryResults r = EXECUTER_REQUETE(loaded->corpus, grid, row.panel);
        EXPECT_EQ(r.nb_occurrences, row.count);
        EXPECT_EQ(r.messages, row.messages);
    }
}
