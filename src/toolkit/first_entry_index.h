#pragma once
// A hash index beside a vector of keys kept in insertion order: it maps each distinct key to the position
// of its first occurrence, so a look-up answers in constant time what a scan from the first entry would
// find. It owns no key: the caller passes the vector on every call, and must only append to it (or empty
// it together with the index).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <limits>
#include <vector>

namespace vd {

// The most entries a bucket of words holds: entries are numbered in 32 bits.
inline constexpr std::size_t max_bucket_entries = std::numeric_limits<std::uint32_t>::max() - 1;
// Throws vd::Failure ("plus de 4294967294 entrées dans un seau", naming `file` when there is one) when
// `more` entries would take a bucket that holds `held` past max_bucket_entries.
void require_bucket_room(std::size_t held, std::size_t more, std::string_view file = {});

class FirstEntryIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static std::uint32_t hash(std::string_view key) noexcept;

    // Position of the first key equal to `key`, or npos; `h` is hash(key). `keys` is a vector of strings
    // or of views.
    template <class Keys>
    std::size_t find(std::string_view key, std::uint32_t h, const Keys& keys) const noexcept {
        return find_by(key, h, [&keys](std::size_t i) -> std::string_view { return keys[i]; });
    }
    // The same over keys kept elsewhere: `key_at(i)` gives key i.
    template <typename KeyAt>
    std::size_t find_by(std::string_view key, std::uint32_t h, const KeyAt& key_at) const noexcept {
        if (slots_.empty()) return npos;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.entry_plus_one == 0) return npos;
            if (slot.hash == h && key_at(slot.entry_plus_one - 1) == key) return slot.entry_plus_one - 1;
        }
    }

    // Records keys.back(), just appended with hash `h`, which no earlier key equals.
    template <class Keys>
    void add_last(std::uint32_t h, const Keys& keys) { add(h, keys.size() - 1); }
    // Records key `entry`, numbered after every key recorded so far, with hash `h`; no earlier key equals it.
    // An entry beyond max_bucket_entries throws vd::Failure.
    void add(std::uint32_t h, std::size_t entry);

    // Room for `entries` distinct keys in all, taken at once rather than by doubling as they come (a
    // table loaded from a file knows its size).
    void reserve(std::size_t entries);

    void clear() noexcept;

private:
    struct Slot {
        std::uint32_t entry_plus_one = 0;  // 0: free
        std::uint32_t hash = 0;
    };
    // Moves the recorded keys into `slots` slots (a power of two).
    void rehash(std::size_t slots);

    std::vector<Slot> slots_;  // open addressing, linear probing; size a power of two or 0
    std::size_t used_ = 0;
};

}  // namespace vd
