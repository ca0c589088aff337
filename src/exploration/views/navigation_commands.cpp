#include "exploration/views/navigation_commands.h"

#include "exploration/views/corpus_notice.h"
#include "exploration/views/full_text.h"
#include "exploration/views/text_arrows.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace vd {

NavigationCommands::NavigationCommands(Form1Members& form) : form_(form) {
    form.bind_menu("smn_dc", [this] { smn_dc_Click(); });
    form.bind_menu("sm_nav", [this] { sm_nav_Click(); });
    form.window.on("Timer1", EventKind::timer, [this](Event&) { Timer1_Timer(); });
}

void NavigationCommands::smn_dc_Click() {
    Window& window = form_.window;
    window.control("ONGLET_STAT").hide();
    window.control("ONGLET_AFC").hide();
    window.control("ONGLET_CONC").hide();
    window.control("ONGLET_DICO").show();
    window.control("ONGLET_PLEINTEXTE").hide();
    // The counts are those of the index: said, when its corpus has changed since.
    show_corpus_notice(window.control(notice_label, dictionary_notice),
                       form_.corpus_notice ? form_.corpus_notice() : std::string());
}

void NavigationCommands::sm_nav_Click() {
    Window& window = form_.window;
    // An empty pane means that no text has been shown yet; otherwise the text shown last is shown
    // again, whatever the query found since.
    if (window.control("RTB_TX").text().empty()) {
        form_.texte_affiche = 1;
        if (form_.nb_textes > 1) {
            switch_arrow(window, 0, true);
            switch_arrow(window, 1, true);
        }
        // A query too large for a display order (none computed) has no first occurrence to go to:
        // text 1 is shown with none current.
        if (form_.nb_occurrences > 0 && !form_.ordre_occ.empty()) {
            const std::int32_t first = form_.ordre_occ.size() > 1 ? form_.ordre_occ[1] : 0;
            if (first <= 0 || static_cast<std::size_t>(first) >= form_.tab_texte_occ.size())
                throw Failure(std::string("résultats de la requête incomplets : occurrence "_w) +
                              format_whole(first));
            form_.occ_courante = 1;
            form_.texte_affiche = form_.tab_texte_occ[static_cast<std::size_t>(first)];
            window.control("OPT_T1").set_text("occurrence n° 1"_w);
        } else {
            form_.occ_courante = 0;
        }
    }
    AFFICHER_TEXTE(form_);
}

void NavigationCommands::Timer1_Timer() { form_.window.control("Line3").hide(); }

}  // namespace vd
