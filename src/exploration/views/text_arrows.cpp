/*
 * Moves the reader through texts, occurrences and crossed contexts with one click handler, and
 * switches the arrows to suit the new place. A click first resets the state that its move makes
 * stale, then moves the current place within its range and takes the text from it, then redraws
 * and sets the arrows. The places live in the form members, so each click starts from where the
 * last one ended.
 */
#include "exploration/views/text_arrows.h"

#include <algorithm>

#include "exploration/views/full_text.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace vd {

namespace {

bool has_display_order(const Form1Members& form) {
    // Places count from 1 and slot 0 is unused, so 3 occurrences need at least 4 entries.
    return form.nb_occurrences >= 1 && form.ordre_occ.size() > static_cast<std::size_t>(form.nb_occurrences);
}

// The place r must lie inside ordre_occ; an occurrence number outside tab_texte_occ gives 0, which
// the caller takes as no text.
std::int32_t text_of_place(const Form1Members& form, std::int32_t r) {
    const std::int32_t o = form.ordre_occ[static_cast<std::size_t>(r)];
    return o >= 1 && static_cast<std::size_t>(o) < form.tab_texte_occ.size() ? form.tab_texte_occ[static_cast<std::size_t>(o)] : 0;
}

}  // namespace

void switch_arrow(Window& window, int index, bool on) {
    ControlRef arrow = window.control("AVANCE", index);
    arrow.set_enabled(on);
    arrow.set_visible(on);
}

void arrow_rule(Window& window, const ArrowGroup& group, std::int32_t c, std::int32_t count) {
    const auto set = [&](bool forwards, bool backwards) {
        switch_arrow(window, group[0], forwards);
        switch_arrow(window, group[1], forwards);
        switch_arrow(window, group[2], backwards);
        switch_arrow(window, group[3], backwards);
    };
    // The first place is tested before the last, so a count of 1 switches all four off; place 2 of
    // 5 switches all four on.
    if (c == 1) set(c < count, false);
    else if (c == count && count > 1) set(false, true);
    else if (c >= 2 && c < count) set(true, true);
}

void set_occurrence_arrows(Form1Members& form) {
    if (has_display_order(form)) {
        arrow_rule(form.window, occurrence_arrows, form.occ_courante, form.nb_occurrences);
        return;
    }
    for (const int i : occurrence_arrows) switch_arrow(form.window, i, false);
}

void AVANCE_Click(Form1Members& form, int index) {
    Window& window = form.window;
    if (index < 5) {
        window.control("OPT_T1").set_enabled(false);
        form.occ_courante = 1;
        form.premiere_occ = 1;
    } else {
        // The occurrence in hand must survive the drawing, so no first occurrence is asked for.
        form.premiere_occ = 0;
    }
    if (index < 9) {
        form.nb_contextes_croises = 0;
        window.control("OPT_T2").set_enabled(false);
        window.control("OPT_F4").hide();
    }
    const std::int32_t nb_textes = std::max(form.nb_textes, 1);
    switch (index) {
        case 0: form.texte_affiche = std::min(form.texte_affiche + 1, nb_textes); break;
        case 1: form.texte_affiche = nb_textes; break;
        case 2: form.texte_affiche = std::max(form.texte_affiche - 1, 1); break;
        case 3: form.texte_affiche = 1; break;
        case 5: case 6: case 7: case 8: {
            if (!has_display_order(form)) break;
            const std::int32_t n = form.nb_occurrences;
            std::int32_t& c = form.occ_courante;
            c = index == 5 ? c + 1 : index == 6 ? n : index == 7 ? c - 1 : 1;
            // With n = 5, next from 5 gives 6 and comes back to 5; the check above ensures n >= 1,
            // which clamp needs.
            c = std::clamp(c, 1, n);
            if (const std::int32_t t = text_of_place(form, c); t >= 1) form.texte_affiche = t;
            window.control("OPT_T1").set_text(counter_text("occurrence n° "_w, c));
            break;
        }
        case 9: case 10: case 11: case 12: {
            const std::int32_t n = form.nb_contextes_croises;
            if (n < 1 || form.tab_contextes_croises.size() <= static_cast<std::size_t>(n)) break;
            std::int32_t& c = form.cooc_courante;
            c = index == 9 ? c + 1 : index == 10 ? n : index == 11 ? c - 1 : 1;
            c = std::clamp(c, 1, n);
            if (const std::int32_t t = form.tab_contextes_croises[static_cast<std::size_t>(c)].texte; t >= 1)
                form.texte_affiche = t;
            window.control("OPT_T2").set_text(counter_text("co-occurrence n° "_w, c));
            break;
        }
        default: break;
    }
    // Drawn before the arrows are set, since the drawing may change the current occurrence they
    // depend on.
    AFFICHER_TEXTE(form);
    arrow_rule(window, text_arrows, form.texte_affiche, form.nb_textes);
    set_occurrence_arrows(form);
    arrow_rule(window, cooccurrence_arrows, form.cooc_courante, form.nb_contextes_croises);
}

}  // namespace vd
