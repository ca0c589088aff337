#pragma once
// Independent jobs spread over threads, the caller's among them, the caller waiting for them all: the
// loads of resources made of many files (a dictionary in 300 bucket files, each read and decoded on its
// own, the pieces put together in order afterwards), the texts of a pass, a query's pages, the files of
// a result, facmap's row ranges. Work that the caller need not wait for goes to a BackgroundQueue.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <vector>

#include <pthread.h>

namespace vd {

// Runs `job(worker, i)` for every i below `count` on up to `threads` threads, the caller's among them
// (worker from 0 below that number, each worker's jobs one after the other), and returns once all are
// done. When jobs fail, the failure of the lowest i is thrown, after every job has ended.
template <typename Job>
void run_jobs(std::size_t count, unsigned threads, Job&& job) {
    const std::size_t used = std::max<std::size_t>(1, std::min<std::size_t>(threads, count));
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    const auto serve = [&](unsigned worker) {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                job(worker, i);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    // The helpers are started bare, their start state allocated and freed by this thread: std::thread
    // frees its own on the new thread, and a thread's first free makes glibc open a heap for it (a 64 MB
    // heap made whole at once in this process), some milliseconds for eight threads whose jobs may
    // allocate nothing.
    struct Start {
        decltype(serve)* jobs;
        unsigned worker;
    };
    std::vector<Start> starts(used);
    std::vector<pthread_t> helpers;
    helpers.reserve(used - 1);
    for (unsigned w = 1; w < used; ++w) {
        starts[w] = Start{&serve, w};
        pthread_t t;
        const auto run = [](void* at) -> void* {
            const Start& s = *static_cast<Start*>(at);
            (*s.jobs)(s.worker);
            return nullptr;
        };
        // A helper the system refuses leaves its jobs to the others, which take them all.
        if (pthread_create(&t, nullptr, run, &starts[w]) == 0) helpers.push_back(t);
    }
    serve(0);
    for (const pthread_t t : helpers) pthread_join(t, nullptr);
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace vd
