/*
 * Turns answers about candidate compounds into addition lines and tracks how far a run through the
 * candidates has got. The free functions build analyses and format them; the session only
 * accumulates the finished text handed to it. Each recorded answer grows the two pending texts and
 * advances the case number, and the batch methods then empty those texts, moving either the saved
 * mark forward or the case number back. Files are left to the caller.
 */
#include "tagging/autotag/compound_session.h"

#include "platform/numbers.h"
#include "platform/text.h"

namespace vd {

namespace {

std::string_view form_at(const std::vector<std::string_view>& forms, std::size_t i) {
    return i < forms.size() ? forms[i] : std::string_view{};
}

// An empty lemma leaves the leading ".", as in ".SM:x"; with "carte", "SF" and "p" the result is
// "carte.SF:p".
std::string lemma_analysis(std::string_view lemma, std::string_view category, std::string_view code) {
    std::string analysis(lemma);
    analysis += '.';
    analysis += category;
    analysis += ':';
    analysis += code;
    return analysis;
}

}  // namespace

std::vector<Addition> morphology_additions(MorphologyOption option, const std::vector<std::string_view>& forms) {
    // An empty list counts as one line, so it still yields one addition, with an empty form.
    const std::size_t n = forms.empty() ? 1 : forms.size();
    const std::string_view f1 = form_at(forms, 0);
    std::vector<Addition> out;
    if (option == MorphologyOption::sm || option == MorphologyOption::sf) {
        const std::string_view category = option == MorphologyOption::sm ? "SM" : "SF";
        if (n == 1) {
            out.push_back({f1, lemma_analysis("", category, "x")});
        } else {
            out.push_back({f1, lemma_analysis("", category, "s")});
            out.push_back({form_at(forms, 1), lemma_analysis(f1, category, "p")});
        }
        return out;
    }
    const std::string_view category = option == MorphologyOption::r ? "R" : "J";
    if (n == 1) {
        out.push_back({f1, lemma_analysis("", category, "x")});
    } else if (n == 2) {
        out.push_back({f1, lemma_analysis("", category, "xs")});
        out.push_back({form_at(forms, 1), lemma_analysis(f1, category, "xp")});
    } else {
        out.push_back({f1, lemma_analysis("", category, "ms")});
        out.push_back({form_at(forms, 1), lemma_analysis(f1, category, "mp")});
        out.push_back({form_at(forms, 2), lemma_analysis(f1, category, "fs")});
        out.push_back({form_at(forms, 3), lemma_analysis(f1, category, "fp")});
    }
    return out;
}

bool fits_addition_line(std::string_view text) { return text.find_first_of(",\t\r\n") == std::string_view::npos; }

std::optional<std::string> addition_lines(const std::vector<Addition>& additions) {
    std::string lines;
    for (const Addition& a : additions) {
        // One bad form drops the whole text, so no partial set is returned. The analysis is not
        // tested here; in a set from morphology_additions its lemma is F1, already tested as the
        // first form.
        if (!fits_addition_line(a.forme)) return std::nullopt;
        lines += a.forme;
        lines += ',';
        lines += a.analyse;
        lines += "\t2\r\n";
    }
    return lines;
}

bool CompoundSession::start(std::vector<std::string> candidates, std::int32_t saved_case) {
    formes_session = std::move(candidates);
    cas_session = saved_case;
    dernier_cas_sauve = saved_case;
    texte_sortie.clear();
    rejets_en_attente.clear();
    if (cas_session >= nb_cas_session()) return false;
    ++cas_session;
    return true;
}

std::string_view CompoundSession::candidate() const {
    // Cases count from 1 and the vector from 0. The view points into formes_session, so a new
    // start invalidates it.
    return case_in_hand() ? std::string_view(formes_session[static_cast<std::size_t>(cas_session - 1)])
                          : std::string_view{};
}

std::string CompoundSession::case_label() const {
    std::string label("cas n°"_w);
    label += format_whole(cas_session);
    label += " sur ";
    label += format_whole(nb_cas_session());
    return label;
}

bool CompoundSession::record_answer(std::string_view additions, std::string_view rejection, bool save_now) {
    // The lengths before appending are enough to undo, since answers are only added at the end.
    // One step is kept.
    before_ = {texte_sortie.size(), rejets_en_attente.size(), cas_session};
    texte_sortie += additions;
    rejets_en_attente += rejection;
    ++cas_session;
    // The number has already moved on: answering case 9 makes it 10, which closes the batch.
    return save_now || cas_session % 10 == 0 || cas_session > nb_cas_session();
}

// Call it before batch_saved or batch_refused: once they empty the texts, resize would pad them
// with zero bytes instead of cutting.
void CompoundSession::undo_answer() {
    texte_sortie.resize(before_.additions);
    rejets_en_attente.resize(before_.rejections);
    cas_session = before_.cas;
}

void CompoundSession::batch_saved() {
    texte_sortie.clear();
    rejets_en_attente.clear();
    // cas_session is already the next case, so the last one answered is one less.
    dernier_cas_sauve = cas_session - 1;
}

void CompoundSession::batch_refused() {
    texte_sortie.clear();
    rejets_en_attente.clear();
    // With 9 saved and a refusal after case 19, the session returns to case 10.
    cas_session = dernier_cas_sauve + 1;
}

}  // namespace vd
