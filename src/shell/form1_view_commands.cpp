#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "shell/form1.h"

namespace vd {

void Form1::smn_dc_Click() {
    window.control("ONGLET_STAT").hide();
    window.control("ONGLET_AFC").hide();
    window.control("ONGLET_CONC").hide();
    window.control("ONGLET_DICO").show();
    window.control("ONGLET_PLEINTEXTE").hide();
}

void Form1::sm_nav_Click() {
    // An empty pane means that no text has been shown yet; otherwise the text shown last is shown
    // again, whatever the query found since.
    if (window.control("RTB_TX").text().empty()) {
        texte_affiche = 1;
        if (nb_textes > 1) {
            window.control("AVANCE", 0).set_enabled(true);
            window.control("AVANCE", 1).set_enabled(true);
        }
        if (nb_occurrences > 0) {
            const std::int32_t first = ordre_occ.size() > 1 ? ordre_occ[1] : 0;
            if (first <= 0 || static_cast<std::size_t>(first) >= tab_texte_occ.size())
                throw Failure(std::string("résultats de la requête incomplets : occurrence "_w) +
                              format_whole(first));
            occ_courante = 1;
            texte_affiche = tab_texte_occ[static_cast<std::size_t>(first)];
            window.control("OPT_T1").set_text("occurrence n° 1"_w);
        }
    }
    AFFICHER_TEXTE();
}

void Form1::Timer1_Timer() { window.control("Line3").hide(); }

}  // namespace vd
