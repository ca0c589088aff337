#pragma once
// The context lists of the context pass, read from the folder utilitaires of the resource folder:
// - "preverb.txt", "prenom.txt", "prevernom.txt": context entries (one or more words joined by blanks)
//   that stand before a verb (FORM TAB A TAB B), before a noun (FORM TAB A) or before either
//   (FORM TAB A TAB B TAB C); an entry ending in "e" also stands elided (the "e" replaced by "'");
// - "POSTCLIT_DESAMB.txt": the verb class that a post-clitic gives the verb before it (KEY TAB VALUE);
// - "CATEGORIES_DE_VERBES_.txt": after a header line, VERB TAB C2 TAB C3 TAB C4, each column marked by
//   "x"; the marked columns give the verb's class code 1 to 7.
// Every look-up answers in constant time and finds the first record of its key, as a scan in file
// order would. Empty lines hold no record.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/text.h"
#include "tagging/autotag/text_map.h"
#include "toolkit/bucket_keys.h"

namespace vd {

class FileSystem;

// A code of the context lists read as a number when it is all decimal digits, nothing otherwise.
std::optional<std::int64_t> code_number(std::string_view code);

struct ContextEntry {
    std::int32_t nature_entree = 0;  // 1 before a verb, 2 before a noun, 3 before either
    std::string trait_nominal;       // A: the gender and number the noun must have (1 to 8)
    std::string trait_verbal_1;      // B: the verb forms allowed
    std::string trait_verbal_2;      // C: the verb classes excluded (1 to 3)
};

class ContextResources {
public:
    // Replaces the lists by the five files of the utilities folder of the resource folder on drive
    // `lettre_lecteur`, each read whole. Throws vd::Failure for a missing file and for a record lacking a
    // field (naming the file and the line).
    void load(const FileSystem& files, std::string_view lettre_lecteur);

    // The same from texts already read; `file` names the text in failures. The context files are given
    // in the order preverb, prenom, prevernom; the vocabulary follows every entry added.
    void add_context_entries(std::string_view text, std::int32_t nature, std::string_view file);
    void add_postclitics(std::string_view text, std::string_view file);
    void add_verb_classes(std::string_view text, std::string_view file);
    void clear();

    // The first entry equal to `words` among the entries filed under the letter class of `words`.
    const ContextEntry* find_entry(std::string_view words) const;
    // Whether `word` is one of the blank-separated words of the entries (those of letter class 0 aside).
    bool in_vocabulary(std::string_view word) const { return vocabulary_.find(word) != vocabulary_.end(); }
    // The VALUE of the first post-clitic KEY equal to `form`.
    std::optional<std::string_view> postclitic_class(std::string_view form) const;
    // The class code (1 to 7) of the first line of the verb list naming `verb`.
    std::optional<std::int32_t> verb_class(std::string_view verb) const;

    std::size_t nb_entries() const { return nb_entries_; }

private:
    void add_entry(std::int32_t letter_class, std::string_view form, const ContextEntry& entry);

    std::array<TextMap<ContextEntry>, nb_letter_classes> entries_;  // by letter class
    std::unordered_set<std::string, TextHash, std::equal_to<>> vocabulary_;
    TextMap<std::string> postclitics_;
    TextMap<std::int32_t> verbs_;
    std::size_t nb_entries_ = 0;
};

}  // namespace vd
