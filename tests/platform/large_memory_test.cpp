#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vd;

namespace {

// What an allocator adds to a block mapped apart, as huge_page_allocation allows for it.
constexpr std::size_t header = 64;

bool fills_huge_pages(std::size_t allocation) { return (allocation + header) % huge_page_bytes == 0; }

TEST(LargeMemory, AllocationsOfAHugePageOrMoreFillWholeHugePages) {
    constexpr std::size_t mib = std::size_t{1} << 20;
    struct Row { std::size_t bytes; std::size_t want; };
    const Row rows[] = {
        {0, 0},
        {4096, 4096},
        {huge_page_bytes - header - 1, huge_page_bytes - header - 1},  // below: as asked
        {huge_page_bytes - header, huge_page_bytes - header},          // exactly one page with its header
        {huge_page_bytes - header + 1, 2 * huge_page_bytes - header},
        {huge_page_bytes, 2 * huge_page_bytes - header},
        {3 * mib, 4 * mib - header},
        {40 * mib + 7, 42 * mib - header},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bytes);
        EXPECT_EQ(huge_page_allocation(r.bytes), r.want);
    }
}

struct Twelve {
    std::uint32_t a, b, c;
};

TEST(LargeMemory, ReserveLargeGivesAtLeastTheCountAndKeepsTheContents) {
    std::string text = "le debut";
    reserve_large(text, 3 * huge_page_bytes + 5);
    EXPECT_EQ(text, "le debut");
    EXPECT_GE(text.capacity(), 3 * huge_page_bytes + 5);
    EXPECT_TRUE(fills_huge_pages(text.capacity() + 1));

    // An element size that does not divide a huge page: the rounding down to whole elements must not
    // fall below the count.
    std::vector<Twelve> records(3, Twelve{1, 2, 3});
    const std::size_t count = huge_page_bytes / sizeof(Twelve) + 1;
    reserve_large(records, count);
    EXPECT_GE(records.capacity(), count);
    EXPECT_LE((records.capacity() + 1) * sizeof(Twelve), huge_page_allocation((count + 1) * sizeof(Twelve)));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].c, 3u);

    // Enough room already: nothing moves.
    const char* before = text.data();
    reserve_large(text, 10);
    EXPECT_EQ(text.data(), before);
}

TEST(LargeMemory, AGrowingStringStillFillsWholeHugePages) {
    // A string that grows takes twice its capacity at the least, whatever is asked: sized from that,
    // its block still ends on a huge page.
    std::string text;
    reserve_large(text, 4 * huge_page_bytes);
    const std::size_t first = text.capacity();
    text.assign(100, 'x');
    reserve_large(text, first + 1);
    EXPECT_GE(text.capacity(), 2 * first);
    EXPECT_TRUE(fills_huge_pages(text.capacity() + 1));
    EXPECT_EQ(text, std::string(100, 'x'));
}

}  // namespace
