#pragma once
// Partition codes of the per-text lexicon: the counted tokens of a text fall into consecutive
// partitions of 220 (tokens 1 to 220 form partition 1, 221 to 440 partition 2 ...), and each
// occurrence of a word is written as three bytes that give its partition P and its place r in it:
// 33 + (P div 220 + 1), 33 + (P mod 220), 33 + r. A byte cannot pass 255, so a text holds at most
// 48,839 partitions, that is 10,744,580 counted tokens.

#include <array>
#include <cstdint>
#include <string_view>

namespace vd {

inline constexpr std::int32_t tokens_per_partition = 220;
inline constexpr std::int32_t max_partitions = 48'839;
inline constexpr std::int64_t max_counted_tokens = std::int64_t{max_partitions} * tokens_per_partition;

// The three bytes of partition `indice_rangee` (1 to max_partitions) and place `place` (1 to 220).
struct PartitionCode {
    std::array<char, 3> bytes{};
    std::string_view view() const { return {bytes.data(), bytes.size()}; }
};
PartitionCode CODE_PARTITION(std::int32_t indice_rangee, std::int32_t place);

// Numbers the counted tokens of one text in reading order.
class PartitionCounter {
public:
    // `limit`: the most tokens a text may hold, at most max_counted_tokens (a lower one serves tests).
    explicit PartitionCounter(std::int64_t limit = max_counted_tokens) noexcept
        : limit_(limit < max_counted_tokens ? limit : max_counted_tokens) {}

    // Back to partition 1, before its first token: at the start of every text.
    void reset() noexcept {
        indice_rangee_ = 1;
        nb_mots_partition_ = 0;
        counted_ = 0;
    }

    // Counts one more token. False, counting nothing, when the text would pass its limit: past
    // max_counted_tokens, its code would not fit in three bytes.
    bool count() noexcept {
        if (counted_ == limit_) return false;
        ++counted_;
        if (nb_mots_partition_ < tokens_per_partition) {
            ++nb_mots_partition_;
        } else {
            ++indice_rangee_;
            nb_mots_partition_ = 1;
        }
        return true;
    }

    std::int64_t limit() const noexcept { return limit_; }

    std::int32_t indice_rangee() const noexcept { return indice_rangee_; }
    std::int32_t nb_mots_partition() const noexcept { return nb_mots_partition_; }
    // The code of the token counted last.
    PartitionCode code() const noexcept { return CODE_PARTITION(indice_rangee_, nb_mots_partition_); }

private:
    std::int64_t limit_;
    std::int64_t counted_ = 0;
    std::int32_t indice_rangee_ = 1;
    std::int32_t nb_mots_partition_ = 0;
};

}  // namespace vd
