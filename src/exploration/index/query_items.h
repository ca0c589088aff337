#pragma once
// The pieces a query is made of: the items of a typed query and how a unit's tag matches one, the
// look-ups of the index tables they need, and the text of a corpus position. Shared by the query engine
// and the walk around its occurrences; not for use outside the query engine's own files
// (query_engine.cpp, query_items.*, query_pages.*, query_record*, query_run.*, query_walk.*).

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_tables.h"
#include "exploration/index/page_grid.h"
#include "exploration/index/query_engine.h"
#include "exploration/index/unit_record.h"
#include "platform/text.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/token_tags.h"

namespace vd::query {

// `word` lower-cased by MINUSCULISER: as an index built without case distinction spells its keys, and as
// case-blind search compares forms.
std::string lowered(std::string_view word);

// text_of_position for the many places a query records: the text of the first position of every run
// of 4,096, from which the text of a position is a step or two away (a hundred thousand places of a
// category otherwise each take a binary search over the texts).
class TextFinder {
public:
    explicit TextFinder(const std::vector<std::int64_t>& fins) : text_ends_(fins) {
        if (fins.size() < 2) return;
        first_.resize(static_cast<std::size_t>(fins.back() >> shift) + 1);
        std::int32_t texte = 1;
        for (std::size_t run = 0; run < first_.size(); ++run) {
            const std::int64_t p = std::max<std::int64_t>(1, static_cast<std::int64_t>(run) << shift);
            while (text_ends_[static_cast<std::size_t>(texte)] < p) ++texte;
            first_[run] = texte;
        }
    }
    std::int32_t operator()(std::int64_t p) const {
        if (p < 1 || text_ends_.size() < 2 || p > text_ends_.back()) return text_of_position(text_ends_, p);
        auto texte = static_cast<std::size_t>(first_[static_cast<std::size_t>(p >> shift)]);
        while (text_ends_[texte] < p) ++texte;
        return static_cast<std::int32_t>(texte);
    }

private:
    static constexpr int shift = 12;
    const std::vector<std::int64_t>& text_ends_;
    std::vector<std::int32_t> first_;
};

// Cuts a tags field after every ">".
template <class Each>
void for_each_tag(std::string_view balises, Each each) {
    std::size_t start = 0;
    while (start < balises.size()) {
        const std::size_t end = balises.find('>', start);
        if (end == std::string_view::npos) {
            each(balises.substr(start));
            return;
        }
        each(balises.substr(start, end + 1 - start));
        start = end + 1;
    }
}

std::string_view before_last_underscore(std::string_view lemme);

// The entries of the index tables of lemmas and categories keyed `key`, or nullptr (a form's:
// ExplorationTables::find_form).
const KeyEntry* find_lemma(const ExplorationTables& t, std::string_view key);
const KeyEntry* find_category(const ExplorationTables& t, std::string_view key);

// The form of a tag as ANALYSER_BALISE reads it, in one pass over the tags the index and the pages
// write.
std::string_view form_of(std::string_view tag);

// The LEXINDEX entry of a unit tag of form `form`: in the bucket of its form as written, else (an index
// built without case distinction files it under the lower-cased form) in that of its lower-cased form.
const TagEntry* find_tag(const ExplorationTables& t, std::string_view tag, std::string_view form);
const TagEntry* find_tag(const ExplorationTables& t, std::string_view tag);

// Whether `form` lower-cases (MINUSCULISER) to `lowered_form` without building it: only a form opening
// with "E" takes its first small letter from the whole word.
bool lowers_to(std::string_view form, std::string_view lowered_form);


bool contains(std::string_view hay, std::string_view needle);

// Whether a "*" of `texte` (lemma items or category items, separated by blanks or line ends) asks for
// a truncation: a "*" that ends a category code made of capitals (la_O*, $O*) is part of the code.
bool truncates(std::string_view texte);

// A lemma typed, listed or in a sequence is one lemma however its "œ" is spelt: the dictionaries write
// "cœur_SM", the tagged texts hold both "cœur_SM" and "soeur_SF", and a French keyboard has no "œ" key.
// Its key is its spelling with the ligatures spelt as the tagged texts spell them ("coeur_SM"), and its
// tags are those of every spelling of its word with each "oe" written "oe" or "œ" ("OE" or "Œ").

// The key of a lemma as typed: "cœur_SM" and "coeur_SM" both give "coeur_SM".
std::string lemma_key(std::string_view typed);
// Every spelling of the lemma `typed` that a tag may carry, its key first (see above); the word before
// the last "_" only, the category as typed.
std::vector<std::string> lemma_spellings(std::string_view typed);
// Whether the lemma of a tag, `lemme`, is the lemma of key `key` (lemma_key), built from nothing.
bool same_lemma(std::string_view lemme, std::string_view key);
// In an index made without case distinction a lemma typed with capitals is the lemma: its key there is its
// word by the one fold of typed words (fold_typed_word: "BŒUF" and "Boeuf" are "boeuf"), its category as
// written ("BŒUF_SM" is "boeuf_SM"). A list's repeat key in such an index.
std::string folded_lemma_key(std::string_view lemme);
// The keys (lemma_key) of the lemmas the index holds that are the lemma `typed`: the typed one; in an
// index made without case distinction, every lemma of the index whose folded_lemma_key is the typed one's
// ("Maison_SF" is "maison_SF", "PARIS_NP" is "Paris_NP"), or the typed one folded when there is none.
std::vector<std::string> held_lemma_keys(const ExplorationTables& t, std::string_view typed);

// One item of a sequence.
struct Item {
    char kind = 'f';  // 'f' form, 'l' lemma with category, 'c' category
    std::string text;                // lemma items: the typed lemma's key (lemma_key)
    std::vector<std::string> keys;   // lemma items: the keys of the lemmas it stands for (held_lemma_keys)
    std::string folded;              // form items: the text lower-cased for case-blind search (lowered)
    std::string categorie, flexion;  // category items: the capitals (with a "*" that ends them) and the rest
    std::string needle;              // category items: what a matching tag holds, "_CATEGORY "
    std::vector<std::string> lemmes;   // lemma items: the lemma_spellings of its keys
    std::vector<std::string> needles;  // lemma items: what a matching tag holds, "l=" & a spelling & " "
};

// The item of `text` in a sequence (a lemma, a category or a form) over the index `t`.
Item make_item(std::string_view text, bool mixed, const ExplorationTables& t);
// The item of the lemma `typed` in the index `t`.
Item lemma_item(std::string_view typed, const ExplorationTables& t);

// Whether the unit whose tag is `balise` (as a page or the index writes it) matches `item`: a form with
// the case option (`casse`: the same spelling; otherwise the same word lower-cased), a lemma, a
// category. Only a form or an inflection asks for the tag to be parsed.
bool item_matches(const Item& item, std::string_view balise, bool casse);

// The offset and length of the occurrence of `units` units from position `first`, read on its pages:
// a mixed sequence runs from its first unit's offset to its last unit's end; a sequence of forms is
// its forms joined by one blank.
OccurrenceSpan span_at(PageGrid& grid, std::int64_t first, std::int64_t units, bool mixed);

// Whether the unit of record tag `t` matches `item`, as item_matches tells for its tag.
bool record_matches(const Item& item, const RecordTag& t, bool casse);

// Whether the per-text indexer leaves the form out of its lexicons, and so the index out of its
// tables: a form that opens with no letter (numbers, post-clitics such as "-il", forms opening with a
// sign; corpus_word_key). Its occurrences are in the token pages only.
bool left_out_of_index(std::string_view forme);

// Whether record tag `t` is as the index `tables` holds it: a sign, a tag it holds with the same count,
// a tag whose count the index holds under the tags that the pages write as it (rebuilt_tag: a corrected
// word's "fz=" or "fx=", a compound's "flex="), or one it does not hold whose form it leaves out by its
// kind. A word's tag the index should hold and does not, or holds with another count (renamed, or of
// another index), does not fit.
bool record_tag_fits(const ExplorationTables& tables, const RecordTag& t);

// What the index holds for one item of a sequence: the tags the item stands for, their entries, the
// occurrences of those tags and those of them whose places the index records, and the forms whose
// places it does not record (too frequent).
struct HeldItem {
    std::vector<std::string_view> tags;
    std::vector<const TagEntry*> entries;
    std::int64_t frequence = 0;
    std::int64_t placed = 0;
    std::vector<std::string> frequent;

    void add(std::string_view tag, const TagEntry* e) {
        if (!e) return;
        tags.push_back(tag);
        entries.push_back(e);
        frequence += e->frequence;
        if (!e->positions.empty()) {
            placed += e->frequence;
            return;
        }
        const std::string forme(form_of(tag));
        if (e->frequence > 0 && std::find(frequent.begin(), frequent.end(), forme) == frequent.end()) frequent.push_back(forme);
    }
    // A sequence found from this item misses none of its occurrences.
    bool whole() const { return placed > 0 && placed == frequence; }
};

}  // namespace vd::query
