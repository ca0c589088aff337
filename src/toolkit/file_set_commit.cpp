#include "toolkit/file_set_commit.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"

namespace vd {

namespace {

constexpr std::string_view aside_folder = "/.virdalon-ensemble";
constexpr std::string_view list_name = "/LISTE.txt";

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

void finish_file_set(const FileSystem& files, std::string_view root) {
    const std::string folder = std::string(root) + std::string(aside_folder);
    // Links under the folder's names are refused, never followed: a link named as the folder would
    // have the files of the folder it points to moved into the root.
    if (!files.own_folder_exists(folder)) return;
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
        }
        files.remove_file(list);
    }
    files.remove_folder(folder);
}

FileSetCommit::FileSetCommit(const FileSystem& files, std::string root)
    : files_(files), root_(std::move(root)), folder_(root_ + std::string(aside_folder)) {
    if (!files_.folder_exists(root_)) throw Failure("dossier absent", root_);
    finish_file_set(files_, root_);
}

FileSetCommit::~FileSetCommit() {
    if (committed_ || !writer_) return;
    try {
        files_.remove_folder(folder_);
    } catch (const Failure&) {
        // What stays aside is dropped by the next start, the list being absent.
    }
}

void FileSetCommit::stage(std::string_view path, std::string_view bytes) {
    std::string relative;
    if (path.size() > root_.size() + 1 && same_name(path.substr(0, root_.size()), root_) &&
        (path[root_.size()] == '/' || path[root_.size()] == '\\')) {
        relative = path.substr(root_.size() + 1);
        for (char& c : relative)
            if (c == '\\') c = '/';
    }
    if (!under_root(relative))
        throw Failure(std::string("fichier hors du dossier de la sauvegarde"_w), std::string(path));
    // Refused before the set is decided, which would leave a list that no start could complete.
    files_.refuse_links_below(root_, path);
    if (!writer_) {
        // What a set dropped without its removal left there is never reused.
        files_.remove_folder(folder_);
        files_.create_folder(folder_);
        writer_ = files_.folder_writer(folder_);
    }
    try {
        writer_->write(aside_name(targets_.size()).substr(1), bytes);
    } catch (const Failure& failure) {
        // Named by the file the user knows, not by its place aside.
        throw Failure(failure.what_failed(), std::string(path));
    }
    targets_.push_back(std::move(relative));
}

void FileSetCommit::commit() {
    if (targets_.empty()) return;
    std::string list;
    for (const std::string& target : targets_) {
        list += target;
        list += "\r\n";
    }
    // The moment the set is decided: the list appears whole or not at all.
    try {
        files_.write_file(folder_ + std::string(list_name), list);
    } catch (const Failure& failure) {
        // Named by a file the user knows, not by the list aside.
        throw Failure(failure.what_failed(), root_ + "/" + targets_.front());
    }
    committed_ = true;
    finish_file_set(files_, root_);
}

}  // namespace vd
