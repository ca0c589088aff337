#include "tagging/segmentation/picture_progress.h"

#include <gtest/gtest.h>

using namespace vd;

// The file progress drawn on two picture boxes: the bar box holds one filled box of the bar's size and
// colour, the status box one line of text, and every drawing asks for a repaint.
TEST(PictureProgressBoxes, DrawsTheBarAndTheStatusLine) {
    Window window("Form2");
    ControlRef bar = window.add(ControlKind::picture_box, "A_BARRE");
    ControlRef status = window.add(ControlKind::picture_box, "A_BARRE2");
    bar.hide();
    status.hide();
    int repaints = 0;
    window.set_refresh_hook([&] { ++repaints; });
    PictureProgressBoxes boxes(bar, status);

    boxes.show_cleared();
    boxes.print_status("Segmentation.");
    EXPECT_TRUE(bar.visible());
    EXPECT_TRUE(status.visible());
    draw_file_progress(boxes, "Segmentation.", 1, 3);
    draw_file_progress(boxes, "Segmentation.", 2, 3);

    ASSERT_EQ(bar.display_list().size(), 1u);
    const DrawItem& box = bar.display_list()[0];
    EXPECT_EQ(box.kind, DrawItem::Kind::filled_box);
    EXPECT_EQ(box.x1, 0);
    EXPECT_EQ(box.y1, 0);
    EXPECT_EQ(box.x2, 4488);
    EXPECT_EQ(box.y2, 250);
    EXPECT_EQ(box.color, rgb(0, 0, 200));
    ASSERT_EQ(status.display_list().size(), 1u);
    EXPECT_EQ(status.display_list()[0].kind, DrawItem::Kind::text);
    EXPECT_EQ(status.display_list()[0].text, "Segmentation. Fichier2 de 3");
    EXPECT_EQ(repaints, 6);
}
