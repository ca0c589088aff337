#include "tagging/autotag/context_pass.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"
#include "tagging/autotag/agreement_filter.h"
#include "tagging/autotag/analysis_decoding.h"
#include "tagging/autotag/tag_attributes.h"
#include "toolkit/case_rules.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

// The verb readings that a post-clitic class keeps: prefixes of their agreement codes.
std::string_view class_prefixes(std::string_view verb_class) {
    if (verb_class == "1") return "V1 V7 V9";
    if (verb_class == "2") return "V2 V7";
    if (verb_class == "3") return "V3 V9";
    if (verb_class == "6") return "V6";
    if (verb_class == "245") return "V5 V4";
    return {};
}

bool begins_with_prefix(std::string_view prefixes, std::string_view code) {
    while (!prefixes.empty()) {
        const std::size_t blank = prefixes.find(' ');
        if (code.starts_with(prefixes.substr(0, blank))) return true;
        if (blank == std::string_view::npos) break;
        prefixes.remove_prefix(blank + 1);
    }
    return false;
}

bool holds(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

// The category code that a settled word brings into the left context; empty when the word ends it.
std::string_view context_code(std::string_view lemma) {
    if (holds(lemma, "/")) return {};
    const std::size_t underscore = lemma.rfind('_');
    if (underscore == std::string_view::npos) return {};
    const std::string_view category = lemma.substr(underscore + 1);
    if (category.starts_with("BX") || category.starts_with("BI")) return category.substr(0, 2);
    if (category.starts_with('B')) return "B";
    if (category.starts_with("CS")) return "CS";
    if (category.starts_with('D')) return lemma.ends_with('S') ? "DS" : lemma.ends_with('P') ? "DP" : "D";
    if (category == "P") return "P";
    return {};
}

}  // namespace

void ContextPass::rewrite_text(std::string_view text, std::string& out) {
    split_lines(text, lines_);
    bool first = true;
    for (const std::string_view line : lines_) {
        if (line.empty()) continue;
        if (!first) out.append("\r\n");
        first = false;
        rewrite_line(line, out);
    }
}

void ContextPass::rewrite_line(std::string_view line, std::string& out) {
    split_tagged_line(line, line_split_tagging, split_);
    window_.assign(split_);
    rewrite_window(out);
}

void ContextPass::rewrite_line(std::string_view line, const WrittenLine& written, std::string& out) {
    if (!written.exact) return rewrite_line(line, out);
    split_.tags.clear();
    split_.gaps.clear();
    split_.trailing = {};
    parsed_.resize(written.tokens.size());
    known_.resize(written.tokens.size());
    split_.gaps.push_back(line.substr(0, written.head_end));
    const auto piece = [&](std::size_t begin, std::size_t end) { return line.substr(begin, end - begin); };
    for (std::size_t t = 0; t < written.tokens.size(); ++t) {
        const WrittenLine::Token& token = written.tokens[t];
        split_.tags.push_back(piece(token.tag_begin, token.tag_end));
        split_.gaps.push_back(piece(token.tag_end, token.gap_end));
        known_[t] = token.parsed;
        if (token.parsed) {
            ParsedTag& parsed = parsed_[t];
            parsed.balise = split_.tags.back();
            parsed.forme_balise = piece(token.form_begin, token.form_end);
            parsed.lemme_balise = piece(token.lemma_begin, token.lemma_end);
            parsed.code_x = piece(token.x_begin, token.x_end);
        }
    }
    window_.assign(split_, &parsed_, &known_);
    rewrite_window(out);
}

void ContextPass::rewrite_window(std::string& out) {
    const std::size_t first = TokenWindow::pads + 1;
    left_.assign(window_.last() + 1, {});
    // A word is treated in line order, seeing the decisions on its left; some rules also read the words
    // on its right, which may be settled only later in the sweep. The line is swept again while a sweep
    // settles or narrows a word, so that what a word's right neighbours became counts too: otherwise a
    // second pass over the tagged text would settle what the first left, and rerunning the pass on a
    // corpus would change texts it had already tagged.
    // A word is treated again only when a token its rules read (five back, two ahead) or the word
    // itself changed since its last treatment: the others would come out as they are.
    treated_at_.assign(window_.last() + 1, 0);
    changed_at_.assign(window_.last() + TokenWindow::pads + 1, 0);
    std::uint64_t stamp = 1;
    const auto sweep = [&](std::size_t i, bool first_sweep) {
        treated_at_[i] = stamp;
        if (treat(i, first_sweep)) changed_at_[i] = ++stamp;
    };
    for (std::size_t i = first; i <= window_.last(); ++i) sweep(i, true);
    for (std::uint64_t before = 1; before != stamp;) {
        before = stamp;
        for (std::size_t i = first; i <= window_.last(); ++i) {
            if (left_[i].empty()) continue;
            std::uint64_t latest = 0;
            for (std::size_t k = i - TokenWindow::pads; k <= i + 2; ++k) latest = std::max(latest, changed_at_[k]);
            if (latest > treated_at_[i]) sweep(i, false);
        }
    }
    out.append(window_.head);
    for (std::size_t i = first; i <= window_.last(); ++i) {
        ++counts_.nb_positions;
        if (!left_[i].empty()) {
            if (log_)
                log_->enter(window_.forms[i], left_[i], counts_.nb_positions);
            else
                index_->enter(window_.forms[i], left_[i], counts_.nb_positions);
        }
        out.append(window_.tags[i]);
        out.append(window_.gaps[i]);
    }
}

std::string_view ContextPass::verb_class(std::size_t i) const {
    if (i >= window_.last() || !window_.forms[i + 1].starts_with('-')) return {};
    const std::string_view next = window_.forms[i + 1];
    if (next != "-t") return resources_.postclitic_class(next).value_or(std::string_view{});
    if (i + 1 >= window_.last()) return {};
    return window_.forms[i + 2] == "-en" ? "2" : "3";
}

void ContextPass::build_left_context(std::size_t i) {
    std::size_t nb_items = 0;
    for (std::size_t k = 1; k <= TokenWindow::pads && k < i; ++k) {
        std::string& w = context_words_[k - 1];
        w.assign(window_.forms[i - k]);
        MINUSCULISER(w);
        if (w.empty()) break;
        if (resources_.in_vocabulary(w)) {
            context_items_[nb_items++] = w;
            continue;
        }
        if (w == "#") break;
        const std::string_view code = context_code(window_.lemmas[i - k]);
        if (code.empty()) break;
        context_items_[nb_items++] = code;
    }
    contexte_gauche.clear();
    for (std::size_t item = nb_items; item-- > 0;) {
        contexte_gauche.append(context_items_[item]);
        if (item > 0) contexte_gauche.push_back(' ');
    }
}

bool ContextPass::treat(std::size_t i, bool first_sweep) {
    std::string_view lvalue = window_.lemmas[i];
    const std::size_t slash = lvalue.find('/');
    const std::size_t dot = lvalue.find('.');
    if (slash == std::string_view::npos || dot == std::string_view::npos || dot > slash) return false;
    if (!is_word_tag(window_.tags[i])) return false;
    const std::string_view form = ANALYSER_BALISE_FORME_LEMME(window_.tags[i]).forme_balise;
    if (!readings_.assign(form, lvalue)) return false;
    if (first_sweep) ++counts_.nb_cas_soumis;
    bool changed = false;  // readings removed

    const std::string_view klass = verb_class(i);

    // Word rules; a later rule may settle the word again, replacing the earlier tag.
    bool settled_by_rule = false;
    const auto apply = [&](bool settled) {
        if (!settled) return;
        window_.tags[i] = window_.keep(decision_.tag);
        if (decision_.own_tag) {
            window_.lemmas[i] = window_.keep(decision_.lemma);
        } else {
            // Settled on one of its readings: the words after it see that reading's lemma and category,
            // as they would read them back from the tag in a later pass.
            for (std::size_t r = 0; r < readings_.size(); ++r)
                if (readings_[r].candidate_tag == decision_.tag) {
                    window_.lemmas[i] = window_.keep(readings_[r].lemme_categorie);
                    break;
                }
        }
        ++counts_.nb_identifications;
        settled_by_rule = true;
    };
    if (holds(lvalue, ".N")) apply(REGLE_NOM_PROPRE(window_, i, readings_, decision_));
    mot.assign(form);
    MINUSCULISER(mot);
    if (mot == "pas") {
        apply(REGLE_PAS(window_, i, decision_));
    } else if (mot == "est") {
        apply(REGLE_EST(window_, i, decision_));
    } else if (mot == "soit") {
        apply(REGLE_SOIT(window_, i, decision_));
    } else if (mot == "être"_w) {
        apply(REGLE_ETRE(window_, i, decision_));
    } else if (mot == "étaient"_w) {
        apply(REGLE_ETAIENT(window_, i, decision_));
    } else {
        if (readings_.has_participle()) apply(REGLE_PARTICIPE_NOM(window_, i, readings_, decision_));
        if (holds(lvalue, ".S") && !settled_by_rule) apply(REGLE_NOM_ADJACENT(window_, i, readings_, decision_));
    }

    kept_.clear();
    if (!klass.empty()) {
        // The post-clitic's class keeps one verb reading, the last that matches, even over a rule.
        const std::string_view prefixes = class_prefixes(klass);
        std::size_t chosen = readings_.size();
        for (std::size_t r = 0; r < readings_.size(); ++r)
            if (!prefixes.empty() && begins_with_prefix(prefixes, readings_[r].code)) chosen = r;
        if (chosen < readings_.size()) kept_.emplace_back(readings_[chosen].analysis);
    } else if (!settled_by_rule) {
        build_left_context(i);
        if (!contexte_gauche.empty()) FILTRER_ACCORDS(contexte_gauche, readings_, resources_, kept_);
    }

    bool settled = settled_by_rule && kept_.empty();
    if (kept_.size() == 1) {
        rewritten_.assign("<M f=");
        rewritten_.append(form);
        rewritten_.append(" l=");
        const std::size_t lemma_start = rewritten_.size();
        std::string_view inflection;
        if (append_lemma_category(rewritten_, form, kept_[0], inflection)) {
            const std::size_t lemma_end = rewritten_.size();
            if (!inflection.empty()) {
                rewritten_.append(" x=");
                rewritten_.append(inflection);
            }
            rewritten_.append(" >");
            window_.tags[i] = window_.keep(rewritten_);
            window_.lemmas[i] = window_.keep(std::string_view(rewritten_).substr(lemma_start, lemma_end - lemma_start));
            ++counts_.nb_identifications;
            settled = true;
        }
    } else if (kept_.size() >= 2) {
        shortened_.clear();
        for (const std::string& reading : kept_) {
            if (!shortened_.empty()) shortened_.push_back('/');
            shortened_.append(reading);
        }
        rewritten_.assign("<M f=");
        rewritten_.append(form);
        rewritten_.append(" l=");
        rewritten_.append(shortened_);
        rewritten_.append(" >");
        window_.tags[i] = window_.keep(rewritten_);
        if (kept_.size() < readings_.size()) ++counts_.nb_simplifications;
        // The readings left are what a later sweep, and the words after it, see.
        changed = shortened_ != lvalue;
        if (changed) lvalue = window_.lemmas[i] = window_.keep(shortened_);
    }

    left_[i] = settled ? std::string_view{} : lvalue;
    return settled || changed;
}

}  // namespace vd
