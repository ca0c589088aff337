#include "toolkit/result_folder.h"

#include <vector>

#include "platform/failure.h"
#include "toolkit/list_choice.h"

namespace vd {

namespace {

// `path` without the separators at its end.
std::string without_final_separators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

// Whether `name` is plain names joined by "/": a file or folder of the result, never a way out of it.
bool inside_result(std::string_view name) {
    for (std::size_t start = 0;;) {
        const std::size_t slash = name.find('/', start);
        if (!is_plain_file_name(name.substr(start, slash - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

ResultFolder::ResultFolder(const FileSystem& files, std::string path)
    : files_(files), path_(without_final_separators(std::move(path))) {
    if (files_.folder_exists(path_)) {
        set_.emplace(files_, path_);
        return;
    }
    // The highest missing folder on the way: the one rename gives it, and everything below, its name.
    top_ = path_;
    for (;;) {
        const std::string parent = without_final_separators(std::string(folder_of(top_)));
        if (parent.empty() || parent == top_) throw Failure("dossier absent", path_);
        if (files_.folder_exists(parent)) break;
        top_ = parent;
    }
    below_top_ = path_.substr(top_.size());
}

ResultFolder::~ResultFolder() {
    writers_.clear();
    if (committed_ || aside_.empty()) return;
    try {
        files_.remove_folder(aside_);
    } catch (const Failure&) {
        // The failure that stopped the command is the one to report; a later run sweeps the folder.
    }
}

void ResultFolder::fail(const Failure& failure, std::string_view name) const {
    // A file or folder aside is named by the place the user knows it under (the folder aside stands for
    // top_); anything else (a link refused on the way, the folder the result goes in) by itself.
    std::string named = failure.file();
    if (named.empty()) named = path_ + "/" + std::string(name);
    else if (!aside_.empty() && named.starts_with(aside_)) named = top_ + named.substr(aside_.size());
    throw Failure(failure.what_failed() + std::string(nothing_written), named, failure.line());
}

const FolderWriter& ResultFolder::writer(const std::string& sub) {
    const std::lock_guard lock(mutex_);
    if (const auto it = writers_.find(sub); it != writers_.end()) return it->second;
    if (aside_.empty()) aside_ = files_.create_temporary_folder(folder_of(top_));
    std::string folder = aside_ + below_top_;
    if (!sub.empty()) folder += "/" + sub;
    files_.create_folder(folder);
    return writers_.emplace(sub, files_.folder_writer(folder)).first->second;
}

void ResultFolder::write(std::string_view name, std::string_view bytes) {
    if (!inside_result(name)) throw Failure(std::string("fichier hors du dossier de résultats"_w), path_ + "/" + std::string(name));
    try {
        if (set_) {
            set_->stage(path_ + "/" + std::string(name), bytes);
            return;
        }
        const std::size_t slash = name.rfind('/');
        const std::string sub(slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash));
        writer(sub).write(slash == std::string_view::npos ? name : name.substr(slash + 1), bytes);
    } catch (const Failure& failure) {
        fail(failure, name);
    }
}

void ResultFolder::keep(std::string_view name, std::string_view source) {
    if (!inside_result(name)) throw Failure(std::string("fichier hors du dossier de résultats"_w), path_ + "/" + std::string(name));
    try {
        if (set_) {
            set_->stage_kept(path_ + "/" + std::string(name), source);
            return;
        }
        const std::size_t slash = name.rfind('/');
        const std::string sub(slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash));
        writer(sub);  // the folder aside, made when missing
        std::string target = aside_ + below_top_;
        if (!sub.empty()) target += "/" + sub;
        target += "/";
        target += slash == std::string_view::npos ? name : name.substr(slash + 1);
        if (!files_.link_file(source, target)) files_.copy_file(source, target);
    } catch (const Failure& failure) {
        fail(failure, name);
    }
}

void ResultFolder::discard(std::string_view name) {
    if (!inside_result(name)) return;
    if (set_) {
        set_->discard(path_ + "/" + std::string(name));
        return;
    }
    const std::lock_guard lock(mutex_);
    if (!aside_.empty()) files_.remove_file(aside_ + below_top_ + "/" + std::string(name));
}

void ResultFolder::make_folder(std::string_view name) {
    if (!inside_result(name)) throw Failure(std::string("dossier hors du dossier de résultats"_w), path_ + "/" + std::string(name));
    if (set_) {
        // Made with the files, at the commit.
        folders_.emplace_back(name);
        return;
    }
    try {
        writer(std::string(name));
    } catch (const Failure& failure) {
        fail(failure, name);
    }
}

void ResultFolder::commit() {
    if (set_) {
        try {
            set_->commit();
        } catch (const Failure& failure) {
            if (set_->decided()) throw;
            throw Failure(failure.what_failed() + std::string(nothing_written), failure.file(), failure.line());
        }
        for (const std::string& folder : folders_) files_.create_folder(path_ + "/" + folder);
        return;
    }
    if (aside_.empty()) return;
    writers_.clear();  // every file closed before the folder takes its name
    try {
        files_.rename_folder(aside_, top_);
    } catch (const Failure& failure) {
        throw Failure(failure.what_failed() + std::string(nothing_written), failure.file(), failure.line());
    }
    committed_ = true;
}

}  // namespace vd
