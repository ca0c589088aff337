#pragma once
// Dictionary application: every word token of a tagged text that has a form and no analysis yet receives
// its analyses from the simple-form dictionary.
//
// A tag found in the dictionary is rebuilt as "<M f=" & its form & an ending chosen from the entry: one
// reading ("l=lemma_CAT x=code"), several analyses joined by "/", a one-reading code, or a proper noun
// ("l=paris_N") for a capitalised word inside a sentence. A form made only of digits and ":/,+-%" that the
// dictionary lacks becomes a number ("l=12,5_U"). Every other token is kept as it is; a token "<M >" is
// removed with the text after it. Lines are rewritten in one pass over their tokens, with no allocation
// per token once the buffers are warm.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tagging/autotag/dictionary_table.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

struct DictionaryCounts {
    std::int64_t nb_etiquetages_univoques = 0;  // tokens tagged from an entry whose lemma field holds no "/"
    std::int64_t nb_etiquetages_pluriels = 0;   // tokens tagged from an entry whose lemma field holds "/"
    std::int64_t nb_formes_non_identifiees = 0; // word tokens left without l=
};

class DictionaryApplication {
public:
    explicit DictionaryApplication(const DictionaryTable& table) : table_(table) {}

    // Appends the rewritten text to `out`: each line that is not empty rewritten and followed by CR LF;
    // empty lines are dropped.
    void rewrite_text(std::string_view text, std::string& out);

    // Appends the rewritten line, without a line end.
    void rewrite_line(std::string_view line, std::string& out);

    const DictionaryCounts& counts() const { return counts_; }
    void reset_counts() { counts_ = {}; }

private:
    // Appends the ending that follows "<M f=" & form for a dictionary entry; `after_stop`: the previous
    // token of the line holds "f=.", "f=?" or "f=!".
    void append_ending(std::string& out, std::string_view form, const DictionaryEntry& entry, bool after_stop);

    const DictionaryTable& table_;
    DictionaryCounts counts_;
    LineSplit split_;
    std::vector<std::string_view> lines_;
    std::string mot_;
};

}  // namespace vd
