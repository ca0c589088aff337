/*
 * Merges one encoded contribution into the first line of its form, or appends a line when the form
 * has none. The line is cut into analyses, and each is compared with the contribution by lemma
 * code, then by category, which selects a table rule, a widening of the flexion, or nothing. These
 * steps edit the analyses in place and note whether one of them covers the contribution. The line
 * is then rebuilt from them, with the contribution's own analysis inserted only when it is not
 * covered, and put back over the old one.
 */
#include "dictionaries/merge.h"

#include "platform/text.h"

namespace vd {

namespace {

using Analysis = MergeResult::Analysis;

// What a category rule makes of the analysis it meets.
enum class Becomes {
    // The analysis keeps its text, but the rule still leaves its remark and may still cover the
    // contribution.
    unchanged,
    new_flexion,       // the contribution's lemma code, ".R:" and the contribution's flexion
    existing_flexion,  // the contribution's lemma code, ".R:" and the analysis's own flexion
};

// One row of the conflict tables: it applies when the contribution has category `contribution` and
// the analysis met has category `existing`. The direction matters, as J against SF and SF against
// J are separate rows with different remarks.
struct CategoryRule {
    std::string_view contribution;  // C
    std::string_view existing;      // Cj
    std::string_view remark;
    Becomes becomes;
    bool covers;  // sets both the covered and the reported flags
};

// The lemma codes differ.
constexpr CategoryRule other_lemma_rules[] = {
    {"J", "SF", "0JSF", Becomes::new_flexion, true},
    {"R", "SF", "0RSF", Becomes::new_flexion, true},
    {"SF", "J", "0SFJ", Becomes::existing_flexion, true},
    {"SF", "R", "0SFR", Becomes::unchanged, true},
};

// Same lemma code, other category.
constexpr CategoryRule same_lemma_rules[] = {
    {"J", "R", "2JR", Becomes::unchanged, true},
    {"J", "SM", "1JSM", Becomes::new_flexion, true},
    {"J", "SF", "0JSF", Becomes::new_flexion, true},
    {"SM", "J", "1SMJ", Becomes::existing_flexion, true},
    {"SM", "R", "2SMR", Becomes::unchanged, true},
    {"SM", "SF", "2SMSF", Becomes::unchanged, false},
    {"SF", "R", "0SFR", Becomes::unchanged, true},
    {"SW", "R", "0SFR", Becomes::unchanged, true},
    {"SF", "J", "0SFJ", Becomes::existing_flexion, true},
    {"SW", "J", "0SFJ", Becomes::existing_flexion, true},
    {"SF", "SM", "2SFSM", Becomes::unchanged, false},
    {"SW", "SM", "2SFSM", Becomes::unchanged, false},
    {"R", "SF", "0RSF", Becomes::new_flexion, true},
    {"R", "J", "1RJ", Becomes::new_flexion, true},
    {"R", "SM", "1RSM", Becomes::new_flexion, true},
};

// Returns the first row that matches both categories, or null when the pair has no rule. The
// pointer leads into a constexpr table at namespace scope, so it stays valid.
template <std::size_t N>
const CategoryRule* find_rule(const CategoryRule (&rules)[N], std::string_view c, std::string_view cj) {
    for (const CategoryRule& rule : rules)
        if (rule.contribution == c && rule.existing == cj) return &rule;
    return nullptr;
}

bool is_pair(char a, char b, char x, char y) { return (a == x && b == y) || (a == y && b == x); }
// The range runs to 9 rather than 3 because merged_person writes 7, 8 and 9, and a flexion widened
// by an earlier merge must still be recognised as a finite form.
bool is_person_digit(std::string_view flexion) {
    return !flexion.empty() && flexion.front() >= '1' && flexion.front() <= '9';
}

// The person of two finite forms: 1 and 2 give 7, 1 and 3 give 8, 2 and 3 give 9.
char merged_person(char n, char e) {
    if (is_pair(n, e, '1', '2')) return '7';
    if (is_pair(n, e, '1', '3')) return '8';
    if (is_pair(n, e, '2', '3')) return '9';
    // Equal persons and an existing person that is already merged end here and keep the existing
    // digit.
    return e;
}

// The tense letter that stands for the existing tense `e` and the contribution's tense `n` together.
char merged_tense(char n, char e) {
    // The existing letter may itself come from an earlier merge: 'i' over 'a' gives 'n', and a
    // later 'c' over that 'n' gives 'q'. The table is not symmetric, so the order of the arguments
    // matters.
    switch (n) {
        case 'a':
            if (e == 'c') return 'j';
            if (e == 'e') return 'k';
            if (e == 'z') return 'n';
            if (e == 'g' || e == 'r') return 't';
            break;
        case 'b':
            if (e == 'e') return 'o';
            break;
        case 'c':
            if (e == 'a') return 'j';
            if (e == 'z' || e == 'n') return 'q';
            break;
        case 'e':
            if (e == 'a') return 'k';
            if (e == 'z' || e == 'k') return 'l';
            if (e == 'b') return 'o';
            if (e == 'g') return 'r';
            break;
        case 'g':
            if (e == 'e') return 'r';
            if (e == 'a' || e == 'k') return 't';
            break;
        case 'i':
            if (e == 'a') return 'n';
            if (e == 'e' || e == 'k') return 'l';
            if (e == 'c' || e == 'j') return 'q';
            break;
        default:
            break;
    }
    // A pair without an entry keeps the existing tense.
    return e;
}

// Same lemma code and category: whether the existing flexion `e` accounts for the contribution's `n`,
// after widening it where the category allows.
bool widen_flexion(std::string_view category, std::string_view n, std::string& e, ParticipleRule participles) {
    if (e == n) return true;
    if (category == "SF" || category == "SM" || category == "SW") {
        // Singular and plural of a noun fold into "x", the mark for both numbers.
        if ((e == "s" && n == "p") || (e == "p" && n == "s")) {
            e = "x";
            return true;
        }
        return false;
    }
    if (category == "J" || category == "R") {
        // front() and back() below need at least one character on both sides.
        if (n.empty() || e.empty()) return false;
        if (is_pair(n.front(), e.front(), 'm', 'f')) {
            // The number is read before `e` is overwritten: "ms" against an existing "fs" gives
            // "xs".
            const char number = e.back();
            e = "x";
            e += number;
            return true;
        }
        if (is_pair(n.back(), e.back(), 's', 'p')) {
            // The gender letter stays and the number becomes "x": "mp" against an existing "ms"
            // gives "mx".
            e.resize(1);
            e += 'x';
            return true;
        }
        return false;
    }
    if (category == "V") {
        if (!is_person_digit(n)) {
            // In joined mode "yms" against an existing "3a" gives "3a+yms". In apart mode it is
            // not covered and gets an analysis of its own.
            if (participles == ParticipleRule::joined && n.starts_with('y')) {
                e += '+';
                e += n;
                return true;
            }
            return false;
        }
        if (!is_person_digit(e)) return false;
        // The person is the first character and the tense the last, and each is merged separately:
        // "1a" against an existing "3e" gives "8k", 8 for persons 1 and 3 and 'k' for tenses 'a'
        // and 'e'.
        e.front() = merged_person(n.front(), e.front());
        e.back() = merged_tense(n.back(), e.back());
        return true;
    }
    return false;
}

// "L.R:" and a flexion, the ":" written even when the flexion is empty.
void combined_analysis(std::string_view lemma_code, std::string_view flexion, std::string& out) {
    // `out` is overwritten first, so neither argument may be a view into it. The callers pass an
    // analysis's `text` as `out` and take the flexion from a separate string.
    out.assign(lemma_code);
    out += ".R:";
    out += flexion;
}

// Cuts `text` (the analyses of a line) at every "/" into `analyses`; false when one has no ".".
bool read_analyses(std::string_view text, std::vector<Analysis>& analyses) {
    analyses.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string_view piece =
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const std::size_t dot = piece.find('.');
        // An empty piece, as left by "//" or a final "/", also ends here. The analyses read so far
        // stay in the vector, and the caller must not use them.
        if (dot == std::string_view::npos) return false;
        const std::string_view after = piece.substr(dot + 1);
        const std::size_t colon = after.find(':');
        Analysis& a = analyses.emplace_back();
        a.text.assign(piece);
        // The lemma code and the category are views into the caller's line, while the flexion and
        // the text are copies, since the merge edits those two. "1r.V:yfs" splits into "1r", "V"
        // and "yfs".
        a.lemma_code = piece.substr(0, dot);
        a.category = after.substr(0, colon);
        if (colon == std::string_view::npos) a.flexion.clear();
        else a.flexion.assign(after.substr(colon + 1));
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

void FUSIONNER_APPORT(SimpleFormDictionary& dico, const BucketKey& key, const EncodedContribution& c,
                      ParticipleRule participles, MergeResult& result) {
    // `result` is reused between calls, so what an earlier contribution left is cleared before the
    // first return.
    result.remarks.clear();
    result.reported = false;
    result.unreadable.clear();

    // Looks at all the lines of the form, whereas the merge further down reads and changes only
    // the first one.
    if (dico.holds(key, c.forme, c.ligne_dico)) {
        result.outcome = MergeOutcome::identical;
        return;
    }
    const std::size_t at = dico.find_form(key, c.forme);
    if (at == SimpleFormDictionary::npos) {
        dico.append(key, c.ligne_dico);
        result.outcome = MergeOutcome::absent;
        return;
    }

    // Views into the analyses' texts stay valid while `line` is not touched: keep a copy of the line.
    result.line.assign(dico.lines(key)[at]);
    const std::string_view line = result.line;
    auto& analyses = result.analyses;
    // The offset skips the form and its comma, which find_form guarantees at the start of the
    // line.
    if (!read_analyses(line.substr(c.forme.size() + 1), analyses)) {
        result.outcome = MergeOutcome::unreadable_line;
        result.unreadable.assign(line);
        return;
    }

    bool covered = false;
    // The loop does not stop at the first analysis that covers the contribution, so one
    // contribution can widen or convert several and leave several remarks.
    for (Analysis& a : analyses) {
        const CategoryRule* rule = nullptr;
        if (a.lemma_code != c.code_lemme) {
            rule = find_rule(other_lemma_rules, c.categorie, a.category);
        } else if (a.category != c.categorie) {
            rule = find_rule(same_lemma_rules, c.categorie, a.category);
        } else {
            if (widen_flexion(a.category, c.code_x, a.flexion, participles)) covered = true;
            // The text is rebuilt from its parts because widen_flexion changes only the flexion.
            // This happens without widening too, so an analysis ending in a bare ":" loses it.
            std::string rewritten(a.lemma_code);
            rewritten += '.';
            rewritten += a.category;
            if (!a.flexion.empty()) {
                rewritten += ':';
                rewritten += a.flexion;
            }
            a.text = std::move(rewritten);
            continue;
        }
        if (rule == nullptr) continue;
        // The remark views a string literal of the table, so it outlives this call.
        result.remarks.push_back(rule->remark);
        // The SM and SF pairs do not cover: they leave a remark, yet the contribution is still
        // inserted as a reading of its own unless another analysis covers it.
        if (rule->covers) {
            covered = true;
            result.reported = true;
        }
        // With lemma code "0", a contribution J "ms" turns "0.SM:s" into "0.R:ms"; the other way
        // round, SM "s" against "0.J:ms" keeps the existing flexion and also gives "0.R:ms".
        if (rule->becomes == Becomes::new_flexion) combined_analysis(c.code_lemme, c.code_x, a.text);
        else if (rule->becomes == Becomes::existing_flexion) combined_analysis(c.code_lemme, a.flexion, a.text);
    }

    std::string rebuilt(c.forme);
    rebuilt += ',';
    // A covered contribution starts out as inserted, which keeps its analysis out of the line.
    bool inserted = covered;
    bool first = true;
    const auto add = [&](std::string_view text) {
        if (!first) rebuilt += '/';
        rebuilt += text;
        first = false;
    };
    for (const Analysis& a : analyses) {
        // The new analysis goes before the first one that sorts after it. The existing ones are
        // not sorted again, even if widening changed their text.
        if (!inserted && compare_codes(a.text, c.analyse) > 0) {
            add(c.analyse);
            inserted = true;
        }
        add(a.text);
    }
    if (!inserted) add(c.analyse);
    // replace() throws unless the new line has the same form, which holds because `rebuilt` begins
    // with `c.forme` and a comma.
    dico.replace(key, at, rebuilt);
    result.outcome = covered ? MergeOutcome::existing_interpretation : MergeOutcome::new_interpretation;
}

}  // namespace vd
