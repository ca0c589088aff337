/*
 * Each rule reads the forms, lemmas, tags or flexions around position i and returns true once it
 * has filled `out`. The rules for a fixed word, such as REGLE_PAS or REGLE_EST, do not check that
 * the token at i is that word, so the caller has to pick the rule by the form. A result is either
 * a new tag with its lemma, built from the token's own form, or the candidate tag of a reading,
 * copied by settle_on_reading. Contexts are recognised by case-sensitive pieces such as "_P" or
 * "_V", found anywhere in the text searched.
 */
#include "tagging/autotag/word_rules.h"

#include <initializer_list>
#include <string_view>

#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/autotag/analysis_decoding.h"
#include "toolkit/case_rules.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

bool holds(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

bool holds_any(std::string_view text, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces)
        if (holds(text, piece)) return true;
    return false;
}

// Just these four spellings count: "NE" in full capitals is not matched.
bool is_ne(std::string_view form) { return form == "ne" || form == "n'" || form == "Ne" || form == "N'"; }

std::string lower_cased(std::string_view form) {
    std::string mot(form);
    MINUSCULISER(mot);
    return mot;
}

// A tag of the rule's own for the token at i: "<M k=" & k & " f=" & form & " l=" & lemma, then the
// inflection part `tail` (" x=3a >" or " >").
void settle_with_k(const TokenWindow& window, std::size_t i, std::string_view lemma, std::string_view tail,
                   RuleDecision& out) {
    // The k= and f= values are carried over from the token's present tag, so only the lemma and
    // the inflection are new. With k 12, form "est", lemma "être_V" and tail " x=3a >" the result
    // is "<M k=12 f=est l=être_V x=3a >".
    const ParsedTag parsed = ANALYSER_BALISE(window.tags[i]);
    out.tag.assign("<M k=");
    append_whole(out.tag, parsed.decalage_k);
    out.tag.append(" f=");
    out.tag.append(parsed.forme_balise);
    out.tag.append(" l=");
    out.tag.append(lemma);
    out.tag.append(tail);
    out.lemma.assign(lemma);
    out.own_tag = true;
}

void settle_on_reading(const Reading& reading, RuleDecision& out) {
    out.tag.assign(reading.candidate_tag);
    // Clearing the lemma keeps one left by an earlier decision from staying in an `out` that is
    // used again.
    out.lemma.clear();
    out.own_tag = false;
}

bool settle_as_etre(const TokenWindow& window, std::size_t i, std::string_view tail, RuleDecision& out) {
    settle_with_k(window, i, "être_V"_w, tail, out);
    return true;
}

}  // namespace

bool REGLE_PAS(const TokenWindow& window, std::size_t i, RuleDecision& out) {
    const auto verb_like = [&](std::size_t d) {
        return holds_any(window.lemmas[i - d], {"_P", "_O", "_V", ".V", "_A", ".A"}) ||
               window.forms[i - d].starts_with('-');
    };
    // The negation may stand one to four places back, and each token in between has to pass
    // verb_like; a single one that fails breaks the chain. With "n'" at i - 3, both i - 1 and i -
    // 2 are tested.
    const bool settled = is_ne(window.forms[i - 1]) || (is_ne(window.forms[i - 2]) && verb_like(1)) ||
                         (is_ne(window.forms[i - 3]) && verb_like(1) && verb_like(2)) ||
                         (is_ne(window.forms[i - 4]) && verb_like(1) && verb_like(2) && verb_like(3));
    if (!settled) return false;
    // The lemma is lower-cased while f= keeps its capitals: "Pas" gives f=Pas and l=pas_A.
    const std::string mot = lower_cased(ANALYSER_BALISE(window.tags[i]).forme_balise);
    settle_with_k(window, i, mot + "_A", " >", out);
    return true;
}

bool REGLE_NOM_PROPRE(const TokenWindow& window, std::size_t i, Readings& readings, RuleDecision& out) {
    const std::string_view form = window.forms[i];
    if (!form.empty() && in_capital_range(form.front())) {
        bool proper = false;
        for (std::size_t r = 0; r < readings.size(); ++r) proper = proper || holds(readings[r].analysis, ".N");
        if (!proper) return false;
        const std::string_view written = ANALYSER_BALISE(window.tags[i]).forme_balise;
        out.lemma = lower_cased(written);
        out.lemma.append("_N");
        // This tag has no k= value, unlike those of settle_with_k: "Paris" gives "<M f=Paris
        // l=paris_N >".
        out.tag.assign("<M f=");
        out.tag.append(written);
        out.tag.append(" l=");
        out.tag.append(out.lemma);
        out.tag.append(" >");
        out.own_tag = true;
        return true;
    }
    // The index moves on only when nothing is removed, since the next reading is then expected at
    // r. The shortened list stays with the caller even when the rule goes on to return false.
    for (std::size_t r = 0; r < readings.size();) {
        if (holds(readings[r].analysis, ".N")) readings.remove(r);
        else ++r;
    }
    if (readings.size() != 1) return false;
    settle_on_reading(readings[0], out);
    return true;
}

bool REGLE_EST(const TokenWindow& window, std::size_t i, RuleDecision& out) {
    const std::string_view previous_tag = window.tags[i - 1];
    const std::string_view previous_form = ANALYSER_BALISE(previous_tag).forme_balise;
    const std::string_view tail = " x=3a >";
    if (holds(previous_tag, "_P") || previous_form == "en" || previous_form == "," || previous_form == "et")
        return settle_as_etre(window, i, tail, out);
    const std::string_view before = window.forms[i - 1];
    if (holds(window.tags[i - 2], "_P") && before == "l'") return settle_as_etre(window, i, tail, out);
    // This has to come before the capital test, which "Sud" and "Nord" would pass: after "Sud" the
    // word is left undecided here, while after "Marie" it becomes the verb.
    if (before == "Sud" || before == "Nord") return false;
    if (!before.empty() && in_capital_range(before.front())) return settle_as_etre(window, i, tail, out);
    return false;
}

bool REGLE_SOIT(const TokenWindow& window, std::size_t i, RuleDecision& out) {
    if (window.forms[i - 1] != "que") return false;
    const std::string two_back = lower_cased(window.forms[i - 2]);
    const bool quel = two_back == "quel" || two_back == "quelle" || two_back == "quels" || two_back == "quelles";
    // With "quelque" exactly one token, whatever it is, stands before "que": in "quelque soin que
    // soit" they are at i - 3, i - 2 and i - 1.
    if (!quel && lower_cased(window.forms[i - 3]) != "quelque") return false;
    return settle_as_etre(window, i, " x=3e >", out);
}

bool REGLE_ETRE(const TokenWindow& window, std::size_t i, RuleDecision& out) {
    // The markers are looked for in the whole tag of the previous token, not in its lemma as
    // REGLE_PAS does.
    if (!holds_any(window.tags[i - 1], {"_A", "_P"})) return false;
    return settle_as_etre(window, i, " x=f >", out);
}

bool REGLE_ETAIENT(const TokenWindow& window, std::size_t i, RuleDecision& out) {
    if (!holds(window.flexions[i + 1], "y") && !holds_any(window.lemmas[i + 1], {":y", "J", "R"})) return false;
    return settle_as_etre(window, i, " x=6b >", out);
}

bool REGLE_PARTICIPE_NOM(const TokenWindow& window, std::size_t i, const Readings& readings, RuleDecision& out) {
    if (readings.size() != 2) return false;
    const std::size_t verb = readings[0].code.starts_with('V') ? 0 : 1;
    // The two indexes are 0 and 1, so 1 - verb is the remaining one: codes "S" then "V" give verb
    // 1 and other 0.
    const std::size_t other = 1 - verb;
    if (!readings[other].code.starts_with('S')) return false;
    if (!holds_any(window.lemmas[i - 1], {"avoir", "être"_w, "_S", "_A"})) return false;
    settle_on_reading(readings[verb], out);
    return true;
}

bool REGLE_NOM_ADJACENT(const TokenWindow& window, std::size_t i, const Readings& readings, RuleDecision& out) {
    if (readings.size() != 2) return false;
    const std::size_t chosen = readings[0].code.starts_with('S') ? 1 : 0;
    // A chosen reading whose tag also carries "_S" is a noun too, so picking it would not decide
    // between a noun and something else.
    if (holds(readings[chosen].candidate_tag, "_S")) return false;
    // A noun after the word counts only while i is below window.last().
    const bool noun_after = holds(window.lemmas[i + 1], "_S") && i < window.last();
    if (!noun_after && !holds(window.lemmas[i - 1], "_S")) return false;
    settle_on_reading(readings[chosen], out);
    return true;
}

}  // namespace vd
