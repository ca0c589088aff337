/*
 * Connects two menu entries to the long runs over a chosen list of texts. Each handler asks for
 * the list, notes the time, runs its work with progress drawn in two boxes, hides the boxes and
 * reports the elapsed time and the result folder. Segmentation also hands over the word tables
 * held by this object and reports what was read as UTF-8; indexing alone needs no tables.
 */
#include "tagging/segmentation/segmentation_commands.h"

#include "platform/text.h"
#include "tagging/segmentation/per_text_index.h"
#include "tagging/segmentation/segmenter.h"
#include "toolkit/list_choice.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/shown_path.h"
#include "toolkit/time_texts.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

// The bound handlers capture this object's address, so it must outlive any use of the two menu
// entries; the deleted copy operations keep a copy from being mistaken for the bound object.
SegmentationCommands::SegmentationCommands(Form2Members& form) : form_(form) {
    form.bind_menu("smn_seg", [this] { smn_seg_Click(); });
    form.bind_menu("smn_idx", [this] { smn_idx_Click(); });
}

PictureProgressBoxes SegmentationCommands::progress_boxes() {
    return {form_.window.control("A_BARRE"), form_.window.control("A_BARRE2")};
}

void SegmentationCommands::hide_progress_boxes() {
    form_.window.control("A_BARRE").hide();
    form_.window.control("A_BARRE2").hide();
}

void SegmentationCommands::smn_seg_Click() {
    // When no list is chosen the command ends here, before any box is drawn or file touched.
    if (!form_.choose_list()) return;
    const Services& services = form_.services;
    // Taken after the list is chosen, so the time reported leaves out the time the user spent
    // choosing.
    const auto heure_debut = services.clock.monotonic();
    PictureProgressBoxes progress = progress_boxes();
    const unsigned threads = computing_threads(services.settings);
    const SegmentationReading read = segment_and_index({services.files, services.clock, progress, threads},
                                                       form_.lettre_lecteur, form_.dossier_liste, form_.tab_liste,
                                                       tables_);
    hide_progress_boxes();
    // Raw texts are kept in Windows-1252: the files read in UTF-8 are named by their count, and so are the
    // stray bytes of their texts, each read as its Windows-1252 character.
    services.dialogs.message(std::string("Segmenté et indexé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) +
                             "\r\n" + written_in_folder(services.files, form_.dossier_liste + "/SORVEN_TT") +
                             conversion_note(read.utf8_files, "UTF-8", {.stray = read.stray}));
}

void SegmentationCommands::smn_idx_Click() {
    if (!form_.choose_list()) return;
    const Services& services = form_.services;
    const auto heure_debut = services.clock.monotonic();
    PictureProgressBoxes progress = progress_boxes();
    // Reads the drive, folder and names that choose_list has just settled in the form, so it must
    // come after that call.
    INDEXER_TEXTES({services.files, progress, computing_threads(services.settings)}, form_.lettre_lecteur, form_.dossier_liste,
                   form_.tab_liste);
    hide_progress_boxes();
    services.dialogs.message(std::string("Réindexé en "_w) + DUREE_ECOULEE(services.clock, heure_debut) + "\r\n" +
                             written_in_folder(services.files, form_.dossier_liste + "/SORVEN_TT"));
}

}  // namespace vd
