#pragma once
// What the context pass knows of the line in hand and of the word under work.
//
// The token window holds the line's tokens at positions 6 to n + 5, behind five placeholder positions
// (tag "*", form "#", lemma "¤") and before five more (tag, form, lemma and inflection "*"), so that a rule
// can look four tokens back and two ahead without testing the line's bounds. For each position: the tag,
// the text after it, the form (a word's f= value as written; "#" for any other token), the l= value (for
// a word or a compound; "#" for punctuation, "¤" for anything else) and the x= value.
//
// The readings are the analyses of an ambiguous word's l= value, each with its agreement code, its
// LEMME_CATEGORIE and the tag that settles the word on it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

namespace vd {

class TokenWindow {
public:
    static constexpr std::size_t pads = 5;

    // Fills the window from a line cut by the tagging window's splitter; views point into that line.
    // `parsed`, when given, holds for each token the parse of its tag when `known` is not 0 for it, so
    // that a tag parsed already is not parsed again.
    void assign(const LineSplit& split, const std::vector<ParsedTag>* parsed = nullptr,
                const std::vector<std::uint8_t>* known = nullptr);

    std::size_t nb_tokens() const { return n_; }
    // Position of the line's last token (n + 5).
    std::size_t last() const { return n_ + pads; }

    // Copies `text` into storage that lives until the next assign, for a rewritten tag or lemma.
    std::string_view keep(std::string_view text);

    std::string_view head;  // the text before the first token
    // Indexed by position, 0 to n + 10 (position 0 is not used).
    std::vector<std::string_view> tags, gaps, forms, lemmas, flexions;

private:
    std::size_t n_ = 0;
    std::deque<std::string> kept_;
    std::size_t nb_kept_ = 0;
};

struct Reading {
    std::string_view analysis;     // as written in the l= value (a view into it)
    std::string code;              // agreement code: "SFp", "Jms", "V3", "Vy1s", "D"...
    std::string lemme_categorie;   // lemma (from the form lower-cased) "_" category
    std::string candidate_tag;     // "<M f=form l=lemma_CAT x=code >"
};

// The agreement code of one analysis with its first "." at `dot`: a verb "V" and the first character of
// its inflection code ("V" and three characters for a participle "y"), a noun its category letter,
// gender and number, an adjective or noun-adjective its letter and two characters of inflection, any
// other category its first letter. Sets `participle` for a "Vy" code.
void agreement_code(std::string_view analysis, std::size_t dot, std::string& code, bool& participle);

class Readings {
public:
    // Takes apart the l= value of the word written `form`. Returns false when an analysis holds no "." or
    // cuts more characters than the form has: such a value is left as it stands.
    bool assign(std::string_view form, std::string_view lvalue);

    std::size_t size() const { return n_; }
    const Reading& operator[](std::size_t i) const { return slots_[i]; }
    // Whether one reading has a participle code ("Vy...").
    bool has_participle() const { return has_participle_; }
    // Removes reading i; the later ones move up one place.
    void remove(std::size_t i);

private:
    std::vector<Reading> slots_;  // slots beyond n_ keep their buffers for the next word
    std::size_t n_ = 0;
    bool has_participle_ = false;
};

}  // namespace vd
