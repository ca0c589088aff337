#pragma once
// The manifest of a per-position record (unit_record_manifest.txt): "Indexer" writes it in the index
// folder beside the record's files, so that it is put in place with them as one folder (a killed run
// leaves the old index or the new one, each whole), and says what those files are: the index's version
// (index_mark.h), the identity of the index they belong to, then for each file its size and the
// checksums of its blocks. A reader proves each block against it the first time it reads bytes of that
// block, before anything is answered from them: a query pays for what it reads, not for the whole record.
//
// The file, ASCII, every line ended by CR LF:
//   unit_record_manifest <version>
//   index <identity: 16 hexadecimal digits, capitals>
//   <file name> TAB <size in bytes> TAB <checksum of block 0> <checksum of block 1> ...
// one line a file of the record: the tag lines, their layout where "Indexer" wrote one, the numbers and
// the places, in that order. A block is record_block bytes of the file, the last one what is left; each
// checksum is 16 hexadecimal digits (capitals), one blank between two (none for an empty file).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_files.h"

namespace vd {

inline constexpr std::string_view unit_record_manifest_file = index_files::record_manifest;
// Bytes a block: 16,384 positions of the numbers or the places, what a walk around a few occurrences
// or the places of a few tags read; a check of such a block costs a few microseconds.
inline constexpr std::size_t record_block = std::size_t{1} << 16;

// The checksum of a block's bytes: a 64-bit hash over 8-byte words read low byte first (four lanes side
// by side, so that it runs at the memory's speed), whose result is the same on every machine. It finds
// a changed, lost or moved byte; it is no defence against a file made to fool it.
std::uint64_t record_checksum(std::string_view bytes);

// What the manifest says of one file.
struct RecordFileSums {
    std::string name;
    std::uint64_t size = 0;
    std::vector<std::uint64_t> blocks;  // the checksum of each block, in order
};

// The sums of the file `name` whose bytes are `bytes`.
RecordFileSums sums_of(std::string_view name, std::string_view bytes);

// A checksum as the index's files write it: 16 hexadecimal digits, capitals; and read back (nothing
// for any other text).
std::string checksum_text(std::uint64_t sum);
std::optional<std::uint64_t> read_checksum(std::string_view digits);
// The same for a number of `width` hexadecimal digits (at most 16): appended to `out`, the digits low
// enough to hold it; read back from exactly `width` digits.
void append_hex(std::string& out, std::uint64_t n, std::size_t width);
std::optional<std::uint64_t> read_hex(std::string_view digits, std::size_t width);

// The manifest of the files `files` of the index whose identity is `identity`, as written.
std::string manifest_text(const std::vector<RecordFileSums>& files, std::uint64_t identity);

// A manifest read.
struct RecordManifest {
    enum class State {
        sound,            // its files are in `files`
        unknown_version,  // a version this build does not read
        damaged,          // not a manifest as written
    };
    State state = State::damaged;
    std::uint64_t identity = 0;  // of the index the record belongs to
    std::vector<RecordFileSums> files;

    // The sums of the file `name`; nullptr when the manifest does not list it.
    const RecordFileSums* find(std::string_view name) const;
};

// Reads the manifest `text`: damaged unless its first line is the name and a version, and, for the
// version written, its second line the index's identity and every other line a file listed once (name,
// size, a checksum a block of that size).
RecordManifest read_manifest(std::string_view text);

}  // namespace vd
