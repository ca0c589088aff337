#pragma once
// Whether the corpus of an open index is still the one its mark records (index_mark.h): the list's names in
// their order, and each corpus file of those texts by its size and checksum. Checked at the opening and
// again before each answer, so that a command of the tagging window that rewrites the open corpus (a
// segmentation, an automatic pass, a review saved, a correction, "Réindexer"), or another program that
// rewrites a corpus file in place (an editor), makes the next answer say so: the windows meet only through
// the files. A tagged text the mark calls stale (newer than its per-text files when "Indexer" ran) is never
// the corpus the index was made from.
//
// A check costs what it must read. A file whose size and modification time are those the mark records (or
// those a check found it with when it read it) is taken as it was, unread; any other is read, and its size
// and checksum decide, so that a copy of the corpus elsewhere, its times changed, keeps its index valid,
// and texts restored with other bytes are seen whatever their times. Before each answer, the list file,
// the folders and each recorded file are stamped first (one look at each, no listing, no reading): when all
// are as the last check that found the corpus as marked left them, nothing more is looked at. A file the
// workbench writes there is written aside and renamed into place, which moves its folder's time; a file
// rewritten in place by another program moves its own. A time stamped within `time_tick` of when it was
// seen is no proof: the system keeps times by ticks of milliseconds (seconds on some disks), and a file
// written twice in one tick keeps one time.
//
// Once the corpus differs, each check looks only for the cure (corpus_changed_message): "Réindexer" first
// while a listed text's per-text files of tagging_folders are older than it, as "Indexer" would ask.

#include <cstdint>
#include <filesystem>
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
    // so, and only the cure is looked at again. Safe on several threads.
    bool check(const FileSystem& files);
    // What the last check found.
    bool changed() const;
    // What an answer says first while the corpus differs: corpus_changed_message with the cure the last
    // check found; empty while it does not differ.
    std::string notice() const;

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
    // The stamps of the recorded files, in the order of marked_paths_ (their native paths found once).
    std::vector<std::optional<EntryStamp>> file_stamps(const FileSystem& files);
    bool differs(const FileSystem& files);
    CorpusCure cure(const FileSystem& files) const;

    mutable std::mutex mutex_;
    std::string list_path_;
    std::string dossier_liste_;
    std::string mark_path_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, CorpusFile> marked_;  // by path from the corpus folder
    std::vector<std::string> marked_paths_;                // the same paths, in the mark's order
    std::optional<std::filesystem::path> root_native_;           // the corpus folder's native path, once found
    std::vector<std::optional<std::filesystem::path>> natives_;  // the recorded files', once found
    std::optional<std::int64_t> mark_time_;                // the mark's own modification time, once seen
    std::unordered_map<std::string, Seen> proven_;         // files read and found as marked, as they were then
    // The list file, the folders and the recorded files as a check found them, all as marked: the next check
    // that finds them so reads nothing more. Kept only when they were stamped a tick before that check.
    std::optional<EntryStamp> list_seen_;
    std::vector<std::optional<EntryStamp>> folders_seen_;
    std::vector<std::optional<EntryStamp>> files_seen_;
    bool changed_ = false;
    CorpusCure cure_ = CorpusCure::index;
};

}  // namespace vd
