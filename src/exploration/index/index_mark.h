#pragma once
// The mark of an exploration index (index_mark.txt): which version of the index's files the folder holds,
// and which index it is. "Indexer" writes it last into the folder it builds, which is then put in place
// whole (index_replacement.h), so that a folder holds the mark of the files beside it. The opening reads it
// before anything else: an index without it was made by a build before the mark, whose files this build
// may read otherwise than they were written (a per-position record without its manifest, keys lower-cased
// by an earlier fold); one of another version likewise. Either is named at the opening with what mends it,
// "Indexer", and nothing is answered from it.
//
// The identity is a checksum of the index's LEXINDEX bucket files, which the record's manifest repeats: a
// record whose manifest names another identity was made for another index (half an index folder restored
// from another index's backup) and is refused as damaged. Being a checksum rather than a number drawn, it
// is the same for the same index, so that "Indexer" run twice on one corpus writes the same bytes.
//
// The file, ASCII, each line ended by CR LF:
//   virdalon_index <version>
//   identity <16 hexadecimal digits, capitals>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSystem;

inline constexpr std::string_view index_mark_file = "index_mark.txt";
// The version of the index's files that this build writes, and the only one it reads. Raised by any change
// that a build of another version would misread: a file's layout, a key written otherwise (a case fold that
// changes the keys of an index made without case distinction). Version 1 was the record manifest's alone,
// before the whole index carried a mark.
inline constexpr std::int64_t index_version = 2;

// What one file gives the identity: its size and its checksum (record_checksum).
struct FileSum {
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};
FileSum file_sum(std::string_view bytes);

// The identity of an index whose LEXINDEX bucket files, in the order the index writes them (length class,
// then letter class), have the sums `files`.
std::uint64_t index_identity(const std::vector<FileSum>& files);

// The mark of the index whose identity is `identity`, as written.
std::string index_mark_text(std::uint64_t identity);

// The two lines that open the mark and the record's manifest alike: `head` and this build's version,
// then `label` and the identity `identity` (16 hexadecimal digits, capitals), each ended by CR LF.
std::string version_and_identity_lines(std::string_view head, std::string_view label, std::uint64_t identity);

// A mark read.
struct IndexMark {
    enum class State {
        current,  // of this build's version: `identity` is the index's
        earlier,  // none (made before the mark), or of an earlier version
        later,    // of a later version
        damaged,  // not a mark as written
    };
    State state = State::earlier;
    std::uint64_t identity = 0;
};
// Reads the mark `text`.
IndexMark read_index_mark(std::string_view text);
// The mark of the index folder `dossier_index`; earlier when the folder holds none.
IndexMark index_mark_of(const FileSystem& files, std::string_view dossier_index);

// What the opening says of the index folder `dossier_index` whose mark is `mark`: nothing for an index of
// this version; for one of another version, what it is and what to run ("relancez « Indexer »"). Throws
// vd::Failure(damaged_index_message(), the mark's path) for a damaged mark.
std::string index_version_refusal(const FileSystem& files, std::string_view dossier_index, const IndexMark& mark);

}  // namespace vd
