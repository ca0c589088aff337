#pragma once
// The messages a query says of itself: nothing found, forms the index does not place, an index without
// lemmas.

#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The caption shown when a query finds nothing.
std::string_view no_occurrence_caption();
// The message of a lemma or category query on an index that holds no lemma.
std::string_view no_lemma_message();
// The message of a query whose forms are all too frequent for the index to record their places; when
// `countable` (an index with its per-position record, which counts every occurrence of a lemma or a
// sequence), it names those ways of counting them whole: as their lemmas, `lemmes` (each form's own
// lemma and category as the index knows them: de_BX for "de"; none in an index without lemmas), or in a
// sequence.
std::string not_indexed_message(const std::vector<std::string>& formes, bool countable = false,
                                const std::vector<std::string>& lemmes = {});
// The message of a query whose forms the index does not record at all (numbers, post-clitics).
std::string not_recorded_message(const std::vector<std::string>& formes);
// The message of a sequence none of whose items is indexed: each of `left_out` is left out by its kind,
// and, when `frequent`, the others are too frequent; with no `left_out`, all of them are too frequent.
std::string sequence_not_indexed_message(const std::vector<std::string>& left_out = {}, bool frequent = true);
// The message of a sequence none of whose items has all its forms indexed: its count leaves out the
// occurrences where `item`, the item it starts from, is one of `formes`.
std::string partial_sequence_message(std::string_view item, const std::vector<std::string>& formes);
// The message of a sequence that cannot start from any item, some of them (`items`) absent from the corpus.
std::string absent_items_message(const std::vector<std::string>& items);

}  // namespace vd
