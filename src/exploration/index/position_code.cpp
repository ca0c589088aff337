/*
 * Converts positions to three-byte codes and back, using base-220 digits whose offsets keep each
 * byte between 33 and 255.
 */
#include "exploration/index/position_code.h"

namespace vd {

namespace {
// Without the cast, bytes above 127 would come out negative where char is signed.
std::int32_t digit(std::string_view code, std::size_t i) { return static_cast<unsigned char>(code[i]) - 33; }
}  // namespace

std::optional<PositionCode> CODE_POSITION(std::int32_t p) {
    if (p < 1 || p > max_corpus_position) return std::nullopt;
    constexpr std::int32_t per_block = positions_per_page * positions_per_page;
    PositionCode code;
    code.bytes[0] = static_cast<char>(34 + p / per_block);
    code.bytes[1] = static_cast<char>(34 + (p % per_block) / positions_per_page);
    code.bytes[2] = static_cast<char>(33 + p % positions_per_page);
    return code;
}

PageSlot decode_position(std::string_view code) {
    PageSlot at{(digit(code, 0) - 1) * positions_per_page + digit(code, 1), digit(code, 2)};
    // Position 220 is coded 34, 35, 33: it reads as page 2, slot 0, and becomes page 1, slot 220.
    if (at.slot == 0) {
        at.slot = positions_per_page;
        --at.page;
    }
    return at;
}

std::int64_t ordinal_in_text(std::string_view partition_code) {
    const std::int64_t partition =
        std::int64_t{digit(partition_code, 0) - 1} * positions_per_page + digit(partition_code, 1);
    return (partition - 1) * positions_per_page + digit(partition_code, 2);
}

}  // namespace vd
