#pragma once
// The folder of a command's results, its files written as one set: whatever stops the command (a full
// disk, a failure, a kill), the user finds the whole result or none, and never an empty folder.
//
// A folder that does not exist yet is written aside, in a hidden temporary folder of the nearest folder
// above it that exists (FileSystem::create_temporary_folder), and takes its name by one rename once
// every file is in it, with the folders above it that were missing ("AFC_MACRO" with "AFC_MACRO/<stamp>"):
// at no moment does a part of it stand under its name. What a killed run left aside is swept, as every
// temporary file of a dead process is, by the next write into that folder. A folder that exists already
// (a fixed results folder, a name chosen again) takes its new files as a FileSetCommit rooted at it: a
// full disk or a failure leaves it as it was; a kill once the set is decided is completed by the next
// set written there.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/file_set_commit.h"

namespace vd {

class Failure;

// Appended to the failure of a result that wrote nothing (a full disk while its files were written aside).
inline constexpr std::string_view nothing_written = " ; rien n'a été écrit"_w;

class ResultFolder {
public:
    // `path` is the result folder as the system spells paths; a folder above it must exist. Makes nothing.
    ResultFolder(const FileSystem& files, std::string path);
    // A result not committed is dropped: what was written aside goes, and nothing appears.
    ~ResultFolder();
    ResultFolder(const ResultFolder&) = delete;
    ResultFolder& operator=(const ResultFolder&) = delete;

    // The folder as given, without a separator at its end.
    const std::string& path() const { return path_; }
    const FileSystem& files() const { return files_; }
    // Whether the folder existed when the result began.
    bool existed() const { return set_.has_value(); }
    // The files of a killed run's set in the folder that the opening completed (see
    // FileSetCommit::completed_files): none for a new folder.
    std::vector<std::string> completed_files() const { return set_ ? set_->completed_files() : std::vector<std::string>{}; }

    // Gives the file `name` of the folder ("MEMO.txt", or "SORVEN_TT/A.txt" for a folder of the result)
    // the bytes `bytes`, written aside: nothing appears yet. Safe on several threads at once (each file
    // written by one). Throws Failure naming the file, with
    // nothing_written appended, when it cannot be written, and for a name that is not made of plain
    // names joined by "/".
    void write(std::string_view name, std::string_view bytes);
    // The same with the bytes of the existing file `source`: a second name of it where the file system
    // allows (nothing is written; `source` replaced later by a rename leaves it its bytes), else a copy.
    void keep(std::string_view name, std::string_view source);
    // Takes back the file `name` written aside: it has no part in the result.
    void discard(std::string_view name);
    // Makes the folder `name` of the result ("SEQUENCES"), which appears with it even when no file is
    // written in it.
    void make_folder(std::string_view name);

    // Gives the result its place, as one set. With nothing written and no folder made, makes nothing.
    // Throws Failure when the place cannot be given: with nothing_written appended when nothing
    // changed.
    void commit();

private:
    // The folder aside that holds the relative folder `sub` of the result ("" for the result itself),
    // made with its parents when missing.
    const FolderWriter& writer(const std::string& sub);
    [[noreturn]] void fail(const Failure& failure, std::string_view name) const;

    const FileSystem& files_;
    std::string path_;
    std::optional<FileSetCommit> set_;  // an existing folder: its files go through it
    std::string top_;                    // a new folder: the highest missing folder on its way
    std::string aside_;                  // the hidden folder that stands for top_, once made
    std::string below_top_;              // the way from top_ down to the result ("" or "/<stamp>")
    std::map<std::string, FolderWriter, std::less<>> writers_;
    std::mutex mutex_;  // guards aside_ and writers_ while files are written
    std::vector<std::string> folders_;  // an existing folder: the folders to make at the commit
    bool committed_ = false;  // a new folder: it has its name
};

}  // namespace vd
