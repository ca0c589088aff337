#include "toolkit/file_set_commit.h"

#include <set>

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/file_holds.h"
#include "toolkit/list_choice.h"

namespace vd {

namespace {

constexpr std::string_view aside_folder = "/.virdalon-ensemble";
constexpr std::string_view list_name = "/LISTE.txt";
// The folders a set makes for its files, named before they are made: a set stopped before its list
// stands has them removed again, when they hold nothing.
constexpr std::string_view folders_name = "/DOSSIERS.txt";

// Whether `relative` names a file under the root: plain names joined by "/", out of the folder aside,
// whose files a list naming them would move over one another before the folder goes.
bool under_root(std::string_view relative) {
    if (same_name(relative.substr(0, relative.find('/')), aside_folder.substr(1))) return false;
    for (std::size_t start = 0;;) {
        const std::size_t slash = relative.find('/', start);
        if (!is_plain_file_name(relative.substr(start, slash - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// The name of the i-th file aside (from 0).
std::string aside_name(std::size_t i) { return "/" + std::to_string(i + 1); }

}  // namespace

namespace {

// Gives what a decided set left aside under `root` its place (see finish_file_set); returns the paths
// of the files it renamed into place, as the root and the set's list spell them, and puts the set's
// list (its paths from the root) into `listed` when given and some were renamed.
std::vector<std::string> place_files_aside(const FileSystem& files, std::string_view root,
                                           std::vector<std::string>* listed) {
    const std::string folder = std::string(root) + std::string(aside_folder);
    // Links under the folder's names are refused, never followed: a link named as the folder would
    // have the files of the folder it points to moved into the root.
    if (!files.own_folder_exists(folder)) return {};
    std::vector<std::string> completed;
    const std::string list = folder + std::string(list_name);
    if (files.own_file_exists(list)) {
        const std::vector<std::string> targets = files.read_lines(list);
        // Checked whole first: a list that is not ours must not move any file.
        std::vector<bool> still_aside(targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (!under_root(targets[i]))
                throw Failure(std::string("chemin hors du dossier de la sauvegarde : "_w) + targets[i], list,
                              static_cast<long>(i + 1));
            // A folder of the list that is a link would take the file out of the root.
            files.refuse_links_below(root, std::string(root) + "/" + targets[i]);
            still_aside[i] = files.own_file_exists(folder + aside_name(i));
        }
        // A file no longer aside was renamed before the process stopped.
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (!still_aside[i]) continue;
            const std::string target = std::string(root) + "/" + targets[i];
            // A set may bring a folder of its own (a backup made with the files it keeps).
            const std::string_view target_folder = folder_of(target);
            if (!files.folder_exists(target_folder)) files.create_folder(target_folder);
            files.move_file(folder + aside_name(i), target);
            completed.push_back(target);
        }
        if (listed && !completed.empty()) *listed = targets;
        files.remove_file(list);
    } else if (const std::string made = folder + std::string(folders_name); files.own_file_exists(made)) {
        // The set was never decided: the folders it made for its files go, deepest first, when they
        // hold nothing (a name that is not a plain path under the root is none of ours, and stays).
        const std::vector<std::string> folders = files.read_lines(made);
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            if (!under_root(*it)) continue;
            files.refuse_links_below(root, std::string(root) + "/" + *it);
            files.remove_empty_folder(std::string(root) + "/" + *it);
        }
    }
    files.remove_folder(folder);
    return completed;
}

// Completes a killed run's set under `root`, noting it for the box of the command in hand.
std::vector<std::string> complete_earlier_set(const FileSystem& files, std::string_view root,
                                              std::vector<std::string>* listed) {
    std::vector<std::string> completed = place_files_aside(files, root, listed);
    files.completed_sets().note(root, completed.size());
    return completed;
}

}  // namespace

std::size_t finish_file_set(const FileSystem& files, std::string_view root, std::vector<std::string>* completed_set) {
    return complete_earlier_set(files, root, completed_set).size();
}

FileSetCommit::FileSetCommit(const FileSystem& files, std::string root)
    : files_(files), root_(std::move(root)), folder_(root_ + std::string(aside_folder)) {
    if (!files_.folder_exists(root_)) throw Failure("dossier absent", root_);
    completed_ = complete_earlier_set(files_, root_, &completed_set_);
}

FileSetCommit::~FileSetCommit() {
    if (committed_ || !writer_) return;
    try {
        files_.remove_folder(folder_);
    } catch (const Failure&) {
        // What stays aside is dropped by the next start, the list being absent.
    }
}

std::string FileSetCommit::relative_of(std::string_view path) const {
    std::string relative;
    if (path.size() > root_.size() + 1 && same_name(path.substr(0, root_.size()), root_) &&
        (path[root_.size()] == '/' || path[root_.size()] == '\\')) {
        relative = path.substr(root_.size() + 1);
        for (char& c : relative)
            if (c == '\\') c = '/';
    }
    return relative;
}

std::string FileSetCommit::relative_for_staging(std::string_view path) {
    std::string relative = relative_of(path);
    if (!under_root(relative))
        throw Failure(std::string("fichier hors du dossier de la sauvegarde"_w), std::string(path));
    // Refused before the set is decided, which would leave a list that no start could complete.
    files_.refuse_links_below(root_, path);
    if (files_.folder_exists(path)) throw Failure(std::string("un dossier porte le nom du fichier"), std::string(path));
    const std::lock_guard lock(mutex_);
    if (!writer_) {
        // What a set dropped without its removal left there is never reused.
        files_.remove_folder(folder_);
        try {
            files_.create_folder(folder_);
        } catch (const Failure& failure) {
            // Named by the folder the user knows, not by the set's hidden one in it; a link found there
            // is named itself.
            if (failure.what_failed().starts_with("lien symbolique")) throw;
            throw Failure(failure.what_failed(), root_);
        }
        writer_ = files_.folder_writer(folder_);
    }
    return relative;
}

std::size_t FileSetCommit::take_slot() {
    const std::lock_guard lock(mutex_);
    targets_.emplace_back();
    return targets_.size() - 1;
}

void FileSetCommit::stage(std::string_view path, std::string_view bytes) {
    std::string relative = relative_for_staging(path);
    const std::size_t slot = take_slot();
    try {
        writer_->write(aside_name(slot).substr(1), bytes);
    } catch (const Failure& failure) {
        // Named by the file the user knows, not by its place aside.
        throw Failure(failure.what_failed(), std::string(path));
    }
    add_target(slot, std::move(relative));
}

void FileSetCommit::stage_kept(std::string_view path, std::string_view source) {
    std::string relative = relative_for_staging(path);
    const std::size_t slot = take_slot();
    const std::string aside = folder_ + aside_name(slot);
    try {
        if (!files_.link_file(source, aside)) files_.copy_file(source, aside);
    } catch (const Failure& failure) {
        files_.remove_file(aside);
        throw Failure(failure.what_failed(), std::string(path));
    }
    add_target(slot, std::move(relative));
}

void FileSetCommit::add_target(std::size_t slot, std::string relative) {
    const std::lock_guard lock(mutex_);
    latest_[folded_name(relative)] = slot;
    targets_[slot] = std::move(relative);
}

void FileSetCommit::discard(std::string_view path) {
    const std::string relative = relative_of(path);
    std::size_t slot = 0;
    {
        const std::lock_guard lock(mutex_);
        const auto it = relative.empty() ? latest_.end() : latest_.find(folded_name(relative));
        if (it == latest_.end()) return;
        slot = it->second;
        latest_.erase(it);
        targets_[slot].clear();
    }
    files_.remove_file(folder_ + aside_name(slot));
}

std::string FileSetCommit::pending_file(std::string_view path) const {
    const std::string relative = relative_of(path);
    const std::lock_guard lock(mutex_);
    const auto it = relative.empty() ? latest_.end() : latest_.find(folded_name(relative));
    if (it == latest_.end()) return std::string(path);
    return folder_ + aside_name(it->second);
}

bool FileSetCommit::stage_changed(std::string_view path, std::string_view bytes) {
    if (file_holds(files_, path, bytes)) return false;
    stage(path, bytes);
    return true;
}

void FileSetCommit::bring_folder(std::string_view path) {
    std::string relative = relative_of(path);
    if (!under_root(relative)) throw Failure(std::string("dossier hors du dossier de la sauvegarde"_w), std::string(path));
    files_.refuse_links_below(root_, path);
    const std::lock_guard lock(mutex_);
    brought_.push_back(std::move(relative));
}

void FileSetCommit::commit() {
    // The files aside of slots left empty (discarded, or whose write failed) go, and the others close
    // up, so that the i-th line of the list names the i-th file aside. Renames in the folder aside take
    // no room.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i].empty()) {
            files_.remove_file(folder_ + aside_name(i));
            continue;
        }
        if (kept != i) {
            files_.move_file(folder_ + aside_name(i), folder_ + aside_name(kept));
            targets_[kept] = std::move(targets_[i]);
        }
        ++kept;
    }
    targets_.resize(kept);
    latest_.clear();
    if (targets_.empty()) return;
    std::string list;
    for (const std::string& target : targets_) {
        list += target;
        list += "\r\n";
    }
    // The folders the set brings (a backup folder, a new results folder) are made before the set is
    // decided: a full disk refuses a new folder but never a rename, so that once the list stands
    // nothing can stop the set half way. Made shallowest first, and removed again, deepest first, when
    // the set cannot be decided: no empty folder stays of a set that did not happen.
    // Their names are written aside first, so that a kill before the list stands has them removed too.
    std::vector<std::string> missing;  // from the root, shallowest first
    std::set<std::string, std::less<>> seen;
    const auto note_missing = [&](const std::string& path) {
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            std::string folder = path.substr(0, slash);
            if (!seen.insert(folder).second) continue;
            if (!files_.folder_exists(root_ + "/" + folder)) missing.push_back(std::move(folder));
        }
    };
    for (const std::string& target : targets_) note_missing(target);
    // A brought folder is met as the folder of a file in it would be.
    for (const std::string& folder : brought_) note_missing(folder + "/");
    std::vector<std::string> made;
    try {
        if (!missing.empty()) {
            std::string names;
            for (const std::string& folder : missing) {
                names += folder;
                names += "\r\n";
            }
            files_.write_file(folder_ + std::string(folders_name), names);
            for (const std::string& folder : missing) {
                files_.create_folder(root_ + "/" + folder);
                made.push_back(root_ + "/" + folder);
            }
        }
        // The moment the set is decided: the list appears whole or not at all.
        files_.write_file(folder_ + std::string(list_name), list);
    } catch (const Failure& failure) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) files_.remove_empty_folder(*it);
        // A list aside that could not be written is named by a file the user knows; a folder that could
        // not be made, or a link refused, is named itself, as what it is.
        if (failure.file().starts_with(folder_)) throw Failure(failure.what_failed(), root_ + "/" + targets_.front());
        throw;
    }
    committed_ = true;
    // The set's own files take their place: no earlier run's set to name.
    place_files_aside(files_, root_, nullptr);
}

}  // namespace vd
