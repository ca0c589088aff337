#include "tagging/segmentation/segmentation_commands.h"

#include "platform/text.h"
#include "tagging/segmentation/per_text_index.h"
#include "tagging/segmentation/segmenter.h"
#include "toolkit/list_choice.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

struct BoxDesign {
    std::string_view name;
    double left, top, width, height;
};
// The places the automatic pass gives them, so that the boxes stand where they stand whichever
// command makes them first.
constexpr BoxDesign status_box{"A_BARRE2", 240, 240, 6800, 360};
constexpr BoxDesign bar_box{"A_BARRE", 240, 720, 6800, 300};

ControlRef progress_box(Window& window, const BoxDesign& design) {
    if (const auto id = window.find(design.name)) return window.ref(*id);
    const auto panel = window.find("ONGLET_A");
    ControlRef box = window.add(ControlKind::picture_box, design.name, panel ? *panel : no_control);
    box.move(design.left, design.top, design.width, design.height);
    box.hide();
    return box;
}

}  // namespace

SegmentationCommands::SegmentationCommands(Form2Members& form) : form_(form) {
    form.bind_menu("smn_seg", [this] { smn_seg_Click(); });
    form.bind_menu("smn_idx", [this] { smn_idx_Click(); });
}

bool SegmentationCommands::choose_list() {
    if (form_.refuse_during_session()) return false;
    std::optional<ChosenList> list = CHARGER_LISTE(form_.services.dialogs, form_.services.files);
    if (!list) return false;
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);
    return true;
}

PictureProgressBoxes SegmentationCommands::progress_boxes() {
    return {progress_box(form_.window, bar_box), progress_box(form_.window, status_box)};
}

void SegmentationCommands::hide_progress_boxes() {
    progress_box(form_.window, bar_box).hide();
    progress_box(form_.window, status_box).hide();
}

void SegmentationCommands::smn_seg_Click() {
    if (!choose_list()) return;
    const Services& services = form_.services;
    const auto heure_debut = services.clock.monotonic();
    PictureProgressBoxes progress = progress_boxes();
    SEGMENTER_TEXTES({services.files, services.clock, progress}, form_.lettre_lecteur, form_.dossier_liste,
                     form_.tab_liste, tables_);
    INDEXER_TEXTES({services.files, progress}, form_.lettre_lecteur, form_.dossier_liste, form_.tab_liste);
    hide_progress_boxes();
    services.dialogs.message(std::string("Segmenté et indexé en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
}

void SegmentationCommands::smn_idx_Click() {
    if (!choose_list()) return;
    const Services& services = form_.services;
    const auto heure_debut = services.clock.monotonic();
    PictureProgressBoxes progress = progress_boxes();
    INDEXER_TEXTES({services.files, progress}, form_.lettre_lecteur, form_.dossier_liste, form_.tab_liste);
    hide_progress_boxes();
    services.dialogs.message(std::string("Réindexé en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
}

}  // namespace vd
