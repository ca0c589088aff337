#pragma once
// The files of the compound identification session, in the folder dico/comp of the resource folder:
// AJOUTS.txt (the additions), AJOUTS_ETAT.txt (the number of the last case saved) and ANTIDICO.txt
// (the rejected candidates); and the candidate list the session starts from.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSystem;

// The candidates of a list file: the text before the first TAB of each line, at most `limit`;
// `cut` when the file held more lines.
struct CandidateList {
    std::vector<std::string> candidates;
    bool cut = false;
};
CandidateList read_candidates(const FileSystem& files, const std::string& path, std::size_t limit);

class CompoundSessionFiles {
public:
    // `resource_path` is the resource folder, as the window's members give it.
    explicit CompoundSessionFiles(std::string_view resource_path);

    // Completes or drops what a save killed half-way left (see append_batch); before the files are read.
    void finish_interrupted_save(const FileSystem& files) const;
    // Whether an additions file is there to resume.
    bool exists(const FileSystem& files) const;
    // Throws Failure naming the first of the state and rejection files that is missing: every save
    // appends to the three, so a session that could save nothing does not start.
    void require_all(const FileSystem& files) const;
    // The number of the last case saved, from the state file's first line. Throws Failure when it
    // is not a whole number.
    std::int32_t saved_case(const FileSystem& files) const;
    // Makes the folder and the three files of a new session, as one set.
    void create(const FileSystem& files) const;
    // Appends a batch: the additions and the rejections after a line end each, and `last_case` as
    // the state. Everything is read before the first write, so a missing file leaves the three as
    // they were; the three then take their new bytes as one set (see FileSetCommit, whose root is the
    // folder dico/comp): a process killed during the save leaves the batch before or, once the next
    // session start has completed it, this one, never the additions without the state.
    void append_batch(const FileSystem& files, std::string_view additions, std::string_view rejections,
                      std::int32_t last_case) const;

    // "Fichiers écrits dans " & the session's folder shown, with the names of the three files each save
    // writes: the end box of a session, whose last answers a save has just written.
    std::string written(const FileSystem& files) const;

private:
    std::string folder_;
    std::string additions_path_;
    std::string state_path_;
    std::string antidico_path_;
};

}  // namespace vd
