#pragma once
// Waiting on what another thread or process does: the condition polled until it holds or the time is up.

#include <chrono>
#include <thread>

namespace vd::testing {

// Whether `done` holds within `limit`, polled every few milliseconds (the default leaves room for a
// loaded machine or a sanitizer build).
template <typename F>
bool eventually(F done, std::chrono::steady_clock::duration limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace vd::testing
