#pragma once
// The hash of a tag's bytes for the tables that look a tag up at every corpus position (the per-text
// lexicon, the per-position record's numbering): a few multiplications a tag, eight bytes at a time,
// where std::hash takes several times as long. Only for tables in memory: never written to a file.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vd {

// The last eight bytes are read as one word (overlapping the word before), so that a tag of eight bytes
// or more costs no copy of a variable length.
inline std::uint32_t tag_hash(std::string_view tag) noexcept {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ tag.size();
    std::uint64_t w = 0;
    if (tag.size() >= 8) {
        std::size_t p = 0;
        for (; p + 8 < tag.size(); p += 8) {
            std::memcpy(&w, tag.data() + p, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        std::memcpy(&w, tag.data() + tag.size() - 8, 8);
    } else {
        std::memcpy(&w, tag.data(), tag.size());
    }
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace vd
