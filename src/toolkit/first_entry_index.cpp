/*
 * Keeps the slot table that the header's look-ups probe. add() puts an entry in the first free
 * slot from its hash, and rehash() moves all entries into a larger table. Each slot stores the
 * full 32-bit hash, so growing needs no key. Single entries are never removed, which is why a
 * probe may stop at the first free slot.
 */
#include "toolkit/first_entry_index.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/failure.h"
#include "platform/text.h"

namespace vd {

void require_bucket_room(std::size_t held, std::size_t more, std::string_view file) {
    // The first test keeps the subtraction from wrapping, and subtracting avoids an overflow of
    // held + more.
    if (held <= max_bucket_entries && more <= max_bucket_entries - held) return;
    throw Failure("plus de " + std::to_string(max_bucket_entries) + std::string(" entrées dans un seau"_w),
                  std::string(file));
}

std::uint32_t FirstEntryIndex::hash(std::string_view key) noexcept {
    const std::size_t h = std::hash<std::string_view>{}(key);
    // Widened first because shifting a 32-bit size_t by 32 would be undefined.
    return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
}

void FirstEntryIndex::add(std::uint32_t h, std::size_t entry) {
    require_bucket_room(entry, 1);
    // Load at most one half: probes stay short and a free slot always ends a search.
    if ((used_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 8 : slots_.size() * 2);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i].entry_plus_one != 0) i = (i + 1) & mask;
    slots_[i] = {static_cast<std::uint32_t>(entry + 1), h};
    ++used_;
}

void FirstEntryIndex::clear() noexcept {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    used_ = 0;
}

void FirstEntryIndex::reserve(std::size_t entries) {
    std::size_t slots = 8;
    while (slots < 2 * entries) slots *= 2;
    // For 5 entries, 8 is below 10, so 16 slots are asked for; a table is never shrunk.
    if (slots > slots_.size()) rehash(slots);
}

void FirstEntryIndex::rehash(std::size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry_plus_one == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].entry_plus_one != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace vd
