/*
 * Checks that progress_width scales indice/total to a full width of 6732 and rounds to the nearest
 * whole number, an exact half going to the even neighbour.
 */
#include "toolkit/progress_bar.h"

#include <gtest/gtest.h>

#include <string>

using namespace vd;

TEST(ProgressWidth, NearestWholeNumberWithHalvesToEven) {
    struct Row {
        std::int64_t indice, total;
        std::int32_t width;
    };
    // Halves fall both ways: 2524.5 goes down to 2524, 1.5 up to 2.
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
