#include "exploration/index/corpus_watch.h"

#include <algorithm>

#include "exploration/index/index_files.h"
#include "exploration/index/record_manifest.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/per_text_freshness.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

// Whether a time stamped at `stamped` proves anything seen at `seen`: a tick before it, or more.
bool settled(std::int64_t stamped, std::int64_t seen) { return stamped <= seen - time_tick_ns; }

}  // namespace

CorpusWatch::CorpusWatch(std::string list_path, std::string mark_path, const IndexMark& mark)
    : list_path_(std::move(list_path)), dossier_liste_(folder_of(list_path_)), mark_path_(std::move(mark_path)) {
    for (const CorpusText& text : mark.corpus.texts) {
        names_.push_back(text.name);
        for (const CorpusFile& file : text.files)
            if (marked_.emplace(file.path, file).second) marked_paths_.push_back(file.path);
    }
}

bool CorpusWatch::check(const FileSystem& files) {
    const std::lock_guard lock(mutex_);
    if (!changed_) changed_ = differs(files);
    // The cure follows what the user has run since: "Réindexer" done, "Indexer" alone is left.
    if (changed_) cure_ = cure(files);
    return changed_;
}

bool CorpusWatch::changed() const {
    const std::lock_guard lock(mutex_);
    return changed_;
}

std::string CorpusWatch::notice() const {
    const std::lock_guard lock(mutex_);
    return changed_ ? std::string(corpus_changed_message(cure_)) : std::string();
}

CorpusCure CorpusWatch::cure(const FileSystem& files) const {
    // The list as "Indexer" would read it now, or the marked one when it cannot be read or is no list.
    std::vector<std::string> names;
    try {
        names = read_user_lines(files, list_path_);
        if (check_list_names(names)) names = names_;
    } catch (const Failure&) {
        names = names_;
    }
    try {
        const std::vector<std::string_view> folders(std::begin(tagging_folders), std::end(tagging_folders));
        if (!texts_indexed_before_tagging(files, dossier_liste_, names, folders).empty())
            return CorpusCure::reindex_then_index;
    } catch (const Failure&) {
        // A folder that cannot be listed: "Indexer" names it when it is run.
    }
    return CorpusCure::index;
}

std::vector<std::optional<EntryStamp>> CorpusWatch::file_stamps(const FileSystem& files) {
    // Each file at the corpus folder's native path and its path as the mark spells it, the folder found
    // once; the resolver, which matches each part of a path without regard to case, only for a file not
    // there so (spelt otherwise on disk, or gone).
    if (!root_native_) root_native_ = files.resolve(dossier_liste_);
    natives_.resize(marked_paths_.size());
    std::vector<std::optional<EntryStamp>> stamps;
    stamps.reserve(marked_paths_.size());
    for (std::size_t k = 0; k < marked_paths_.size(); ++k) {
        std::optional<std::filesystem::path>& native = natives_[k];
        if (!native && root_native_) native = *root_native_ / to_utf8(marked_paths_[k]);
        std::optional<EntryStamp> stamp = native ? native_entry_stamp(*native) : std::nullopt;
        if (!stamp) {
            native = files.resolve(path_in(dossier_liste_, marked_paths_[k]));
            if (native) stamp = native_entry_stamp(*native);
        }
        stamps.push_back(stamp);
    }
    return stamps;
}

std::vector<std::optional<EntryStamp>> CorpusWatch::folder_stamps(const FileSystem& files) const {
    std::vector<std::optional<EntryStamp>> stamps;
    for (const std::string_view folder : index_files::corpus_folders)
        stamps.push_back(entry_stamp(files, folder.empty() ? path_in(dossier_liste_, index_files::corpus_root)
                                                    : per_text::in_corpus(dossier_liste_, folder)));
    return stamps;
}

bool CorpusWatch::differs(const FileSystem& files) {
    const std::int64_t now = file_clock_now_ns();
    // Stamped before anything is listed or read: a change meanwhile shows at the next check.
    const std::optional<EntryStamp> list_stamp = entry_stamp(files, list_path_);
    const std::vector<std::optional<EntryStamp>> folders = folder_stamps(files);
    const std::vector<std::optional<EntryStamp>> stamps = file_stamps(files);
    if (list_seen_ && list_stamp == list_seen_ && folders == folders_seen_ && stamps == files_seen_) return false;
    list_seen_.reset();
    if (!mark_time_)
        if (const std::optional<EntryStamp> mark = entry_stamp(files, mark_path_)) mark_time_ = mark->modified_ns;
    if (!list_is_the_marks(files, list_stamp)) return true;
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const std::string_view folder = index_files::corpus_folders[f];
        std::vector<std::optional<FolderEntry>> entries(names_.size());
        if (folders[f] && folders[f]->is_folder) {
            try {
                entries = listed_text_entries(files, folder.empty() ? path_in(dossier_liste_, index_files::corpus_root)
                                                                    : per_text::in_corpus(dossier_liste_, folder),
                                              names_);
            } catch (const Failure&) {
                return true;  // gone since it was stamped
            }
        }
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (!file_is_the_marks(files, index_files::corpus_file(folder, names_[i]), entries[i], now)) return true;
    }
    // As marked: the stamps of this look spare the next its listings, when they are old enough to prove it.
    const auto all_settled = [now](const std::vector<std::optional<EntryStamp>>& all) {
        return std::all_of(all.begin(), all.end(),
                           [now](const std::optional<EntryStamp>& s) { return !s || settled(s->modified_ns, now); });
    };
    if (list_stamp && settled(list_stamp->modified_ns, now) && all_settled(folders) && all_settled(stamps)) {
        list_seen_ = list_stamp;
        folders_seen_ = folders;
        files_seen_ = stamps;
    }
    return false;
}

bool CorpusWatch::list_is_the_marks(const FileSystem& files, const std::optional<EntryStamp>& stamp) {
    if (!stamp || stamp->is_folder) return false;
    std::vector<std::string> names;
    try {
        // Read as "Indexer" read it when the user chose it.
        names = read_user_lines(files, list_path_);
    } catch (const Failure&) {
        return false;
    }
    if (check_list_names(names)) return false;
    return names == names_;
}

bool CorpusWatch::file_is_the_marks(const FileSystem& files, const std::string& path,
                                    const std::optional<FolderEntry>& entry, std::int64_t now) {
    const auto marked = marked_.find(path);
    // Absent then, absent now; or a file the index was not made from.
    if (!entry || marked == marked_.end()) return !entry && marked == marked_.end();
    const CorpusFile& m = marked->second;
    if (m.stale) return false;
    const Seen seen{entry->size, entry->modified_ns};
    if (seen == Seen{m.size, m.modified_ns} && mark_time_ && settled(m.modified_ns, *mark_time_)) return true;
    if (const auto proven = proven_.find(path); proven != proven_.end() && proven->second == seen) return true;
    std::string bytes;
    try {
        files.read_file_into(path_in(dossier_liste_, path), bytes);
    } catch (const Failure&) {
        return false;
    }
    if (bytes.size() != m.size || record_checksum(bytes) != m.checksum) return false;
    if (settled(entry->modified_ns, now)) proven_[path] = seen;
    return true;
}

}  // namespace vd
