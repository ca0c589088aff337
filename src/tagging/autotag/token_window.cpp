/*
 * Lays a cut line out in parallel columns with padding at both ends, and takes an ambiguous word's
 * l= value apart into readings that each carry a finished tag. The window's columns are views into
 * the line, which must outlive them, while rewritten text goes through keep. Readings are built
 * one analysis at a time, the lemma and category first, then the agreement code, then the tag.
 * Both classes reuse their storage, so what they hand out lasts only until their next assign.
 */
#include "tagging/autotag/token_window.h"

#include <algorithm>

#include "platform/text.h"
#include "tagging/autotag/analysis_decoding.h"
#include "tagging/autotag/tag_attributes.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

constexpr std::string_view pad = "*";
constexpr std::string_view not_a_word = "#";

// Unlike substr, a start beyond the end gives empty text instead of throwing, so an analysis with
// no inflection simply yields a shorter code.
std::string_view mid(std::string_view s, std::size_t from, std::size_t length) {
    return from >= s.size() ? std::string_view{} : s.substr(from, length);
}

}  // namespace

void TokenWindow::assign(const LineSplit& split, const std::vector<ParsedTag>* parsed_tags,
                         const std::vector<std::uint8_t>* known) {
    n_ = split.count();
    nb_kept_ = 0;
    head = split.gap(0);
    const std::size_t size = n_ + 2 * pads + 1;
    // Sets every position to "*" first, which clears the previous line and completes the trailing
    // pads. For 3 tokens there are 14 positions: tokens at 6 to 8, trailing pads at 9 to 13.
    for (auto* column : {&tags, &gaps, &forms, &lemmas, &flexions}) column->assign(size, pad);
    const std::string_view before_lemma = "¤"_w;
    for (std::size_t i = 1; i <= pads; ++i) {
        forms[i] = not_a_word;
        lemmas[i] = before_lemma;
        flexions[i] = {};
        gaps[i] = {};
    }
    for (std::size_t t = 0; t < n_; ++t) {
        const std::size_t i = t + pads + 1;
        const std::string_view tag = split.tags[t];
        tags[i] = tag;
        // Gap 0 is the head of the line, so the text after token t is gap t + 1.
        gaps[i] = split.gaps[t + 1];
        if (is_word_tag(tag)) {
            // The two optional vectors go together: once `known` is given, `parsed_tags` is read
            // without a test of its own.
            const ParsedTag parsed =
                known && (*known)[t] ? (*parsed_tags)[t] : ANALYSER_BALISE_FORME_LEMME(tag);
            forms[i] = parsed.forme_balise;
            lemmas[i] = parsed.lemme_balise;
            flexions[i] = parsed.code_x;
        } else if (is_compound_tag(tag)) {
            // Compounds are parsed here in every case; `known` is consulted for words only.
            const ParsedTag parsed = ANALYSER_BALISE_FORME_LEMME(tag);
            forms[i] = not_a_word;
            lemmas[i] = parsed.lemme_balise;
            flexions[i] = parsed.code_x;
        } else if (is_punctuation_tag(tag)) {
            forms[i] = not_a_word;
            lemmas[i] = not_a_word;
            flexions[i] = {};
        } else {
            forms[i] = not_a_word;
            lemmas[i] = before_lemma;
            flexions[i] = {};
        }
    }
}

std::string_view TokenWindow::keep(std::string_view text) {
    // A deque grows without moving its strings, so views returned earlier for the same line stay
    // valid.
    if (nb_kept_ == kept_.size()) kept_.emplace_back();
    std::string& slot = kept_[nb_kept_++];
    slot.assign(text);
    return slot;
}

void agreement_code(std::string_view analysis, std::size_t dot, std::string& code, bool& participle) {
    code.clear();
    participle = false;
    if (dot + 1 >= analysis.size()) return;
    const char category = analysis[dot + 1];
    switch (category) {
        case 'V':
            // In "1r.V:3a" the dot is at 2 and the character at 5 is "3", giving "V3". When that
            // character is "y" the code is rebuilt with three characters, so "V:y1s" gives "Vy1s".
            code.push_back('V');
            code.append(mid(analysis, dot + 3, 1));
            if (code == "Vy") {
                code.resize(1);
                code.append(mid(analysis, dot + 3, 3));
                participle = true;
            }
            break;
        case 'S':
            // Skips the colon between gender and number: "0.SF:s" gives "SF" and then "s", hence
            // "SFs".
            code.append(mid(analysis, dot + 1, 2));
            code.append(mid(analysis, dot + 4, 1));
            break;
        case 'J':
        case 'R':
            code.push_back(category);
            code.append(mid(analysis, dot + 3, 2));
            break;
        default:
            code.push_back(category);
    }
}

bool Readings::assign(std::string_view form, std::string_view lvalue) {
    n_ = 0;
    has_participle_ = false;
    bool well_formed = true;
    for_each_analysis(lvalue, [&](std::string_view analysis) {
        if (n_ == slots_.size()) slots_.emplace_back();
        Reading& r = slots_[n_];
        r.analysis = analysis;
        // Cleared because the slot may hold an earlier word's text and the call below appends.
        r.lemme_categorie.clear();
        std::string_view inflection;
        if (!append_lemma_category(r.lemme_categorie, form, analysis, inflection)) {
            well_formed = false;
            return false;
        }
        bool participle = false;
        agreement_code(analysis, analysis.find('.'), r.code, participle);
        has_participle_ = has_participle_ || participle;
        // For "finit" and "1r.V:3a" this builds "<M f=finit l=finir_V x=3a >"; without an
        // inflection code the x= part is left out.
        r.candidate_tag.assign("<M f=");
        r.candidate_tag.append(form);
        r.candidate_tag.append(" l=");
        r.candidate_tag.append(r.lemme_categorie);
        if (!inflection.empty()) {
            r.candidate_tag.append(" x=");
            r.candidate_tag.append(inflection);
        }
        r.candidate_tag.append(" >");
        ++n_;
        return true;
    });
    // One bad analysis discards the readings already made, so a caller never sees part of a value.
    if (!well_formed) n_ = 0;
    return well_formed;
}

void Readings::remove(std::size_t i) {
    // The removed slot goes behind the live ones so that its buffers serve again.
    std::rotate(slots_.begin() + static_cast<std::ptrdiff_t>(i), slots_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                slots_.begin() + static_cast<std::ptrdiff_t>(n_));
    // Removing reading 1 of A, B, C rotates them to A, C, B and leaves two live. The index must be
    // below the current size.
    --n_;
}

}  // namespace vd
