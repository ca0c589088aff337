#pragma once
// Storage for many short texts built once and read for a whole run: each text is copied into large
// blocks and handed back as a view that stays valid as long as the arena, whatever is stored later.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace vd {

class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    TextArena(TextArena&&) = default;
    TextArena& operator=(TextArena&&) = default;

    // Stores the pieces joined, in order, and returns a view of the stored text.
    std::string_view store(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        const std::size_t length = a.size() + b.size() + c.size();
        if (length == 0) return {};
        if (length > capacity_ - used_) {
            const std::size_t size = length > block_size ? length : block_size;
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            capacity_ = size;
            used_ = 0;
        }
        char* start = blocks_.back().get() + used_;
        char* at = start;
        for (std::string_view piece : {a, b, c}) {
            if (!piece.empty()) at = std::copy(piece.begin(), piece.end(), at);
        }
        used_ += length;
        return {start, length};
    }

    void clear() {
        blocks_.clear();
        capacity_ = used_ = 0;
    }

private:
    static constexpr std::size_t block_size = 1 << 16;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace vd
