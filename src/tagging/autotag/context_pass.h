#pragma once
// The context pass: every word whose l= value still holds several analyses is settled, or narrowed, from
// the tokens around it on its line, and what stays ambiguous is entered into the index of ambiguous words.
//
// For each such word, in line order: the word rules; a verb class given by a following post-clitic
// ("-t-il", "-en", ...), which keeps the one reading of that class; for a word that neither settled, the
// agreement filter on its left context. One reading left rewrites the tag with its lemma, category and
// inflection code; several rewrite it with the shorter list. A settled word updates the window, so the
// words after it on the same line see the decision; the line is swept again while a sweep settles or
// narrows a word, so that a word whose rule reads its right neighbour sees that one's decision too, and a
// second pass over a tagged text changes nothing. Lines do not see one another.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tagging/autotag/ambiguity_index.h"
#include "tagging/autotag/context_resources.h"
#include "tagging/autotag/dictionary_application.h"
#include "tagging/autotag/token_window.h"
#include "tagging/autotag/word_rules.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

struct ContextCounts {
    std::int64_t nb_identifications = 0;   // words settled, by the rules or by a single reading left
    std::int64_t nb_simplifications = 0;   // words rewritten with fewer readings
    std::int64_t nb_cas_soumis = 0;        // ambiguous words met
    std::int64_t nb_positions = 0;         // tokens counted so far across the list
};

class ContextPass {
public:
    ContextPass(const ContextResources& resources, AmbiguityIndex& index) : resources_(resources), index_(&index) {}
    // The ambiguous words go to `log` instead, positions counted from the last reset_counts().
    ContextPass(const ContextResources& resources, AmbiguityLog& log) : resources_(resources), log_(&log) {}

    // Appends the rewritten text: its non-empty lines, each rewritten, joined by CR LF, with no line end
    // after the last.
    void rewrite_text(std::string_view text, std::string& out);

    // Appends the rewritten line, without a line end. Every token of the line counts one position.
    void rewrite_line(std::string_view line, std::string& out);
    // The same for a line the dictionary application has just written, taking its tokens from `written`
    // where they are certain to be those a cut of the line finds.
    void rewrite_line(std::string_view line, const WrittenLine& written, std::string& out);

    const ContextCounts& counts() const { return counts_; }
    void reset_counts() { counts_ = {}; }

private:
    void rewrite_window(std::string& out);
    // Works on the word at position i when it is ambiguous; true when it settled or lost readings.
    bool treat(std::size_t i, bool first_sweep);
    std::string_view verb_class(std::size_t i) const;
    void build_left_context(std::size_t i);

    const ContextResources& resources_;
    AmbiguityIndex* index_ = nullptr;
    AmbiguityLog* log_ = nullptr;
    ContextCounts counts_;

    LineSplit split_;
    std::vector<ParsedTag> parsed_;
    std::vector<std::uint8_t> known_;
    std::vector<std::string_view> lines_;
    TokenWindow window_;
    Readings readings_;
    RuleDecision decision_;
    std::vector<std::string> kept_;
    std::string mot;
    std::string contexte_gauche;
    std::string_view context_items_[TokenWindow::pads];
    std::string context_words_[TokenWindow::pads];
    std::string rewritten_;
    std::string shortened_;
    // By position: the l= value of a word the sweeps left ambiguous; empty for any other token.
    std::vector<std::string_view> left_;
    // By position: when the word was last treated, and when a treatment last changed it.
    std::vector<std::uint64_t> treated_at_, changed_at_;
};

}  // namespace vd
