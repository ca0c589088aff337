#pragma once
// The mark of an exploration index (index_mark.txt): which version of the index's files the folder holds,
// and which index it is. "Indexer" writes it last into the folder it builds, which is then put in place
// whole (index_replacement.h), so that a folder holds the mark of the files beside it. The opening reads it
// before anything else: an index without it was made by a build before the mark, whose files this build
// may read otherwise than they were written (a per-position record without its manifest, keys lower-cased
// by an earlier fold); one of another version likewise. Either is named at the opening with what mends it,
// "Indexer", and nothing is answered from it.
//
// The identity is a checksum of the index files that the opening reads whole (the files of kind identity
// of index_files.h: the LEXINDEX folders, the running sizes, the page sums, the dictionary lists and the
// metadata), which the record's manifest repeats. The opening recomputes it from the bytes it reads:
// LEXINDEX folders of another index, metadata edited by hand, or the mark and record of another index
// (half an index folder restored from another index's backup), are refused as damaged before anything is
// answered. Through the sums of page_sums.txt it covers the token pages and the display texts too, each
// proven when it is first read (page_sums.h). Being a checksum rather than a number drawn, it is the same for
// the same index, so that "Indexer" run twice on one corpus writes the same bytes (the times the mark records
// are the corpus files' own, which a second run finds unchanged).
//
// The mark also records what the index was made from (corpus_state): the list's names in their order, and
// each corpus file of the list's texts (index_files::corpus_folders) with its size, its checksum and its
// own modification time. An index whose corpus differs (corpus_watch.h) is named at the opening and on each
// answer. A file is known by what it holds: a copy of the corpus elsewhere, its times changed, keeps its
// index valid; the time only spares the reading of a file whose size and time are the mark's. "Indexer"
// reads the per-text files, not the tagged texts: a tagged text written after its per-text files (a
// tagging pass, a correction, a review, without "Réindexer" after it) is not what the index was made
// from, and its line says so ("stale"), so that the index made anyway differs from its corpus until
// "Réindexer" and "Indexer" are run.
//
// The mark also says whether the forms are filed lower-cased (no form key holds a capital, as in an index
// made without case distinction), which every query asks: the opening reads it there rather than scanning
// every form key of the index. The identity the mark holds covers that line too (marked_identity), so that
// a mark whose case line alone was changed is damaged.
//
// The file, each line ended by CR LF (ASCII but for the names of the list, in Windows-1252):
//   virdalon_index <version>
//   identity <16 hexadecimal digits, capitals>
//   case folded | case kept
//   text <name>                      one a name of the list, in list order
//   file <path from the corpus folder> TAB <size> TAB <checksum, 16 hexadecimal digits> TAB <time>
//   stale <path> TAB <size> TAB <checksum> TAB <time>    a tagged text newer than its per-text files
// the file lines of a name after its text line, in the order of index_files::corpus_folders, for the files
// that exist; <time> is the file's modification time in nanoseconds since 1970 (UTC), as the system keeps
// it. A new kind of line is a head of its own: read_index_mark knows each head, and refuses a line of
// another as a damaged mark.

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_files.h"

namespace vd {

class FileSystem;

inline constexpr std::string_view index_mark_file = index_files::mark;
// The version of the index's files that this build writes, and the only one it reads. Raised by any change
// that a build of another version would misread: a file's layout, a key written otherwise (a case fold that
// changes the keys of an index made without case distinction). Version 1 was the record manifest's alone,
// before the whole index carried a mark; version 2's identity covered LEXINDEX alone and its mark no text;
// version 3's covered neither the token pages nor the display texts (no page_sums.txt); version 4's left
// METADONNEES_VRDN out of the identity, its mark held the per-text files but not the list nor the tagged
// texts, and it did not say whether the forms are filed lower-cased; version 5's mark recorded a tagged
// text newer than its per-text files as the text the index was made from.
inline constexpr std::int64_t index_version = 6;

// What one file gives the identity: its size and its checksum (record_checksum).
struct FileSum {
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};
FileSum file_sum(std::string_view bytes);

// The identity of an index whose identity files have the sums `files`, in the order of
// index_files::identity_files.
std::uint64_t index_identity(const std::vector<FileSum>& files);
// The identity the mark and the record's manifest hold: that of the files, `files_identity`, and whether the
// forms are filed lower-cased.
std::uint64_t marked_identity(std::uint64_t files_identity, bool folds_case);

// The sums of the identity files as a reader meets them, in any order.
class IdentitySums {
public:
    // The file `file` (a path in the index folder; one that is no identity file is not counted) holds
    // `bytes`, of sums `sum`. The bytes of METADONNEES_VRDN/index.txt are kept: they name the other
    // metadata files (the overload of sums takes any other file).
    void add(std::string_view file, std::string_view bytes);
    void add(std::string_view file, FileSum sum);
    // The identity of the files added; nothing when one of the identity files was not.
    std::optional<std::uint64_t> identity() const;

private:
    std::vector<std::pair<std::string, FileSum>> sums_;
    std::optional<std::string> metadata_names_;
};

// The path of METADONNEES_VRDN/index.txt in an index folder, which names the identity's metadata files.
std::string metadata_names_path();

// The identity of the index folder `dossier_index`, its identity files read from disk. Throws
// vd::Failure("fichier absent", file) for a missing one.
std::uint64_t index_identity_of(const FileSystem& files, std::string_view dossier_index);

// A corpus file as "Indexer" found it before reading it.
struct CorpusFile {
    std::string path;  // from the corpus folder: "SORVEN_TT/TEXTE_ETIQ/<name>.txt"
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
    std::int64_t modified_ns = 0;  // the file's modification time, nanoseconds since 1970 (UTC)
    // A tagged text last written after one of its per-text files of tagging_folders: the index was made
    // from those, an earlier tagging of it, and never counts as made from this text.
    bool stale = false;
    bool operator==(const CorpusFile&) const = default;
};

// A name of the list and its corpus files that exist, in the order of index_files::corpus_folders.
struct CorpusText {
    std::string name;
    std::vector<CorpusFile> files;
    bool operator==(const CorpusText&) const = default;
};

// What an index was made from: the list's names, in order, each with its corpus files.
struct CorpusState {
    std::vector<CorpusText> texts;
    bool operator==(const CorpusState&) const = default;
};

// The state of the corpus folder `dossier_liste` for the names `tab_liste`: each folder listed once for the
// sizes and times, then the files read for their checksums, on up to `threads` threads. A tagged text
// newer than one of its files of tagging_folders (indexed_before_tagging) is stale.
CorpusState corpus_state(const FileSystem& files, std::string_view dossier_liste,
                         const std::vector<std::string>& tab_liste, unsigned threads = 1);

// The mark of the index whose identity is `identity` (marked_identity), its forms filed lower-cased when
// `folds_case`, made from the corpus `corpus`, as written.
std::string index_mark_text(std::uint64_t identity, bool folds_case, const CorpusState& corpus = {});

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
    bool folds_case = false;  // the forms filed lower-cased: no form key holds a capital
    CorpusState corpus;  // what the index was made from
};
// Reads the mark `text`.
IndexMark read_index_mark(std::string_view text);
// The mark of the index folder `dossier_index`; earlier when the folder holds none.
IndexMark index_mark_of(const FileSystem& files, std::string_view dossier_index);

// What the opening says of the index folder `dossier_index` whose mark is `mark`: nothing for an index of
// this version; for one of another version, what it is and what to run ("relancez « Indexer »"). Throws
// vd::Failure(damaged_index_message(), the mark's path) for a damaged mark.
std::string index_version_refusal(const FileSystem& files, std::string_view dossier_index, const IndexMark& mark);

// What mends an index whose corpus has changed since "Indexer": "Indexer" alone when the list, the
// per-text files or the metadata changed; "Réindexer" first when tagged texts are newer than their
// per-text files, which "Indexer" would read otherwise.
enum class CorpusCure { index, reindex_then_index };

// What the opening and each answer say of an index whose corpus has changed since "Indexer", naming the
// cure.
std::string_view corpus_changed_message(CorpusCure cure);

}  // namespace vd
