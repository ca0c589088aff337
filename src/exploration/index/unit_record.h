#pragma once
// The per-position record of an exploration index: the number of the tag of every corpus position, and
// the table that gives each number its tag, form, lemma and code. "Indexer" writes it beside the other
// index files; the query engine tests the items of a lemma, category or sequence query through it, so
// that frequent forms and numbers, which the per-text lexicons give no places, count as every other
// unit does.
//
// Files (in the index folder):
// - unit_record_tags.txt: one line a tag number, from 0: the tag as the pages write it without its k=
//   attribute, TAB, its count in the corpus, CR LF. The tags the index holds come first, in the index's
//   own order (that of its category entries and of each of its buckets), then the others: the query
//   engine finds a category's order from the numbers;
// - unit_record.bin: for positions 1 to the corpus size, the tag number as four bytes, low byte first;
// - unit_record_places.bin: the places of each tag, so that a query reads those of the tags it asks for
//   and not the number of every position. First, for each tag number from 0, the place of its first
//   position among the positions that follow; then the positions of every tag, each tag's in corpus
//   order, all as four bytes low byte first (the tags of one category and inflection code lie together,
//   so that a category is read in a few pieces);
// - unit_record_layout.bin: where the parts of each line of the tag file lie, so that the first query
//   reads the table rather than parse a hundred thousand lines. For each line in order, 24 bytes: the
//   line's start in the tag file, its count (four bytes each), the tag's size, then the start and size
//   of its form, lemma and code within the tag (two bytes each; 0 and 0 for a part it lacks), 1 if the
//   tag is a sign ("<PC ") else 0, then 0; all low byte first. Written only when every line is as
//   "Indexer" writes it (kind, f=, then l= and x= when there, " >"). It only saves time: one that does
//   not describe the tag file exactly, line by line, is not used, and the tag file is parsed;
// - unit_record_manifest.txt: the index's version, the identity of the index the record belongs to
//   (index_mark.h), and the size and checksums of each file above (record_manifest.h). A file is read only
//   as far as the manifest proves it, block by block.
//
// An index of this version always has its record: one whose manifest is missing, of another version or
// of another index (a record copied from another index folder) is a damaged index. An index made before
// the record, or before its manifest, carries no mark of this version and is refused at its opening
// (index_mark.h). Only a corpus built in memory (a test) has no record: lemmas, categories and sequences
// then count the places the index keeps.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_files.h"
#include "exploration/index/record_manifest.h"
#include "platform/little_endian.h"

namespace vd {

class FileSystem;
class FolderWriter;

inline constexpr std::string_view unit_record_file = index_files::record_numbers;
inline constexpr std::string_view unit_record_tags_file = index_files::record_tags;
inline constexpr std::string_view unit_record_places_file = index_files::record_places;
inline constexpr std::string_view unit_record_layout_file = index_files::record_layout;
// The record's files in the order its manifest lists them; all but the layout are required.
inline constexpr std::array<std::string_view, 4> unit_record_files{unit_record_tags_file, unit_record_layout_file,
                                                                   unit_record_file, unit_record_places_file};

// The tag `page_tag` as the page writes it, less the "k=<offset> " that follows its kind: the tag as the
// per-text lexicons and LEXINDEX key it, but for the attributes the pages leave out (rebuilt_tag). A tag
// without one is returned whole; otherwise the result is put together in `scratch`.
std::string_view tag_without_offset(std::string_view page_tag, std::string& scratch);

// A tag of the record, parsed once.
struct RecordTag {
    std::string_view balise;  // without k=
    std::string_view forme, lemme, code_x;
    std::int64_t frequence = 0;
    bool ponctuation = false;
};

// The tag table of a record: tag n as a RecordTag whose views point into the record's tag file. Valid
// while a copy of its record lives.
class RecordTable {
public:
    // A tag as kept: its line's place in the tag file and the places of its parts within the tag, a
    // quarter of a RecordTag (a hundred thousand tags are parsed into fresh memory at the first query).
    // A tag these cannot describe (longer than 65,535 bytes, a count past 32 bits, a form that is no
    // part of the tag) is kept whole among the `whole` tags, its line's place then its number there.
    struct Packed {
        std::uint32_t start = 0;
        std::uint32_t frequence = 0;
        std::uint16_t size = 0, forme_at = 0, forme_size = 0, lemme_at = 0, lemme_size = 0, code_at = 0, code_size = 0;
        // 0 or 1: bytes rather than bools, since the layout file's entries are read as they lie.
        std::uint8_t ponctuation = 0;
        std::uint8_t whole = 0;
    };

    RecordTable() = default;
    RecordTable(std::string_view text, std::span<const Packed> packed, std::span<const RecordTag> whole)
        : text_(text), packed_(packed), whole_(whole) {}
    std::size_t size() const { return packed_.size(); }
    RecordTag operator[](std::size_t n) const {
        // Read for every unit a walk meets: the parts were placed inside the tag when it was parsed.
        const Packed& p = packed_[n];
        if (p.whole) return whole_[p.start];
        const char* balise = text_.data() + p.start;
        return {{balise, p.size}, {balise + p.forme_at, p.forme_size}, {balise + p.lemme_at, p.lemme_size},
                {balise + p.code_at, p.code_size}, p.frequence, p.ponctuation != 0};
    }

    // Brings the entry of tag n, or the first bytes of its tag (its kind and form), toward the caches: for
    // a loop that reads tens of thousands of tags in an order of their own, a few tags ahead.
    void prefetch_entry(std::size_t n) const { __builtin_prefetch(packed_.data() + n); }
    void prefetch_tag(std::size_t n) const {
        const Packed& p = packed_[n];
        if (!p.whole) __builtin_prefetch(text_.data() + p.start);
    }

private:
    std::string_view text_;
    std::span<const Packed> packed_;
    std::span<const RecordTag> whole_;
};

// Finds tags among some tags of a record: the place in `numbers` (record tag numbers, in number order) of
// a tag's number. The table holds these tags alone, made as the tag file is read in order: the tens of
// thousands of look-ups of a frequent category land in a table a few times smaller than one of the
// record's hundred thousand tags, and an item of a few tags makes no large table at all. A slot holds the
// high half of its tag's hash, so that a look-up reads the bytes of the one tag it finds. `tags` is the
// record's table; `numbers` must outlive the index.
class RecordTagIndex {
public:
    RecordTagIndex(const RecordTable& tags, const std::vector<std::uint32_t>& numbers);
    // The place in `numbers` of the number of tag `tag`; nothing when it is none of theirs. A tag written
    // twice in the table is found at its first number, as a look-up in number order finds it.
    std::optional<std::size_t> place(std::string_view tag) const;

private:
    // Whether tag `tag` of hash `hash` is in the table: at slot `at` if so, else `at` is where it would go.
    bool probe(std::string_view tag, std::uint64_t hash, std::size_t& at) const;

    RecordTable tags_;
    const std::vector<std::uint32_t>* numbers_;
    // At the slot of a tag's hash: the hash's high half, and 1 + the tag's place in numbers_ (0: free).
    std::vector<std::uint64_t> slots_;
    std::size_t mask_;
};

class UnitRecord {
public:
    bool present() const { return data_ != nullptr; }
    // The tags of the record, read and proven the first time they are asked for (by these or table()),
    // not at every opening: a damaged record throws then, as load describes, before any answer is given
    // from it.
    std::size_t tag_count() const { return table().size(); }
    RecordTag tag(std::uint32_t number) const { return table()[number]; }
    // The tag number of corpus position p (1 to the corpus size), below tag_count(). The block of the
    // numbers that holds it is proven the first time one of its numbers is read (a few microseconds), and
    // each of its numbers checked against the table then: a query reads the numbers around its
    // occurrences, not the record's forty megabytes.
    std::uint32_t number_at(std::int64_t p) const {
        const std::size_t at = 4 * static_cast<std::size_t>(p - 1);
        if (numbers_proven_[at / record_block].load(std::memory_order_relaxed) == 0) prove_numbers(at);
        return read_le32(numbers_ + at);
    }
    // How many blocks of the numbers are still to be proven.
    std::size_t numbers_left_to_prove() const;
    // Proves the tags `numbers` (below tag_count()) against the rest of the index, each the first time any
    // copy of this record asks (safe on several threads): when `fits(tag)` is false, the record is refused
    // as a damaged index naming its tag file, then and at every later ask. For the reader that settles,
    // before any answer is given from a tag, that it is the tag and count of the index it sits in: a query
    // pays for the tags it reads, not for the whole table.
    void prove_tags(std::span<const std::uint32_t> numbers, const std::function<bool(const RecordTag&)>& fits) const;
    // An object that lives as long as this record's data and is shared by its copies: made by `make` the
    // first time any copy asks (safe on several threads), then returned as it is. A reader keeps there
    // what it settles once per index; a record loaded again starts without it. Null for an absent record.
    std::shared_ptr<void> companion(const std::function<std::shared_ptr<void>()>& make) const;

    // The tag table, its lines read and proven the first time it is asked for.
    RecordTable table() const;
    // Whether the tag table was read from the layout file rather than parsed from the tag file: false
    // until table() has read it. For the tests and benchmarks (the two give the same table).
    bool table_from_layout() const;

    // The places of the tags `numbers` (below tag_count()): visit(i, places) for each numbers[i], with
    // the positions of that tag in corpus order; the tags are visited in the order their places lie in the
    // file, near ones read together. What is visited has been proven, block by block, and is known to
    // rise and to lie within the corpus; the head of the file, read once, to give each tag its count of
    // places and to cover every place once. The damage found throws as load describes, naming
    // unit_record_places.bin.
    void places(std::span<const std::uint32_t> numbers,
                const std::function<void(std::size_t, std::span<const std::uint32_t>)>& visit) const;
    // Checks that position p, a place of tag `number` as the places file lists it, holds that tag: for a
    // reader that reads the number there anyway. Throws as load describes, naming the file that changed
    // (refuse_disagreement).
    void check_place(std::uint32_t number, std::int64_t p) const;
    // Position p (1 to the corpus size) holds another tag than a place of a tag says, as the file `other`
    // gives it (a LEXINDEX bucket file's positions, the record's places): one of the two no longer holds
    // what was proven of it. Throws vd::Failure(damaged_index_message()) naming unit_record.bin when the
    // block of the numbers that holds p no longer fits its checksum (a file overwritten in place since it
    // was proven shows its new bytes through its mapping), else naming `other`.
    [[noreturn]] void refuse_disagreement(std::int64_t p, const std::string& other) const;

    // Opens the record of `dossier_index`, an index of this version whose identity is `identity` (its
    // mark's), for a corpus of `taille_corpus` positions. Throws vd::Failure(damaged_index_message(), file)
    // when the manifest is missing, not as written, of another version or of another index (naming it),
    // or when a file it lists is missing or not of its size, or unit_record.bin does not hold a number for
    // each position (naming that file); a block that does not fit its checksum, a malformed tag line, a
    // number past the tag table or places that do not fit their tags throw the same when they are first
    // read.
    static UnitRecord load(const FileSystem& files, std::string_view dossier_index, std::int64_t taille_corpus,
                           std::uint64_t identity);

private:
    struct Data;
    // Proves the block of the numbers that holds byte `at`.
    void prove_numbers(std::size_t at) const;

    std::shared_ptr<const Data> data_;  // shared by copies: the pointers below stay valid
    const char* numbers_ = nullptr;
    const std::atomic<std::uint8_t>* numbers_proven_ = nullptr;
};

// Writes the record's files through `index` (the folder of the index whose identity is `identity`): the
// tag lines `tags` ("tag TAB count CR LF" in number order, each count that of its number among `numbers`)
// with their layout where each line is as "Indexer" writes it, the numbers of positions 1, 2 ... and the
// places of each tag, then its manifest.
void write_unit_record(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers,
                       std::uint64_t identity);
// Its parts, the first two of which may be written side by side: the tag lines, their layout and the
// numbers; the places; each returns the sums of what it wrote, which the manifest, written last, lists.
std::vector<RecordFileSums> write_unit_record_numbers(const FolderWriter& index, std::string_view tags,
                                                      const std::vector<std::uint32_t>& numbers);
RecordFileSums write_unit_record_places(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers);
void write_unit_record_manifest(const FolderWriter& index, std::vector<RecordFileSums> files, std::uint64_t identity);

}  // namespace vd
