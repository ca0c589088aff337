/*
 * Keeps the progress of a session on disk as three files that have to agree: additions, rejections
 * and the number of the last saved case. The constructor fixes their paths, and the other methods
 * work on those paths through the file system passed in. Creating a session and appending a batch
 * both stage all three files in one FileSetCommit rooted at the session folder, then commit once.
 * A resumed session reads its position back from the state file, after any interrupted save has
 * been finished.
 */
#include "tagging/autotag/compound_session_files.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/shown_path.h"
#include "toolkit/user_text.h"

#include <optional>

namespace vd {

namespace {

// The whole number of a state file's first line: decimal digits only.
std::optional<std::int32_t> parse_state(std::string_view text) {
    // Nine digits at most keep the value within 32 bits: 999999999 fits, while ten digits might
    // not. An empty text, a sign or a blank gives no number.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string session_folder(std::string_view resource_path) {
    return resource_file(resource_path, resource_paths::compounds);
}

constexpr std::string_view additions_name = "AJOUTS.txt";
constexpr std::string_view state_name = "AJOUTS_ETAT.txt";
constexpr std::string_view antidico_name = "ANTIDICO.txt";

std::string session_file(std::string_view resource_path, std::string_view name) {
    return resource_file(resource_path, resource_paths::compounds, name);
}

}  // namespace

CandidateList read_candidates(const FileSystem& files, const std::string& path, std::size_t limit) {
    const std::vector<std::string> lines = read_user_lines(files, path);
    CandidateList list;
    // Compared with the full line count, so a file of exactly `limit` lines is not cut; with 5
    // lines and a limit of 3, three are kept and cut is true.
    list.cut = lines.size() > limit;
    list.candidates.reserve(list.cut ? limit : lines.size());
    for (const std::string& line : lines) {
        if (list.candidates.size() == limit) break;
        // A line left empty by the trimming still becomes a candidate. Skipping it would shift the
        // later case numbers, and the saved case counts by position.
        list.candidates.emplace_back(trim_typed_blanks(before_tab(line)));
    }
    return list;
}

CompoundSessionFiles::CompoundSessionFiles(std::string_view resource_path)
    : folder_(session_folder(resource_path)),
      additions_path_(session_file(resource_path, additions_name)),
      state_path_(session_file(resource_path, state_name)),
      antidico_path_(session_file(resource_path, antidico_name)) {}

void CompoundSessionFiles::finish_interrupted_save(const FileSystem& files) const {
    finish_file_set(files, folder_);
}

std::string CompoundSessionFiles::written(const FileSystem& files) const {
    return written_in_folder(files, folder_, {std::string(additions_name), std::string(state_name), std::string(antidico_name)});
}

// Looks at the additions file alone; require_all covers the other two.
bool CompoundSessionFiles::exists(const FileSystem& files) const { return files.file_exists(additions_path_); }

void CompoundSessionFiles::require_all(const FileSystem& files) const {
    for (const std::string* path : {&state_path_, &antidico_path_})
        if (!files.file_exists(*path)) throw Failure("fichier absent", *path);
}

std::int32_t CompoundSessionFiles::saved_case(const FileSystem& files) const {
    const std::vector<std::string> state = files.read_lines(state_path_);
    // An empty state file is treated as an empty first line, which parse_state refuses, so it ends
    // in the same Failure as unreadable text.
    const auto number = parse_state(state.empty() ? std::string_view{} : std::string_view(state.front()));
    if (!number) throw Failure("nombre de cas illisible", state_path_, 1);
    return *number;
}

void CompoundSessionFiles::create(const FileSystem& files) const {
    files.create_folder(folder_);
    FileSetCommit set(files, folder_);
    set.stage(additions_path_, "\r\n");
    // Zero means no case saved yet, so a session started from it begins at case 1.
    set.stage(state_path_, "0\r\n");
    set.stage(antidico_path_, "");
    set.commit();
}

void CompoundSessionFiles::append_batch(const FileSystem& files, std::string_view additions,
                                        std::string_view rejections, std::int32_t last_case) const {
    std::string ajouts_text = files.read_file(additions_path_);
    // The state is replaced rather than extended, so its old content is not read; only its
    // presence is checked, before anything is staged.
    if (!files.file_exists(state_path_)) throw Failure("fichier absent", state_path_);
    std::string antidico_text = files.read_file(antidico_path_);
    // The line end comes first, so a batch starts on a new line even if the existing text does not
    // end with one; otherwise it leaves an empty line between batches.
    ajouts_text += "\r\n";
    ajouts_text += additions;
    antidico_text += "\r\n";
    antidico_text += rejections;
    FileSetCommit set(files, folder_);
    set.stage(additions_path_, ajouts_text);
    set.stage(state_path_, format_whole(last_case));
    set.stage(antidico_path_, antidico_text);
    set.commit();
}

}  // namespace vd
