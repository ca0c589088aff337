#pragma once
// Work on row ranges spread over a few threads. The ranges depend only on the number of rows, never
// on the machine, so results that are summed range by range come out the same everywhere.

#include <array>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace vd::facmap {

inline constexpr std::size_t kRanges = 4;

struct RowRange {
    std::size_t begin, end;
};

// Range r (0..kRanges-1) of `rows` rows; the ranges cover the rows in order, some possibly empty.
inline RowRange row_range(std::size_t rows, std::size_t r) {
    return {rows * r / kRanges, rows * (r + 1) / kRanges};
}

// Calls work(r, range) for each of the kRanges ranges, each on its own thread (the last one on the
// caller's), and returns when all are done. An exception thrown by one range (memory running out)
// is thrown again here once every thread has ended.
template <class Work>
void for_each_range(std::size_t rows, const Work& work) {
    if (rows < 256) {
        // Small tables: threads would cost more than they save.
        for (std::size_t r = 0; r < kRanges; ++r) work(r, row_range(rows, r));
        return;
    }
    std::array<std::exception_ptr, kRanges> errors;
    const auto guarded = [&](std::size_t r) {
        try {
            work(r, row_range(rows, r));
        } catch (...) {
            errors[r] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(kRanges - 1);
        for (std::size_t r = 0; r + 1 < kRanges; ++r) threads.emplace_back(guarded, r);
        guarded(kRanges - 1);
    }
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

}  // namespace vd::facmap
