#include "platform/parallel_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/failure.h"

using namespace vd;
using namespace std::chrono_literals;

// Every job runs once; the workers number from 0 below the threads used, the caller being worker 0,
// and a worker's jobs never overlap (the callers keep scratch space per worker).
TEST(RunJobs, EveryJobRunsOnceAndAWorkersJobsOneAfterTheOther) {
    struct Row {
        const char* name;
        std::size_t count;
        unsigned threads;
        unsigned used;  // workers at most
    };
    const Row rows[] = {
        {"no job", 0, 4, 1},          {"one job, many threads", 1, 8, 1}, {"one thread", 100, 1, 1},
        {"no thread asked", 100, 0, 1}, {"fewer jobs than threads", 3, 8, 3}, {"many jobs", 1000, 4, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto runs = std::make_unique<std::atomic<int>[]>(row.count);
        std::vector<std::atomic<bool>> busy(row.used);
        std::atomic<bool> overlapped{false}, caller_not_zero{false}, out_of_range{false};
        const std::thread::id caller = std::this_thread::get_id();
        run_jobs(row.count, row.threads, [&](unsigned worker, std::size_t i) {
            if (worker >= row.used) {
                out_of_range = true;
                return;
            }
            if (busy[worker].exchange(true)) overlapped = true;
            if ((worker == 0) != (std::this_thread::get_id() == caller)) caller_not_zero = true;
            ++runs[i];
            std::this_thread::yield();
            busy[worker] = false;
        });
        EXPECT_FALSE(out_of_range);
        EXPECT_FALSE(overlapped);
        EXPECT_FALSE(caller_not_zero);
        for (std::size_t i = 0; i < row.count; ++i) ASSERT_EQ(runs[i], 1) << i;
    }
}

// The helpers do run side by side: four jobs that each wait for the four to have begun all end.
TEST(RunJobs, TheThreadsAskedForRunTheJobsSideBySide) {
    std::atomic<int> begun{0}, met{0};
    run_jobs(4, 4, [&](unsigned, std::size_t) {
        ++begun;
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (begun < 4 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        if (begun == 4) ++met;
    });
    EXPECT_EQ(met, 4);
}

// When jobs fail, every job still runs and the failure of the lowest one comes out, whatever its type.
TEST(RunJobs, TheFailureOfTheLowestJobComesOutOnceEveryJobHasRun) {
    for (const unsigned threads : {1U, 4U}) {
        SCOPED_TRACE(threads);
        std::atomic<int> ran{0};
        try {
            run_jobs(50, threads, [&](unsigned, std::size_t i) {
                ++ran;
                if (i == 40) throw Failure("disque plein", "b.txt");
                if (i == 7) throw 7;
            });
            ADD_FAILURE() << "nothing thrown";
        } catch (int job) {
            EXPECT_EQ(job, 7);
        }
        EXPECT_EQ(ran, 50);
    }
}
