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
#include "toolkit/token_tags.h"

namespace vd {

struct DictionaryCounts {
    std::int64_t nb_etiquetages_univoques = 0;  // tokens tagged from an entry whose lemma field holds no "/"
    std::int64_t nb_etiquetages_pluriels = 0;   // tokens tagged from an entry whose lemma field holds "/"
    std::int64_t nb_formes_non_identifiees = 0; // word tokens left without l=
};

// Where the tokens of a line that the dictionary application wrote stand in it, and the parse of
// their tags where it is known, so that the context pass takes the line without cutting and parsing it
// again. Offsets count from the start of the written line.
struct WrittenLine {
    struct Token {
        std::size_t tag_begin = 0, tag_end = 0, gap_end = 0;
        bool parsed = false;  // the offsets below hold the tag's f=, l= and x= values
        std::size_t form_begin = 0, form_end = 0, lemma_begin = 0, lemma_end = 0, x_begin = 0, x_end = 0;
    };
    std::size_t head_end = 0;
    std::vector<Token> tokens;
    // False when cutting the written line could find other tokens than those written (a token removed
    // with the text after it, a tag written with a "<" or ">" inside): the line is then cut again.
    bool exact = true;
};

class DictionaryApplication {
public:
    // The table must stay as it is while the application is used: its answers are remembered.
    explicit DictionaryApplication(const DictionaryTable& table) : table_(table) {}

    // Appends the rewritten text to `out`: each line that is not empty rewritten and followed by CR LF;
    // empty lines are dropped.
    void rewrite_text(std::string_view text, std::string& out);

    // Appends the rewritten line, without a line end. With `written`, `out` must be empty: the tokens
    // written are recorded there.
    void rewrite_line(std::string_view line, std::string& out, WrittenLine* written = nullptr);

    const DictionaryCounts& counts() const { return counts_; }
    void reset_counts() { counts_ = {}; }

private:
    // The words met lately and what the dictionary gives them, so that the words a text repeats are
    // answered from a small table that stays in the processor's cache rather than from the dictionary's
    // large one. A slot holds the word (up to form_size bytes, compared whole), its entry (or none) and,
    // for an entry of one reading, the ending written after its form, which depends on nothing else.
    struct Memo {
        static constexpr std::size_t form_size = 17;
        static constexpr std::size_t ending_size = 32;
        static constexpr std::uint8_t empty = 255;
        std::uint32_t hash = 0;
        std::uint8_t form_length = empty;
        std::uint8_t ending_length = 0;  // 0: no fixed ending
        char form[form_size] = {};
        const DictionaryEntry* entry = nullptr;
        char ending[ending_size] = {};
    };
    static constexpr std::size_t nb_memos = 4096;

    // The entry of `mot` as DictionaryTable::find gives it; `ending` set to its fixed ending when the
    // entry has one reading and the ending is remembered, empty otherwise.
    const DictionaryEntry* find(std::string_view mot, std::string_view& ending);

    // Appends the ending that follows "<M f=" & form for a dictionary entry; `after_stop`: the previous
    // token of the line holds "f=.", "f=?" or "f=!".
    void append_ending(std::string& out, std::string_view form, const DictionaryEntry& entry, bool after_stop);

    const DictionaryTable& table_;
    DictionaryCounts counts_;
    LineSplit split_;
    std::vector<std::string_view> lines_;
    std::string mot;
    std::vector<Memo> memos_;
    std::string scratch_;
    PlainTag plain_;
};

}  // namespace vd
