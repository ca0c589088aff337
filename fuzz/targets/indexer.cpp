// "Indexer": the exploration index built from the per-text index files of one corpus file, in a scratch
// corpus folder. The first byte chooses the input and the case rule. Bit 0 clear: the input is a tagged
// text, indexed by the per-text indexing, whose files the index builder must then read without a
// failure (but for a criterion name refused before anything is written). Bit 0 set: the input is the
// per-text files themselves, NB_PARTITIONS, TEXTE_ETIQ, LEXINDEX and TEXTE_NU cut at NUL bytes, as a
// user may have edited them (with an empty METADONNEES: the headers are read from TEXTE_ETIQ); the
// builder may refuse them. Bit 1: the index folds case. Whatever it
// builds, the running sizes end at the tokens NB_PARTITIONS counts, no tag is recorded more often
// than the lexicon lines say, and the per-position record gives every position the tag of its page
// without its k=, with counts that are the positions carrying each number and add up to the corpus, and
// places of each tag that are the positions carrying it, in corpus order. The record numbers first the
// tags the index holds, in the order of their rank, then the others, so that each bucket of the index
// and each category entry lists the record's tags in number order: the query engine takes a category's
// order from the numbers. The layout of the tag lines, where Indexer writes one, is the table a query
// reads. The record's manifest is of the version read and lists each file of the record written with
// its size and the checksums of its blocks; the index's mark is of this version, and it and the manifest
// name the index by the checksum of its LEXINDEX files; the record opens and reads every number as
// written.

#include "exploration/index/index_builder.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/position_code.h"
#include "exploration/index/query_items.h"
#include "exploration/index/record_manifest.h"
#include "exploration/index/unit_record.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/segmentation/per_text_index.h"
#include "tagging/segmentation/text_indexer.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/tagged_line_split.h"

#include <filesystem>
#include <unordered_map>

using namespace vd;
namespace fs = std::filesystem;

namespace {

// The sum of the whole numbers of a file's lines; nothing when a line is not one.
std::optional<std::int64_t> sum_of_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::int64_t sum = 0;
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        const auto n = parse_whole(line);
        if (!n || *n < 0) return std::nullopt;
        sum += *n;
    }
    return sum;
}

// The FREQ fields of a LEXINDEX file (TAG TAB FREQ TAB CODES), added up.
std::int64_t lexicon_occurrences(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::int64_t sum = 0;
    for (const std::string_view line : lines) {
        const std::size_t tab1 = line.find('\t');
        if (tab1 == std::string_view::npos) continue;
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        if (const auto n = parse_whole(line.substr(tab1 + 1, tab2 - tab1 - 1)); n && *n > 0) sum += *n;
    }
    return sum;
}

// Number i of a file of four-byte numbers, low byte first.
std::uint32_t word(std::string_view bytes, std::size_t i) { return read_le32(bytes.data() + 4 * i); }

// Checks the per-position record of `dossier_index` against the pages of a corpus of `tokens` positions.
void check_record(const FileSystem& files, const std::string& dossier_index, std::int64_t tokens,
                  const ExplorationTables& tables) {
    const std::string tags_text = files.read_file(dossier_index + "/" + std::string(unit_record_tags_file));
    const std::string numbers = files.read_file(dossier_index + "/" + std::string(unit_record_file));
    std::vector<std::string_view> tags;
    std::vector<std::int64_t> said;
    std::vector<std::string_view> lines;
    split_lines(tags_text, lines);
    for (const std::string_view line : lines) {
        const std::size_t tab = line.rfind('\t');
        fuzz::check(tab != std::string_view::npos, "a record line holds its tag and its count");
        const auto count = parse_whole(line.substr(tab + 1));
        fuzz::check(count && *count > 0, "a record tag's count is a number of positions");
        tags.push_back(line.substr(0, tab));
        said.push_back(*count);
    }
    fuzz::check(static_cast<std::int64_t>(numbers.size()) == 4 * tokens, "the record holds four bytes a position");
    // The record numbers first the tags the index holds, in the order of their rank, then the others
    // (numbers, tags the texts show that no lexicon line holds): each bucket of the index and each
    // category entry list the record's tags in number order.
    std::unordered_map<std::string_view, std::size_t> number_of;
    for (std::size_t n = 0; n < tags.size(); ++n) number_of.emplace(tags[n], n);
    std::vector<std::int64_t> rank_of(tags.size(), -1);
    for (const BucketKey b : all_buckets()) {
        std::int64_t last = -1;
        for (std::size_t i = 0; i < tables.lexindex.count(b); ++i) {
            const auto n = number_of.find(tables.lexindex.keys(b)[i]);
            if (n == number_of.end()) continue;
            rank_of[n->second] = tables.lexindex.value(b, i).rang;
            fuzz::check(static_cast<std::int64_t>(n->second) > last, "a bucket of the index lists the record's tags in number order");
            last = static_cast<std::int64_t>(n->second);
        }
    }
    bool others = false;
    std::int64_t last_rank = -1;
    for (std::size_t n = 0; n < tags.size(); ++n) {
        if (rank_of[n] < 0) {
            others = true;
            continue;
        }
        fuzz::check(!others, "the record numbers the tags the index holds first");
        fuzz::check(rank_of[n] > last_rank, "the record numbers the index's tags in the order of their rank");
        last_rank = rank_of[n];
    }
    for (std::size_t c = 0; c < tables.categories.size(); ++c) {
        std::int64_t last = -1;
        query::for_each_tag(tables.categories.entry(c).balises.view(), [&](std::string_view tag) {
            const auto n = number_of.find(tag);
            if (n == number_of.end()) return;
            fuzz::check(static_cast<std::int64_t>(n->second) > last, "a category entry lists the record's tags in number order");
            last = static_cast<std::int64_t>(n->second);
        });
    }
    std::vector<std::int64_t> carried(tags.size());
    std::vector<std::vector<std::uint32_t>> places_of(tags.size());
    LineSplit split;
    std::string stripped;
    std::string page;
    for (std::int64_t p = 1; p <= tokens; ++p) {
        const std::size_t slot = static_cast<std::size_t>((p - 1) % positions_per_page);
        if (slot == 0) {
            page = files.read_file(dossier_index + "/TEXTE_ETIQUETE/" + std::to_string((p - 1) / positions_per_page + 1) + ".txt");
            split_tagged_line(page, line_split_home, split);
        }
        const std::uint32_t n = word(numbers, static_cast<std::size_t>(p - 1));
        fuzz::check(n < tags.size(), "every position's number has its tag");
        ++carried[n];
        places_of[n].push_back(static_cast<std::uint32_t>(p));
        fuzz::check(slot < split.tags.size(), "every position has its tag in its page");
        fuzz::check(tags[n] == tag_without_offset(split.tags[slot], stripped),
                    "every position's record tag is its page tag without its k=");
    }
    fuzz::check(carried == said, "each record count is the number of positions carrying the tag");
    // The places of each tag: where its list begins, then the positions carrying it, in corpus order.
    const std::string places = files.read_file(dossier_index + "/" + std::string(unit_record_places_file));
    fuzz::check(places.size() == 4 * (tags.size() + static_cast<std::size_t>(tokens)), "the places file holds a head a tag and a place a position");
    for (std::size_t n = 0; n < tags.size(); ++n) {
        const std::uint32_t first = word(places, n);
        fuzz::check(first + places_of[n].size() <= static_cast<std::size_t>(tokens), "a tag's places lie within the file");
        for (std::size_t j = 0; j < places_of[n].size(); ++j)
            fuzz::check(word(places, tags.size() + first + j) == places_of[n][j], "a tag's places are the positions carrying it, in order");
    }
    // The manifest, of the version read: each file of the record written listed once, with its size and
    // the checksum of each of its blocks, the layout where it was written, and no other file.
    const RecordManifest manifest = read_manifest(files.read_file(dossier_index + "/" + std::string(unit_record_manifest_file)));
    fuzz::check(manifest.state == RecordManifest::State::sound, "the manifest Indexer writes is read");
    std::size_t written = 0;
    for (const std::string_view name : unit_record_files) {
        const std::string path = dossier_index + "/" + std::string(name);
        const RecordFileSums* listed = manifest.find(name);
        fuzz::check(files.file_exists(path) == (listed != nullptr), "the manifest lists each file of the record written");
        if (!listed) continue;
        ++written;
        const RecordFileSums sums = sums_of(name, files.read_file(path));
        fuzz::check(listed->size == sums.size && listed->blocks == sums.blocks, "the manifest gives each file's size and checksums");
    }
    fuzz::check(manifest.files.size() == written, "the manifest lists no other file");
    // The index's mark, of this version, names the index the manifest names: the checksum of the files the
    // opening reads whole, recomputed from them in their order, and of its case line; it says the forms are
    // filed lower-cased when no form key written holds a capital; and it records every per-text file read.
    const IndexMark mark = index_mark_of(files, dossier_index);
    fuzz::check(mark.state == IndexMark::State::current, "the mark Indexer writes is of this version");
    std::vector<FileSum> identity_sums;
    const std::string metadata_names = files.read_file(dossier_index + "/" + metadata_names_path());
    for (const std::string& name : index_files::identity_files(metadata_names))
        identity_sums.push_back(file_sum(files.read_file(dossier_index + "/" + name)));
    fuzz::check(mark.identity == marked_identity(index_identity(identity_sums), mark.folds_case) &&
                    manifest.identity == mark.identity &&
                    mark.identity == marked_identity(index_identity_of(files, dossier_index), mark.folds_case),
                "the mark and the manifest name the index by the files the opening reads");
    ExplorationTables written_tables;
    load_index_tables(files, dossier_index, written_tables);
    fuzz::check(mark.folds_case == written_tables.folds_case(), "the mark's case line is what the forms written say");
    fuzz::check(mark.corpus == corpus_state(files, folder_of(dossier_index), {"T"}),
                "the mark records the corpus the index was made from, as it is");
    // The record opens, and reads every number through the proof of its block.
    const UnitRecord record = UnitRecord::load(files, dossier_index, tokens, mark.identity);
    fuzz::check(record.present(), "the record Indexer writes is read");
    for (std::int64_t p = 1; p <= tokens; ++p)
        fuzz::check(record.number_at(p) == word(numbers, static_cast<std::size_t>(p - 1)), "each number is read as written");
    // The layout written beside the tag lines is the one the first query reads, and gives each line's tag
    // and count.
    if (files.file_exists(dossier_index + "/" + std::string(unit_record_layout_file))) {
        const RecordTable table = record.table();
        fuzz::check(record.table_from_layout(), "the layout Indexer writes is read");
        fuzz::check(table.size() == tags.size(), "the layout holds an entry a tag line");
        for (std::size_t n = 0; n < tags.size(); ++n)
            fuzz::check(table[n].balise == tags[n] && table[n].frequence == said[n], "the layout gives each line's tag and count");
    }
}

std::string last_line(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines.empty() ? std::string() : std::string(lines.back());
}

}  // namespace

VD_FUZZ_ENTRY(indexer) {
    static fuzz::ScratchFolder scratch("indexer");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    const bool from_files = choice & 1;
    const bool sans_casse = choice & 2;

    const fs::path corpus = scratch.path() / "C";
    fs::remove_all(corpus);
    IndexFiles index;
    if (from_files) {
        index.nb_partitions = fuzz::take_piece(input);
        index.texte_etiq = fuzz::take_piece(input);
        index.lexindex = fuzz::take_piece(input);
        index.texte_nu = input;
    } else {
        TextIndexer indexer;
        indexer.lexicon().set_short_forms("le\r\nde\r\n");
        try {
            indexer.index(input, "T.txt", index);
        } catch (const Failure&) {
            // A text past the token limit, or a line that would break the index files (the separator,
            // a tab in a word tag): refused with a message, as intended.
            return 0;
        }
    }
    const std::pair<const char*, const std::string*> written[] = {{"NB_PARTITIONS", &index.nb_partitions},
                                                                    {"TEXTE_ETIQ", &index.texte_etiq},
                                                                    {"LEXINDEX", &index.lexindex},
                                                                    {"TEXTE_NU", &index.texte_nu},
                                                                    {"METADONNEES", &index.metadonnees}};
    for (const auto& [folder, bytes] : written) {
        fs::create_directories(corpus / "SORVEN_TT" / folder);
        files.write_file((corpus / "SORVEN_TT" / folder / "T.txt").string(), *bytes);
    }

    const std::string dossier_index = (corpus / "T_VRDN_INDEX").string();
    const std::vector<std::string> names = {"T"};
    ExplorationTables tables;
    try {
        build_index_folder(files, {corpus.string(), names}, dossier_index, sans_casse, tables);
    } catch (const Failure& f) {
        // The one refusal a tagged text may meet: a criterion name that cannot name its own file in
        // METADONNEES_VRDN (too long, reserved, or sharing a file with another), refused before writing.
        const bool name_refused = f.what_failed().starts_with("nom de métadonnée"_w);
        fuzz::check(from_files || name_refused, "the index builder reads what the per-text indexing writes");
        fuzz::check(!name_refused || !fs::exists(dossier_index), "a refused name leaves nothing of the index written");
        return 0;
    }

    const std::optional<std::int64_t> tokens = sum_of_lines(index.nb_partitions);
    fuzz::check(tokens.has_value(), "a corpus file is indexed only when its counts are whole numbers");
    const std::string lonparts = files.read_file(dossier_index + "/LONPARTS_M.txt");
    fuzz::check(lonparts.empty() ? *tokens == 0 : last_line(lonparts) == std::to_string(*tokens),
                "the running sizes end at the tokens of the corpus");
    std::int64_t recorded = 0;
    for (std::int32_t length = 0; length < nb_length_classes; ++length)
        for (std::int32_t letter = 0; letter < nb_letter_classes; ++letter)
            for (std::size_t i = 0; i < tables.lexindex.count({length, letter}); ++i)
                recorded += tables.lexindex.value({length, letter}, i).frequence;
    fuzz::check(recorded <= lexicon_occurrences(index.lexindex), "no more occurrences than the lexicon lines give");
    check_record(files, dossier_index, *tokens, tables);
    return 0;
}
