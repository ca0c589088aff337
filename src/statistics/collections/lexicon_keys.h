#pragma once
// What a line of a per-text index counts under, by lexical level: the items of the statistics
// window's lexicons.

#include <cstdint>
#include <string>
#include <string_view>
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/token_tags.h"

namespace vd {

// Lexical levels of the relevé panel.
enum class NiveauReleve : std::int32_t { lower_forms = 0, written_forms = 1, lemmas = 2, proper_nouns = 3 };

// The post-clitic forms ("il", "on" ...) that a form made of "-" and one of them is counted under.
class PostClitics {
public:
    PostClitics() = default;
    // One form a line, taken whole (no trimming).
    static PostClitics from_lines(const std::vector<std::string>& lines);
    // The resource list "utilitaires/postclit2.txt" of the resource folder `resource_path`; throws
    // Failure when it is missing.
    static PostClitics load(const FileSystem& files, std::string_view resource_path);
    bool contains(std::string_view form) const { return forms_.find(form) != forms_.end(); }

private:
    std::unordered_set<std::string, TextHash, std::equal_to<>> forms_;
};

// How level 2 treats an l= value holding several analyses joined by "/".
enum class AmbiguousLemmas {
    apart,     // the lower-cased form, "|", then the l= value (the corpus lexicons keep them apart)
    ordinary,  // the l= value, like any other (the per-entry lexicons)
};

// Sets `key` (cleared first) to the item a token tag counts under at `level`; empty when the tag
// counts under none (no l= at level 2, no capital initial at level 3, no form). `postclitics`, when
// given, groups a form made of "-" and a listed post-clitic under that post-clitic.
void lexicon_key(const ParsedTag& tag, NiveauReleve level, const PostClitics* postclitics,
                 AmbiguousLemmas ambiguous, std::string& key);

}  // namespace vd
