#include "toolkit/ordered_pool.h"

#include <charconv>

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

unsigned computing_threads() {
    return threads_from_setting(read_setting("fils_de_calcul"), std::thread::hardware_concurrency());
}

}  // namespace vd
