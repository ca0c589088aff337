#include "tagging/segmentation/partition_codes.h"

#include <gtest/gtest.h>

#include <string>

using namespace vd;

namespace {

std::string bytes(int a, int b, int c) {
    return {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
}

// The code of the n-th counted token of a text, reached by counting as the indexer does.
TEST(PartitionCounter, CodesOfTokensAcrossPartitionBoundaries) {
    struct Row {
        std::int64_t token;
        std::string code;
    };
    const Row rows[] = {
        {1, bytes(34, 34, 34)},             // partition 1, place 1
        {220, bytes(34, 34, 253)},          // last place of partition 1
        {221, bytes(34, 35, 34)},           // partition 2, place 1
        {440, bytes(34, 35, 253)},          //
        {48'180, bytes(34, 252, 253)},      // partition 219, its last place
        {48'181, bytes(35, 33, 34)},        // partition 220: the second byte is "!"
        {48'401, bytes(35, 34, 34)},        // partition 221
        {max_counted_tokens, bytes(255, 252, 253)},  // partition 48,839, place 220: the last code
    };
    PartitionCounter counter;
    counter.reset();
    std::int64_t counted = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.token);
        while (counted < row.token) {
            ASSERT_TRUE(counter.count());
            ++counted;
        }
        EXPECT_EQ(std::string(counter.code().view()), row.code);
        // Reading the code back gives the token's number in its text.
        const PartitionCode code = counter.code();
        const std::string_view c = code.view();
        const std::int64_t p = (static_cast<unsigned char>(c[0]) - 34) * 220 + (static_cast<unsigned char>(c[1]) - 33);
        EXPECT_EQ((p - 1) * 220 + (static_cast<unsigned char>(c[2]) - 33), row.token);
    }
}

TEST(PartitionCounter, RefusesTheTokenAfterTheLastCode) {
    PartitionCounter counter;
    for (std::int64_t i = 0; i < max_counted_tokens; ++i) ASSERT_TRUE(counter.count());
    EXPECT_FALSE(counter.count());
    EXPECT_FALSE(counter.count());
    EXPECT_EQ(counter.indice_rangee(), max_partitions);
    EXPECT_EQ(counter.nb_mots_partition(), 220);

    counter.reset();
    ASSERT_TRUE(counter.count());
    EXPECT_EQ(std::string(counter.code().view()), bytes(34, 34, 34));

    // No limit passes the last code.
    EXPECT_EQ(PartitionCounter(max_counted_tokens + 1).limit(), max_counted_tokens);
    PartitionCounter small(2);
    EXPECT_TRUE(small.count());
    EXPECT_TRUE(small.count());
    EXPECT_FALSE(small.count());
}

TEST(CodePartition, BytesOfPartitionAndPlace) {
    struct Row {
        std::int32_t partition, place;
        std::string code;
    };
    const Row rows[] = {
        {1, 1, bytes(34, 34, 34)},   {219, 220, bytes(34, 252, 253)}, {220, 1, bytes(35, 33, 34)},
        {440, 7, bytes(36, 33, 40)}, {48'839, 1, bytes(255, 252, 34)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.partition) + "/" + std::to_string(r.place));
        EXPECT_EQ(std::string(CODE_PARTITION(r.partition, r.place).view()), r.code);
    }
}

}  // namespace
