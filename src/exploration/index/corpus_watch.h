#pragma once
// Whether the corpus of an open index is still the one its mark records (index_mark.h): the list's names in
// their order, and each corpus file of those texts by its size and checksum. Checked at the opening and
// again before each answer, so that a command of the tagging window that rewrites the open corpus (a
// segmentation, an automatic pass, a review saved, a correction, "Réindexer") makes the next answer say
// so: the windows meet only through the files.
//
// A check costs what it must read. A file whose size and modification time are those the mark records (or
// those a check found it with when it read it) is taken as it was, unread; any other is read, and its size
// and checksum decide, so that a copy of the corpus elsewhere, its times changed, keeps its index valid,
// and texts restored with other bytes are seen whatever their times. Before each answer, the folders that
// hold the files are looked at first: every file the workbench writes there is written aside and renamed
// into place, which moves its folder's time, so that folders as they were spare the listing of their
// files (a file changed in place by another program shows at the next opening). A time stamped within
// `time_tick` of when it was seen is no proof: the system keeps times by ticks of milliseconds (seconds on
// some disks), and a file written twice in one tick keeps one time.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exploration/index/index_mark.h"
#include "platform/file_stamp.h"
#include "platform/files.h"

namespace vd {

inline constexpr std::int64_t time_tick_ns = 2'000'000'000;

class CorpusWatch {
public:
    // The corpus of the list file `list_path` (its folder is the corpus folder), from which the index whose
    // mark is `mark` (of this version) was made; `mark_path` is the mark's file.
    CorpusWatch(std::string list_path, std::string mark_path, const IndexMark& mark);

    // Whether the corpus differs from what the index was made from, looked at now. Once it differs it stays
    // so, and nothing more is looked at. Safe on several threads.
    bool check(const FileSystem& files);
    // What the last check found.
    bool changed() const;

private:
    struct Seen {
        std::uint64_t size = 0;
        std::int64_t modified_ns = 0;
        bool operator==(const Seen&) const = default;
    };
    bool list_is_the_marks(const FileSystem& files, const std::optional<EntryStamp>& stamp);
    bool file_is_the_marks(const FileSystem& files, const std::string& path, const std::optional<FolderEntry>& entry,
                           std::int64_t now);
    std::vector<std::optional<EntryStamp>> folder_stamps(const FileSystem& files) const;
    bool differs(const FileSystem& files);

    mutable std::mutex mutex_;
    std::string list_path_;
    std::string dossier_liste_;
    std::string mark_path_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, CorpusFile> marked_;  // by path from the corpus folder
    std::optional<std::int64_t> mark_time_;                // the mark's own modification time, once seen
    std::unordered_map<std::string, Seen> proven_;         // files read and found as marked, as they were then
    // The list file and the folders as a check found them, all as marked: the next check that finds them
    // so reads nothing more. Kept only when they were stamped a tick before that check.
    std::optional<EntryStamp> list_seen_;
    std::vector<std::optional<EntryStamp>> folders_seen_;
    bool changed_ = false;
};

}  // namespace vd
