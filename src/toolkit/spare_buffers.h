#pragma once
// Buffers handed back by the texts done, for the next texts to fill: the long commands take a text's
// buffers on one thread and give them back on another, and reusing them spares the fresh pages (a fault
// each) that a new buffer of a text's size costs. At most `keep` buffers wait, so memory still follows
// the texts in flight.

#include <cstddef>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace vd {

template <typename Buffer>
class SpareBuffers {
public:
    explicit SpareBuffers(std::size_t keep = std::numeric_limits<std::size_t>::max()) : keep_(keep) {}

    // A buffer handed back earlier, its contents as they were (the taker clears it), or a new one.
    Buffer take() {
        const std::lock_guard lock(mutex_);
        if (spares_.empty()) return Buffer{};
        Buffer b = std::move(spares_.back());
        spares_.pop_back();
        return b;
    }

    void give(Buffer b) {
        const std::lock_guard lock(mutex_);
        if (spares_.size() < keep_) spares_.push_back(std::move(b));
    }

private:
    std::mutex mutex_;
    std::vector<Buffer> spares_;
    std::size_t keep_;
};

}  // namespace vd
