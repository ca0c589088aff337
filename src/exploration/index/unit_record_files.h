#pragma once
// A loaded per-position record, one part a file: the tag file with its layout, the numbers, the places,
// each with its blocks proven against the manifest as they are first read. Not for use outside the
// record's own sources (unit_record*.cpp).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/record_manifest.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/file_arena.h"
#include "platform/large_memory.h"

namespace vd {

// The refusal of a record whose file `path` is damaged.
Failure damaged_record(const std::string& path);

// The blocks of one file of the record, each proven against its checksum in the manifest the first time
// bytes of it are read (several threads may prove one block at once: each finds the same). A block that
// does not fit refuses the record, naming the file.
class ProvenBlocks {
public:
    // Expects the blocks whose checksums are `sums`, none proven yet.
    void expect(std::vector<std::uint64_t> sums);
    // The flag of each block: 1 once proven. For a reader that tests a block before each read.
    const std::atomic<std::uint8_t>* flags() const { return flags_.get(); }
    // How many blocks are still to be proven.
    std::size_t left() const { return left_.load(std::memory_order_relaxed); }
    // Proves the blocks that hold bytes `from` to `to` (excluded) of the file `bytes`, read through
    // `arena` (a mapped file's block is copied rather than brought in page by page). `at_hand`, when
    // given, holds those bytes already copied: a block that lies within them is proven from there. `also`,
    // when given, checks a proven block's bytes while they are at hand, before the block counts as proven
    // (it throws what it refuses). Throws damaged_record(path) for a block whose checksum does not fit.
    void prove(const FileArena& arena, std::string_view bytes, std::size_t from, std::size_t to, const std::string& path,
               const std::function<void(std::string_view)>& also = {}, const char* at_hand = nullptr) const;
    // Proves every block of a file whose bytes `bytes` are in memory.
    void prove_all(std::string_view bytes, const std::string& path) const;
    // Whether the block that holds byte `at` of the file `bytes`, read through `arena`, fits its checksum
    // as it is now, proven before or not: a mapped file overwritten in place since shows its new bytes.
    bool fits_now(const FileArena& arena, std::string_view bytes, std::size_t at) const;

private:
    // Block `block` of the file, whose bytes are `bytes`, against its checksum.
    void prove_block(std::size_t block, std::string_view bytes, const std::string& path,
                     const std::function<void(std::string_view)>& also) const;

    std::vector<std::uint64_t> sums_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> flags_;
    mutable std::atomic<std::size_t> left_{0};
};

// The tag lines (unit_record_tags.txt) and their layout (unit_record_layout.bin): the table, parsed the
// first time it is asked for.
struct RecordTagFile {
    std::string path, layout_path;
    std::string read;  // the file's bytes, where it could not be mapped
    mutable std::string_view text;
    ProvenBlocks blocks, layout_blocks;
    // The layout file, read by the first parse only (an index opened for forms alone never needs it),
    // into an arena of its own; none when the manifest lists none.
    std::optional<std::filesystem::path> layout_native;
    mutable FileArena layout_arena;
    // A mapped tag file's bytes, read into memory of their own by the first parse: on some virtual
    // machines, bringing in the thousand pages of its mapping costs twice the parse, and the copy a third
    // of it.
    mutable LargeBlock copy;
    mutable std::once_flag parsed;
    mutable std::atomic<bool> parse_done{false};
    mutable bool from_layout = false;
    mutable std::vector<RecordTable::Packed> tags;
    // The table's entries: `tags`, or the layout file's bytes where they lie in memory already.
    mutable std::span<const RecordTable::Packed> packed;
    mutable std::vector<RecordTag> whole_tags;

    // Fills the table from the lines (`arena`: where `text` was read; no count passes `most`, the corpus
    // size), the file proven first. Throws damaged_record(path) for a line that is no tag, TAB, count,
    // CR LF, and for a tag file or a layout that the manifest does not prove.
    void parse(const FileArena& arena, std::int64_t most) const;
    // Points `packed` at the layout file's entries, when there is one that describes the lines exactly.
    bool read_layout(std::int64_t most) const;
    RecordTable table() const { return {text, packed, whole_tags}; }
};

// The tag number of every position (unit_record.bin), each block proven as it is first read.
struct RecordNumbersFile {
    std::string path;
    std::string read;  // the file's bytes, where it could not be mapped
    std::string_view bytes;
    ProvenBlocks blocks;
};

// The places of each tag (unit_record_places.bin), each block proven as it is first read.
struct RecordPlacesFile {
    std::string path;
    std::string read;  // the file's bytes, where it could not be mapped
    std::string_view bytes;
    ProvenBlocks blocks;
    // Where the places of each tag begin among the positions of the file, and how many they are: read and
    // checked the first time places are asked for, side by side so that a tag's two are one look-up.
    struct Span {
        std::uint32_t first, count;
    };
    mutable std::once_flag indexed;
    mutable std::atomic<bool> index_done{false};
    mutable std::vector<Span> spans;

    // Fills `spans` from the file's head, the counts being those of the table `all`: the spans must
    // cover each of the `taille_corpus` places once, else the file is refused.
    void index(const FileArena& arena, const RecordTable& all, std::int64_t taille_corpus) const;
};

struct UnitRecord::Data {
    std::int64_t taille_corpus = 0;
    // The files, mapped where they lie (megabytes: no fresh memory to clear, no copy), or read whole when
    // they cannot be mapped.
    FileArena arena;
    RecordTagFile tags;
    RecordNumbersFile numbers;
    RecordPlacesFile places;
    mutable std::once_flag companion_made;
    mutable std::shared_ptr<void> companion;
    // By tag number, once the first tag is proven: 1 for a tag proven against the rest of the index.
    mutable std::once_flag tags_proof_made;
    mutable std::unique_ptr<std::atomic<std::uint8_t>[]> tags_proven;
};

// The layout of the tag lines `text`, in which no count passes `most`: nothing when a line is not as
// "Indexer" writes it.
std::optional<std::string> layout_of(std::string_view text, std::int64_t most);

}  // namespace vd
