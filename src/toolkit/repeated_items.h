#pragma once
// The items of a list the user gives (a distribution's item file, a list of forms typed in the query
// panel), each counted once. An item whose key (the form folded as the command compares it) is that of an
// earlier item would count the earlier one's occurrences again, or, in a distribution, find nothing of its
// own (a row or a column of zeros, which the factor analysis refuses).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct DistinctItems {
    std::vector<std::string> items;   // the first spelling of each key, in file order
    std::vector<std::string> repris;  // the items dropped, as the file spells them, in file order
};

// `items` less those whose key_of is that of an earlier item.
DistinctItems distinct_items(const std::vector<std::string>& items,
                                 const std::function<std::string(std::string_view)>& key_of);

// What the end message says of the items dropped: "Items repris d'un item précédent, comptés une seule
// fois : Cœur, CŒUR"; empty when none was. A long list (a pasted list of hundreds of lines) names its
// first repeated_items_shown and counts the others ("... et 12 autres"), so that the box stays readable.
inline constexpr std::size_t repeated_items_shown = 20;
std::string repeated_items_message(const std::vector<std::string>& repris);

}  // namespace vd
