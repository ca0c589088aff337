#pragma once
// The cooccurrent lists of a query: each form or lemma met in the context windows of its occurrences,
// with its standardised deviation against its corpus frequency, listed by decreasing deviation (the
// frequent ones), by decreasing count and alphabetically; forms strongly over-represented mark the
// items of a loaded factor map.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exploration/index/query_engine.h"
#include "platform/text.h"

namespace vd {

// A cooccurrent's entry is shown cut to this many characters in the count and alphabetical lists,
// and the table keeps it cut once the lists are made.
inline constexpr std::size_t cooccurrent_cut = 25;

struct CooccurrentListTexts {
    std::string frequentes;  // frequent cooccurrents by decreasing deviation: z TAB count TAB item
    std::string alpha;       // all, alphabetical: cut item, blanks, count (the count ends in column 28)
    std::string num;         // all, by decreasing count, alphabetical within a count
};

// The map item that a form marks: its number (1..) and the look it takes.
struct MapMark {
    std::int32_t item = 0;
    bool rouge = false;  // z > 2: red; otherwise (1.5 < z <= 2) orange
};

// Lists of one table. `frequence` gives an entry's corpus frequency; `part` is the share of the corpus
// covered by the windows. When `map_item` is given (forms), each entry with z > 1.5 asks it for the
// first map item labelled like the entry (0: none) and the marks come back in `marks`.
CooccurrentListTexts LISTES_COOCCURRENTS(const BucketTable<Cooccurrent>& table, double part,
                                         const std::function<std::int64_t(std::string_view)>& frequence,
                                         const std::function<std::int32_t(std::string_view)>& map_item,
                                         std::vector<MapMark>* marks);

// z rounded to 2 decimals (0 when the deviation is 0): e = f * part, s = sqrt(e * (1 - part)).
double cooccurrent_deviation(std::int64_t count, std::int64_t frequence, double part);

// The line of the full lists for item `w` of count `k`: w cut to 25 characters, blanks, k; the run of
// blanks is 28 - (length of w + digits of k), at least 1.
std::string full_list_line(std::string_view w, std::int64_t k);

// The corpus frequency of a lower-cased form (MINUSCULISER) of an index: an index that keeps case files
// "Paris" and "paris" apart, while the cooccurrent "paris" stands for both, so they are summed. The form's
// own spelling is looked up (ExplorationTables::find_form); in an index that keeps case, its spellings
// with capitals lie in the buckets spelling_buckets names, each checked and its forms with capitals summed
// the first time a form of it is asked for: the lists of a query read the buckets of their own forms,
// not the whole index. The tables must outlive it.
class LoweredFormFrequencies {
public:
    explicit LoweredFormFrequencies(const ExplorationTables& tables);
    std::int64_t operator()(std::string_view lowered_form);

private:
    using Sums = std::unordered_map<std::string, std::int64_t, TextHash, std::equal_to<>>;
    const ExplorationTables& tables_;
    std::vector<std::optional<Sums>> capitals_;  // by bucket slot: the forms with a capital, lower-cased
};

// The key of the entry a double click on `item` finds in bucket `b` of a table whose keys are read cut
// to 25 characters (the lists have been made): nullptr when none.
const std::string* find_cut_key(const BucketTable<Cooccurrent>& table, const BucketKey& b, std::string_view item);

}  // namespace vd
