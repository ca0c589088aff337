#pragma once
// The new dictionary entry of the identification session: a lemma, a category among 19 and, for
// nouns, adjectives and verbs, an inflection model, recorded as status TAB lemma "," category TAB
// inflection code.

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// The inflection list that a category shows: none, nouns (C_FR3, Option4), adjectives (C_FR4,
// Option5) or verbs (C_FR5, Option6).
enum class InflectionList { none, nouns, adjectives, verbs };

struct Category {
    std::string_view caption;
    std::string_view code;
    InflectionList list;
};

// Category `index` (0 to 18) of the option array Option3.
const Category& category(int index);

// Options of each list: the last gives the manual code 0, option k the code k + 1.
int inflection_options(InflectionList list);

// The inflection code of the option `selected` of the category's list (nothing selected: no
// option), "_D" appended for a verb whose infinitive-participle box is ticked ("_D" alone without a
// verb option); empty for a category without list.
std::string inflection_code(InflectionList list, std::optional<int> selected, bool infinitif_participe);

// "0" (general) or "1", TAB, lemma, ",", category code, TAB, inflection code.
std::string entry_record(bool general, std::string_view lemma, std::string_view category_code,
                         std::string_view inflection);

// The lemma less its last `n` characters; empty when it holds fewer.
std::string cut_lemma(std::string_view lemma, std::size_t n);

}  // namespace vd
