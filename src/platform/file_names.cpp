// Names and paths: letter case as file names ignore it, the parts of a path, lines of a text.

#include "platform/files.h"
#include "platform/letter_case.h"
#include "platform/path_chars.h"

#include <array>
#include <cstring>

namespace vd {

using path_chars::is_separator;

// File names fold as every comparison without case does.
char fold_name_case(char c) { return fold_capital(c); }

std::string folded_name(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = fold_name_case(c);
    return key;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold_name_case(a[i]) != fold_name_case(b[i])) return false;
    return true;
}

std::string_view folder_of(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (is_separator(path[i - 1])) return path.substr(0, i - 1);
    return {};
}

std::string_view name_of(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (is_separator(path[i - 1])) return path.substr(i);
    return path;
}

void split_lines(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    const char* const end = text.data() + text.size();
    const char* start = text.data();
    // Line ends found with memchr, the fast way through long texts: the next LF, kept while it lies
    // ahead (a text cut by lone CRs is not searched again for each line), then a CR before it.
    const char* lf = nullptr;
    while (start < end) {
        if (lf < start) {
            const void* found = std::memchr(start, '\n', static_cast<std::size_t>(end - start));
            lf = found ? static_cast<const char*>(found) : end;
        }
        if (const void* cr = std::memchr(start, '\r', static_cast<std::size_t>(lf - start))) {
            const char* at = static_cast<const char*>(cr);
            out.emplace_back(start, static_cast<std::size_t>(at - start));
            start = at + 1;
            if (start == lf) ++start;  // CR LF
            continue;
        }
        out.emplace_back(start, static_cast<std::size_t>(lf - start));
        if (lf == end) return;
        start = lf + 1;
    }
}

}  // namespace vd
