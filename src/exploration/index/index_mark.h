#pragma once
// The mark of an exploration index (index_mark.txt): which version of the index's files the folder holds,
// and which index it is. "Indexer" writes it last into the folder it builds, which is then put in place
// whole (index_replacement.h), so that a folder holds the mark of the files beside it. The opening reads it
// before anything else: an index without it was made by a build before the mark, whose files this build
// may read otherwise than they were written (a per-position record without its manifest, keys lower-cased
// by an earlier fold); one of another version likewise. Either is named at the opening with what mends it,
// "Indexer", and nothing is answered from it.
//
// The identity is a checksum of the index files that the opening reads whole (identity_files), which the
// record's manifest repeats. The opening recomputes it from the bytes it reads: LEXINDEX folders of another
// index, or the mark and record of another index (half an index folder restored from another index's
// backup), are refused as damaged before anything is answered. Through the sums of page_sums.txt it covers
// the token pages and the display texts too, each proven when it is first read (page_sums.h). Being a
// checksum rather than a number drawn, it is the same for the same index, so that "Indexer" run twice on one
// corpus writes the same bytes.
//
// The mark also records the per-text files of the corpus the index was made from (their size and checksum):
// an index older than its texts (segmented, tagged or corrected since) is named at the opening and on each
// answer. A file is known by what it holds: a copy of the corpus elsewhere, its times changed, keeps its
// index valid. The clock only spares the opening the reading of a file older than the mark.
//
// The mark also says whether the forms are filed lower-cased (no form key holds a capital, as in an index
// made without case distinction), which every query asks: the opening reads it there rather than scanning
// every form key of the index. The identity the mark holds covers that line too (marked_identity), so that
// a mark whose case line alone was changed is damaged.
//
// The file, each line ended by CR LF (ASCII but for the names of the corpus files, in Windows-1252):
//   virdalon_index <version>
//   identity <16 hexadecimal digits, capitals>
//   case folded | case kept
//   text <path from the corpus folder> TAB <size> TAB <checksum, 16 hexadecimal digits>
// one "text" line a per-text file read by "Indexer", in list order.

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSystem;

inline constexpr std::string_view index_mark_file = "index_mark.txt";
// The version of the index's files that this build writes, and the only one it reads. Raised by any change
// that a build of another version would misread: a file's layout, a key written otherwise (a case fold that
// changes the keys of an index made without case distinction). Version 1 was the record manifest's alone,
// before the whole index carried a mark; version 2's identity covered LEXINDEX alone and its mark no text;
// version 3's covered neither the token pages nor the display texts (no page_sums.txt); version 4's mark
// did not say whether the forms are filed lower-cased.
inline constexpr std::int64_t index_version = 5;

// What one file gives the identity: its size and its checksum (record_checksum).
struct FileSum {
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};
FileSum file_sum(std::string_view bytes);

// The identity of an index whose identity files have the sums `files`, in the order of identity_files.
std::uint64_t index_identity(const std::vector<FileSum>& files);
// The identity the mark and the record's manifest hold: that of the files, `files_identity`, and whether the
// forms are filed lower-cased.
std::uint64_t marked_identity(std::uint64_t files_identity, bool folds_case);

// The files that make an index's identity, as paths in its folder, in order: for each bucket (length class,
// then letter class) its LEXINDEX, LEXINDEX_F and LEXINDEX_L files, then LEXINDEX_C/CATEG.txt,
// LONPARTS_M.txt, page_sums.txt and the dictionary lists. The opening reads each whole.
const std::vector<std::string>& identity_files();

// The sums of the identity files as a reader meets them, in any order.
class IdentitySums {
public:
    // The file `file` (a path of identity_files; any other is not kept) holds `bytes`, of sums `sum`.
    void add(std::string_view file, std::string_view bytes);
    void add(std::string_view file, FileSum sum);
    // The identity of the files added; nothing when one of identity_files was not.
    std::optional<std::uint64_t> identity() const;

private:
    std::vector<std::pair<std::string, FileSum>> sums_;
};

// The identity of the index folder `dossier_index`, its identity files read from disk. Throws
// vd::Failure("fichier absent", file) for a missing one.
std::uint64_t index_identity_of(const FileSystem& files, std::string_view dossier_index);

// A per-text file of the corpus as "Indexer" read it.
struct TextState {
    std::string path;  // from the corpus folder: "SORVEN_TT/TEXTE_ETIQ/<name>.txt"
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
    bool operator==(const TextState&) const = default;
};

// The state of the per-text files (index_files::per_text_folders) of the corpus folder `dossier_liste` for
// the names `tab_liste`, those that exist.
std::vector<TextState> texts_state(const FileSystem& files, std::string_view dossier_liste,
                                   const std::vector<std::string>& tab_liste);

// The mark of the index whose identity is `identity` (marked_identity), its forms filed lower-cased when
// `folds_case`, made from texts in the state `texts`, as written.
std::string index_mark_text(std::uint64_t identity, bool folds_case, const std::vector<TextState>& texts = {});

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
    std::vector<TextState> texts;  // the per-text files the index was made from
};
// Reads the mark `text`.
IndexMark read_index_mark(std::string_view text);
// The mark of the index folder `dossier_index`; earlier when the folder holds none.
IndexMark index_mark_of(const FileSystem& files, std::string_view dossier_index);

// What the opening says of the index folder `dossier_index` whose mark is `mark`: nothing for an index of
// this version; for one of another version, what it is and what to run ("relancez « Indexer »"). Throws
// vd::Failure(damaged_index_message(), the mark's path) for a damaged mark.
std::string index_version_refusal(const FileSystem& files, std::string_view dossier_index, const IndexMark& mark);

// Whether a per-text file that the index of `dossier_index` (of mark `mark`, current) was made from has
// changed since, or is gone: its size, or its checksum, read only for a file modified after the mark was
// written (touched, or copied with the corpus). The corpus folder is the one that holds the index folder.
bool corpus_changed(const FileSystem& files, std::string_view dossier_index, const IndexMark& mark);

// What the opening and each answer say of an index older than its texts.
std::string_view corpus_changed_message();

}  // namespace vd
