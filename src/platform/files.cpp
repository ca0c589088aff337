// The file layer's resolver: Windows-style paths of the drive table found on disk without regard to
// case, through a cache of folder listings; and the listing of a folder.

#include "platform/files.h"
#include "platform/letter_case.h"

#include "platform/failure.h"
#include "platform/files_internal.h"
#include "platform/path_chars.h"
#include "platform/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace vd {

namespace fs = std::filesystem;
using namespace file_layer;
using path_chars::is_separator;
using path_chars::is_ascii_letter;

// ---------------------------------------------------------------------------------------------
// Resolver

namespace {

// The component of `path` that starts at `pos`, up to the next separator; `pos` moves past that
// separator.
std::string_view next_component(std::string_view path, std::size_t& pos) {
    std::size_t end = pos;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view component = path.substr(pos, end - pos);
    pos = end + 1;
    return component;
}

// Folder times come from a clock that may advance only every few milliseconds.
bool is_recent(const timespec& modified) {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long age_ns = (static_cast<long long>(now.tv_sec) - modified.tv_sec) * 1'000'000'000LL +
                             (now.tv_nsec - modified.tv_nsec);
    return age_ns < 50'000'000LL;
}

}  // namespace

namespace file_layer {

bool entry_exists(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool is_link(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<FolderStamp> stamp_of(const fs::path& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderStamp{st.st_dev, st.st_ino, st.st_mtim};
}

}  // namespace file_layer

void FileSystem::FolderCache::add(Index& index, std::string_view native) {
    std::string name = from_utf8(native);
    // A name that Windows-1252 cannot spell ("?" stands for what it lacks) is reached by no
    // spelling of ours: matching it would let "?.txt" overwrite a file named in Chinese.
    if (to_utf8(name) != native) return;
    auto [it, inserted] = index.entries.try_emplace(folded_name(name));
    Entry& entry = it->second;
    ++entry.count;
    if (inserted || compare_codes(name, entry.name) < 0) {
        entry.native = native;
        entry.name = std::move(name);
    }
}

bool FileSystem::FolderCache::read_entries(const fs::path& folder, Index& index) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view native = e->d_name;
        if (native != "." && native != "..") add(index, native);
    }
    ::closedir(dir);
    return true;
}

// The native name of the entry of `folder` matching `wanted` without regard to case.
std::optional<std::string> FileSystem::FolderCache::find(const fs::path& folder, std::string_view wanted) {
    const auto stamp = stamp_of(folder);
    if (!stamp) return std::nullopt;
    const std::lock_guard lock(mutex);
    Index* index = nullptr;
    const auto it = folders.find(folder.native());
    if (it != folders.end() && it->second.stamp == *stamp && !it->second.recent) {
        index = &it->second;
    } else {
        Index fresh;
        if (!read_entries(folder, fresh)) return std::nullopt;
        fresh.stamp = *stamp;  // taken before reading: a change meanwhile shows next time
        fresh.recent = is_recent(stamp->modified);
        if (it == folders.end() && folders.size() >= max_folders) folders.clear();
        index = &(folders[folder.native()] = std::move(fresh));
    }
    const auto found = index->entries.find(folded_name(wanted));
    if (found == index->entries.end()) return std::nullopt;
    return found->second.native;
}

// After this process changed the entry `native` of `folder`, whose stamp was `before` just ahead.
void FileSystem::FolderCache::note_change(const fs::path& folder, const std::optional<FolderStamp>& before,
                                          std::string_view native, Change change) {
    const auto after = stamp_of(folder);
    const std::lock_guard lock(mutex);
    const auto it = folders.find(folder.native());
    if (it == folders.end()) return;
    Index& index = it->second;
    bool kept = before && after && index.stamp == *before;
    if (kept && change == Change::created) {
        add(index, native);
    } else if (kept && change == Change::removed) {
        const auto entry = index.entries.find(folded_name(from_utf8(native)));
        if (entry != index.entries.end()) {
            if (--entry->second.count == 0) index.entries.erase(entry);
            // The entry that stood for others of the same folded name went: which one comes
            // next is decided by reading the folder again.
            else if (entry->second.native == native) kept = false;
        }
    }
    if (kept) {
        // Our own change is known whole; only another program writing into the same folder
        // within the same clock tick could slip by.
        index.stamp = *after;
        index.recent = false;
    } else {
        folders.erase(it);
    }
}

FileSystem::FileSystem(DriveTable drives)
    : drives_(std::move(drives)), cache_(std::make_shared<FolderCache>()), guarded_(std::make_shared<GuardedFolders>()),
      budget_(std::make_shared<WriteBudget>()), completed_sets_(std::make_shared<CompletedSets>()) {}

std::optional<fs::path> FileSystem::resolve(std::string_view path) const {
    if (path.empty()) return std::nullopt;
    fs::path root;
    std::size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' && is_ascii_letter(path[0])) {
        auto folder = drives_.folder(path[0]);
        if (!folder) return std::nullopt;
        root = std::move(*folder);
        pos = 2;
    } else if (path[0] == ':') {
        return std::nullopt;  // a drive path whose letter is missing
    } else if (is_separator(path[0])) {
        root = "/";
    } else {
        std::error_code ec;
        root = fs::current_path(ec);
        if (ec) return std::nullopt;
    }

    // Most paths name an entry spelt as on disk, or a new entry of a folder spelt so: one or two
    // look-ups settle them, where the walk below costs one per component. Whatever exists under the
    // exact spelling is what the walk would find, as it tries that spelling first at every level.
    {
        fs::path exact = root;
        std::string_view last;
        bool plain = true;
        for (std::size_t p = pos; p < path.size();) {
            const std::string_view component = next_component(path, p);
            if (component.empty() || component == ".") continue;
            if (component == "..") {
                plain = false;
                break;
            }
            exact /= to_utf8(component);
            last = component;
        }
        if (plain && !last.empty()) {
            if (entry_exists(exact)) return exact;
            fs::path parent = exact.parent_path();
            if (entry_exists(parent)) {
                if (auto found = cache_->find(parent, last)) return parent / *found;
                return exact;
            }
        }
    }

    // Each level records whether it exists, so that ".." comes back to a state known to exist and
    // a new component below a missing one is not looked for on disk.
    struct Level {
        fs::path path;
        bool exists;
    };
    std::vector<Level> levels{{root, entry_exists(root)}};
    std::string native;
    while (pos < path.size()) {
        const std::string_view component = next_component(path, pos);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            if (levels.size() > 1) levels.pop_back();  // never above the drive's folder or "/"
            continue;
        }
        const Level& parent = levels.back();
        native = to_utf8(component);
        fs::path candidate = parent.path / native;
        bool exists = false;
        if (parent.exists) {
            if (entry_exists(candidate)) {
                exists = true;
            } else if (auto found = cache_->find(parent.path, component)) {
                candidate = parent.path / *found;
                exists = true;
            }
        }
        levels.push_back({std::move(candidate), exists});
    }
    return std::move(levels.back().path);
}

bool FileSystem::folder_exists(std::string_view path) const {
    const auto p = resolve(path);
    struct stat st;
    return p && ::stat(p->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The most letters a name may hold for its spellings to be tried one by one: 16 look-ups at most.
constexpr std::size_t max_probed_letters = 4;

// The places of the letters of `name` when its spellings may be tried one by one (see
// probe_spellings): a name of ASCII bytes, other than "." and "..", with few letters; its spellings
// are then the only names that fold as it does. Nothing otherwise.
std::optional<std::vector<std::size_t>> probed_letters(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x80) return std::nullopt;
        if (is_ascii_letter(name[i])) letters.push_back(i);
    }
    if (letters.size() > max_probed_letters) return std::nullopt;
    return letters;
}

// The entry of the existing folder `folder` that the resolver would take for `name` (letters at
// `letters`), found by trying its spellings instead of reading the folder: the name itself, then the
// others in the order of their character codes, as the resolver's cache keeps the first of the entries
// that fold alike. Nothing when none exists. A folder of tens of thousands of files (an index's pages)
// is then not read whole to learn that one name is missing.
std::optional<fs::path> probe_spellings(const fs::path& folder, std::string_view name,
                                        const std::vector<std::size_t>& letters) {
    if (fs::path exact = folder / std::string(name); entry_exists(exact)) return exact;
    std::string spelling(name);
    const std::size_t count = std::size_t{1} << letters.size();
    // Bit (size - 1 - j) gives letter j its case: capitals first, the earlier letters weighing more.
    for (std::size_t mask = 0; mask < count; ++mask) {
        for (std::size_t j = 0; j < letters.size(); ++j) {
            const char c = name[letters[j]];
            const bool lower = (mask >> (letters.size() - 1 - j)) & 1;
            spelling[letters[j]] = lower ? fold_capital(c) : capital_of(c);
        }
        if (fs::path candidate = folder / spelling; entry_exists(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

// A missing name of ASCII bytes with few letters ("47001.txt") is looked for under each of its spellings,
// without reading its folder.
bool FileSystem::file_exists(std::string_view path) const {
    struct stat st;
    const std::string_view name = name_of(path);
    if (const auto letters = probed_letters(name); letters && name.size() < path.size()) {
        const auto folder = resolve(path.substr(0, path.size() - name.size()));
        if (folder && ::stat(folder->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            const auto p = probe_spellings(*folder, name, *letters);
            return p && ::stat(p->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        }
    }
    const auto p = resolve(path);
    return p && ::stat(p->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

// The kind of the entry `path` names, links not followed: S_IFDIR, S_IFREG, 0 when there is none.
// Anything else refused, naming `path`.
mode_t own_kind(const std::optional<fs::path>& p, std::string_view path, std::string_view expected) {
    struct stat st;
    if (!p || ::lstat(p->c_str(), &st) != 0) return 0;
    const mode_t kind = st.st_mode & S_IFMT;
    if (kind == S_IFDIR || kind == S_IFREG) return kind;
    throw Failure(S_ISLNK(st.st_mode) ? link_refusal(expected)
                                      : std::string("entrée spéciale refusée à la place d'un "_w) + std::string(expected),
                  string_of(path));
}

}  // namespace

bool FileSystem::own_folder_exists(std::string_view path) const {
    return own_kind(resolve(path), path, "dossier") == S_IFDIR;
}

bool FileSystem::own_file_exists(std::string_view path) const {
    return own_kind(resolve(path), path, "fichier") == S_IFREG;
}

// ---------------------------------------------------------------------------------------------
// Listing

std::vector<FolderEntry> FileSystem::list(std::string_view folder) const {
    const auto p = resolve(folder);
    if (!p) throw Failure("dossier absent", string_of(folder));
    DIR* dir = ::opendir(p->c_str());
    if (!dir) throw Failure("dossier absent", string_of(folder));
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view native = entry->d_name;
        if (native == "." || native == "..") continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        FolderEntry e;
        e.name = from_utf8(native);
        e.is_folder = S_ISDIR(st.st_mode);
        e.size = S_ISREG(st.st_mode) ? static_cast<std::uintmax_t>(st.st_size) : 0;
        e.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        struct tm local;
        const time_t seconds = st.st_mtim.tv_sec;
        if (::localtime_r(&seconds, &local)) {
            e.modified = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
        }
        entries.push_back(std::move(e));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return compare_codes(a.name, b.name) < 0; });
    return entries;
}

}  // namespace vd
