#include "toolkit/ordered_pool.h"

#include <charconv>
#include <unordered_map>

#include "platform/settings.h"
#include "platform/files.h"

namespace vd {

unsigned threads_from_setting(const std::optional<std::string>& value, unsigned cores) {
    if (value) {
        unsigned n = 0;
        const char* end = value->data() + value->size();
        const auto [last, error] = std::from_chars(value->data(), end, n);
        if (error == std::errc() && last == end && n >= 1 && n <= 256) return n;
    }
    return cores < 1 ? 1 : cores;
}

std::vector<std::optional<FolderEntry>> listed_text_entries(const FileSystem& files, std::string_view folder,
                                                            const std::vector<std::string>& tab_liste) {
    std::unordered_map<std::string, FolderEntry> entries;
    for (FolderEntry& entry : files.list(folder))
        if (!entry.is_folder) {
            std::string key = folded_name(entry.name);
            entries.emplace(std::move(key), std::move(entry));
        }
    std::vector<std::optional<FolderEntry>> listed;
    listed.reserve(tab_liste.size());
    for (const std::string& name : tab_liste) {
        const auto it = entries.find(folded_name(name + ".txt"));
        listed.push_back(it == entries.end() ? std::nullopt : std::optional<FolderEntry>(it->second));
    }
    return listed;
}

std::vector<std::uintmax_t> listed_text_sizes(const FileSystem& files, std::string_view folder,
                                              const std::vector<std::string>& tab_liste) {
    std::vector<std::uintmax_t> sizes;
    sizes.reserve(tab_liste.size());
    for (const std::optional<FolderEntry>& entry : listed_text_entries(files, folder, tab_liste))
        sizes.push_back(entry ? entry->size : 0);
    return sizes;
}

bool name_in_flight(const std::vector<std::string>& tab_liste, std::size_t first, std::size_t next) {
    const std::string& name = tab_liste[next];
    for (std::size_t k = first; k < next; ++k) {
        const std::string& other = tab_liste[k];
        if (other.size() != name.size()) continue;
        bool same = true;
        for (std::size_t c = 0; c < name.size() && same; ++c) same = fold_name_case(other[c]) == fold_name_case(name[c]);
        if (same) return true;
    }
    return false;
}

unsigned computing_threads(const Settings& settings) {
    return threads_from_setting(settings.value("fils_de_calcul"), std::thread::hardware_concurrency());
}

}  // namespace vd
