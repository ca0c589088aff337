#pragma once
// The progress boxes drawn on two picture boxes of a window (A_BARRE and A_BARRE2 in the tagging
// window); each drawing asks the front end to repaint, so the bar moves during a long command.

#include "platform/controls/window.h"
#include "tagging/segmentation/progress.h"

namespace vd {

class PictureProgressBoxes final : public ProgressBoxes {
public:
    PictureProgressBoxes(ControlRef bar, ControlRef status) : bar_(bar), status_(status) {}

    void show_cleared() override;
    void fill_bar(std::int32_t width) override;
    void print_status(std::string_view text) override;

private:
    ControlRef bar_;
    ControlRef status_;
};

}  // namespace vd
