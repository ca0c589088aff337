/*
 * Settles what the pool needs to know before it runs texts: how many threads to use, how much each
 * text weighs and whether a name is already under way. Names are compared through `fold_name_case`
 * throughout, so two spellings that differ only in case count as one text.
 */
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
        // The whole value must be a number in range: "8x", "0" and "300" all fall back to the core
        // count.
        if (error == std::errc() && last == end && n >= 1 && n <= 256) return n;
    }
    return cores < 1 ? 1 : cores;
}

namespace {

std::string folded(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = fold_name_case(c);
    return key;
}

}  // namespace

std::vector<std::uintmax_t> listed_text_sizes(const FileSystem& files, std::string_view folder,
                                              const std::vector<std::string>& tab_liste) {
    std::unordered_map<std::string, std::uintmax_t> sizes;
    for (const FolderEntry& entry : files.list(folder))
        if (!entry.is_folder) sizes.emplace(folded(entry.name), entry.size);
    std::vector<std::uintmax_t> listed;
    listed.reserve(tab_liste.size());
    for (const std::string& name : tab_liste) {
        const auto it = sizes.find(folded(name + ".txt"));
        // A size of 0 gets no priority in `for_each_listed_text_on_pool`, so the text keeps its
        // list order.
        listed.push_back(it == sizes.end() ? 0 : it->second);
    }
    return listed;
}

bool name_in_flight(const std::vector<std::string>& tab_liste, std::size_t first, std::size_t next) {
    const std::string& name = tab_liste[next];
    for (std::size_t k = first; k < next; ++k) {
        const std::string& other = tab_liste[k];
        // Equal lengths are required before the loop below, which indexes both names with one
        // counter.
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
