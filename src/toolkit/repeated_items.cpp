/*
 * Separates first occurrences from repeats by a key the caller computes, and words the repeats as
 * a French message.
 */
#include "toolkit/repeated_items.h"

#include <unordered_set>

#include "platform/numbers.h"
#include "platform/text.h"

namespace vd {

DistinctItems distinct_items(const std::vector<std::string>& items,
                                 const std::function<std::string(std::string_view)>& key_of) {
    DistinctItems result;
    std::unordered_set<std::string, TextHash, std::equal_to<>> keys;
    for (const std::string& item : items) {
        // The insertion succeeds only for a new key, so three items sharing a key leave one in
        // `items` and two in `repris`.
        if (keys.insert(key_of(item)).second) result.items.push_back(item);
        else result.repris.push_back(item);
    }
    return result;
}

std::string repeated_items_message(const std::vector<std::string>& repris) {
    if (repris.empty()) return {};
    std::string message("Items repris d'un item précédent, comptés une seule fois : "_w);
    // The extra one keeps the remainder at two or more, as the plural "autres" needs: 21 repeats
    // are all named, 22 give 20 names and "et 2 autres".
    const std::size_t shown = repris.size() > repeated_items_shown + 1 ? repeated_items_shown : repris.size();
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) message += ", ";
        message += repris[i];
    }
    if (shown < repris.size()) {
        message += " et ";
        append_whole(message, static_cast<long long>(repris.size() - shown));
        message += " autres";
    }
    return message;
}

}  // namespace vd
