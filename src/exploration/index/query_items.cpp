/*
 * Prepares one item of a query and tests it against the tags of the index or of the per-position
 * record. make_item reads the kind from the typed text and stores the spellings, needles and
 * folded text that item_matches (whole tag text) and record_matches (separate fields) compare
 * later, so both give their answer from the same Item. The lemma helpers reconcile ligatures,
 * letter case and the two-letter "oe". The finders choose a bucket from a word and then look for
 * the exact key, so a wrong word misses an entry that exists.
 */
#include "exploration/index/query_items.h"

#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/ligatures.h"
#include "toolkit/rebuilt_tag.h"
#include "toolkit/token_tags.h"

namespace vd::query {

namespace {

// A word has one "oe" or two: past this many, the others are looked up as the tagged texts spell them.
constexpr std::size_t max_ligature_sites = 6;

// The inflection code of a tag as ANALYSER_BALISE reads it.
std::string_view code_of(std::string_view tag) {
    PlainTag plain;
    // The plain reader is tried first; a tag it declines goes through the full ANALYSER_BALISE.
    return read_plain_tag(tag, plain) ? plain.code_x : ANALYSER_BALISE(tag).code_x;
}

}  // namespace

std::string lowered(std::string_view word) {
    std::string s(word);
    MINUSCULISER(s);
    return s;
}

// An empty result covers both a text without underscore and one that starts with its only
// underscore; callers take it as "no word". The view points into the argument.
std::string_view before_last_underscore(std::string_view lemme) {
    const std::size_t at = lemme.rfind('_');
    return at == std::string_view::npos ? std::string_view{} : lemme.substr(0, at);
}

std::string lemma_key(std::string_view typed) { return spell_ligatures_as_tagged(typed); }

// Each bit of mask decides one "oe": 0 keeps the two letters, 1 writes the ligature. With n sites
// there are 2^n spellings, at most 64, and the first is the key itself: "coeur_NOM" has one site
// and gives "coeur_NOM", then "cœur_NOM".
std::vector<std::string> lemma_spellings(std::string_view typed) {
    const std::string key = lemma_key(typed);
    // Without an underscore rfind gives npos, which min brings back to the size. Sites are sought
    // only before the last underscore, so the letters of a category are never rewritten.
    const std::size_t word_end = std::min(key.rfind('_'), key.size());
    std::vector<std::size_t> sites;
    for (std::size_t i = 0; i + 1 < word_end && sites.size() < max_ligature_sites; ++i)
        if ((key[i] == 'o' && key[i + 1] == 'e') || (key[i] == 'O' && key[i + 1] == 'E')) sites.push_back(i++);
    std::vector<std::string> spellings;
    for (std::size_t mask = 0; mask < (std::size_t{1} << sites.size()); ++mask) {
        std::string spelling;
        std::size_t from = 0;
        for (std::size_t j = 0; j < sites.size(); ++j) {
            spelling.append(key, from, sites[j] - from);
            if ((mask >> j) & 1) spelling += key[sites[j]] == 'o' ? "œ"_w : "Œ"_w;
            else spelling.append(key, sites[j], 2);
            from = sites[j] + 2;
        }
        // Copies what follows the last site, category included.
        spelling.append(key, from);
        spellings.push_back(std::move(spelling));
    }
    return spellings;
}

// Compares without building a spelling: a ligature in lemme consumes two characters of key, any
// other character one. For "cœur_NOM" against "coeur_NOM", k goes 1, 3, then up to 9, the size of
// key. A remainder of key too short for the spelling differs from it, so k never passes the end.
bool same_lemma(std::string_view lemme, std::string_view key) {
    std::size_t k = 0;
    for (const char ch : lemme) {
        // Only the ligatures that lemma_spellings writes: "œ" and "Œ".
        const bool ligature = ch == "œ"_w.front() || ch == "Œ"_w.front();
        const std::string_view spelt = ligature ? spelt_ligature(static_cast<unsigned char>(ch)) : std::string_view(&ch, 1);
        if (key.substr(k, spelt.size()) != spelt) return false;
        k += spelt.size();
    }
    // Without this test a lemma that is only the beginning of key would match.
    return k == key.size();
}

// Only the word is folded; the category is put back as it stands, so folding cannot merge two
// categories.
std::string folded_lemma_key(std::string_view lemme) {
    const std::size_t underscore = lemme.rfind('_');
    if (underscore == std::string_view::npos) return fold_typed_word(lemme, true);
    std::string key = fold_typed_word(lemme.substr(0, underscore), true);
    key += lemme.substr(underscore);
    return key;
}

// The result is never empty. Where the tables fold case, one typed lemma may stand for several
// held keys that differ in capitals or accents.
std::vector<std::string> held_lemma_keys(const ExplorationTables& t, std::string_view typed) {
    if (!t.folds_case()) return {lemma_key(typed)};
    const std::string folded = folded_lemma_key(typed);
    std::vector<std::string> keys;
    // A lemma of the index lies in the bucket of its word as the tags write it, which folds to one of the
    // spellings of the folded word: in that spelling's bucket (capitals aside), or in that of "e" for a word
    // whose initial "E" the fold makes "é" or "ê".
    for (const std::string& spelling : lemma_spellings(folded)) {
        const std::string_view word = before_last_underscore(spelling);
        if (word.empty()) continue;
        const SpellingBuckets buckets = spelling_buckets(word);
        for (const std::optional<BucketKey>& b : {std::optional<BucketKey>(buckets.own), buckets.initial_e}) {
            if (!b) continue;
            // The held key's capitals are unknown, so the whole bucket is read and each key folded
            // for comparison.
            for (const std::string_view key : t.lemmes.keys(*b)) {
                if (folded_lemma_key(key) != folded) continue;
                std::string held = lemma_key(key);
                // Spellings may share a bucket, and held keys may differ only by a ligature, so
                // the same key can come up twice.
                if (std::find(keys.begin(), keys.end(), held) == keys.end()) keys.push_back(std::move(held));
            }
        }
    }
    if (keys.empty()) keys.push_back(lemma_key(folded));
    return keys;
}

// The bucket comes from the word alone, but the whole key with its category must match exactly. A
// caller with several spellings has to ask for each.
const KeyEntry* find_lemma(const ExplorationTables& t, std::string_view key) {
    const std::string_view word = before_last_underscore(key);
    if (word.empty()) return nullptr;
    const BucketKey b = CASIER_MOT(word);
    const std::size_t at = t.lemmes.find(b, key);
    return at == BucketTable<KeyEntry>::npos ? nullptr : &t.lemmes.value(b, at);
}

const KeyEntry* find_category(const ExplorationTables& t, std::string_view key) {
    if (key.empty()) return nullptr;
    const std::size_t at = t.categories.find(key);
    return at == FirstEntryIndex::npos ? nullptr : &t.categories.entry(at);
}

std::string_view form_of(std::string_view tag) {
    PlainTag plain;
    return read_plain_tag(tag, plain) ? plain.forme : ANALYSER_BALISE(tag).forme_balise;
}


// The form only selects the buckets; the tag is what must match. The form's own bucket comes
// first, then that of its lower-cased form, skipped when it is the same one.
const TagEntry* find_tag(const ExplorationTables& t, std::string_view tag, std::string_view form) {
    if (form.empty()) return nullptr;
    const BucketKey b = CASIER_MOT(form);
    if (const TagEntry* found = t.lexindex.find_entry(b, tag)) return found;
    const BucketKey folded = CASIER_MOT(lowered(form));
    if (folded == b) return nullptr;
    return t.lexindex.find_entry(folded, tag);
}

const TagEntry* find_tag(const ExplorationTables& t, std::string_view tag) { return find_tag(t, tag, form_of(tag)); }

namespace {

}  // namespace

// Answers whether lowered(form) equals lowered_form, mostly without copying the word. The first
// character comes last because an initial "E" needs the real lowering of the whole word, worth its
// cost only once the rest agrees.
bool lowers_to(std::string_view form, std::string_view lowered_form) {
    if (form.size() != lowered_form.size()) return false;
    for (std::size_t i = 1; i < form.size(); ++i)
        if (fold_capital(form[i]) != lowered_form[i]) return false;
    if (form.empty()) return true;
    if (form.front() != 'E') return fold_capital(form.front()) == lowered_form.front();
    return lowered(form).front() == lowered_form.front();
}

bool contains(std::string_view hay, std::string_view needle) { return hay.find(needle) != std::string_view::npos; }

// An asterisk that closes a category code is not a truncation: in "$VER*" the walk back over the
// capitals stops at "$", so the answer is false. In "mang*" no capital precedes the star, so it is
// true.
bool truncates(std::string_view texte) {
    for (std::size_t star = texte.find('*'); star != std::string_view::npos; star = texte.find('*', star + 1)) {
        const std::size_t after = star + 1;
        const bool ends_item = after == texte.size() || texte[after] == ' ' || texte[after] == '\r' || texte[after] == '\n';
        std::size_t code = star;
        while (code > 0 && in_capital_range(static_cast<unsigned char>(texte[code - 1]))) --code;
        const bool after_code = code < star && code > 0 && (texte[code - 1] == '_' || texte[code - 1] == '$');
        if (!ends_item || !after_code) return true;
    }
    return false;
}

Item lemma_item(std::string_view typed, const ExplorationTables& t) {
    Item item;
    item.kind = 'l';
    item.text = lemma_key(typed);
    item.keys = held_lemma_keys(t, typed);
    for (const std::string& key : item.keys)
        for (std::string& lemme : lemma_spellings(key))
            if (std::find(item.lemmes.begin(), item.lemmes.end(), lemme) == item.lemmes.end()) item.lemmes.push_back(std::move(lemme));
    // The "l=" and the final space pin both ends: "l=or_NOM " is not found in a tag holding
    // "l=trésor_NOM ".
    for (const std::string& lemme : item.lemmes) item.needles.push_back("l=" + lemme + " ");
    return item;
}

Item make_item(std::string_view text, bool mixed, const ExplorationTables& t) {
    // The underscore is tested before the "$", so a mixed text with both is a lemma. When mixed is
    // false, both signs are ordinary characters of a form.
    if (mixed && contains(text, "_")) return lemma_item(text, t);
    Item item;
    item.text = text;
    if (mixed && text.starts_with('$')) {
        item.kind = 'c';
        // Capitals, and an asterisk right after one, go to the category; the rest goes to the
        // inflection. "$VER*3s" splits into "VER*" and "3s".
        for (std::size_t i = 1; i < text.size(); ++i) {
            const auto ch = static_cast<unsigned char>(text[i]);
            const bool code = in_capital_range(ch) || (ch == '*' && in_capital_range(static_cast<unsigned char>(text[i - 1])));
            (code ? item.categorie : item.flexion) += text[i];
        }
        item.needle = "_" + item.categorie + " ";
    } else {
        item.text = spell_ligatures_as_tagged(text);
        item.folded = lowered(item.text);
    }
    return item;
}

bool item_matches(const Item& item, std::string_view balise, bool casse) {
    if (balise.empty()) return false;
    switch (item.kind) {
        case 'l':
            return std::any_of(item.needles.begin(), item.needles.end(),
                               [&](const std::string& needle) { return contains(balise, needle); });
        case 'c':
            // A lone "$" asks for nothing; without this line it would match every tag.
            if (item.categorie.empty() && item.flexion.empty()) return false;
            if (!item.categorie.empty() && !contains(balise, item.needle)) return false;
            return item.flexion.empty() || contains(code_of(balise), item.flexion);
        default: {
            const std::string_view forme = form_of(balise);
            return casse ? forme == item.text : lowers_to(forme, item.folded);
        }
    }
}

OccurrenceSpan span_at(PageGrid& grid, std::int64_t first, std::int64_t units, bool mixed) {
    const GridCell c = grid.unit(first);
    if (units <= 1) return {c.k, static_cast<std::int32_t>(c.forme.size())};
    if (mixed) {
        const GridCell end = grid.unit(first + units - 1);
        return {c.k, end.k + static_cast<std::int32_t>(end.forme.size()) - c.k};
    }
    // Forms are counted as joined by one separator: lengths 5, 2 and 5 start at 2 + 5 = 7 and end
    // at 14. The mixed case above measures real offsets instead.
    std::int64_t joined = units - 1 + static_cast<std::int64_t>(c.forme.size());
    for (std::int64_t k = 1; k < units; ++k) joined += static_cast<std::int64_t>(grid.unit(first + k).forme.size());
    return {c.k, static_cast<std::int32_t>(joined)};
}

bool record_matches(const Item& item, const RecordTag& t, bool casse) {
    switch (item.kind) {
        case 'l':
            // The keys suffice here, without their ligature variants, because same_lemma reads a
            // ligature as two letters.
            return std::any_of(item.keys.begin(), item.keys.end(), [&](const std::string& key) { return same_lemma(t.lemme, key); });
        case 'c':
            if (item.categorie.empty() && item.flexion.empty()) return false;
            // The strict size test keeps the index of the underscore from going below zero. For
            // "grand_ADJ" and "ADJ" it is 9 - 3 - 1 = 5, the underscore.
            if (!item.categorie.empty() &&
                !(t.lemme.size() > item.categorie.size() && t.lemme.ends_with(item.categorie) &&
                  t.lemme[t.lemme.size() - item.categorie.size() - 1] == '_'))
                return false;
            return item.flexion.empty() || contains(t.code_x, item.flexion);
        default: return casse ? t.forme == item.text : lowers_to(t.forme, item.folded);
    }
}

bool left_out_of_index(std::string_view forme) { return corpus_word_key(forme).classe_lettre == 0; }

// Checks that the index counts a record tag as often as the record does, by its own entry or by
// the sum of its twins: twins of 3 and 2 fit a frequency of 5.
bool record_tag_fits(const ExplorationTables& tables, const RecordTag& t) {
    if (t.ponctuation) return true;
    const TagEntry* e = find_tag(tables, t.balise, t.forme);
    if (e && e->frequence == t.frequence) return true;
    // The record takes its tags from the pages, the index from the per-text lexicons, which key a word
    // as the tagged text writes it: a corrected word (fz=, fx=) or a compound (flex=) is held under
    // tags that the pages write as this one. Those tags carry its form; together they count it.
    std::int64_t held = 0;
    std::string scratch;
    const auto add_twins = [&](std::string_view key) {
        const KeyEntry* form = tables.find_form(key);
        if (!form) return;
        for_each_tag(form->balises, [&](std::string_view tag) {
            if (rebuilt_tag(tag, scratch) != t.balise) return;
            if (const TagEntry* twin = find_tag(tables, tag, t.forme)) held += twin->frequence;
        });
    };
    add_twins(t.forme);
    // The folded key is skipped when it equals the form, or every twin would be counted twice.
    if (const std::string folded = lowered(t.forme); folded != t.forme) add_twins(folded);
    // Once a twin is found the sum alone decides; absence is accepted only for a form of letter
    // class 0 that has no entry.
    if (held > 0) return held == t.frequence;
    return !e && left_out_of_index(t.forme);
}

}  // namespace vd::query
