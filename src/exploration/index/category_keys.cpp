/*
 * Lists the index keys of one tag by joining each prefix of its category with pieces of its
 * inflection code; repeats are deliberate, since each occurrence adds the tag's count once more.
 */
#include "exploration/index/category_keys.h"

#include <cstddef>

namespace vd {

namespace {

bool counts(std::string_view categorie, std::string_view key) {
    if (key.empty()) return false;
    // Such a letter comes from the empty prefix joined to one character of the code; the key "V"
    // itself still counts.
    if (categorie == "V" && key.size() == 1) return std::string_view("psmfyx").find(key[0]) == std::string_view::npos;
    return true;
}

void emit(std::string_view categorie, std::string_view prefix, std::string_view extension,
          std::vector<std::string>& out) {
    std::string key;
    key.reserve(prefix.size() + extension.size());
    key += prefix;
    key += extension;
    if (counts(categorie, key)) out.push_back(std::move(key));
}

}  // namespace

void category_keys(std::string_view categorie, std::string_view code_x, std::vector<std::string>& out) {
    out.clear();
    const std::size_t n = code_x.size();
    // Starts one above the size because the test decrements first: the body sees the full length
    // down to 0.
    for (std::size_t length = categorie.size() + 1; length-- > 0;) {
        const std::string_view prefix = categorie.substr(0, length);
        // For "N" and "ms", the prefix "N" yields N, N, Nm, Nms, Ns, N; the empty prefix then
        // yields m, ms, s, its bare keys being dropped by emit.
        for (std::size_t b = 0; b <= n; ++b) {
            for (std::size_t c = 1; c <= 2; ++c) {
                if (b >= 1 && b <= 3 && (c == 1 || b == 1)) {
                    emit(categorie, prefix, code_x.substr(b - 1, c), out);
                } else {
                    // From the fourth character on, the extended keys are done: the rest of the pass
                    // over the code adds the bare prefix.
                    if (b >= 4) b = n;
                    emit(categorie, prefix, {}, out);
                }
            }
        }
    }
    if ((categorie == "SM" || categorie == "SF") && (code_x == "p" || code_x == "s")) {
        std::string key(1, categorie == "SM" ? 'm' : 'f');
        key += code_x;
        out.push_back(std::move(key));
    }
}

}  // namespace vd
