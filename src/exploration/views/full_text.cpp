#include "exploration/views/full_text.h"

namespace vd {

void AFFICHER_TEXTE(Form1Members& form) {
    if (form.texte_affiche <= 0 || form.nb_textes <= 0) return;
    form.full_text_request = FullTextRequest{form.texte_affiche, form.occ_courante};
    if (form.full_text_display) form.full_text_display();
    // The tabs lie at one place: the full-text tab comes forward by hiding the four others.
    Window& window = form.window;
    window.control("OPT_F1").show();
    window.control("ONGLET_PLEINTEXTE").show();
    for (const char* other : {"ONGLET_CONC", "ONGLET_DICO", "ONGLET_STAT", "ONGLET_AFC"})
        window.control(other).hide();
}

}  // namespace vd
