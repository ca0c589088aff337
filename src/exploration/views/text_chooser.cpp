#include "exploration/views/text_chooser.h"

#include "exploration/views/full_text.h"
#include "exploration/views/text_arrows.h"

namespace vd {

void OPT_Combo1_Click(Form1Members& form, const OpenCorpus& corpus) {
    ControlRef box = form.window.control("OPT_Combo1");
    const std::string chosen = box.text();
    for (std::int32_t k = 1; k <= corpus.nb_textes && static_cast<std::size_t>(k) < corpus.tab_titres_courts.size(); ++k) {
        if (corpus.tab_titres_courts[static_cast<std::size_t>(k)] != chosen) continue;
        form.texte_affiche = k;
        break;
    }
    box.set_text(chooser_resting_text);
    form.premiere_occ = 1;
    AFFICHER_TEXTE(form);
    // Set once more for the place of the text, the last text first: a one-text corpus keeps its
    // backward arrows on.
    const std::int32_t t = form.texte_affiche;
    const bool forwards = t != corpus.nb_textes;
    const bool backwards = t == corpus.nb_textes || t != 1;
    switch_arrow(form.window, text_arrows[0], forwards);
    switch_arrow(form.window, text_arrows[1], forwards);
    switch_arrow(form.window, text_arrows[2], backwards);
    switch_arrow(form.window, text_arrows[3], backwards);
}

}  // namespace vd
