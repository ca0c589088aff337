#include "toolkit/progress_bar.h"

#include <gtest/gtest.h>

#include <string>

using namespace vd;

TEST(ProgressWidth, NearestWholeNumberWithHalvesToEven) {
    struct Row {
        std::int64_t indice, total;
        std::int32_t width;
    };
    const Row rows[] = {
        {1, 1, 6732}, {1, 3, 2244}, {1, 7, 962},  // 961.71
        {1, 8, 842},                              // 841.5: to the even neighbour
        {3, 8, 2524},                             // 2524.5
        {1, 6732 * 2, 0},                         // 0.5
        {3, 6732 * 2, 2},                         // 1.5
        {99'999, 100'000, 6732},                  // 6731.93
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.indice) + "/" + std::to_string(r.total));
        EXPECT_EQ(progress_width(r.indice, r.total), r.width);
    }
}

// Every window's bar is the same filled box: one box left in the picture, repainted at each step.
TEST(ProgressBar, OneBoxOfTheBarsSizeAndColourRepaintedEachStep) {
    Window window("Form1");
    ControlRef bar = window.add(ControlKind::picture_box, "BARRE_TEMPS");
    int repaints = 0;
    window.set_refresh_hook([&] { ++repaints; });
    draw_progress_bar(bar, 1, 8);
    draw_progress_bar(bar, 3, 8);
    ASSERT_EQ(bar.display_list().size(), 1u);
    const DrawItem& box = bar.display_list()[0];
    EXPECT_EQ(box.kind, DrawItem::Kind::filled_box);
    EXPECT_EQ(box.x1, 0);
    EXPECT_EQ(box.y1, 0);
    EXPECT_EQ(box.x2, 2524);
    EXPECT_EQ(box.y2, 250);
    EXPECT_EQ(box.color, rgb(0, 0, 200));
    EXPECT_EQ(repaints, 2);
}
