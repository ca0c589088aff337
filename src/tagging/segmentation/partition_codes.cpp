/*
 * Packs a partition number and a place into three bytes, each offset by 33.
 */
#include "tagging/segmentation/partition_codes.h"

namespace vd {

PartitionCode CODE_PARTITION(std::int32_t indice_rangee, std::int32_t place) {
    // Partition 220 gives high 2 and low 0, hence bytes 35 and 33.
    const std::int32_t high = indice_rangee / tokens_per_partition + 1;
    const std::int32_t low = indice_rangee - tokens_per_partition * (high - 1);
    PartitionCode code;
    code.bytes = {static_cast<char>(33 + high), static_cast<char>(33 + low), static_cast<char>(33 + place)};
    return code;
}

}  // namespace vd
