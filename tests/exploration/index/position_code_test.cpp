/*
 * Checks three-byte position codes against worked rows and by round trip, then partition codes
 * read as ordinals; pages and partitions hold 220 places, counted from 1.
 */
#include "exploration/index/position_code.h"

#include <gtest/gtest.h>

#include <string>

using namespace vd;

TEST(PositionCode, WritesAndReadsBackTheThreeBytes) {
    struct Row {
        std::int32_t position;
        unsigned char b1, b2, b3;
        PageSlot at;
    };
    // Bytes are 33 plus a number: 34, 35, 34 hold 1, 2, 1, so page (1 - 1) * 220 + 2, slot 1,
    // position 221.
    const Row rows[] = {
        {1, 34, 34, 34, {1, 1}},
        {220, 34, 35, 33, {1, 220}},      // slot 0 of page 2 reads as the last slot of page 1
        {221, 34, 35, 34, {2, 1}},
        {48'400, 35, 34, 33, {220, 220}},
        {10'744'799, 255, 253, 252, {48'840, 219}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        const auto code = CODE_POSITION(row.position);
        ASSERT_TRUE(code);
        const std::string expected{static_cast<char>(row.b1), static_cast<char>(row.b2), static_cast<char>(row.b3)};
        EXPECT_EQ(code->view(), expected);
        EXPECT_EQ(decode_position(code->view()), row.at);
        EXPECT_EQ(position_of(decode_position(code->view())), row.position);
    }
    // Would be slot 0 of page 48'841 = 222 * 220 + 1, whose first byte, 33 + 223 = 256, overflows.
    EXPECT_FALSE(CODE_POSITION(10'744'800));
    EXPECT_FALSE(CODE_POSITION(0));
}

TEST(PositionCode, EveryPositionOfAFewPagesComesBack) {
    // The first byte steps every 220 * 220 = 48'400 positions, so the run crosses three such
    // carries.
    for (std::int32_t p = 1; p <= 3 * 48'400 + 500; ++p) {
        const PageSlot at = decode_position(CODE_POSITION(p)->view());
        ASSERT_EQ(at.page, (p - 1) / 220 + 1) << p;
        ASSERT_EQ(at.slot, (p - 1) % 220 + 1) << p;
    }
}

TEST(PositionCode, PartitionCodesGiveTheOrdinalInTheText) {
    // Bytes 33 + H, 33 + L, 33 + r: partition (H - 1) * 220 + L, place r.
    EXPECT_EQ(ordinal_in_text("\"\"\""), 1);        // H 1, L 1, r 1
    // 0xFD is 253 = 33 + 220.
    EXPECT_EQ(ordinal_in_text("\"\"\xFD"), 220);    // r 220
    EXPECT_EQ(ordinal_in_text("\"##"), 222);        // partition 2, place 2
    EXPECT_EQ(ordinal_in_text("#!\""), 219 * 220 + 1);  // H 2, L 0: partition 220
}
