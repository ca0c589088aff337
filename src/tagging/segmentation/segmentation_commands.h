#pragma once
// The commands of the tagging window's "&Etablissement" menu that make the tagged texts and their
// per-text index folders: "&Segmentation" (segmentation, then indexing) and "Réindexer" (indexing
// alone, after a pass has rewritten the tagged texts).

#include "members/form2_members.h"
#include "tagging/segmentation/picture_progress.h"
#include "tagging/segmentation/segmentation_tables.h"

namespace vd {

class SegmentationCommands {
public:
    // Binds "&Segmentation" and "Réindexer".
    explicit SegmentationCommands(Form2Members& form);
    SegmentationCommands(const SegmentationCommands&) = delete;
    SegmentationCommands& operator=(const SegmentationCommands&) = delete;

    // "&Segmentation": the list chosen, its raw texts segmented and indexed; the message "Segmenté et
    // indexé en " and the time the two steps took.
    void smn_seg_Click();
    // "Réindexer": the list chosen and its tagged texts indexed; the message "Réindexé en " and the
    // time taken.
    void smn_idx_Click();

private:
    // The progress boxes A_BARRE (bar) and A_BARRE2 (status) of the disambiguation panel.
    PictureProgressBoxes progress_boxes();
    void hide_progress_boxes();
    Form2Members& form_;
    // The segmentation's word lists, kept loaded between runs as the window keeps them.
    SegmentationTables tables_;
};

}  // namespace vd
