/*
 * Turns a parsed token tag into the item it counts under, and loads the post-clitic list used on
 * the way. The post-clitic grouping is done before the level is looked at, so each level that uses
 * the form sees the shortened one.
 */
#include "statistics/collections/lexicon_keys.h"

#include "toolkit/case_rules.h"
#include "toolkit/formats/resource_paths.h"

namespace vd {

PostClitics PostClitics::from_lines(const std::vector<std::string>& lines) {
    PostClitics list;
    list.forms_.insert(lines.begin(), lines.end());
    return list;
}

PostClitics PostClitics::load(const FileSystem& files, std::string_view resource_path) {
    return from_lines(files.read_lines(resource_file(resource_path, resource_paths::utilities, "postclit2.txt")));
}

void lexicon_key(const ParsedTag& tag, NiveauReleve level, const PostClitics* postclitics,
                 AmbiguousLemmas ambiguous, std::string& key) {
    key.clear();
    std::string_view form = tag.forme_balise;
    // The lookup is exact and precedes any lower-casing: with only "il" listed, "-il" becomes "il"
    // but "-Il" keeps its hyphen.
    if (postclitics != nullptr && !form.empty() && form.front() == '-' && postclitics->contains(form.substr(1)))
        form.remove_prefix(1);
    switch (level) {
        case NiveauReleve::lower_forms:
            key.assign(form);
            MINUSCULISER(key);
            break;
        case NiveauReleve::written_forms:
            key.assign(form);
            break;
        case NiveauReleve::lemmas:
            // A form "Suis" with the value "a/b" gives "suis|a/b"; the append below is shared with
            // ordinary lemmas.
            if (ambiguous == AmbiguousLemmas::apart && tag.lemme_balise.find('/') != std::string_view::npos) {
                key.assign(form);
                MINUSCULISER(key);
                key.push_back('|');
            }
            key.append(tag.lemme_balise);
            break;
        case NiveauReleve::proper_nouns:
            // Without a capital initial the key stays empty, as cleared above.
            if (!form.empty() && in_capital_range(static_cast<unsigned char>(form.front()))) key.assign(form);
            break;
    }
}

}  // namespace vd
