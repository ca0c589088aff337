/*
 * Parses tab-separated lists into keyed tables and answers look-ups on them. A load empties the
 * tables, reads five texts and hands each to the add method for its layout, which splits it into
 * lines, skips the empty ones and throws on a record short of fields. Context entries also feed a
 * vocabulary of their single words. Insertion never replaces a key already filed, so the order of
 * files and lines decides which duplicate wins. The add methods do not clear anything, so repeated
 * calls accumulate.
 */
#include "tagging/autotag/context_resources.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/list_run.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

namespace {

// The callers pass a zero-based index that also runs over the empty lines, so adding one gives the
// line's place in the text.
[[noreturn]] void missing_field(std::string_view file, std::size_t line_index) {
    throw Failure(std::string("ligne mal formée : champ absent"_w), std::string(file),
                  static_cast<long>(line_index + 1));
}

}  // namespace

std::optional<std::int64_t> code_number(std::string_view code) {
    // Eighteen digits at most, up to 999999999999999999, always fit in 64 signed bits, so the sum
    // below needs no overflow check.
    if (code.empty() || code.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : code) {
        if (c < '0' || c > '9') return std::nullopt;
        // "205" goes through 2, 20 and 205; leading zeros are accepted, so "042" gives 42.
        value = value * 10 + (c - '0');
    }
    return value;
}

void ContextResources::clear() {
    for (auto& bucket : entries_) bucket.clear();
    vocabulary_.clear();
    postclitics_.clear();
    verbs_.clear();
    nb_entries_ = 0;
}

void ContextResources::load(const FileSystem& files, std::string_view lettre_lecteur) {
    // Clearing comes first, so a failure further down leaves the lists empty or partly filled, not
    // as they were before the call.
    clear();
    const std::string utilities = resource_file(resource_prefix(lettre_lecteur), resource_paths::utilities);
    const auto read = [&](std::string_view name) {
        std::string path = path_in(utilities, name);
        return std::pair{files.read_file(path), path};
    };
    // Within a letter class, a form listed in an earlier file hides the same form in a later one.
    const std::pair<std::string_view, std::int32_t> context_files[] = {
        {"preverb.txt", 1}, {"prenom.txt", 2}, {"prevernom.txt", 3}};
    for (const auto& [name, nature] : context_files) {
        const auto [text, path] = read(name);
        add_context_entries(text, nature, path);
    }
    {
        const auto [text, path] = read("POSTCLIT_DESAMB.txt");
        add_postclitics(text, path);
    }
    {
        const auto [text, path] = read("CATEGORIES_DE_VERBES_.txt");
        add_verb_classes(text, path);
    }
}

void ContextResources::add_context_entries(std::string_view text, std::int32_t nature, std::string_view file) {
    // Fields after the form: preverb A B, prenom A, prevernom A B C.
    const std::size_t nb_fields = nature == 1 ? 3 : nature == 2 ? 2 : 4;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    StringSplit fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        DECOUPER_CHAINE(lines[i], "\t", fields);
        // The count includes the form itself; fields beyond it are ignored.
        if (fields.size() < nb_fields) missing_field(file, i);
        ContextEntry entry;
        entry.nature_entree = nature;
        if (nature == 1) {
            entry.trait_verbal_1 = fields[1];
            entry.trait_verbal_2 = fields[2];
        } else if (nature == 2) {
            entry.trait_nominal = fields[1];
        } else {
            entry.trait_nominal = fields[1];
            entry.trait_verbal_1 = fields[2];
            entry.trait_verbal_2 = fields[3];
        }
        // The class comes from the whole line and also serves the elided form, whereas find_entry
        // takes it from the words alone: an entry is found only where the two agree.
        const std::int32_t letter_class = CLE_ALPHA_LONGUEUR(lines[i]).classe_lettre;
        const std::string_view form = fields[0];
        add_entry(letter_class, form, entry);
        // Only the end of the entry is elided: "parce que" is also filed as "parce qu'", with the
        // same traits.
        if (form.ends_with('e')) {
            std::string elided(form.substr(0, form.size() - 1));
            elided.push_back('\'');
            add_entry(letter_class, elided, entry);
        }
    }
}

void ContextResources::add_entry(std::int32_t letter_class, std::string_view form, const ContextEntry& entry) {
    entries_[static_cast<std::size_t>(letter_class)].try_emplace(std::string(form), entry);
    // Counts every form added, elided ones and repeats included.
    ++nb_entries_;
    if (letter_class == 0) return;
    // "parce que" yields "parce", then "que" from the character after the blank; the last word has
    // no blank after it and ends the loop.
    for (std::size_t start = 0;;) {
        const std::size_t blank = form.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? form.size() : blank;
        const std::string_view word = form.substr(start, end - start);
        if (vocabulary_.find(word) == vocabulary_.end()) vocabulary_.emplace(word);
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
}

void ContextResources::add_postclitics(std::string_view text, std::string_view file) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::optional<TabPair> pair = split_tab_pair(lines[i]);
        if (!pair) missing_field(file, i);
        postclitics_.try_emplace(std::string(pair->cle), std::string(pair->valeur));
    }
}

void ContextResources::add_verb_classes(std::string_view text, std::string_view file) {
    // Marked columns C2, C3, C4 (bits 1, 2, 4) to the class code.
    constexpr std::int32_t codes[8] = {0, 1, 2, 5, 3, 6, 7, 4};
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    StringSplit fields;
    // Starts at 1 to pass over the header line; an empty text simply gives no turn.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        DECOUPER_CHAINE(lines[i], "\t", fields);
        if (fields.size() < 4) missing_field(file, i);
        // Marks in C2 and C4 give 1 + 4 = 5, and codes[5] is class 6. Only a field that is exactly
        // "x" counts.
        const unsigned marks =
            (fields[1] == "x" ? 1u : 0u) | (fields[2] == "x" ? 2u : 0u) | (fields[3] == "x" ? 4u : 0u);
        // An unmarked verb is not filed, so a later marked line for it can still be.
        if (marks == 0) continue;
        verbs_.try_emplace(std::string(fields[0]), codes[marks]);
    }
}

// The pointer leads into the table itself and must not be used after clear() or load().
const ContextEntry* ContextResources::find_entry(std::string_view words) const {
    const auto& bucket = entries_[static_cast<std::size_t>(CLE_ALPHA_LONGUEUR(words).classe_lettre)];
    const auto at = bucket.find(words);
    return at == bucket.end() ? nullptr : &at->second;
}

// The view refers to the stored value, so it too ends with clear() or load().
std::optional<std::string_view> ContextResources::postclitic_class(std::string_view form) const {
    const auto at = postclitics_.find(form);
    if (at == postclitics_.end()) return std::nullopt;
    return std::string_view(at->second);
}

std::optional<std::int32_t> ContextResources::verb_class(std::string_view verb) const {
    const auto at = verbs_.find(verb);
    if (at == verbs_.end()) return std::nullopt;
    return at->second;
}

}  // namespace vd
