#pragma once
// Work on row ranges spread over a few threads. The ranges depend only on the number of rows, never
// on the machine, so results that are summed range by range come out the same everywhere.

#include <cstddef>

#include "platform/parallel_jobs.h"

namespace vd::facmap {

inline constexpr std::size_t range_count = 4;

struct RowRange {
    std::size_t begin, end;
};

// Range r (0..range_count-1) of `rows` rows; the ranges cover the rows in order, some possibly empty.
inline RowRange row_range(std::size_t rows, std::size_t r) {
    return {rows * r / range_count, rows * (r + 1) / range_count};
}

// Calls work(r, range) for each of the range_count ranges, each on its own thread (the caller's among
// them), and returns when all are done. An exception thrown by one range (memory running out) is
// thrown again here once every thread has ended.
template <class Work>
void for_each_range(std::size_t rows, const Work& work) {
    // Small tables: threads would cost more than they save.
    const unsigned threads = rows < 256 ? 1 : static_cast<unsigned>(range_count);
    run_jobs(range_count, threads, [&](unsigned, std::size_t r) { work(r, row_range(rows, r)); });
}

}  // namespace vd::facmap
