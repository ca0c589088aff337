#include "shell/members/window_members.h"

namespace vd {

void Form1Members::AFFICHER_TEXTE() {
    if (texte_affiche <= 0 || nb_textes <= 0) return;
    full_text_request = FullTextRequest{texte_affiche, occ_courante};
    if (full_text_display) full_text_display();
    // The tabs lie at one place: the full-text tab comes forward by hiding the four others.
    window.control("OPT_F1").show();
    window.control("ONGLET_PLEINTEXTE").show();
    for (const char* other : {"ONGLET_CONC", "ONGLET_DICO", "ONGLET_STAT", "ONGLET_AFC"})
        window.control(other).hide();
}

}  // namespace vd
