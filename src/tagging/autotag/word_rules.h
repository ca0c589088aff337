#pragma once
// Rules that settle an ambiguous word from its neighbours on the line, for a few frequent cases: the
// negation ne ... pas, the forms est, soit, être and étaient of the verb être, proper-noun readings, and
// two-reading words (noun or participle, noun or something else) beside a noun or an auxiliary.
//
// Each rule looks at the token at position i of the window and either settles it, filling `out` with
// the tag to write at i, or leaves everything as it was and returns false. A rule that builds a tag of
// its own also gives the LEMME_CATEGORIE that the window's lemma at i takes; a rule that picks one of the
// readings gives that reading's tag and leaves the lemma alone.

#include <cstddef>
#include <string>

#include "tagging/autotag/token_window.h"

namespace vd {

struct RuleDecision {
    std::string tag;
    std::string lemma;      // the LEMME_CATEGORIE of `tag` when `own_tag`
    bool own_tag = false;
};

// "pas" after "ne"/"n'" (or "Ne"/"N'"), or up to three tokens after it when every token between is
// verb-like (a pronoun, verb, adverb or undecided grammatical word, or a post-clitic): the adverb.
bool REGLE_PAS(const TokenWindow& window, std::size_t i, RuleDecision& out);

// A capitalised word with a proper-noun reading becomes that proper noun (its lower-cased form, "_N").
// Otherwise its proper-noun readings are removed from `readings`; one reading left settles the word.
bool REGLE_NOM_PROPRE(const TokenWindow& window, std::size_t i, Readings& readings, RuleDecision& out);

// "est" after a pronoun, "en", a comma, "et", "l'" after a pronoun, or a capitalised word other than
// "Sud" and "Nord": the verb être, present.
bool REGLE_EST(const TokenWindow& window, std::size_t i, RuleDecision& out);

// "soit" in "quel(le)(s) que soit" or "quelque ... que soit": the verb être, subjunctive.
bool REGLE_SOIT(const TokenWindow& window, std::size_t i, RuleDecision& out);

// "être" after an adverb or a pronoun: the infinitive.
bool REGLE_ETRE(const TokenWindow& window, std::size_t i, RuleDecision& out);

// "étaient" before a participle or an adjective: the verb être, imperfect.
bool REGLE_ETAIENT(const TokenWindow& window, std::size_t i, RuleDecision& out);

// Two readings, a noun and a participle, after avoir, être, a noun or an adverb: the verb reading.
bool REGLE_PARTICIPE_NOM(const TokenWindow& window, std::size_t i, const Readings& readings, RuleDecision& out);

// Two readings of which one is a noun, beside a noun: the other reading.
bool REGLE_NOM_ADJACENT(const TokenWindow& window, std::size_t i, const Readings& readings, RuleDecision& out);

}  // namespace vd
